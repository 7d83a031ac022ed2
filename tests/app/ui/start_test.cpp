/*
 * Tests for the console window `start`: how its toolbar, menu entries and function keys reach
 * windows and hooks, what its status bar and log lists show, and how it refuses work once the
 * program's end has begun. `StartTest` opens the live database on a temporary root and loads the
 * console. It saves the tables of window openers and hooks, and restores them on teardown, because
 * most tests replace them with recorders. Routes that open windows are pointed at one shared
 * `Probe` widget. A zero-delay timer inspects the probe while it is up and then sends it away, so
 * that a window shown modally returns control to the test.
 */
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include "app/ui/senhasusuarios.h"
#include "app/ui/start.h"
#include "app/ui/usuario.h"
#include "data/pdvdb.h"
#include "platform/clock.h"
#include "platform/inisettings.h"
#include "platform/linetail.h"
#include "platform/passwords.h"
#include "platform/programend.h"
#include "platform/tcpports.h"
#include "platform/ui/forms.h"
#include "platform/ui/lineviews.h"
#include "server/ui/servidor.h"
#include "settings/ui/acerto.h"
#include "settings/ui/configuracao.h"
#include "settings/ui/textos.h"
#include "state/consolestate.h"
#include "state/serverlists.h"
#include "state/session.h"
#include "support/temp_root.h"
#include "support/ui/windows.h"
#include "support/wait.h"
#include "tickets/ui/venda1.h"

namespace {
// Stands in for whatever window a route opens.
class Probe : public QWidget {};

// How a route shows its window. `Modal` is application-modal with the console left enabled.
// `Disabling` is a modeless dialog of the console with the console disabled. `DisablingModal` is
// modal with the console disabled. `Nothing` means no window opens.
enum class How { Nothing, Modal, Disabling, DisablingModal };
// The three ways the probe is sent away once shown: its own close, a hide, or an unload through
// `forms()`; the console must come back after each of them.
enum class Close { Button, Hide, Unload };

// A snapshot of the probe and the console, taken while the probe is up, in the zero-delay timer
// set by `closeProbeWhenShown`.
struct Seen {
    bool shown = false;
    bool modal = false;
    // Whether the console accepted input while the probe was up; it is true only for plain modal
    // routes.
    bool consoleEnabled = false;
    // Kept above the console by the window manager: a dialog, of the console when modeless, of the
    // program's window group when modal.
    bool dialog = false;
    // True when the probe's native window has the console's as its transient parent, which is how
    // a modeless `Disabling` window is kept above it.
    bool ofConsole = false;
};

class StartTest : public TempRootTest {
  protected:
    // The database must be open before the console form is loaded. The sync key is set to run
    // `sleep 30`, so a synchronisation switched on by a test starts only that idle command.
    void SetUp() override {
        TempRootTest::SetUp();
        ASSERT_TRUE(PdvDb::openLive().ok());
        qunsetenv("PDV_PORT_OFFSET");
        anyFreeTcpPorts();
        IniSettings::setValue(OutsideProgram::syncKey(), QStringList{"sleep", "30"});
        session().loginmestre = false;
        console().reset();
        // Tests overwrite the opener and hook tables in place; the copies let `TearDown` put the
        // program's own tables back for the next test.
        savedOpeners = consoleOpeners();
        savedHooks = consoleHooks();
        win = &forms().form<start>();
    }
    // The tables are restored before the forms are unloaded. `flushDeletes` runs before the
    // database closes, so the widgets the unload deleted are really gone before then.
    void TearDown() override {
        consoleOpeners() = savedOpeners;
        consoleHooks() = savedHooks;
        forms().unloadAll();
        flushDeletes();
        session().loginmestre = false;
        PdvDb::closeLive();
    }

    // Every window name of the routing table opens the probe and is recorded.
    void openAllWithProbe() {
        // Routes with an empty window name open nothing and are skipped. Every other one records
        // its name, and they all return the same `Probe`, so a second opening reuses the loaded
        // one.
        for (const ConsoleRoute &r : consoleroutes::all())
            if (!r.window.isEmpty())
                consoleOpeners().insert(r.window, [this, name = r.window] {
                    // `name` is captured by value because `r` refers to an element of the routing
                    // table, which must not be read once the opener runs later.
                    opened << name;
                    return static_cast<QWidget *>(&forms().form<Probe>());
                });
    }

    // Once the probe is up, notes how it was shown and makes it go the given way.
    void closeProbeWhenShown(Close how) {
        // Cleared first, so a route that never shows the probe leaves `shown` false.
        seen = {};
        // A zero-delay timer runs on the next turn of whatever event loop is running. For a modal
        // route that is the modal window's own loop, which is the only way the test regains
        // control before the window is dismissed.
        QTimer::singleShot(0, [this, how] {
            // A route that opened nothing leaves no probe, and `seen` stays empty.
            if (!forms().isLoaded<Probe>()) return;
            Probe &p = forms().form<Probe>();
            // The snapshot must be taken before the probe goes away. After that, its visibility,
            // modality and transient parent no longer describe how it was opened.
            seen = {p.isVisible(), p.windowModality() == Qt::ApplicationModal, win->isEnabled(),
                    p.windowType() == Qt::Dialog,
                    p.windowHandle() && p.windowHandle()->transientParent() == win->windowHandle()};
            switch (how) {
                case Close::Button:
                    p.close();
                    break;
                case Close::Hide:
                    p.hide();
                    break;
                case Close::Unload:
                    forms().unload<Probe>();
                    break;
            }
        });
    }

