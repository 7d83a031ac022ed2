#include "platform/linetail.h"

void LineTail::trim(QStringList &lines, qint64 &dropped) {
    const qsizetype over = lines.size() - kMaxLines;
    if (over <= 0) return;
    lines.remove(0, over);
    dropped += over;
}
