#include "app/quitsignals.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDebug>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {
constexpr int kSignals[] = {SIGTERM, SIGHUP};

int pipeFds[2] = {-1, -1};
// Set by the first signal. A signal goes to any thread that does not block it, so two signals sent
// together may run the handler on two threads at once: only an atomic exchange lets exactly one of
// them be the first. A lock-free atomic is safe in a handler.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);
QSocketNotifier *notifier = nullptr;
std::function<void()> quitFn;
bool quitRan = false;

// Only what is safe in a signal handler: a flag, a write, and for the second signal the default
// action again.
extern "C" void onSignal(int sig) {
    if (caught.exchange(1) != 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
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
    // In pdv.log: the day was left without the exit's questions.
    qWarning().noquote() << QStringLiteral(
                                "sinal %1 (fim da sessão ou desligamento): o programa termina sem as "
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

void QuitSignals::uninstall() {
    for (int sig : kSignals) std::signal(sig, SIG_DFL);
    delete notifier;
    notifier = nullptr;
    closePipe();
    quitFn = nullptr;
    quitRan = false;
    caught = 0;
}