    void settle() { processPendingEvents(); }

    QHash<QString, WindowOpener> savedOpeners;
    ConsoleHooks savedHooks;
    start *win = nullptr;
    QStringList opened;
    Seen seen;
};
}  // namespace

TEST_F(StartTest, EveryRouteOpensItsWindowTheWayTheTableSaysAndTheConsoleComesBack) {
    // The master login makes `sabores`, `orde` and `textos` visible, as the master-login test
    // shows; a hidden entry could not be triggered here.
    session().loginmestre = true;
    openAllWithProbe();
    // `applyRoutes` enables or disables each button and entry by whether its opener or hook
    // exists, so it must follow `openAllWithProbe`.
    win->applyRoutes();
    ASSERT_TRUE(activate(win));

    struct Case {
        RouteOrigin origin;
        QString key;  // toolbar position, menu key, or key name
        QString window;
        How how;
    };
    using O = RouteOrigin;
    // Position 11 has no window of its own; it only drops its menu down, so it is expected to open
    // nothing.
    const QList<Case> cases{
        {O::Toolbar, "1", "venda1", How::Modal},
        {O::Toolbar, "3", "pdv2", How::Modal},
        {O::Toolbar, "5", "venda", How::Modal},
        {O::Toolbar, "7", "fechamentonovo", How::Modal},
        {O::Toolbar, "9", "relatorio", How::Modal},
        {O::Toolbar, "11", "", How::Nothing},
        {O::Menu, "cais", "venda1", How::Disabling},
        {O::Menu, "bar", "", How::Nothing},
        {O::Menu, "baixa", "", How::Nothing},
        {O::Menu, "cheque", "", How::Nothing},
        {O::Menu, "entregabaixa", "", How::Nothing},
        {O::Menu, "Backup", "backup", How::Disabling},
        {O::Menu, "conecta", "servidor", How::Disabling},
        {O::Menu, "est", "artigo", How::Disabling},
        {O::Menu, "produto", "produto", How::Disabling},
        {O::Menu, "entrada", "ENTRADAS", How::Disabling},
        {O::Menu, "rece", "receitaaltera", How::Disabling},
        {O::Menu, "saida", "saidas", How::Disabling},
        {O::Menu, "conf", "Configuraçao", How::Disabling},
        {O::Menu, "pagamento", "despesas", How::Disabling},
        {O::Menu, "clientes", "cliente", How::Disabling},
        {O::Menu, "sabores", "sabores", How::Disabling},
        {O::Menu, "orde", "", How::Nothing},
        {O::Menu, "textos", "Textos", How::DisablingModal},
        {O::Menu, "valores", "acerto", How::DisablingModal},
        {O::Menu, "usuarios", "senhasusuarios", How::Disabling},
        {O::Menu, "anti", "importa", How::Disabling},
        {O::Menu, "acert", "acerto_data", How::Disabling},
        {O::Menu, "export", "exporta2", How::DisablingModal},
        {O::FunctionKey, "F1", "venda1", How::Modal},
        {O::FunctionKey, "F2", "pdv2", How::Modal},
        {O::FunctionKey, "F3", "venda", How::Modal},
        {O::FunctionKey, "F4", "fechamentonovo", How::Modal},
        {O::FunctionKey, "F5", "relatorio", How::Modal},
        {O::FunctionKey, "F6", "", How::Nothing},
    };
    // Even toolbar positions carry no button at all.
    for (int position : {2, 4, 6, 8, 10, 12}) EXPECT_EQ(win->toolbarButton(position), nullptr);

    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        opened.clear();
        // This cycles the close ways across the table. Case 0 closes by the button, case 1 by a
        // hide, case 2 by an unload, and case 3 starts again with the button, so routes of each
        // origin meet several ways.
        const Close closing = Close(i++ % 3);
        closeProbeWhenShown(closing);
        switch (c.origin) {
            case O::Toolbar:
                // Position 11 only drops its menu down when clicked.
                if (c.key == "11")
                    win->Toolbar1_ButtonClick(11);
                else
                    win->toolbarButton(c.key.toInt())->click();
                break;
            case O::Menu:
                // Both the entry's existence and its visibility are checked before `trigger`, so a
                // hidden entry fails here instead of passing as "opened nothing".
                ASSERT_NE(win->menuEntry(c.key), nullptr);
                ASSERT_TRUE(win->menuEntry(c.key)->isVisible());
                win->menuEntry(c.key)->trigger();
                break;
            case O::FunctionKey:
                // Qt's F-key codes are consecutive. For "F5", `mid(1)` gives 5, and `Key_F1 + 5 -
                // 1` is `Key_F5`.
                QTest::keyClick(win->Command3, Qt::Key(Qt::Key_F1 + c.key.mid(1).toInt() - 1));
                break;
        }
        // This lets the zero-delay timer run for modeless routes, whose opening returns at once
        // without a loop of its own.
        settle();
        if (c.how == How::Nothing) {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_FALSE(seen.shown);
        } else {
            EXPECT_EQ(opened, QStringList{c.window});
            EXPECT_TRUE(seen.shown);
            // Only the two modal kinds set application modality; `Disabling` is modeless even
            // though it disables the console.
            EXPECT_EQ(seen.modal, c.how == How::Modal || c.how == How::DisablingModal);
            EXPECT_EQ(seen.consoleEnabled, c.how == How::Modal);
            EXPECT_TRUE(seen.dialog);
            EXPECT_EQ(seen.ofConsole, c.how == How::Disabling);
        }
        // Whichever of the three ways the probe left, the console must end enabled, or the next
        // case would click a dead window.
        EXPECT_TRUE(win->isEnabled());
        // The probe is unloaded and its deletion flushed, so each case opens a fresh probe with no
        // modality or parent kept from the last one.
        if (forms().isLoaded<Probe>()) forms().unload<Probe>();
        flushDeletes();
    }
}

