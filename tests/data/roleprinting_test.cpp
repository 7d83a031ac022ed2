#include <gtest/gtest.h>

#include "data/roleprinting.h"
#include "platform/printer.h"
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
