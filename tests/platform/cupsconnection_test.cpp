// The bounded connection to the print server, against a server of the test's own on a local socket
// that answers as slowly as a busy scheduler may: the answer's head at once, its body later.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <thread>

#include "platform/printing/cupsconnection.h"

namespace {
// Answers every request on its socket with a job id: the HTTP head at once, the IPP body bodyAfterMs
// later (never, when negative: the connection is held until the caller hangs up).
class SlowServer {
  public:
    SlowServer(const QString &path, int bodyAfterMs) : bodyAfterMs_(bodyAfterMs) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray p = path.toLocal8Bit();
        std::memcpy(address.sun_path, p.constData(), size_t(p.size()));
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0)
            ADD_FAILURE() << "cannot listen on " << p.constData() << ": " << std::strerror(errno);
        thread_ = std::thread([this] { serve(); });
    }
    ~SlowServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    SlowServer(const SlowServer &) = delete;
    SlowServer &operator=(const SlowServer &) = delete;

  private:
    // Waits up to ms for fd to be readable, a slice at a time, so that the end of the test is heard.
    bool readable(int fd, int ms) const {
        for (int waited = 0; !stop_ && (ms < 0 || waited < ms); waited += 10) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) return true;
        }
        return false;
    }

    void serve() {
        while (!stop_) {
            if (!readable(listener_, -1)) return;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // As a scheduler keeps a connection: the caller may ask again on it at once.
            while (answer(fd)) {
            }
            ::close(fd);
        }
    }

    // One request on the connection: its head, then the length it announced. False when the caller
    // hung up (or the test ended) instead.
    bool answer(int fd) {
        QByteArray in;
        char buffer[4096];
        qsizetype end = -1;
        while ((end = in.indexOf("\r\n\r\n")) < 0) {
            if (!readable(fd, -1)) return false;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) return false;
            in.append(buffer, n);
        }
        const QByteArray head = in.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        const qsizetype length =
            at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        if (head.contains("expect: 100-continue")) send(fd, "HTTP/1.1 100 Continue\r\n\r\n");
        while (in.size() - end - 4 < length) {
            if (!readable(fd, -1)) return false;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) return false;
            in.append(buffer, n);
        }
        const QByteArray body = jobAnswer();
        send(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n");
        if (bodyAfterMs_ < 0) {
            while (readable(fd, -1) && ::read(fd, buffer, sizeof buffer) > 0) {
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(bodyAfterMs_));
        send(fd, body);
        return true;
    }

    static void send(int fd, const QByteArray &bytes) {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += n;
        }
    }

    static QByteArray jobAnswer() {
        ipp_t *ipp = ippNew();
        ippSetVersion(ipp, 2, 0);
        ippSetStatusCode(ipp, IPP_STATUS_OK);
        ippSetRequestId(ipp, 1);
        ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr, "utf-8");
        ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_LANGUAGE, "attributes-natural-language", nullptr, "en");
        ippAddInteger(ipp, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 7);
        QByteArray out;
        ippWriteIO(
            &out,
            [](void *to, ipp_uchar_t *data, size_t n) -> ssize_t {
                static_cast<QByteArray *>(to)->append(reinterpret_cast<const char *>(data), qsizetype(n));
                return ssize_t(n);
            },
            1, nullptr, ipp);
        ippDelete(ipp);
        return out;
    }

    const int bodyAfterMs_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class CupsConnectionTest : public ::testing::Test {
  protected:
    void TearDown() override {
        CupsConnection::setServer({});
        CupsConnection::setTimeoutMs(15000);
    }
    QTemporaryDir dir;
};
}  // namespace

// An answer whose body comes a while after its head is read whole, within the request's bound: a
// busy scheduler writes the two apart. A body that never comes is no answer.
TEST_F(CupsConnectionTest, AnAnswerIsReadWholeWhateverTheWaitBetweenItsHeadAndBody) {
    const struct {
        const char *what;
        int bodyAfterMs;
        int boundMs;
        CupsReply::Trouble trouble;
        QString message;  // pdv.log's words
    } cases[] = {
        {"the body a second after the head", 1000, 30000, CupsReply::Trouble::None, ""},
        {"no body", -1, 500, CupsReply::Trouble::NoAnswer, "the answer could not be read"},
    };
    const QByteArray pdf = "%PDF-1.4\n%%EOF\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString socket = dir.filePath(QString::number(c.bodyAfterMs) + ".sock");
        SlowServer server(socket, c.bodyAfterMs);
        CupsConnection::setServer(socket);
        CupsConnection::setTimeoutMs(c.boundMs);
        CupsConnection cups;
        int id = 0;
        CupsReply reply = cups.createJob("fila", "cozinha-pedido-1", &id);
        EXPECT_EQ(int(reply.trouble), int(c.trouble)) << reply.message.toStdString();
        EXPECT_EQ(reply.message, c.message);
        if (c.trouble == CupsReply::Trouble::None) {
            EXPECT_EQ(id, 7);
        }
        bool written = false;
        reply = cups.sendPdf("fila", 7, "cozinha-pedido-1", pdf, &written);
        EXPECT_EQ(int(reply.trouble), int(c.trouble)) << reply.message.toStdString();
        EXPECT_EQ(reply.message, c.message);
        EXPECT_TRUE(written);
    }
}
