#pragma once
// The program's own log file in the data root (pdv.log): every warning and error the program
// reports (a port that cannot be bound, an outside program that cannot start, a printer failure)
// goes there with the date and time, besides the standard error output.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace ProgramLog {
// "2026-12-10 14:05:15 aviso pdv.tcp: Porta 100 não pode ser aberta"
QString line(const QDateTime &when, QtMsgType type, const char *category, const QString &message);
// From here on warnings, errors and fatal messages are appended to path as well.
void install(const QString &path);
}  // namespace ProgramLog