// With no openers and no hooks, only entries that carry something else stay enabled. Button 1
// still drops a menu and `bar` is expected enabled; clicks on the rest must change nothing.
TEST_F(StartTest, RoutesWithoutTheirWindowOrHookAreDisabledAndDoNothing) {
    consoleOpeners().clear();
    consoleHooks() = {};
    win->applyRoutes();
    EXPECT_FALSE(win->toolbarButton(3)->isEnabled());
    EXPECT_FALSE(win->toolbarButton(13)->isEnabled());
    EXPECT_TRUE(win->toolbarButton(1)->isEnabled());  // still carries its menu
    EXPECT_FALSE(win->menuEntry("cais")->isEnabled());
    EXPECT_FALSE(win->menuEntry("relapass")->isEnabled());
    EXPECT_FALSE(win->menuEntry("final")->isEnabled());
    EXPECT_TRUE(win->menuEntry("bar")->isEnabled());
    EXPECT_FALSE(win->menuEntry("export")->isEnabled());

    win->Toolbar1_ButtonClick(1);
    // `Command3_KeyDown` returns whether the key is one of the console's. In the code's own
    // numbering 119 is F8, which is not, and 112 is F1, which is claimed even with no window
    // wired.
    EXPECT_FALSE(win->Command3_KeyDown(119));  // F8 is none of the console's keys
    EXPECT_TRUE(win->Command3_KeyDown(112));
    EXPECT_TRUE(win->isEnabled());

    // Wiring a window or a hook is all it takes.
    int exits = 0;
    // Wiring only the exit hook and a `pdv2` opener is enough for a fresh `applyRoutes` to enable
    // their buttons; a click on 13 then runs the hook exactly once.
    consoleHooks().exitSequence = [&] { ++exits; };
    consoleOpeners().insert("pdv2", [] { return static_cast<QWidget *>(&forms().form<Probe>()); });
    win->applyRoutes();
    EXPECT_TRUE(win->toolbarButton(3)->isEnabled());
    win->toolbarButton(13)->click();
    EXPECT_EQ(exits, 1);
}

TEST_F(StartTest, ReportEntriesRunTheirFilesToScreenAndFinalPrintsTheChosenSet) {
    QStringList runs;
    // The hook records each run as `file:destination`, so the test can check both which report
    // files ran and where each was sent.
    consoleHooks().runReport = [&](const QString &file, int destination) {
        runs << QStringLiteral("%1:%2").arg(file).arg(destination);
    };
    // Captured by reference, so changing `text` later changes what `impcozinha` answers on the
    // next trigger.
    QString text = "bema";
    consoleHooks().impcozinha = [&] { return text; };
    win->applyRoutes();

    // The two pass reports go to destination 0, which the test's name calls the screen.
    win->menuEntry("relapass")->trigger();
    win->menuEntry("passresumido")->trigger();
    EXPECT_EQ(runs, (QStringList{"passagens.rpt:0", "rela-pass-simples.rpt:0"}));

    runs.clear();
    // With `impcozinha` answering "bema", `final` runs five report files, each sent to destination
    // 1.
    win->menuEntry("final")->trigger();
    EXPECT_EQ(runs, (QStringList{"caixafbema.rpt:1", "passagensfbema.rpt:1", "consumofbema.rpt:1",
                                 "creditofbema.rpt:1", "debitofbema.rpt:1"}));
    runs.clear();
    // Any other answer makes `final` run nothing, and the console must stay enabled.
    text = "outra";
    win->menuEntry("final")->trigger();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_TRUE(win->isEnabled());
}

TEST_F(StartTest, MasterLoginShowsTheThreeMaintenanceEntriesOthersDoNot) {
    const QStringList extra{"sabores", "orde", "textos"};
    openAllWithProbe();
    // `Form_Activate` is where entry visibility follows the login, so each change of `loginmestre`
    // needs it to show.
    win->Form_Activate();
    for (const QString &key : extra) EXPECT_FALSE(win->menuEntry(key)->isVisible()) << key.toStdString();
    EXPECT_TRUE(win->menuEntry("valores")->isVisible());
    // Choosing a hidden entry by its key directly must still open nothing.
    win->ButtonMenuClick("sabores");  // hidden: cannot be chosen
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(win->isEnabled());

    session().loginmestre = true;
    win->Form_Activate();
    for (const QString &key : extra) EXPECT_TRUE(win->menuEntry(key)->isVisible()) << key.toStdString();
}

TEST_F(StartTest, F7ShowsTheEndOfDayThenEmptiesTheOperator) {
    openAllWithProbe();
    win->applyRoutes();
    console().setLoginOperator("MARIA");
    ASSERT_TRUE(activate(win));
    EXPECT_EQ(win->panelText(5), "MARIA");

    // The probe closes by its button inside the modal loop F7 starts; the operator is expected
    // emptied only once that window is gone.
    closeProbeWhenShown(Close::Button);
    QTest::keyClick(win->Command3, Qt::Key_F7);
    settle();
    EXPECT_EQ(opened, QStringList{"finaliza"});
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.dialog);
    EXPECT_TRUE(seen.consoleEnabled);
    // The operator is emptied in the console state at once, but the status panel shows it only
    // after the next `Form_Activate`.
    EXPECT_EQ(console().loginOperator(), "");
    EXPECT_EQ(win->focusWidget(), win->Command3);

    win->Form_Activate();
    EXPECT_EQ(win->panelText(5), "");
}

