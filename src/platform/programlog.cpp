#include "platform/programlog.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/textfile.h"

namespace {
// Kinds of line counted per minute; past that a new kind is written without being counted (the cap
// still holds).
constexpr qsizetype kMaxKindsPerMinute = 256;

// One kind of line in the current minute.
struct LineKind {
    int seen = 0;
    int held = 0;      // counted, not written
    QString lastHeld;  // the last of them as it would have been written
    QString lastHeldMessage;
    bool heldAlike = true;  // all of them had the same text
    quint64 heldOrder = 0;  // when the last of them came, for writing the counts in order
};

struct LogState {
    QMutex mutex;
    QString path;
    qint64 minute = -1;
    QHash<QString, LineKind> kinds;
    qsizetype heldKinds = 0;
    quint64 order = 0;
    bool timerAsked = false;
};

LogState &logState() {
    static LogState s;
    return s;
}
QtMessageHandler &previousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

qint64 minuteOf(const QDateTime &when) {
    return when.toSecsSinceEpoch() / 60;
}

// Lines that differ only in their numbers (an address, a port, a size) are one kind.
QString kindOf(QtMsgType type, const char *category, const QString &message) {
    QString key = QString::number(type) + QLatin1Char('|') + QLatin1String(category) + QLatin1Char('|');
    key.reserve(key.size() + message.size());
    bool inNumber = false;
    for (const QChar c : message) {
        const bool digit = c.isDigit();
        if (!digit)
            key += c;
        else if (!inNumber)
            key += QLatin1Char('#');
        inNumber = digit;
    }
    return key;
}

void writeLogLine(const LogState &s, const QString &text) {
    // Nothing is logged about a failed write: this runs inside the message handler.
    (void)TextFile::appendCapped(s.path, (text + QLatin1Char('\n')).toUtf8(), ProgramLog::kFullNotice,
                                 QByteArrayLiteral("\n"));
}

QString heldLine(const LineKind &k) {
    const int more = k.held - 1;
    if (more == 0) return k.lastHeld;
    if (k.heldAlike)
        return k.lastHeld + QStringLiteral(" (repetida mais %1 %2 neste minuto)")
                                .arg(more)
                                .arg(more == 1 ? QStringLiteral("vez") : QStringLiteral("vezes"));
    return k.lastHeld + QStringLiteral(" (mais %1 %2 como esta neste minuto, com outros números)")
                            .arg(more)
                            .arg(more == 1 ? QStringLiteral("linha") : QStringLiteral("linhas"));
}

// The counted lines, each kind's last one with its count, in the order they came.
void writeHeld(LogState &s) {
    if (s.heldKinds == 0) return;
    QList<LineKind *> held;
    for (LineKind &k : s.kinds)
        if (k.held > 0) held.append(&k);
    std::sort(held.begin(), held.end(),
              [](const LineKind *a, const LineKind *b) { return a->heldOrder < b->heldOrder; });
    for (LineKind *k : held) {
        writeLogLine(s, heldLine(*k));
        k->held = 0;
    }
    s.heldKinds = 0;
}

void startMinute(LogState &s, qint64 minute) {
    if (minute == s.minute) return;
    writeHeld(s);
    s.kinds.clear();
    s.minute = minute;
}

void askForTheMinutesEnd(LogState &s, const QDateTime &now) {
    QCoreApplication *app = QCoreApplication::instance();
    if (s.timerAsked || !app) return;
    s.timerAsked = true;
    const int ms = (60 - now.time().second()) * 1000 + 100;
    // The timer belongs to the application's thread, whichever thread logged.
    QMetaObject::invokeMethod(
        app, [ms] { QTimer::singleShot(ms, QCoreApplication::instance(), &ProgramLog::writeEndedMinutes); },
        Qt::QueuedConnection);
}

void fileLine(QtMsgType type, const char *category, const QString &message) {
    LogState &s = logState();
    const QMutexLocker lock(&s.mutex);
    if (s.path.isEmpty()) return;
    const QDateTime now = Clock::now();
    startMinute(s, minuteOf(now));
    const QString text = ProgramLog::line(now, type, category, message);
    if (type != QtFatalMsg) {
        const QString key = kindOf(type, category, message);
        auto it = s.kinds.find(key);
        if (it == s.kinds.end() && s.kinds.size() < kMaxKindsPerMinute) it = s.kinds.insert(key, LineKind{});
        if (it != s.kinds.end() && ++it->seen > ProgramLog::kRepeatsPerMinute) {
            if (it->held++ == 0) {
                ++s.heldKinds;
                it->heldAlike = true;
            } else if (message != it->lastHeldMessage) {
                it->heldAlike = false;
            }
            it->lastHeld = text;
            it->lastHeldMessage = message;
            it->heldOrder = ++s.order;
            askForTheMinutesEnd(s, now);
            return;
        }
    }
    writeHeld(s);
    writeLogLine(s, text);
}

QString typeWord(QtMsgType type) {
    switch (type) {
        case QtWarningMsg:
            return QStringLiteral("aviso");
        case QtCriticalMsg:
            return QStringLiteral("erro");
        case QtFatalMsg:
            return QStringLiteral("fatal");
        case QtInfoMsg:
            return QStringLiteral("info");
        case QtDebugMsg:
            break;
    }
    return QStringLiteral("debug");
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        fileLine(type, context.category, message);
    if (previousHandler())
        previousHandler()(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void writeAllHeld() {
    LogState &s = logState();
    const QMutexLocker lock(&s.mutex);
    if (!s.path.isEmpty()) writeHeld(s);
}

// A log that reached its cap (it ends with the notice) is kept as pdv.log.1, replacing an older one.
bool setFullLogAside(const QString &path) {
    const QByteArray notice = (ProgramLog::kFullNotice + QLatin1Char('\n')).toUtf8();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < notice.size() || !f.seek(f.size() - notice.size()) ||
        f.read(notice.size()) != notice)
        return false;
    f.close();
    const QString aside = path + QStringLiteral(".1");
    QFile::remove(aside);
    return QFile::rename(path, aside);
}
}  // namespace

const QString ProgramLog::kFullNotice = QStringLiteral(
    "*** arquivo chegou a 50 MB: as linhas seguintes não foram gravadas (um novo começa na próxima "
    "abertura do programa) ***");

QString ProgramLog::line(const QDateTime &when, QtMsgType type, const char *category,
                         const QString &message) {
    QString text = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') + typeWord(type);
    if (category && qstrcmp(category, "default") != 0) text += QLatin1Char(' ') + QLatin1String(category);
    return text + QStringLiteral(": ") + message;
}

void ProgramLog::install(const QString &path) {
    const bool setAside = setFullLogAside(path);
    {
        LogState &s = logState();
        const QMutexLocker lock(&s.mutex);
        s.path = path;
        s.minute = -1;
        s.kinds.clear();
        s.heldKinds = 0;
        s.timerAsked = false;
    }
    static bool writesAtTheEnd = false;
    if (!writesAtTheEnd) {
        qAddPostRoutine(writeAllHeld);
        writesAtTheEnd = true;
    }
    QtMessageHandler previous = qInstallMessageHandler(handler);
    if (previous != handler) previousHandler() = previous;
    if (setAside)
        qWarning().noquote() << QStringLiteral("pdv.log chegou ao limite e foi guardado como pdv.log.1");
}

void ProgramLog::writeEndedMinutes() {
    LogState &s = logState();
    const QMutexLocker lock(&s.mutex);
    s.timerAsked = false;
    if (s.path.isEmpty()) return;
    const QDateTime now = Clock::now();
    startMinute(s, minuteOf(now));
    if (s.heldKinds > 0) askForTheMinutesEnd(s, now);
}
