/*
 * Reads the print server's queues into QueueInfo values: readQueues asks CUPS-Get-Printers for
 * every queue, readQueue asks Get-Printer-Attributes for one, both asking the same attributes
 * through ask. The reply is one response whose printers each form a group of attributes; queueFrom
 * reads one group and hands back where it stopped, so readQueues goes on from there to the next
 * printer. Both return the connection's CupsReply as it came, save for the empty server below, so
 * callers tell trouble apart as the connection does.
 */
#include "platform/printing/cupsqueues.h"

namespace {
// The attributes each request asks for; queueFrom reads every one of these names and no other.
const char *const kAttributes[] = {
    "printer-name",
    "printer-state",
    "printer-state-reasons",
    "printer-state-message",
    "printer-is-accepting-jobs",
    "printer-make-and-model",
    "media-col-default",
    "printer-type",
};
// CUPS names a queue without a driver so.
const char *const kRawModel = "Local Raw Printer";

// The count is taken from the array, so a name added to kAttributes is asked without further
// change.
void ask(ipp_t *request) {
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(kAttributes)), nullptr, kAttributes);
}

// An integer member of a collection, 0 when it is absent or not an integer; the paper size reads 0
// as not given.
int integer(ipp_t *col, const char *name) {
    ipp_attribute_t *a = ippFindAttribute(col, name, IPP_TAG_INTEGER);
    return a ? ippGetInteger(a, 0) : 0;
}

// The attributes from first to the end of its group (the next printer's, or the end).
QueueInfo queueFrom(ipp_t *response, ipp_attribute_t *first, ipp_attribute_t **next) {
    QueueInfo q;
    ipp_attribute_t *a = first;
    // The walk ends at the first nameless attribute, which separates one group from the next, or
    // at the response's end; ippNextAttribute moves the response's own cursor, the one the
    // caller's walk also uses.
    for (; a && ippGetName(a); a = ippNextAttribute(response)) {
        const QByteArray name = ippGetName(a);
        if (name == "printer-name") {
            q.name = QString::fromUtf8(ippGetString(a, 0, nullptr));
        } else if (name == "printer-state") {
            q.state = ippGetInteger(a, 0);
        } else if (name == "printer-is-accepting-jobs") {
            q.accepting = ippGetBoolean(a, 0);
        } else if (name == "printer-state-reasons") {
            for (int i = 0; i < ippGetCount(a); ++i)
                q.reasons << QString::fromUtf8(ippGetString(a, i, nullptr));
            // "none" stands for no reason at all, so dropping it leaves the list empty for a
            // printer without trouble.
            q.reasons.removeAll(QStringLiteral("none"));
        } else if (name == "printer-state-message") {
            q.message = QString::fromUtf8(ippGetString(a, 0, nullptr));
        } else if (name == "printer-make-and-model") {
            q.raw = qstrcmp(ippGetString(a, 0, nullptr), kRawModel) == 0;
        } else if (name == "printer-type") {
            // printer-type is a set of bits; CUPS_PRINTER_DEFAULT marks the server's default
            // queue.
            q.isDefault = (ippGetInteger(a, 0) & CUPS_PRINTER_DEFAULT) != 0;
        } else if (name == "media-col-default" && ippGetValueTag(a) == IPP_TAG_BEGIN_COLLECTION) {
            ipp_t *col = ippGetCollection(a, 0);
            ipp_attribute_t *size = ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION);
            if (size) {
                ipp_t *dims = ippGetCollection(size, 0);
                // IPP gives sizes and margins in hundredths of a millimetre: an x-dimension of
                // 21000 and a y-dimension of 29700 give 210.0 by 297.0.
                const double width = integer(dims, "x-dimension") / 100.0;
                const double length = integer(dims, "y-dimension") / 100.0;
                // A dimension not given reads 0, so such a queue keeps no paper rather than one of
                // zero size.
                if (width > 0 && length > 0)
                    q.media = PaperLayout{false, width, length,
                                          QMarginsF(integer(col, "media-left-margin") / 100.0,
                                                    integer(col, "media-top-margin") / 100.0,
                                                    integer(col, "media-right-margin") / 100.0,
                                                    integer(col, "media-bottom-margin") / 100.0)};
            }
        }
    }
    *next = a;
    return q;
}
}  // namespace

CupsReply readQueues(CupsConnection &cups, QList<QueueInfo> *queues) {
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ask(request);
    CupsReply reply = cups.request(request);
    if (!reply.ok()) {
        // A server without queues answers "not found": an empty list.
        if (reply.trouble == CupsReply::Trouble::Refused && reply.status == IPP_STATUS_ERROR_NOT_FOUND) {
            queues->clear();
            // With trouble cleared the reply is ok() and the caller sees an empty list; status
            // still says not found.
            reply.trouble = CupsReply::Trouble::None;
        }
        return reply;
    }
    QList<QueueInfo> read;
    ipp_t *response = reply.response.get();
    ipp_attribute_t *a = ippFirstAttribute(response);
    while (a) {
        // Each printer is a group of its own, after the operation attributes.
        if (ippGetGroupTag(a) != IPP_TAG_PRINTER || !ippGetName(a)) {
            a = ippNextAttribute(response);
            continue;
        }
        // queueFrom leaves a on the separator after this printer, or null at the end, so the loop
        // goes on from there.
        QueueInfo q = queueFrom(response, a, &a);
        // A printer group without printer-name is not kept.
        if (!q.name.isEmpty()) read.append(q);
    }
    *queues = read;
    return reply;
}

CupsReply readQueue(CupsConnection &cups, const QString &name, QueueInfo *queue) {
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 CupsConnection::printerUri(name).constData());
    ask(request);
    CupsReply reply = cups.request(request);
    if (!reply.ok()) return reply;
    ipp_t *response = reply.response.get();
    for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        // Only the first printer group is read; a response without one leaves *queue as it was,
        // with the reply still ok.
        if (ippGetGroupTag(a) != IPP_TAG_PRINTER || !ippGetName(a)) continue;
        ipp_attribute_t *next = nullptr;
        *queue = queueFrom(response, a, &next);
        // A queue whose answer lacks printer-name keeps the name it was asked by.
        if (queue->name.isEmpty()) queue->name = name;
        break;
    }
    return reply;
}
