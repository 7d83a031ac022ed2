#include "app/quitsignals.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDebug>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "server/terminalserver.h"

namespace {
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
static_assert(QuitSignals::kRepeatHoldMs > TerminalServer::kQuitDeliveryMs);

int pipeFds[2] = {-1, -1};
// Set by the first signal. A signal goes to any thread that does not block it, so two signals sent
// together may run the handler on two threads at once: only an atomic exchange lets exactly one of
// them be the first. Lock-free atomics are safe in a handler.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);
// Until when (monotonic nanoseconds) a repeated signal is part of the quit; 0 before any signal.
std::atomic<std::int64_t> holdUntil{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free);
QSocketNotifier *notifier = nullptr;
std::function<void()> quitFn;
bool quitRan = false;

// clock_gettime is safe in a signal handler.
std::int64_t monotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

constexpr std::int64_t kHoldNs = std::int64_t(QuitSignals::kRepeatHoldMs) * 1000000;

// Only what is safe in a signal handler: atomics, the clock, a write, and for a signal repeated
// after the hold the default action again.
extern "C" void onSignal(int sig) {
    const int saved = errno;
    const std::int64_t now = monotonicNs();
    // The hold is in place before any of two signals sent together asks whether it is first.
    std::int64_t none = 0;
    holdUntil.compare_exchange_strong(none, now + kHoldNs);
    if (caught.exchange(1) == 0) {
        const unsigned char byte = static_cast<unsigned char>(sig);
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
    } else if (now >= holdUntil.load()) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    errno = saved;
}

void closePipe() {
    for (int &fd : pipeFds) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void signalArrived() {
    unsigned char byte = 0;
    if (::read(pipeFds[0], &byte, 1) != 1 || quitRan) return;
    quitRan = true;
    // A loop held up may start the quit late: its replies still get their whole bound.
    holdUntil = monotonicNs() + kHoldNs;
    // In pdv.log: the day was left without the exit's questions.
    qWarning().noquote() << QStringLiteral(
                                "sinal %1 (fim da sessão, desligamento ou interrupção): o programa termina "
                                "sem as "
                                "perguntas da saída")
                                .arg(int(byte));
    if (quitFn) quitFn();
}
}  // namespace

bool QuitSignals::install(std::function<void()> quit) {
    uninstall();
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning() << "sinais de término: pipe não criado:" << strerror(errno);
        return false;
    }
    quitFn = std::move(quit);
    notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { signalArrived(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kSignals) {
        if (sigaction(sig, &action, nullptr) != 0) {
            qWarning() << "sinais de término: sinal" << sig << "não tratado:" << strerror(errno);
            uninstall();
            return false;
        }
    }
    return true;
}

bool QuitSignals::received() {
    return quitRan;
}

bool QuitSignals::holdingRepeats() {
    return caught != 0 && monotonicNs() < holdUntil.load();
}

void QuitSignals::uninstall() {
    for (int sig : kSignals) std::signal(sig, SIG_DFL);
    delete notifier;
    notifier = nullptr;
    closePipe();
    quitFn = nullptr;
    quitRan = false;
    caught = 0;
    holdUntil = 0;
}