TEST_F(StartTest, ClosingAWindowOpenedFromTheConsoleSwitchesTheSynchronisationOff) {
    openAllWithProbe();
    win->applyRoutes();
    ASSERT_TRUE(activate(win));
    // Ticking `Check2` turns on both the internet switch and the synchronisation, with its board
    // timer running.
    win->Check2->click();
    ASSERT_TRUE(win->board().internet());
    ASSERT_TRUE(win->board().synchronising());
    ASSERT_TRUE(win->board().boardTimer.isActive());

    win->menuEntry("est")->trigger();
    Probe &probe = forms().form<Probe>();
    // Kept above the console, the probe counts as active at once: wait for the focus itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms().activeForm() == &probe; }, kMustHappenMs));
    // Losing activation stops the board's timer but keeps the internet switch on.
    EXPECT_FALSE(win->board().boardTimer.isActive());  // deactivated: timers off, switch kept
    EXPECT_TRUE(win->board().internet());

    // Closing the window that disabled the console switches the synchronisation off and unticks
    // `Check2`, rather than resuming it.
    probe.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms().activeForm() == win; }, kMustHappenMs));
    EXPECT_TRUE(win->isEnabled());
    EXPECT_FALSE(win->Check2->isChecked());
    EXPECT_FALSE(win->board().synchronising());
}

// The day log and the kitchen and bar copies open at their newest line (a day the start-up reads
// back fills them before the console shows) and follow it as lines come; the board's walk of the
// day log's selection does not take the day log away from it.
TEST_F(StartTest, TheLogPanesOpenAtAndFollowTheirNewestLine) {
    // Each line has the form "batch x PEIXE i". For example, `lines(1, 40)` ends with "1 x PEIXE
    // 39", which is then the newest line expected.
    const auto lines = [](int batch, int count) {
        QStringList l;
        for (int i = 0; i < count; ++i) l << QStringLiteral("%1 x PEIXE %2").arg(batch).arg(i);
        return l;
    };
    // The same lines go to the day log, the kitchen copy and the bar copy, so all three lists must
    // follow them.
    const auto add = [](const QStringList &l) {
        for (const QString &line : l) console().addDayLogLine(line);
        console().addKitchenEchoLines(l);
        console().addBarEchoLines(l);
    };
    // For each list, this waits until its last line is the expected newest and that row lies
    // wholly inside the viewport, meaning it is scrolled to the bottom. On failure it prints the
    // scroll value against its maximum.
    const auto expectNewestShown = [&](const QString &newest, const char *when) {
        for (LineList *list : {win->List1, win->List2, win->List3}) {
            const auto shown = [&] {
                const int last = list->count() - 1;
                return list->line(last) == newest &&
                       list->viewport()->rect().contains(list->visualRect(list->model()->index(last, 0)));
            };
            EXPECT_TRUE(QTest::qWaitFor(shown, kMustHappenMs))
                << list->objectName().toStdString() << " " << when << " " << list->count() << " "
                << list->verticalScrollBar()->value() << "/" << list->verticalScrollBar()->maximum();
        }
    };
    // The 200 lines arrive before the console is shown, as a day read back at start-up does, so
    // the lists must open at their end.
    add(lines(0, 200));
    settle();
    win->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win, kMustHappenMs));
    expectNewestShown(lines(0, 200).last(), "opened");
    for (int batch = 1; batch <= 3; ++batch) {
        add(lines(batch, 40));
        expectNewestShown(lines(batch, 40).last(), "added");
    }
    // The board selecting row 0 of the day log moves its current row there, but the list must
    // still keep showing its newest line.
    Q_EMIT win->board().dayLogSelected(0);
    settle();
    EXPECT_EQ(win->List1->currentRow(), 0);
    expectNewestShown(lines(3, 40).last(), "walked");
}

