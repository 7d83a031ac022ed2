#pragma once
// Tests whose program must end for good (a quit stops the print threads of the whole process) run in
// a process of their own: the test program starts itself with one test filtered in and a row in its
// environment, and the child test runs only when it finds that row.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <string>

#include "support/wait.h"

// Set in the environment of a child run: which of its rows it is to run.
inline constexpr char kChildRow[] = "PDV_TEST_QUIT_ROW";

// A signal to a child process while it runs. A QProcess that has ended says pid 0, and kill(0, ...)
// would hit the whole process group: this test program and the runner that started it.
inline void signalChild(const QProcess &child, int sig) {
    const pid_t pid = pid_t(child.processId());
    if (pid > 0) ::kill(pid, sig);
}

// Starts one test of this program (Suite.Name) in a process of its own, with name=value in its
// environment, and more there if given.
inline void startChild(QProcess &child, const QString &test, const char *name, const QString &value,
                       const QProcessEnvironment &more = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(name, value);
    env.insert(more);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + test});
}

// Reads the child's output until a line starts with head; false at the time bound.
inline bool waitForLine(QProcess &child, QByteArray &output, const QByteArray &head, int ms = 30000) {
    return waitUntil(
        [&] {
            child.waitForReadyRead(20);
            output += child.readAllStandardOutput();
            return output.startsWith(head) || output.contains("\n" + head);
        },
        ms);
}

// Runs one test of this program (Suite.Name) in a process of its own for each row (in kChildRow):
// each passes. Returns what the last one printed.
inline std::string expectChildPasses(const QString &test, const QStringList &rows,
                                     const QProcessEnvironment &more = {}) {
    std::string out;
    for (const QString &row : rows) {
        SCOPED_TRACE(row.toStdString());
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        startChild(child, test, kChildRow, row, more);
        const bool ended = child.waitForFinished(180000);
        out = child.readAll().toStdString();
        EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    }
    return out;
}
