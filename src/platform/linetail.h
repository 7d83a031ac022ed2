#pragma once
// A list that grows all day (a message log, the day log, the printout copies on screen) keeps its
// last kMaxLines lines in memory; the file keeps them all. `dropped` counts the lines that went
// from the front since the list began, so a view can take away and add just the difference.
#include <QStringList>

namespace LineTail {
constexpr qsizetype kMaxLines = 5000;

// Keeps the last kMaxLines lines; adds how many went to dropped.
void trim(QStringList &lines, qint64 &dropped);
}  // namespace LineTail
