#pragma once
// Lines of label and amount, as every printout lays them out: an amount stands right-aligned on its
// column's right edge whatever the font, and a label's dot leader stops one blank before its amount.
// Positions are in twips from the left margin, measured in the printer's current font.
#include <QString>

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
}  // namespace Printout
