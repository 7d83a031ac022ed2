#include <gtest/gtest.h>

#include "data/roleprinting.h"
#include "platform/printer.h"
#include "platform/programlog.h"
#include "platform/textfile.h"
#include "support/live_db.h"

namespace {
class RolePrintingTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        // Printer list: "Bar" (0), "Cozinha" (1), "PDF" (2); the kitchen printer was selected last.
        printers = RecordingPrinters::install({"Bar", "Cozinha"}, "Bar");
        ASSERT_TRUE(printer().select(1));
    }
    void TearDown() override {
        setRolePrinterWatch(nullptr);
        forgetAbsentPrinters();
        LiveDbTest::TearDown();
    }
    RolePrint print(const RolePrinter &role, MissingPrinter missing = MissingPrinter::UseCurrent) {
        return printOnRole(
            role, [](Printer &p) { p.printLine("linha"); }, missing);
    }
};
}  // namespace

TEST_F(RolePrintingTest, ASwitchedOffRolePrintsNothing) {
    EXPECT_EQ(print({PrinterRole::General, false, "0"}), RolePrint::Off);
    EXPECT_TRUE(printers->documents().isEmpty());
}

TEST_F(RolePrintingTest, TheRolesIndexChoosesThePrinterAndStaysSelected) {
    EXPECT_EQ(print({PrinterRole::General, true, " 0 "}), RolePrint::Printed);
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents()[0].printerName, "Bar");
    EXPECT_TRUE(printers->documents()[0].ended);
    EXPECT_EQ(lastLines(), QStringList{"linha"});
    EXPECT_EQ(printer().deviceName(), "Bar");
}

TEST_F(RolePrintingTest, AnIndexThatNamesNoPrinter) {
    for (const char *index : {"", "x", "3", "-1"}) {
        SCOPED_TRACE(index);
        printers->clear();
        // The system's way: the printer selected last takes the document.
        EXPECT_EQ(print({PrinterRole::General, true, index}), RolePrint::Printed);
        ASSERT_EQ(printers->documents().size(), 1);
        EXPECT_EQ(printers->documents()[0].printerName, "Cozinha");
        // A caller that must print on the role's own printer learns it and nothing is printed.
        EXPECT_EQ(print({PrinterRole::Reports, true, index}, MissingPrinter::Refuse), RolePrint::NoPrinter);
        EXPECT_EQ(printers->documents().size(), 1);
    }
}

TEST_F(RolePrintingTest, APrinterThatFailsIsReported) {
    printers->setFailure("off line");
    EXPECT_EQ(print({PrinterRole::Bar, true, "0"}), RolePrint::Failed);
    EXPECT_EQ(printer().errorString(), "off line");
    printers->setFailure({});
    EXPECT_EQ(print({PrinterRole::Bar, true, "0"}), RolePrint::Printed);  // the next document goes out
}

TEST_F(RolePrintingTest, TheStoredRoleIsItsSwitchAndIndex) {
    const Barco::RoleFields kitchen = Barco::role(PrinterRole::Kitchen);
    ASSERT_TRUE(Barco::setFields(db(), {{kitchen.enabled, 1}, {kitchen.index, "1"}}));
    const RolePrinter role = RolePrinter::stored(db(), PrinterRole::Kitchen);
    EXPECT_TRUE(role.enabled);
    EXPECT_EQ(role.index, "1");
    EXPECT_FALSE(RolePrinter::stored(db(), PrinterRole::Bar).enabled);  // a new database: all off
}

namespace {
// What the watch heard, in order: "missing kitchen cozinha", "found kitchen".
struct HeardWatch : RolePrinterWatch {
    QStringList heard;
    void missing(PrinterRole role, const QString &name) override {
        heard.append("missing " + roleName(role) + " " + name);
    }
    void found(PrinterRole role) override { heard.append("found " + roleName(role)); }
};
}  // namespace

TEST_F(RolePrintingTest, TheNamedPrinterTakesThePaperWhereverItStandsInTheList) {
    // Stored when the list was "Bar", "Cozinha", "PDF"; then "a-nova" came first and "Bar" went.
    printers = RecordingPrinters::install({"a-nova", "Cozinha", "z-outra"}, "a-nova");
    EXPECT_EQ(print({PrinterRole::Kitchen, true, "1", "Cozinha"}), RolePrint::Printed);
    EXPECT_EQ(print({PrinterRole::Bar, true, "0", "Cozinha"}), RolePrint::Printed);
    // "PDF" is a name like any other, at index 3 now though stored at 2.
    EXPECT_EQ(print({PrinterRole::General, true, "2", "PDF"}), RolePrint::Printed);
    ASSERT_EQ(printers->documents().size(), 3);
    EXPECT_EQ(printers->documents()[0].printerName, "Cozinha");
    EXPECT_EQ(printers->documents()[1].printerName, "Cozinha");
    EXPECT_EQ(printers->documents()[2].printerName, "PDF");
    // Data written before the names: the index still counts.
    EXPECT_EQ(print({PrinterRole::Kitchen, true, "2"}), RolePrint::Printed);
    EXPECT_EQ(printers->documents().last().printerName, "z-outra");
}

