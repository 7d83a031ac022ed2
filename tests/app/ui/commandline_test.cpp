// The program's command line, asked before any window or data root: the help, and a mistyped option
// refused with status 2 instead of opening the default data root.
#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {
struct Finished {
    int status = -1;
    QString out, err;
};

// The program with no display and a data root that does not exist yet.
Finished runProgram(const QStringList &arguments, const QString &root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
    env.insert("PDV_HOME", root);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PDV_PROGRAM), arguments);
    Finished r;
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.status = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}
}  // namespace

TEST(CommandLine, AMistypedOptionEndsWithStatusTwoAndTheHelpWithALineEnd) {
    QTemporaryDir tmp;
    const QString root = tmp.filePath("raiz");
    const Finished wrong = runProgram({"--hom", tmp.filePath("outra")}, root);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.startsWith("pdv: opção desconhecida: --hom\n")) << qPrintable(wrong.err);
    EXPECT_FALSE(QDir(root).exists());

    const Finished help = runProgram({"--help"}, root);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Uso: pdv [--home PASTA]"));
    EXPECT_TRUE(help.out.endsWith("\n"));
    EXPECT_FALSE(QDir(root).exists());
}
