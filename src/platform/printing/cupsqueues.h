#pragma once
// What the print server says of its queues: the list (CUPS-Get-Printers) and one queue
// (Get-Printer-Attributes), each in one request on the caller's connection.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/printing/cupsconnection.h"
#include "platform/printing/paperlayout.h"

struct QueueInfo {
    QString name;
    std::optional<PaperLayout> media;  // its default paper; none when it gives none (a raw queue)
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QStringList reasons;  // printer-state-reasons, without "none"
    QString message;      // printer-state-message: the administrator's reason, a driver's words
    bool raw = false;     // no driver: it passes the PDF as it is to the device
    bool isDefault = false;
};

// The server's queues in the order it gives them. Not ok: the list is left as it was.
CupsReply readQueues(CupsConnection &cups, QList<QueueInfo> *queues);
// One queue now; Refused with IPP_STATUS_ERROR_NOT_FOUND when there is no such queue.
CupsReply readQueue(CupsConnection &cups, const QString &name, QueueInfo *queue);
