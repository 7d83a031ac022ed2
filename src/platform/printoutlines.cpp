#include "platform/printoutlines.h"

#include <algorithm>
#include <cmath>

#include "platform/printer.h"

double Printout::rightAlignedX(const Printer &p, const QString &text, double rightEdge) {
    return rightEdge - p.textWidth(text);
}

void Printout::printRightAligned(Printer &p, const QString &text, double rightEdge) {
    const double blank = p.textWidth(QStringLiteral(" "));
    const double used = p.currentX() > 0 ? p.currentX() + blank : 0;
    p.setCurrentX(std::max(rightAlignedX(p, text, rightEdge), used));
    p.printLine(text);
}

void Printout::printLeader(Printer &p, const QString &label, const QString &amount, double rightEdge,
                           QChar leader) {
    qsizetype end = label.size();
    while (end > 0 && (label.at(end - 1) == leader || label.at(end - 1) == QLatin1Char(' '))) --end;
    const QString own = label.left(end);
    p.print(own);
    const double blank = p.textWidth(QStringLiteral(" "));
    const double dot = p.textWidth(QString(leader));
    const double room = rightAlignedX(p, amount, rightEdge) - blank - p.currentX();
    // A blank between the label and its leader, as the labels are written ("Total ....").
    const double afterLabel = own.isEmpty() ? 0 : blank;
    const int dots = dot > 0 ? int(std::floor((room - afterLabel) / dot + 1e-9)) : 0;
    if (dots > 0) p.print((own.isEmpty() ? QString() : QStringLiteral(" ")) + QString(dots, leader));
    printRightAligned(p, amount, rightEdge);
}

QStringList Printout::brokenLines(const QString &text, int first, int next) {
    const auto blank = [&](qsizetype i) { return text.at(i) == QLatin1Char(' '); };
    QStringList lines;
    qsizetype at = 0;
    qsizetype width = std::max(first, 1);
    while (text.size() - at > width) {
        // The longest line that ends on a ";" or just before a blank, and holds more than blanks.
        qsizetype end = at + width;
        while (end > at && !(text.at(end - 1) == QLatin1Char(';') || (blank(end) && !blank(end - 1)))) --end;
        if (end == at) end = at + width;
        lines.append(text.mid(at, end - at));
        at = end;
        while (at < text.size() && blank(at)) ++at;
        width = std::max(next, 1);
    }
    if (at < text.size() || lines.isEmpty()) lines.append(text.mid(at));
    return lines;
}