// A printer notice longer than the screen is cut on the status bar and whole on hover: the console
// keeps within the screen, the connection states and the lists on it.
TEST_F(StartTest, ALongPrinterNoticeKeepsTheConsoleWithinTheScreen) {
    win->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win, kMustHappenMs));
    settle();
    const QRect free = win->screen()->availableGeometry();
    const int screen = free.width();
    const int before = win->frameGeometry().width();
    ASSERT_LE(before, screen);
    const auto showNotice = [&](const QString &text) {
        console().setPrinterStatus(text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return win->printerStatus->text() == text; }, kMustHappenMs));
        settle();
    };
    // A notice that fits is shown whole.
    showNotice(QStringLiteral("Lista de impressoras não lida: servidor de impressão não está em execução"));
    EXPECT_GE(win->printerStatus->width(), win->printerStatus->sizeHint().width());

    // The loop appends until the notice reaches at least 300 characters, and the truncate cuts it
    // back to exactly 300.
    QString notice =
        QStringLiteral("Impressora Cozinha ausente: 22 papéis aguardando | Impressão não confirmada");
    while (notice.size() < 300) notice += QStringLiteral(" (cozinha-pedido-186, comanda 8)");
    notice.truncate(300);
    // The point of sale comes from the settings, as long as the operator typed it.
    const QString pointOfSale = QStringLiteral("Ponto de Vendas : ") + QString(150, 'P');
    console().setPointOfSale(pointOfSale);
    showNotice(notice);
    EXPECT_LE(win->frameGeometry().width(), screen);
    EXPECT_LE(win->minimumSizeHint().width(), screen);
    // `QRect::right()` is `left + width - 1`, so `free.right() + 1` is the first pixel past the
    // free area.
    EXPECT_LE(win->Label55->mapToGlobal(QPoint(win->Label55->width(), 0)).x(), free.right() + 1);
    EXPECT_EQ(win->printerStatus->toolTip(), notice);
    // The status label ends narrower than the notice's drawn width, so the text is cut while the
    // tooltip holds it whole.
    EXPECT_LT(win->printerStatus->width(), win->printerStatus->fontMetrics().horizontalAdvance(notice));
    // The short panels stay whole beside it; the long point of sale is cut and whole on hover.
    for (const char *name : {"panel1", "panel2", "panel7", "panel8"}) {
        const auto *whole = win->sb1->findChild<QLabel *>(name);
        ASSERT_TRUE(whole);
        EXPECT_GE(whole->width(), whole->sizeHint().width()) << name;
    }
    auto *panel = win->sb1->findChild<QLabel *>("panel6");
    ASSERT_TRUE(panel);
    EXPECT_LT(panel->width(), panel->sizeHint().width());
    // A synthetic tooltip help event at (2,2) stands for a hover, so the tooltip text can be read
    // without moving the mouse.
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), panel->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(panel, &hover);
    EXPECT_EQ(QToolTip::text(), pointOfSale);

    console().setPointOfSale("Escuna Azul");
    console().setPrinterStatus({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return win->printerStatus->isHidden(); }, kMustHappenMs));
    settle();
    // Once the notice is gone, the console must return to its earlier width, not keep the width
    // the notice needed.
    EXPECT_EQ(win->frameGeometry().width(), before);
}

TEST_F(StartTest, ShowsStatusDayLogBoardAndOrders) {
    // The fixed clock pins the date and clock panels to 09/03/2024 and 08:15:00.
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(8, 15, 0)));
    console().setLoginOperator("JOAO");
    console().setPointOfSale("Escuna Azul");
    console().setVersionText("                         22.10");
    console().setLocalAddress("192.168.0.10");
    console().addDayLogLine("08:15 Sistema Aberto-09/03/2024-Caixa nao zerado");
    console().addKitchenEchoLines({"1 x PEIXE"});
    win->Form_Activate();
    // The clock panels fill after activation rather than during it, hence the wait.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return win->panelText(2) == "08:15:00"; }, kMustHappenMs));  // the clock panels
    EXPECT_EQ(win->panelText(1), "09/03/2024");
    EXPECT_EQ(win->panelText(5), "JOAO");
    EXPECT_EQ(win->panelText(6), "Escuna Azul");
    EXPECT_EQ(win->panelText(7), "                         22.10");
    EXPECT_EQ(win->panelText(8), "192.168.0.10");
    EXPECT_TRUE(win->printerStatus->isHidden());  // nothing wrong with the printers
    console().setPrinterStatus("Impressora Cozinha ausente: cozinha");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !win->printerStatus->isHidden(); }, kMustHappenMs));
    EXPECT_EQ(win->printerStatus->text(), "Impressora Cozinha ausente: cozinha");
    console().setPrinterStatus("");
    ASSERT_TRUE(QTest::qWaitFor([&] { return win->printerStatus->isHidden(); }, kMustHappenMs));
    ASSERT_EQ(win->List1->count(), 1);
    EXPECT_EQ(win->List1->line(0), "08:15 Sistema Aberto-09/03/2024-Caixa nao zerado");
    EXPECT_EQ(win->List3->count(), 1);

    // One reservation row must give one row on `Grid1`, with its ticket in column 1 and name in
    // column 2, none on `grid2`, and "1" on both labels.
    ASSERT_TRUE(PdvDb::live().exec("INSERT INTO reservas (tic_cod, nome, adulto) VALUES (7, 'ANA', 2)"));
    win->board().refresh();
    ASSERT_EQ(win->Grid1->rowCount(), 1);
    EXPECT_EQ(win->Grid1->item(0, 1)->text(), "7");
    EXPECT_EQ(win->Grid1->item(0, 2)->text(), "ANA");
    EXPECT_EQ(win->Grid1->horizontalHeaderItem(2)->text(), "Nome");
    EXPECT_EQ(win->grid2->rowCount(), 0);
    EXPECT_EQ(win->Label41->text(), "1");
    EXPECT_EQ(win->Label33->text(), "1");

    ASSERT_TRUE(PdvDb::live().exec(
        "INSERT INTO pedidos (pedido_numero, comanda, vendedor, data, hora, bac) VALUES (1, 12, 'ANA', "
        "'2024-03-09', '08:20:00', 0)"));
    win->numpedido_Refresh();
    ASSERT_EQ(win->listapedido->rowCount(), 1);
    EXPECT_EQ(win->listapedido->text(0, 1), "1");
    EXPECT_EQ(win->listapedido->text(0, 2), "12");

    // A stored order is added after its intake, the rows shown before are kept as they are.
    const int reads = win->orderListReads();
    ASSERT_TRUE(PdvDb::live().exec(
        "INSERT INTO pedidos (pedido_numero, comanda, vendedor, data, hora, bac) VALUES (2, 14, 'BIA', "
        "'2024-03-09', '08:21:00', 0)"));
    serverLists().notifyOrderStored(2);
    // The notice is handled only when the event loop turns, so the row is absent until `settle`.
    EXPECT_EQ(win->listapedido->rowCount(), 1);  // not before the intake is over
    settle();
    ASSERT_EQ(win->listapedido->rowCount(), 2);
    EXPECT_EQ(win->orderListReads(), reads);
    EXPECT_EQ(win->listapedido->text(0, 2), "12");
    EXPECT_EQ(win->listapedido->text(1, 2), "14");
    // After the day's tables were emptied the list is read afresh.
    ASSERT_TRUE(PdvDb::live().exec("DELETE FROM pedidos"));
    ASSERT_TRUE(PdvDb::live().exec(
        "INSERT INTO pedidos (pedido_numero, comanda, vendedor, data, hora, bac) VALUES (1, 15, 'CAU', "
        "'2024-03-10', '08:00:00', 0)"));
    serverLists().notifyOrderStored(1);
    settle();
    ASSERT_EQ(win->listapedido->rowCount(), 1);
    EXPECT_EQ(win->listapedido->text(0, 2), "15");
}

