#include <gtest/gtest.h>
#include <QCoreApplication>

#include "daylog/operatorlog.h"
#include "daylog/printernotices.h"
#include "platform/clock.h"
#include "platform/printevents.h"
#include "platform/recordingprinters.h"
#include "platform/textfile.h"
#include "support/live_db.h"

namespace {
class PrinterNoticesTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        forgetAbsentPrinters();
        notices().reset();
        notices().install();
    }
    void TearDown() override {
        forgetAbsentPrinters();
        notices().reset();
        LiveDbTest::TearDown();
    }
    static PrinterNotices &notices() { return PrinterNotices::instance(); }
    // The day log's lines without their time (a new file starts with an empty line).
    static QStringList dayLog() {
        QStringList lines;
        for (const QString &l : TextFile::readLines(OperatorLog::dayLogPath()))
            if (!l.isEmpty()) lines.append(l.mid(5));
        return lines;
    }
    void kitchenOn(const QString &name) {
        const Barco::RoleFields k = Barco::role(PrinterRole::Kitchen);
        ASSERT_TRUE(Barco::setFields(db(), {{k.enabled, 1}, {k.deviceName, name}, {k.index, "0"}}));
    }
};
}  // namespace

TEST_F(PrinterNoticesTest, ARoleWhosePrinterIsGoneIsToldOnceAndStandsOnTheStatusLine) {
    printers = RecordingPrinters::install({"a-nova", "bar"}, "a-nova");
    kitchenOn("cozinha");
    const QString message = notices().checkRoles(db());
    EXPECT_EQ(message, "Impressora Cozinha ausente: cozinha\nVoce deve verificar sua impressora");
    // Papers for the role, and the settings window opening again: no second line.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(printOnRole(RolePrinter::stored(db(), PrinterRole::Kitchen),
                              [](Printer &p) { p.printLine("x"); }),
                  RolePrint::NoPrinter);
    EXPECT_EQ(notices().checkRoles(db()), message);
    EXPECT_TRUE(printers->documents().isEmpty());
    EXPECT_EQ(dayLog(), QStringList{" Impressora Cozinha ausente: cozinha"});
    EXPECT_EQ(console().printerStatus(), "Impressora Cozinha ausente: cozinha");

    // The queue is back: the line goes, nothing more is logged.
    printers = RecordingPrinters::install({"a-nova", "bar", "cozinha"}, "a-nova");
    EXPECT_EQ(notices().checkRoles(db()), "");
    EXPECT_EQ(console().printerStatus(), "");
    EXPECT_EQ(dayLog().size(), 1);
}

TEST_F(PrinterNoticesTest, AFailedJobIsThePrinterFailureOfItsPaper) {
    printEvents().reportJobFailed({PaperRole::Kitchen, "pedido-118"}, "cozinha",
                                  {PaperOutcome::NotPrinted, "job cancelled"});
    printEvents().reportJobFailed({PaperRole::Bar, "pedido-118"}, "bar",
                                  {PaperOutcome::NotPrinted, "queue rejects jobs"});
    printEvents().reportJobFailed({PaperRole::Receipt, "comanda-12"}, "caixa",
                                  {PaperOutcome::NotPrinted, "job aborted"});
    QCoreApplication::processEvents();
    EXPECT_EQ(dayLog(), QStringList({" Falha na impressora da cozinha: job cancelled (cozinha-pedido-118)",
                                     " Falha na impressora do bar: queue rejects jobs (bar-pedido-118)",
                                     " Falha na impressora de comandas: job aborted (recibo-comanda-12)"}));
    EXPECT_EQ(console().dayLog().size(), 3);
    // The status line shows each printer's latest trouble with its paper, until that printer prints
    // again.
    printEvents().reportJobFailed({PaperRole::Kitchen, "pedido-119"}, "cozinha",
                                  {PaperOutcome::NotPrinted, "trabalho cancelado"});
    QCoreApplication::processEvents();
    EXPECT_EQ(console().printerStatus(),
              "Falha na impressora do bar: queue rejects jobs (bar-pedido-118)  |  "
              "Falha na impressora de comandas: job aborted (recibo-comanda-12)  |  "
              "Falha na impressora da cozinha: trabalho cancelado (cozinha-pedido-119)");
    printEvents().reportPrinted("cozinha");
    notices().queueFine("bar");
    QCoreApplication::processEvents();
    EXPECT_EQ(console().printerStatus(), "Falha na impressora de comandas: job aborted (recibo-comanda-12)");
    printEvents().reportPrinted("caixa");
    QCoreApplication::processEvents();
    EXPECT_EQ(console().printerStatus(), "");
}

