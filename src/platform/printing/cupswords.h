#pragma once
// What the print server says, in the operator's words: the states a boat's printers meet, with the
// administrator's reason where CUPS gives one (cupsreject -r, cupsdisable -r: the queue's
// printer-state-message). The server's own words stay for pdv.log.
#include <cups/ipp.h>

#include <QString>
#include <QStringList>

struct QueueInfo;

namespace CupsWords {
// The print server cannot be reached: not running, or not answering within the bound.
QString notRunning();    // "servidor de impressão não está em execução"
QString notAnswering();  // "servidor de impressão não responde"
// The server refused a paper: the queue gone, refusing jobs, the driver not taking the paper, too
// many jobs ... reason is the queue's printer-state-message (empty: none given).
QString refused(ipp_status_t status, const QString &reason = {});
// A job that ended without printing, by its state and its job-state-reasons.
QString jobEnded(ipp_jstate_t state, const QStringList &reasons, const QString &message = {});
// Why a queue holds its jobs (paused, off, no paper ...); empty when nothing holds them.
QString queueTrouble(const QueueInfo &queue);
// A job waiting for its device: "dispositivo indisponível".
QString deviceMissing(const QString &message = {});
// The waiting papers past their bound.
QString tooManyWaiting(int waiting);
// A paper handed over once the program's end has stopped the printing.
QString printingStopped();  // "impressão encerrada: o programa está terminando"
}  // namespace CupsWords
