#include "support/silent_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {
struct Link {
    int client;
    int server;
};

int connectTo(const QByteArray &host, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    if (fd < 0 || ::inet_pton(AF_INET, host.constData(), &a.sin_addr) != 1 ||
        ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    return fd;
}

// Writes all of data; false when the peer is gone.
bool writeAll(int fd, const char *data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}
}  // namespace

SilentProxy::SilentProxy(const QString &host, int port, const QByteArray &silentAt)
    : serverHost_(host.toLatin1()), serverPort_(port), silentAt_(silentAt) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &size) != 0)
        return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { relay(); });
}

SilentProxy::~SilentProxy() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

void SilentProxy::relay() {
    std::vector<Link> links;
    QByteArray tail;  // the end of the client's last chunk, for a marker cut between two chunks
    char buffer[65536];
    const auto drop = [](Link &l) {
        ::close(l.client);
        ::close(l.server);
        l.client = l.server = -1;
    };
    while (!stop_) {
        if (hangUp_) {
            for (Link &l : links) drop(l);
            links.clear();
        }
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        const short watch = silent_ ? short(POLLRDHUP) : short(POLLIN | POLLRDHUP);
        for (const Link &l : links) {
            fds.push_back({l.client, watch, 0});
            fds.push_back({l.server, silent_ ? short(0) : watch, 0});
        }
        if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
        const size_t polled = links.size();
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(listener_, nullptr, nullptr);
            const int server = client >= 0 ? connectTo(serverHost_, serverPort_) : -1;
            if (server >= 0)
                links.push_back({client, server});
            else if (client >= 0)
                ::close(client);
        }
        for (size_t i = 0; i < polled; ++i) {
            Link &l = links[i];
            const pollfd &c = fds[1 + 2 * i];
            const pollfd &s = fds[2 + 2 * i];
            if (silent_) {
                if (c.revents & (POLLRDHUP | POLLHUP | POLLERR)) drop(l);
                continue;
            }
            if (c.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(l.client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    drop(l);
                    continue;
                }
                const QByteArray seen = tail + QByteArray::fromRawData(buffer, int(n));
                if (seen.contains(silentAt_)) {
                    silent_ = true;
                    continue;
                }
                tail = seen.right(silentAt_.size());
                if (!writeAll(l.server, buffer, n)) drop(l);
            }
            if (l.client >= 0 && (s.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(l.server, buffer, sizeof buffer, 0);
                if (n <= 0 || !writeAll(l.client, buffer, n)) drop(l);
            }
        }
        std::erase_if(links, [](const Link &l) { return l.client < 0; });
    }
    for (Link &l : links) drop(l);
}