// Papers waiting for a gone printer are counted on the status line, by its role where a role names
// it; the exit names each paper left, one with its comanda on a line of its own.
TEST_F(PrinterNoticesTest, PapersWaitingForAGonePrinterAreCountedAndNamedAtTheExit) {
    printers = RecordingPrinters::install({"bar"}, "bar");
    kitchenOn("cozinha");
    (void)notices().checkRoles(db());
    const struct {
        QString printer;
        int waiting;
        QString status;
    } steps[] = {
        {"cozinha", 1, "Impressora Cozinha ausente: 1 papel aguardando"},
        {"cozinha", 3, "Impressora Cozinha ausente: 3 papéis aguardando"},
        {"avulsa", 2,
         "Impressora Cozinha ausente: 3 papéis aguardando  |  Impressora avulsa ausente: 2 papéis "
         "aguardando"},
        {"avulsa", 0, "Impressora Cozinha ausente: 3 papéis aguardando"},
        {"cozinha", 0, "Impressora Cozinha ausente: cozinha"},
    };
    for (const auto &s : steps) {
        printEvents().reportAbsentWaiting(s.printer, s.waiting);
        QCoreApplication::processEvents();
        EXPECT_EQ(console().printerStatus(), s.status);
    }
    printEvents().reportLeftAtExit({"bar-pedido-1", "cozinha-pedido-2, comanda 22", "log-dia", "relatorio",
                                    "cartao", "bar-pedido-3", "recibo"},
                                   {"cozinha-pedido-4, comanda 9"});
    EXPECT_EQ(dayLog(),
              QStringList({" Impressora Cozinha ausente: cozinha", " Papéis não impressos ao sair: 7",
                           "   bar-pedido-1", "   cozinha-pedido-2, comanda 22",
                           "   log-dia, relatorio, cartao, bar-pedido-3", "   recibo",
                           " Impressão não confirmada ao sair, verifique antes de reimprimir: 1",
                           "   cozinha-pedido-4, comanda 9"}));
}

// A printer list that keeps the papers for a gone printer, each printed for its role.
class KeepingPrinters : public RecordingPrinters {
  public:
    using RecordingPrinters::RecordingPrinters;
    bool keepsPapersForAbsent() const override { return true; }
    QList<PaperName> absentPapers(const QString &printer) const override { return waiting.value(printer); }
    QMap<QString, QList<PaperName>> waiting;
};

// One shape, whatever was learnt first: papers waiting for a gone printer are counted by the role
// they were printed for, each role once; by the printer's own name only when no role printed them.
TEST_F(PrinterNoticesTest, PapersWaitingForAGonePrinterAreCountedByTheRoleTheyWerePrintedFor) {
    auto owned = std::make_unique<KeepingPrinters>(QStringList{"bar"}, "bar");
    KeepingPrinters &keeping = *owned;
    printer().setDriver(std::move(owned));
    kitchenOn("cozinha");
    const PaperName kitchen{PaperRole::Kitchen, "pedido-1", "", "kitchen"};
    const PaperName barPaper{PaperRole::Bar, "pedido-2", "", "bar"};
    const PaperName byHand{PaperRole::Report, "x"};
    const struct {
        QString printer;
        QList<PaperName> waiting;
        QString status;
    } steps[] = {
        // Told by the worker before any role was looked at, a count it gave overtaken.
        {"cozinha",
         {kitchen, barPaper, kitchen},
         "Impressora Bar ausente: 1 papel aguardando  |  "
         "Impressora Cozinha ausente: 2 papéis aguardando"},
        {"avulsa",
         {byHand, kitchen},
         "Impressora Bar ausente: 1 papel aguardando  |  "
         "Impressora Cozinha ausente: 3 papéis aguardando  |  "
         "Impressora avulsa ausente: 1 papel aguardando"},
        {"avulsa",
         {},
         "Impressora Bar ausente: 1 papel aguardando  |  "
         "Impressora Cozinha ausente: 2 papéis aguardando"},
    };
    for (const auto &s : steps) {
        keeping.waiting.insert(s.printer, s.waiting);
        printEvents().reportAbsentWaiting(s.printer, 7);
        QCoreApplication::processEvents();
        EXPECT_EQ(console().printerStatus(), s.status);
    }
    // The kitchen's printer found gone: the same shape. Its papers moved away: the role's line.
    (void)notices().checkRoles(db());
    EXPECT_EQ(
        console().printerStatus(),
        "Impressora Bar ausente: 1 papel aguardando  |  Impressora Cozinha ausente: 2 papéis aguardando");
    keeping.waiting.insert("cozinha", {barPaper});
    printEvents().reportAbsentWaiting("cozinha", 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(console().printerStatus(),
              "Impressora Bar ausente: 1 papel aguardando  |  Impressora Cozinha ausente: cozinha");
}

// Each trouble is in the operator log once, and once that it is over.
TEST_F(PrinterNoticesTest, AQueueThatHoldsItsJobsStandsOnTheStatusLineUntilItPrintsAgain) {
    printEvents().reportQueueTrouble("cozinha", "pausada");
    printEvents().reportQueueTrouble("bar", "dispositivo ausente");
    printEvents().reportQueueTrouble("cozinha", "pausada");
    QCoreApplication::processEvents();
    EXPECT_EQ(console().printerStatus(),
              "Impressora bar: dispositivo ausente  |  Impressora cozinha: pausada");
    printEvents().reportQueueFine("bar");
    printEvents().reportQueueTrouble("cozinha", "pausada, sem papel");
    QCoreApplication::processEvents();
    EXPECT_EQ(console().printerStatus(), "Impressora cozinha: pausada, sem papel");
    printEvents().reportPrinted("cozinha");  // a held job printed: the queue prints again
    printEvents().reportQueueFine("cozinha");
    printEvents().reportPrinted("bar");
    QCoreApplication::processEvents();
    EXPECT_EQ(console().printerStatus(), "");
    EXPECT_EQ(dayLog(),
              QStringList({" Impressora cozinha: pausada", " Impressora bar: dispositivo ausente",
                           " Impressora bar: imprime de novo", " Impressora cozinha: pausada, sem papel",
                           " Impressora cozinha: imprime de novo"}));
}