// Orders stored faster than the event loop turns: one pass adds exactly the new rows, in order,
// without reading the day again; a notice without new rows changes nothing.
TEST_F(StartTest, StoredOrdersAreAddedOncePerPassWithoutReadingTheDayAgain) {
    int number = 0;
    // Each call stores the next order number with comanda 100 + number and notifies at once,
    // without letting the event loop turn.
    const auto store = [&] {
        ++number;
        ASSERT_TRUE(PdvDb::live().exec(
            "INSERT INTO pedidos (pedido_numero, comanda, vendedor, data, hora, bac) VALUES (?, ?, 'ANA', "
            "'2024-03-09', '08:20:00', 0)",
            {number, 100 + number}));
        serverLists().notifyOrderStored(number);
    };
    store();
    settle();
    ASSERT_EQ(win->listapedido->rowCount(), 1);
    const int reads = win->orderListReads();
    // The first pass goes from 1 row to 3, and the second from 3 to 23. Row r must then hold
    // number r + 1 and comanda 101 + r; for example, row 22 holds number 23 and comanda 123.
    for (int stored : {2, 20}) {
        SCOPED_TRACE(stored);
        // The spies watch the list's model: one `rowsInserted` per pass and no reset prove the
        // batch was added in one step.
        QSignalSpy resets(&win->listapedido->rows(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&win->listapedido->rows(), &QAbstractItemModel::rowsInserted);
        const int before = win->listapedido->rowCount();
        for (int i = 0; i < stored; ++i) store();
        settle();
        ASSERT_EQ(win->listapedido->rowCount(), before + stored);
        EXPECT_EQ(inserts.count(), 1);
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(win->orderListReads(), reads);
        for (int r = 0; r < win->listapedido->rowCount(); ++r) {
            EXPECT_EQ(win->listapedido->text(r, 1), QString::number(r + 1));
            EXPECT_EQ(win->listapedido->text(r, 2), QString::number(101 + r));
            EXPECT_EQ(win->listapedido->text(r, 3), "ANA");
        }
        // Told again with nothing new: nothing happens.
        serverLists().notifyOrderStored(number);
        settle();
        EXPECT_EQ(win->listapedido->rowCount(), before + stored);
        EXPECT_EQ(inserts.count(), 1);
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(win->orderListReads(), reads);
    }
}

TEST_F(StartTest, TheLogListsAddNewLinesAndShowReplacedListsAfresh) {
    const auto shown = [](const LineList *l) { return l->lines().lines(); };
    console().setDayLog({"08:00 a", "08:01 b"});
    console().addDayLogLine("08:02 c");
    // The blank line of three spaces is kept as a line of its own.
    console().addBarEchoLines({"1 - SUCO", "   "});
    settle();
    EXPECT_EQ(shown(win->List1), QStringList({"08:00 a", "08:01 b", "08:02 c"}));
    EXPECT_EQ(shown(win->List2), QStringList({"1 - SUCO", "   "}));
    // Replaced by as many lines or more: the new lines, not the old ones with some added.
    console().setDayLog({"x", "y", "z", "w"});
    console().setBarEcho({"2 - COCA", "   "});
    settle();
    EXPECT_EQ(shown(win->List1), QStringList({"x", "y", "z", "w"}));
    EXPECT_EQ(shown(win->List2), QStringList({"2 - COCA", "   "}));
    console().setDayLog({});
    console().addDayLogLine("09:00 d");
    settle();
    EXPECT_EQ(shown(win->List1), QStringList({"09:00 d"}));

    // A long day keeps its last lines on screen, the oldest going as new ones come.
    QStringList day;
    // This makes `kMaxLines + 3` lines, "0" up to `kMaxLines + 2`. Only the last `kMaxLines` are
    // kept, so the first shown is "3"; after one more line it is "4".
    for (int i = 0; i < LineTail::kMaxLines + 3; ++i) day << QString::number(i);
    console().setDayLog(day);
    settle();
    EXPECT_EQ(win->List1->count(), LineTail::kMaxLines);
    EXPECT_EQ(win->List1->line(0), "3");
    console().addDayLogLine("novo");
    settle();
    ASSERT_EQ(win->List1->count(), LineTail::kMaxLines);
    EXPECT_EQ(win->List1->line(0), "4");
    EXPECT_EQ(shown(win->List1), console().dayLog());
}

TEST_F(StartTest, ClickingAnOrderPreviewsItInTheKitchenAndBarLists) {
    // Orders 1 and 2 share comanda 12, but only order 2 has a line, a SUCO marked 'BAR'.
    ASSERT_TRUE(PdvDb::live().exec("INSERT INTO pedidos (pedido_numero, comanda) VALUES (1, 12), (2, 12)"));
    ASSERT_TRUE(
        PdvDb::live().exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, pedido, bac3) VALUES "
                           "('12', 'SUCO', 1, 2, 'BAR')"));
    // This earlier kitchen copy must be cleared by the preview, since order 2 has no kitchen
    // lines.
    console().addKitchenEchoLines({"an earlier copy"});
    win->numpedido_Refresh();
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win, kMustHappenMs));

    // A click on any cell of the order's row previews it and moves to the order-number column.
    const QRect cell = win->listapedido->cellRect(1, 3);
    QTest::mouseClick(win->listapedido->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
    EXPECT_EQ(win->listapedido->currentColumn(), 1);
    EXPECT_EQ(win->List3->count(), 0);
    ASSERT_EQ(win->List2->count(), 9);
    // The bar preview holds 9 lines, with the SUCO line at index 7.
    EXPECT_EQ(win->List2->line(7), "     1 - SUCO");

    // An order without lines empties both.
    win->listapedido->setCurrentCell(0, 1);
    settle();
    EXPECT_EQ(win->List2->count(), 0);
}

