#include "platform/printing/cupsconnection.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
std::atomic<int> cupsTimeoutMs{15000};
// Set once, when the program ends.
std::atomic<bool> endingAll{false};
// libcups reads it, as a plain int, while it waits for a connection.
std::atomic<int> cancelConnecting{0};
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);

// The connections made, so that endAll() can shut their sockets: libcups waits for an answer's body
// a whole timeout without asking the callback, so the end of the program is not heard through it.
QMutex openMutex;
QSet<CupsConnection *> openConnections;

std::atomic<int> underway{0};  // requestsUnderway()

// Counts a request while it is on its way or waits for its answer.
class Underway {
  public:
    Underway() { underway.fetch_add(1); }
    ~Underway() { underway.fetch_sub(1); }
    Underway(const Underway &) = delete;
    Underway &operator=(const Underway &) = delete;
};

QMutex lostMutex;
QHash<int, int> lostAnswers;  // loseAnswers(): operation, answers still to lose

bool takeLostAnswer(ipp_op_t op) {
    QMutexLocker lock(&lostMutex);
    const auto it = lostAnswers.find(int(op));
    if (it == lostAnswers.end() || it.value() <= 0) return false;
    --it.value();
    return true;
}
// A connection left idle this long is made anew before it is used: the server may have closed it,
// and a request lost on a connection closed under it would count as unanswered.
constexpr qint64 kIdleMs = 5000;

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

QMutex serverMutex;
QByteArray serverSet;  // setServer()

// Why the print server's local socket takes no connection, in the system's words ("Connection
// refused", "No such file or directory"): libcups says "Host is down" of every one. Empty when it
// takes one now.
QString localSocketTrouble(const QByteArray &path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path)) return {};
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    const int error =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 ? 0 : errno;
    ::close(fd);
    return error == 0 || error == EAGAIN || error == EINPROGRESS ? QString()
                                                                 : QString::fromUtf8(std::strerror(error));
}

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

void CupsConnection::endAll() {
    endingAll.store(true);
    cancelConnecting.store(1);
    // A shut socket ends every wait on it at once; its owner closes it.
    QMutexLocker lock(&openMutex);
    for (const CupsConnection *c : std::as_const(openConnections)) ::shutdown(httpGetFd(c->http_), SHUT_RDWR);
}

int CupsConnection::requestsUnderway() {
    return underway.load();
}

void CupsConnection::loseAnswers(ipp_op_t op, int times) {
    QMutexLocker lock(&lostMutex);
    lostAnswers.insert(int(op), times);
}

int CupsConnection::goOnWaiting(http_t *, void *self) {
    if (endingAll.load()) return 0;
    return nowMs() < static_cast<CupsConnection *>(self)->deadlineMs_ ? 1 : 0;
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
    QMutexLocker lock(&openMutex);
    openConnections.remove(this);
    if (http_) httpClose(http_);
    http_ = nullptr;
}

bool CupsConnection::connect(CupsReply *reply) {
    const auto ending = [&] {
        drop();
        reply->trouble = CupsReply::Trouble::NoServer;
        reply->status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        reply->message = QStringLiteral("not asked: the program is ending");
        reply->cutByEnd = true;
        return false;
    };
    if (endingAll.load()) return ending();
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
        // Made, then connected: why it could not connect is read before the connection is freed,
        // which sets errno anew.
        http_t *http =
            httpConnect2(server.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr);
        if (!http || httpReconnect2(http, ms, reinterpret_cast<int *>(&cancelConnecting)) != 0) {
            QString why;
            if (!http)  // the server's name could not be looked up
                why = QString::fromUtf8(cupsLastErrorString());
            else if (httpError(http) != 0)
                why = QString::fromUtf8(std::strerror(httpError(http)));
            else
                why =
                    endingAll.load() ? QStringLiteral("the program is ending") : QStringLiteral("timed out");
            if (server.startsWith('/'))
                if (const QString local = localSocketTrouble(server); !local.isEmpty()) why = local;
            httpClose(http);
            ++epoch_;
            reply->trouble = CupsReply::Trouble::NoServer;
            reply->status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
            reply->message = QStringLiteral("cannot connect to %1: %2").arg(QString::fromUtf8(server), why);
            // The end cancels a connection being made: whatever failed, it was not waited for.
            reply->cutByEnd = endingAll.load();
            return false;
        }
        {
            QMutexLocker lock(&openMutex);
            http_ = http;
            openConnections.insert(this);
        }
        server_ = server;
        // Made while the end began: endAll() may have shut the others before it was listed.
        if (endingAll.load()) return ending();
    }
    lastUsedMs_ = nowMs();
    deadlineMs_ = lastUsedMs_ + timeoutMs();
    // Every wait of the request, the answer's body included, is bounded by the request's bound.
    httpSetTimeout(http_, timeoutMs() / 1000.0, &CupsConnection::goOnWaiting, this);
    return true;
}

CupsReply CupsConnection::answer(ipp_t *response, ipp_op_t op) {
    // Why it failed is read first: what comes after may set libcups's last error and errno anew.
    const ipp_status_t lastStatus = cupsLastError();
    const QString lastMessage = QString::fromUtf8(cupsLastErrorString());
    const int error = http_ ? httpError(http_) : 0;
    CupsReply reply;
    lastUsedMs_ = nowMs();
    if (response && takeLostAnswer(op)) {
        ippDelete(response);
        reply.trouble = CupsReply::Trouble::NoAnswer;
        reply.status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        reply.message = QStringLiteral("the answer was lost on the way");
        ++epoch_;
        drop();
        return reply;
    }
    if (!response) {
        // No IPP answer. A server error said over HTTP (forbidden, no such resource) is an answer;
        // anything else (a timeout, a connection that broke) leaves what was asked unknown.
        reply.status = lastStatus;
        reply.message = lastMessage;
        if (error != 0 || lastStatus == IPP_STATUS_ERROR_INTERNAL ||
            lastStatus == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
            reply.trouble = CupsReply::Trouble::NoAnswer;
            // The system's reason where there is one: libcups's words for it are often stale
            // ("Success").
            reply.cutByEnd = endingAll.load();
            if (reply.cutByEnd)
                reply.message = QStringLiteral("left unanswered: the program is ending");
            else if (error == EINVAL)  // libcups's word for an answer whose body did not come whole
                reply.message = QStringLiteral("the answer could not be read");
            else if (error != 0)
                reply.message = QString::fromUtf8(std::strerror(error));
            else if (reply.message.isEmpty())
                reply.message = QStringLiteral("no answer");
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
    const Underway counted;
    CupsReply reply;
    const ipp_op_t op = ippGetOperation(request);
    if (!connect(&reply)) {
        ippDelete(request);
        return reply;
    }
    return answer(cupsDoRequest(http_, request, resource), op);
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
    const Underway counted;
    if (CupsReply refused; !connect(&refused)) return refused;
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
    CupsReply reply = answer(response, IPP_OP_SEND_DOCUMENT);
    ippDelete(req);
    return reply;
}
