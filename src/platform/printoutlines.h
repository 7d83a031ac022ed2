#pragma once
// Lines of label and amount, as every printout lays them out: an amount stands right-aligned on its
// column's right edge whatever the font, and a label's dot leader stops one blank before its amount.
// Positions are in twips from the left margin, measured in the printer's current font. And the
// lines a long text of a roll paper is broken into.
#include <QString>
#include <QStringList>

class Printer;

namespace Printout {
// Where text must start so that it ends on rightEdge in the current font.
double rightAlignedX(const Printer &p, const QString &text, double rightEdge);

// Ends the line with text ending on rightEdge. What the line already holds is never overprinted:
// when it reaches past that start, the text follows one blank after it.
void printRightAligned(Printer &p, const QString &text, double rightEdge);

// Prints label, fills with dots up to one blank before the amount, and ends the line with the amount
// ending on rightEdge. Dots and blanks that end the label belong to the leader, so a label keeps its
// own dots only where it has no room for them.
void printLeader(Printer &p, const QString &label, const QString &amount, double rightEdge,
                 QChar leader = QLatin1Char('.'));

// The lines of at most `first` characters (the first) and `next` characters (each one after) that
// text is broken into, as a roll paper breaks a long line: after the last ";" or before the last
// blank that lets a line end in its width, the blanks of the break dropped; a word longer than a
// line is cut at the width. Text that fits is one line, as it is.
QStringList brokenLines(const QString &text, int first, int next);
}  // namespace Printout