TEST_F(RolePrintingTest, ANamedPrinterThatIsGonePrintsNowhereAndIsToldOnce) {
    const QString log = DataRoot::file("pdv.log");
    const QtMessageHandler before = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(before);
    ProgramLog::install(log);
    HeardWatch watch;
    setRolePrinterWatch(&watch);
    const RolePrinter kitchen{PrinterRole::Kitchen, true, "1",
                              "cozinha"};  // case counts: "Cozinha" is another
    for (MissingPrinter missing :
         {MissingPrinter::UseCurrent, MissingPrinter::Refuse, MissingPrinter::UseCurrent})
        EXPECT_EQ(print(kitchen, missing), RolePrint::NoPrinter);
    EXPECT_TRUE(printers->documents().isEmpty());
    EXPECT_EQ(watch.heard, QStringList{"missing kitchen cozinha"});
    qInstallMessageHandler(before);
    const QStringList logged = TextFile::readLines(log).filter("\"cozinha\" is not in the printer list");
    EXPECT_EQ(logged.size(), 1) << logged.join('\n').toStdString();

    // Back in the list: printed there and heard once; gone again: told again.
    printers = RecordingPrinters::install({"Bar", "cozinha"}, "Bar");
    EXPECT_EQ(print(kitchen), RolePrint::Printed);
    EXPECT_EQ(print(kitchen), RolePrint::Printed);
    EXPECT_EQ(printers->documents().last().printerName, "cozinha");
    printers = RecordingPrinters::install({"Bar"}, "Bar");
    EXPECT_EQ(print(kitchen), RolePrint::NoPrinter);
    EXPECT_EQ(watch.heard,
              QStringList({"missing kitchen cozinha", "found kitchen", "missing kitchen cozinha"}));

    // A watch installed later hears at once what was found gone before.
    HeardWatch late;
    setRolePrinterWatch(&late);
    EXPECT_EQ(late.heard, QStringList{"missing kitchen cozinha"});
}

TEST_F(RolePrintingTest, TheStoredRoleCarriesItsDeviceName) {
    const Barco::RoleFields bar = Barco::role(PrinterRole::Bar);
    ASSERT_TRUE(Barco::setFields(db(), {{bar.enabled, 1}, {bar.deviceName, " Cozinha "}, {bar.index, "0"}}));
    const RolePrinter role = RolePrinter::stored(db(), PrinterRole::Bar);
    EXPECT_EQ(role.deviceName, "Cozinha");
    EXPECT_EQ(print(role), RolePrint::Printed);
    EXPECT_EQ(printers->documents().last().printerName, "Cozinha");
    // In use: the roles switched on, and the reports printer whatever its switch.
    QStringList inUse;
    for (const RolePrinter &r : rolesInUse(db())) inUse.append(roleName(r.role));
    EXPECT_EQ(inUse, QStringList({"bar", "reports"}));
}

TEST(PrinterFailureText, EachPaperNamesItsPrinter) {
    const std::pair<PaperRole, const char *> cases[] = {
        {PaperRole::Kitchen, "Falha na impressora da cozinha: sem papel"},
        {PaperRole::Bar, "Falha na impressora do bar: sem papel"},
        {PaperRole::Receipt, "Falha na impressora de comandas: sem papel"},
        {PaperRole::Log, "Falha na impressora geral: sem papel"},
        {PaperRole::Report, "Falha na impressora de relatorios: sem papel"},
        {PaperRole::Card, "Falha na impressora dos cartoes: sem papel"},
    };
    for (const auto &[paper, text] : cases)
        EXPECT_EQ(printerFailureText(paper, {PaperOutcome::NotPrinted, "sem papel"}), text);
    // A job the server forgot may have printed: no "Falha", which would invite a second paper.
    EXPECT_EQ(printerFailureText(PaperRole::Bar, PaperOutcomes::unconfirmed()),
              "Impressão não confirmada na impressora do bar: verifique antes de reimprimir");
}
