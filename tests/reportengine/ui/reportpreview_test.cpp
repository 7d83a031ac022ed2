#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "platform/ui/enterpresses.h"
#include "platform/ui/forms.h"
#include "reportengine/ui/reportpreview.h"
#include "reports/reportmenu.h"
#include "state/consolestate.h"
#include "support/recording_printer.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"

namespace {
// A report of 90 columns, three pages and some of lines.
ReportDocument salesReport() {
    ReportDocument document{"vendas", "VENDAS DO DIA", {"VENDAS DO DIA", ""}, 90};
    for (int i = 1; i <= 200; ++i)
        document.lines.append(reportLine(QStringLiteral("CERVEJA %1").arg(i), "12,00", 90));
    return document;
}

class ReportPreviewTest : public RecordingPrinterTest {
  protected:
    ReportPreviewWindow &opened() {
        ReportPreviewWindow &w = forms().form<ReportPreviewWindow>();
        w.setDocument(salesReport());
        EXPECT_TRUE(activate(&w));
        return w;
    }
    static void press(ReportPreviewWindow &w, int key) { QTest::keyClick(w.focusWidget(), Qt::Key(key)); }
};

class ReportPreviewLeaving : public ReportPreviewTest, public ::testing::WithParamInterface<bool> {};
}  // namespace

// The report to the window: a modal window titled by the report, its pages, left by Escape or by
// the close box, printing nothing.
TEST_P(ReportPreviewLeaving, TheViewerShowsTheReportUntilItIsLeft) {
    const bool byEscape = GetParam();
    QString title;
    int pages = 0;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        title = w->windowTitle();
        pages = w->pageCount();
        modal = w->isVisible() && w->isModal();
        if (byEscape)
            QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
        else
            w->close();
    });
    ReportPreview().show(salesReport());
    EXPECT_EQ(title, "VENDAS DO DIA");
    EXPECT_GE(pages, 3);
    EXPECT_TRUE(modal);
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<ReportPreviewWindow>());
    EXPECT_TRUE(printers->documents().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EscapeOrCloseBox, ReportPreviewLeaving, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Escape" : "CloseBox");
                         });

// Tab from the pages to "Imprimir", Enter: one report on the current printer, as a report sent to
// the printer prints (its paper named, 90 columns at 9 pt), and the preview has done its work.
TEST_F(ReportPreviewTest, ImprimirByKeysPrintsTheReportOnceAsAReportToThePrinter) {
    installEnterPressesButtons();
    ReportPreviewWindow &w = opened();
    ASSERT_EQ(w.focusWidget(), w.pagesArea);
    press(w, Qt::Key_Tab);
    ASSERT_EQ(w.focusWidget(), w.Imprimir);
    press(w, Qt::Key_Return);
    ASSERT_EQ(printers->documents().size(), 1);
    const RecordedDocument &paper = printers->documents().first();
    EXPECT_TRUE(paper.ended);
    EXPECT_EQ(paper.lines().mid(0, 3), salesReport().lines.mid(0, 3));
    EXPECT_EQ(paper.paper.role, PaperRole::Report);
    EXPECT_EQ(paper.paper.document, "vendas");
    EXPECT_EQ(paper.texts().first().font.pointSizeF(), 9);
    EXPECT_EQ(printer().fontSize(), 10);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// A kitchen paper leaves the kitchen's printer current: the preview's print goes to the reports
// printer all the same. Without one (its printer gone) the operator is told and the preview stays.
TEST_F(ReportPreviewTest, ImprimirPrintsOnTheReportsPrinterWhateverPrintedLast) {
    printers = RecordingPrinters::install({"Cozinha", "Relatorios"}, "Relatorios");
    console().setReportsPrinterIndex("1");
    printReportsOnTheReportsPrinter();
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName("Cozinha"));
    p.setPaper({PaperRole::Kitchen, "pedido-1"});
    p.printLine("1 - BATATA");
    ASSERT_TRUE(p.endDoc());

    ReportPreviewWindow &w = opened();
    QTest::mouseClick(w.Imprimir, Qt::LeftButton);
    ASSERT_EQ(printers->documents().size(), 2);
    EXPECT_EQ(printers->documents()[1].printerName, "Relatorios");
    EXPECT_EQ(printers->documents()[1].paper.document, "vendas");
    EXPECT_FALSE(w.isVisible());

    ASSERT_TRUE(p.selectByName("Cozinha"));
    console().setReportsPrinterName("Sumida");
    ReportPreviewWindow &again = opened();
    ScriptedDialogs dialogs;
    dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
    QTest::mouseClick(again.Imprimir, Qt::LeftButton);
    dialogs.verifyDone();
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(printers->documents().size(), 2);
    EXPECT_EQ(p.deviceName(), "Cozinha");
}

TEST_F(ReportPreviewTest, APrinterThatRefusesAtOnceIsToldAndThePreviewStays) {
    printers->setFailure("desligada");
    ReportPreviewWindow &w = opened();
    ScriptedDialogs dialogs;
    dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
    QTest::mouseClick(w.Imprimir, Qt::LeftButton);
    dialogs.verifyDone();
    EXPECT_TRUE(w.isVisible());
    for (const RecordedDocument &d : printers->documents()) EXPECT_FALSE(d.ended);
}

// + and - zoom by steps within 50 % .. 200 %; PageUp and PageDown scroll, from the pages or from a
// button.
TEST_F(ReportPreviewTest, PlusMinusZoomAndPageKeysScroll) {
    ReportPreviewWindow &w = opened();
    QWidget *pages = w.pagesArea->widget();
    const int width100 = pages->width();
    EXPECT_EQ(w.zoomPercent(), 100);
    press(w, Qt::Key_Plus);
    EXPECT_EQ(w.zoomPercent(), 125);
    EXPECT_GT(pages->width(), width100);
    EXPECT_EQ(w.zoomLabel->text(), "125 %");
    for (int i = 0; i < 6; ++i) press(w, Qt::Key_Minus);
    EXPECT_EQ(w.zoomPercent(), 50);
    EXPECT_FALSE(w.Reduzir->isEnabled());
    press(w, Qt::Key_Equal);
    press(w, Qt::Key_Equal);
    EXPECT_EQ(w.zoomPercent(), 100);
    EXPECT_EQ(pages->width(), width100);

    QScrollBar *scroll = w.pagesArea->verticalScrollBar();
    EXPECT_EQ(scroll->value(), 0);
    press(w, Qt::Key_PageDown);
    const int onePage = scroll->value();
    EXPECT_GT(onePage, 0);
    w.Imprimir->setFocus();
    press(w, Qt::Key_PageDown);
    EXPECT_EQ(scroll->value(), 2 * onePage);
    press(w, Qt::Key_PageUp);
    press(w, Qt::Key_PageUp);
    EXPECT_EQ(scroll->value(), 0);
    EXPECT_TRUE(printers->documents().isEmpty());
}
