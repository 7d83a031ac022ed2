#include "platform/printing/cupsconnection.h"

#include <QDateTime>
#include <QMutex>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
std::atomic<int> cupsTimeoutMs{15000};
// A connection left idle this long is made anew before it is used: the server may have closed it,
// and a request lost on a connection closed under it would count as unanswered.
constexpr qint64 kIdleMs = 5000;

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

QMutex serverMutex;
QByteArray serverSet;  // setServer()

QByteArray currentServer() {
    QMutexLocker lock(&serverMutex);
    return serverSet.isEmpty() ? QByteArray(cupsServer()) : serverSet;
}
}  // namespace

void CupsConnection::setServer(const QString &server) {
    QMutexLocker lock(&serverMutex);
    serverSet = server.toUtf8();
}

CupsConnection::~CupsConnection() {
    drop();
}

int CupsConnection::timeoutMs() {
    return cupsTimeoutMs.load();
}

void CupsConnection::setTimeoutMs(int ms) {
    cupsTimeoutMs.store(ms);
}

QByteArray CupsConnection::printerUri(const QString &queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.toUtf8().constData());
    return QByteArray(uri);
}

QByteArray CupsConnection::jobUri(int id) {
    return QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(id);
}

void CupsConnection::drop() {
    if (http_) httpClose(http_);
    http_ = nullptr;
}

bool CupsConnection::connect(CupsReply *reply) {
    const QByteArray server = currentServer();
    if (http_ && (nowMs() - lastUsedMs_ > kIdleMs || server != server_)) drop();
    // Between requests the server sends nothing: a connection that has something to read was closed
    // by the server, which does not close a connection in use unless it went down.
    if (http_ && httpWait(http_, 0)) {
        ++epoch_;
        drop();
    }
    if (!http_) {
        const int ms = timeoutMs();
        http_ =
            httpConnect2(server.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ms, nullptr);
        if (!http_) {
            const int error = errno;
            ++epoch_;
            reply->trouble = CupsReply::Trouble::NoServer;
            reply->status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
            reply->message = QStringLiteral("cannot connect to %1: %2")
                                 .arg(QString::fromUtf8(server), QString::fromUtf8(std::strerror(error)));
            return false;
        }
        server_ = server;
        httpSetTimeout(http_, ms / 1000.0, nullptr, nullptr);
    }
    lastUsedMs_ = nowMs();
    return true;
}

CupsReply CupsConnection::answer(ipp_t *response) {
    CupsReply reply;
    lastUsedMs_ = nowMs();
    if (!response) {
        // No IPP answer. A server error said over HTTP (forbidden, no such resource) is an answer;
        // anything else (a timeout, a connection that broke) leaves what was asked unknown.
        const ipp_status_t status = cupsLastError();
        const int error = http_ ? httpError(http_) : 0;
        reply.status = status;
        reply.message = QString::fromUtf8(cupsLastErrorString());
        if (error != 0 || status == IPP_STATUS_ERROR_INTERNAL ||
            status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
            reply.trouble = CupsReply::Trouble::NoAnswer;
            if (error != 0) reply.message = QString::fromUtf8(std::strerror(error));
            ++epoch_;
            drop();
        } else {
            reply.trouble = CupsReply::Trouble::Refused;
        }
        return reply;
    }
    reply.response.reset(response);
    reply.status = ippGetStatusCode(response);
    if (reply.status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        reply.trouble = CupsReply::Trouble::Refused;
        ipp_attribute_t *message = ippFindAttribute(response, "status-message", IPP_TAG_TEXT);
        reply.message = message ? QString::fromUtf8(ippGetString(message, 0, nullptr))
                                : QString::fromUtf8(ippErrorString(reply.status));
    }
    return reply;
}

CupsReply CupsConnection::request(ipp_t *request, const char *resource) {
    CupsReply reply;
    if (!connect(&reply)) {
        ippDelete(request);
        return reply;
    }
    return answer(cupsDoRequest(http_, request, resource));
}

CupsReply CupsConnection::createJob(const QString &queue, const QString &title, int *id) {
    *id = 0;
    ipp_t *req = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.toUtf8().constData());
    CupsReply reply = request(req, "/");
    if (reply.ok()) {
        ipp_attribute_t *a = ippFindAttribute(reply.response.get(), "job-id", IPP_TAG_INTEGER);
        *id = a ? ippGetInteger(a, 0) : 0;
        if (*id <= 0) {
            reply.trouble = CupsReply::Trouble::Refused;
            reply.status = IPP_STATUS_ERROR_INTERNAL;
            reply.message = QStringLiteral("no job-id in the answer");
        }
    }
    return reply;
}

CupsReply CupsConnection::sendPdf(const QString &queue, int id, const QString &title, const QByteArray &pdf,
                                  bool *written) {
    *written = false;
    CupsReply reply;
    if (!connect(&reply)) return reply;
    ipp_t *req = ippNewRequest(IPP_OP_SEND_DOCUMENT);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    ippAddInteger(req, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.toUtf8().constData());
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(req, IPP_TAG_OPERATION, "last-document", 1);
    const http_status_t sent = cupsSendRequest(http_, req, "/", ippLength(req) + size_t(pdf.size()));
    ipp_t *response = nullptr;
    if (sent == HTTP_STATUS_CONTINUE || sent == HTTP_STATUS_OK) {
        *written = cupsWriteRequestData(http_, pdf.constData(), size_t(pdf.size())) == HTTP_STATUS_CONTINUE;
        response = cupsGetResponse(http_, "/");
    }
    ippDelete(req);
    return answer(response);
}
