/*
 * Collects warning-level Qt messages into a list by installing its own message handler for the
 * object's lifetime and putting the earlier handler back on destruction.
 */
#pragma once
// The warnings written while a Warnings lives (what pdv.log gets), in order.
#include <QStringList>
#include <QtGlobal>

struct Warnings {
    QStringList lines;
    QtMessageHandler previous = qInstallMessageHandler(keep);
    Warnings() { current() = &lines; }
    ~Warnings() {
        current() = nullptr;
        qInstallMessageHandler(previous);
    }
    Warnings(const Warnings &) = delete;
    Warnings &operator=(const Warnings &) = delete;

  private:
    static QStringList *&current() {
        static QStringList *lines = nullptr;
        return lines;
    }
    static void keep(QtMsgType type, const QMessageLogContext &, const QString &text) {
        // Other message types are dropped here and are not passed on to the earlier handler.
        if (current() && type == QtWarningMsg) current()->append(text);
    }
};
