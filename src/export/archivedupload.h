#pragma once
// The upload of one archived day from the archived-day viewer: the caixa, passagens and consumo
// rows of the day copy the viewer has open, in one remote transaction that replaces that day's rows
// of the three tables (so pressing twice leaves each row once), over the export window's connection.
#include <QString>
#include <QStringList>

#include "export/remoteconnection.h"

namespace ArchivedDayUpload {
// The messages to show, in order: after a commit the three "Arquivo exportado.  Total de
// <n>arquivos." with the rows sent after caixa, after passagens and after consumo; otherwise one
// message saying why nothing was sent. An empty path is "no copy open".
QStringList messages(const QString &dayFilePath, const RemoteSettings &settings = RemoteSettings::current());
// What the viewer's button does: messages() on a thread of its own (export/uploadthread.h), then
// each message shown with an OK button. A press while a copy is still being sent does nothing.
void run(const QString &dayFilePath);
// From run() until its messages have been shown.
bool running();
// Blocks until a copy being sent has gone or failed (the program's end); its messages are dropped.
void wait();
}  // namespace ArchivedDayUpload