TEST_F(StartTest, DoubleClickOnATerminalStateAsksForItsReset) {
    // Each double click emits the terminal number: 3 for `Label3` and 5 for `Label52`.
    QSignalSpy resets(win, &start::terminalResetRequested);
    QTest::mouseDClick(win->Label3, Qt::LeftButton);
    QTest::mouseDClick(win->Label52, Qt::LeftButton);
    ASSERT_EQ(resets.count(), 2);
    EXPECT_EQ(resets.at(0).at(0).toInt(), 3);
    EXPECT_EQ(resets.at(1).at(0).toInt(), 5);
}

TEST_F(StartTest, UnloadingGivesTheDesignValuesBack) {
    // Unloading the console must reset the console state: the day-log cursor goes back to "Text3"
    // and the day log is emptied.
    console().setDayLogCursor("16");
    console().addDayLogLine("x");
    forms().unload<start>();
    flushDeletes();
    EXPECT_EQ(console().dayLogCursor(), "Text3");
    EXPECT_TRUE(console().dayLog().isEmpty());
}

TEST_F(StartTest, WindowsOfTheSystemOpenFromTheMenuAndGiveTheConsoleBack) {
    win->applyRoutes();
    EXPECT_TRUE(win->toolbarButton(13)->isEnabled());  // the exit sequence is wired
    ASSERT_TRUE(activate(win));

    // "Status dos Terminais": the server window beside the disabled console; its "Sair" hides it.
    win->menuEntry("conecta")->trigger();
    ASSERT_TRUE(forms().form<servidor>().isVisible());
    EXPECT_FALSE(win->isEnabled());
    forms().form<servidor>().sair->click();
    settle();
    EXPECT_FALSE(forms().form<servidor>().isVisible());
    EXPECT_TRUE(win->isEnabled());

    // "Acerto Valores": modal, left through its "Sair".
    bool modal = false;
    // A modal window runs its own loop inside `trigger`, so the check and its "Sair" click are
    // queued before the trigger and run inside that loop.
    QTimer::singleShot(0, [&] {
        modal = forms().form<acerto>().windowModality() == Qt::ApplicationModal && !win->isEnabled();
        forms().form<acerto>().Command2->click();
    });
    win->menuEntry("valores")->trigger();
    settle();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(forms().isLoaded<acerto>());
    EXPECT_TRUE(win->isEnabled());

    // "Textos": modal, left through its "Sair".
    modal = false;
    QTimer::singleShot(0, [&] {
        modal = forms().form<Textos>().windowModality() == Qt::ApplicationModal && !win->isEnabled();
        forms().form<Textos>().sair_Click();
    });
    // `textos` is visible only to the master login, so the login is set and the routes applied
    // again before it is triggered.
    session().loginmestre = true;
    win->applyRoutes();
    win->menuEntry("textos")->trigger();
    settle();
    EXPECT_TRUE(modal);
    EXPECT_TRUE(win->isEnabled());

    // "Configuração do Sistema": beside the disabled console, closed by its title bar.
    win->menuEntry("conf")->trigger();
    ASSERT_TRUE(forms().form<Configuracao>().isVisible());
    EXPECT_FALSE(win->isEnabled());
    forms().form<Configuracao>().close();
    settle();
    EXPECT_TRUE(win->isEnabled());

    // The ticket desk: F1 opens it modally, its "Sair" closes it.
    modal = false;
    QTimer::singleShot(0, [&] {
        modal = forms().form<venda1>().windowModality() == Qt::ApplicationModal;
        forms().form<venda1>().Command4->click();
    });
    // 112 is F1 in the console's key numbering, and it returns true as a key the console handles.
    EXPECT_TRUE(win->Command3_KeyDown(112));
    settle();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(forms().isLoaded<venda1>());
    EXPECT_TRUE(win->isEnabled());
}

