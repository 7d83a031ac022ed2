#include "platform/programlog.h"

#include <QFile>
#include <QMutex>
#include <cstdio>

#include "platform/clock.h"

namespace {
QString &logPath() {
    static QString path;
    return path;
}
QtMessageHandler &previousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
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
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        static QMutex mutex;
        const QMutexLocker lock(&mutex);
        QFile f(logPath());
        if (f.open(QIODevice::Append | QIODevice::Text))
            f.write((ProgramLog::line(Clock::now(), type, context.category, message) + QLatin1Char('\n'))
                        .toUtf8());
    }
    if (previousHandler())
        previousHandler()(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
}  // namespace

QString ProgramLog::line(const QDateTime &when, QtMsgType type, const char *category,
                         const QString &message) {
    QString text = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') + typeWord(type);
    if (category && qstrcmp(category, "default") != 0) text += QLatin1Char(' ') + QLatin1String(category);
    return text + QStringLiteral(": ") + message;
}

void ProgramLog::install(const QString &path) {
    logPath() = path;
    QtMessageHandler previous = qInstallMessageHandler(handler);
    if (previous != handler) previousHandler() = previous;
}
