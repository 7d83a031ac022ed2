#pragma once
// A TCP relay on 127.0.0.1 to a server, on a thread of its own, that falls silent as a dead link
// does: once a client sends a chunk holding `silentAt`, that chunk and everything after it, either
// way, is held back; the connections stay open and nothing is reset. A client that hangs up takes
// its server connection with it, as a server would notice in the end.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <thread>

class SilentProxy {
  public:
    SilentProxy(const QString &host, int port, const QByteArray &silentAt);
    ~SilentProxy();
    SilentProxy(const SilentProxy &) = delete;
    SilentProxy &operator=(const SilentProxy &) = delete;

    // The port to connect to; 0 when the relay could not listen.
    int port() const { return port_; }
    bool silent() const { return silent_; }
    // The dead link drops at last: every connection is closed, both ways, within a few
    // milliseconds. A test that must look at a run while it waits on the silence sets a long timeout
    // and ends the run this way, so that no load on the machine can end it first.
    void hangUp() { hangUp_ = true; }

  private:
    void relay();

    QByteArray serverHost_;
    int serverPort_;
    QByteArray silentAt_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> silent_{false};
    std::atomic<bool> hangUp_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