TEST_F(StartTest, ConfirmedDayValuesSwitchTheSynchronisationOn) {
    console().requestSynchronisation();
    EXPECT_TRUE(win->Check2->isChecked());
    EXPECT_TRUE(win->board().synchronising());
}

TEST_F(StartTest, UsuariosAsksThePasswordThenShowsUserMaintenanceWithTheConsoleDisabled) {
    // The master password is set first, so typing "mest01" passes the prompt and opens user
    // maintenance.
    passwords::setMaster(passwords::Master::First, "mest01");
    win->applyRoutes();
    ASSERT_TRUE(activate(win));

    win->menuEntry("usuarios")->trigger();
    ASSERT_TRUE(forms().form<senhasusuarios>().isVisible());
    EXPECT_FALSE(forms().form<senhasusuarios>().isModal());
    EXPECT_FALSE(win->isEnabled());

    bool shownWithConsoleDisabled = false;
    // This runs on the next loop turn after the prompt's button, while `usuario` is up. It records
    // that the console is still disabled under it, then closes it.
    QTimer::singleShot(0, [&] {
        shownWithConsoleDisabled = forms().form<usuario>().isVisible() && !win->isEnabled();
        forms().form<usuario>().close();
    });
    QTest::keyClicks(forms().form<senhasusuarios>().Text1, "mest01");
    forms().form<senhasusuarios>().Command1->click();
    settle();
    EXPECT_TRUE(shownWithConsoleDisabled);
    EXPECT_FALSE(forms().isLoaded<usuario>());
    EXPECT_TRUE(win->isEnabled());

    // Leaving the prompt with "Sair" gives the console back at once.
    win->menuEntry("usuarios")->trigger();
    // Leaving the prompt must re-enable the console without opening `usuario`.
    forms().form<senhasusuarios>().Command2->click();
    settle();
    EXPECT_TRUE(win->isEnabled());
}

TEST_F(StartTest, CloseBoxRunsTheExitSequenceAndTheConsoleStaysWhenTheOperatorStays) {
    int exits = 0;
    consoleHooks().exitSequence = [&] { ++exits; };
    win->applyRoutes();
    win->show();
    // `close` returns false: the close box runs the exit sequence once instead of closing. The
    // hook here does not end the program, so the console stays visible.
    EXPECT_FALSE(win->close());
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(win->isVisible());
}

namespace {
// Stands for a window the operator left open before the end began; it must be disabled with the
// console.
class LeftOpen : public QWidget {};
}  // namespace

// Once the program's end has begun (a quit signal, the exit's wait for the printers), nothing the
// console offers starts anything, however it is asked: no window, no report, no exit sequence
// within the end, no F7 emptying the operator. The console and a window left open are disabled,
// a window shown later too, and one shown modally does not wait.
TEST_F(StartTest, OnceTheProgramIsEndingNoKeyButtonOrEntryStartsAnything) {
    session().loginmestre = true;
    openAllWithProbe();
    int exits = 0, reports = 0;
    consoleHooks().exitSequence = [&] { ++exits; };
    consoleHooks().runReport = [&](const QString &, int) { ++reports; };
    // The reports hook counts any run, so any report started by `final` or the other report
    // entries would show as a nonzero count.
    consoleHooks().impcozinha = [] { return QStringLiteral("vox"); };
    console().setLoginOperator(QStringLiteral("ANA"));
    win->applyRoutes();
    ASSERT_TRUE(activate(win));
    QWidget &leftOpen = forms().form<LeftOpen>();
    leftOpen.show();

    // If a route opened the probe modally anyway, the probe is hidden within 10 ms, so its loop
    // ends and the test reaches its checks instead of hanging.
    QTimer hider;  // a window shown modally all the same is put away, so that the test goes on
    QObject::connect(&hider, &QTimer::timeout, [] {
        if (forms().isLoaded<Probe>()) forms().form<Probe>().hide();
    });
    hider.start(10);

    // The end is marked begun first, then `endWork` disables the loaded forms; both must hold
    // before the console and the left-open window are checked.
    ProgramEnd::begin();
    forms().endWork();
    EXPECT_FALSE(win->isEnabled());
    EXPECT_FALSE(leftOpen.isEnabled());
    for (int position = 1; position <= consoleroutes::toolbarPositions; ++position)
        win->Toolbar1_ButtonClick(position);
    for (const ConsoleRoute &r : consoleroutes::all())
        if (r.origin == RouteOrigin::Menu) win->ButtonMenuClick(r.key);
    // This covers key codes 112 to 118, F1 to F7 in the console's numbering, including F7, which
    // would otherwise empty the operator.
    for (int key = 112; key <= 118; ++key) win->Command3_KeyDown(key);
    QTest::keyClick(win, Qt::Key_F2);
    QTest::keyClick(win, Qt::Key_S, Qt::AltModifier);
    win->close();
    settle();
    EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(console().loginOperator(), "ANA");

    bool waited = false;
    // Queued before `showModal`: a modal loop would run it while the probe is visible and set
    // `waited`. Returning 0 without a loop leaves it false.
    QTimer::singleShot(0, [&] { waited = forms().isLoaded<Probe>() && forms().form<Probe>().isVisible(); });
    EXPECT_EQ(showModal(&forms().form<Probe>()), 0);
    settle();
    EXPECT_FALSE(waited);
    // A window shown after the end began must come up disabled.
    forms().form<Probe>().show();
    EXPECT_FALSE(forms().form<Probe>().isEnabled());
}
