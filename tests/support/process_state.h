#pragma once
// What the system says of another process's run state: a test that stops, continues or kills one
// goes on once the process is seen in the state it asked for, not when its signal was sent (a stop
// takes effect when the process next runs).
#include <QByteArray>
#include <QFile>
#include <QString>

// The state letter of /proc/PID/stat ('T': stopped, 'Z': ended, not yet reaped); 0 when there is
// no such process.
inline char processState(qint64 pid) {
    if (pid <= 0) return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    // "pid (name) S ...": the name may hold spaces and parentheses, the last ')' ends it.
    const qsizetype name = line.lastIndexOf(')');
    return name >= 0 && name + 2 < line.size() ? line.at(name + 2) : 0;
}
