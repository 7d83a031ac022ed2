// Reports on the queues of a real (private) CUPS scheduler: whatever printed last, a report from the
// menu and from its preview reaches the reports printer's queue.
#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>

#include "data/roleprinting.h"
#include "platform/printer.h"
#include "platform/ui/forms.h"
#include "reportengine/ui/reportpreview.h"
#include "reports/reportmenu.h"
#include "state/consolestate.h"
#include "support/live_db.h"
#include "support/own_cups.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {
class ReportsQueueTest : public LiveDbTest {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
        LiveDbTest::SetUp();
        forgetAbsentPrinters();
    }
    void TearDown() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) return;
        cups.stop();
        forgetAbsentPrinters();
        LiveDbTest::TearDown();
    }
    OwnCups cups;
};
}  // namespace

TEST_F(ReportsQueueTest, AReportFromTheMenuAndFromThePreviewAfterAKitchenPaperGoesToTheReportsQueue) {
    ASSERT_TRUE(cups.start());
    const QString kitchen = cups.add("cozinha", "roll80");
    const QString reports = cups.add("relatorios", "a4");
    console().setReportsPrinterName(reports);
    printReportsOnTheReportsPrinter();

    // A kitchen paper, as during service: the kitchen's queue is the current printer.
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName(kitchen));
    p.setPaper({PaperRole::Kitchen, "pedido-1"});
    p.printLine("1 - BATATA");
    ASSERT_TRUE(p.endDoc());

    ASSERT_TRUE(ReportMenu(db()).run("Command24", {}, {}));  // "Estoque Atual", "Imprimir"
    ASSERT_TRUE(p.selectByName(kitchen));
    ReportPreviewWindow &preview = forms().form<ReportPreviewWindow>();
    preview.setDocument({"vendas", "VENDAS DO DIA", {"VENDAS DO DIA", "", "CERVEJA 12,00"}, 90});
    ASSERT_TRUE(activate(&preview));
    QTest::mouseClick(preview.Imprimir, Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(reports).size() == 2; }, 30000))
        << cups.jobTitles(reports).join(' ').toStdString();
    EXPECT_EQ(cups.jobTitles(reports), QStringList({"relatorio-estoque", "relatorio-vendas"}));
    EXPECT_EQ(cups.jobTitles(kitchen), QStringList({"cozinha-pedido-1"}));
}
