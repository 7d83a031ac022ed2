/*
 * Builds the console's main window and drives it: the day log, the order list with its bar and
 * kitchen echoes, terminal and validator states, the reservations board, the status-bar panels,
 * and a toolbar whose buttons and menus come from consoleroutes. Every toolbar button, menu entry
 * and function key resolves to a ConsoleRoute. run() carries the route out through
 * consoleOpeners() (a window name mapped to its opener) or consoleHooks(), after routeAvailable()
 * confirms that the opener or hook exists. The shared state objects signal their changes, and the
 * window repaints from them, folding a burst of changes into one queued repaint per event-loop
 * pass. Activation reported by forms() triggers Form_Activate, which refreshes the grids, the
 * routes and the console state.
 */
#include "app/ui/start.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/exitwindows.h"
#include "app/ui/senhasusuarios.h"
#include "app/ui/usuario.h"
#include "consumption/ui/pdv2.h"
#include "consumption/ui/venda.h"
#include "data/pdvdb.h"
#include "data/schema.h"
#include "dayend/daylogprint.h"
#include "dayend/ui/finaliza.h"
#include "dayend/ui/importa.h"
#include "export/ui/exporta2.h"
#include "orders/orderpreview.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "platform/programend.h"
#include "platform/ui/boxes.h"
#include "platform/ui/elidedlabel.h"
#include "platform/ui/forms.h"
#include "platform/ui/lineviews.h"
#include "reports/reportmenu.h"
#include "reports/ui/relatorio.h"
#include "server/ui/servidor.h"
#include "settings/ui/acerto.h"
#include "settings/ui/acerto_data.h"
#include "settings/ui/backup.h"
#include "settings/ui/configuracao.h"
#include "settings/ui/escuna.h"
#include "settings/ui/sabores.h"
#include "settings/ui/textos.h"
#include "settlement/ui/fechamentonovo.h"
#include "state/consolestate.h"
#include "state/serverlists.h"
#include "state/session.h"
#include "state/terminalstates.h"
#include "stock/ui/artigo.h"
#include "stock/ui/despesas.h"
#include "stock/ui/entradas.h"
#include "stock/ui/produto.h"
#include "stock/ui/receitaaltera.h"
#include "stock/ui/saidas.h"
#include "tickets/ui/partnerwindow.h"
#include "tickets/ui/venda1.h"

// The hooks are built on first use and returned by reference, so whatever a caller stores in a
// member is what routeAvailable() and run() see from then on.
ConsoleHooks &consoleHooks() {
    static ConsoleHooks hooks{
        [] { sairDoSistema(); },
        [](const QString &file, int destination) { runConsoleReport(PdvDb::live(), file, destination); },
        [] { return escuna::impcozinha(); }};
    return hooks;
}

namespace {
// Each call of the returned function asks forms() for its single W form and hands it back as a
// plain widget.
template <class W>
WindowOpener opener() {
    return [] { return static_cast<QWidget *>(&forms().form<W>()); };
}

// The user-maintenance prompt hands an accepted user on to user maintenance, which is shown
// modally; the console stays disabled until that window is left.
QWidget *openUserPrompt() {
    // fresh is true only when the prompt is not loaded yet, so the connection is made once per
    // loaded prompt. Opening twice without closing adds no second connection, so usuario opens
    // once per match. The prompt unloads itself when it finishes, so the next opening connects
    // again.
    const bool fresh = !forms().isLoaded<::senhasusuarios>();
    ::senhasusuarios &prompt = forms().form<senhasusuarios>();
    if (fresh)
        QObject::connect(&prompt, &senhasusuarios::userAccepted, [](const QString &user) {
            ::start &console = forms().form<start>();
            // usuario::open shows user maintenance modally, so the console stays disabled until
            // that window is left, and is then enabled and activated again.
            console.setEnabled(false);
            usuario::open(user);
            console.setEnabled(true);
            console.activateWindow();
        });
    return &prompt;
}
}  // namespace

// Built once. run() and routeAvailable() look each route's window up here by name, so a route
// whose window has no line here stays unavailable.
QHash<QString, WindowOpener> &consoleOpeners() {
    // One line per window of the system that exists.
    static QHash<QString, WindowOpener> openers{
        {QStringLiteral("servidor"), opener<servidor>()},
        {QStringLiteral("acerto"), opener<acerto>()},
        {QStringLiteral("senhasusuarios"), openUserPrompt},
        {QStringLiteral("backup"), opener<backup>()},
        {QStringLiteral("acerto_data"), opener<acerto_data>()},
        {QStringLiteral("sabores"), opener<sabores>()},
        {QStringLiteral("Configuraçao"), opener<Configuracao>()},
        {QStringLiteral("Textos"), opener<Textos>()},
        {QStringLiteral("fechamentonovo"), opener<fechamentonovo>()},
        {QStringLiteral("cliente"), opener<cliente>()},
        {QStringLiteral("produto"), opener<produto>()},
        {QStringLiteral("receitaaltera"), opener<receitaaltera>()},
        {QStringLiteral("saidas"), opener<saidas>()},
        {QStringLiteral("pdv2"), opener<pdv2>()},
        {QStringLiteral("venda"), opener<venda>()},
        {QStringLiteral("venda1"), opener<venda1>()},
        {QStringLiteral("importa"), opener<importa>()},
        {QStringLiteral("finaliza"), opener<finaliza>()},
        {QStringLiteral("artigo"), opener<artigo>()},
        {QStringLiteral("ENTRADAS"), opener<ENTRADAS>()},
        {QStringLiteral("despesas"), opener<despesas>()},
        {QStringLiteral("relatorio"), opener<relatorio>()},
        {QStringLiteral("exporta2"), opener<exporta2>()},
    };
    return openers;
}

namespace {
const QColor kGreen(0, 255, 0);
// What the operator and point-of-sale panels keep of a long text beside a long notice.
constexpr int kPanelCharacters = 30;
const QColor kRed(255, 0, 0);

void setTextColor(QLabel *label, const QColor &color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

// A QLabel paints its Window colour only when it fills its background, so the auto-fill must be
// switched on as well.
void setBackColor(QLabel *label, const QColor &color) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, color);
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

QLabel *caption(const QString &text) {
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// F1..F12 map to 112..123; for example, F1 gives 112 and F5 gives 116. Every other key gives -1.
int keyCodeOf(int qtKey) {
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    return -1;
}
}  // namespace

start::start() : validator_(board_) {
    setObjectName(QStringLiteral("start"));
    setWindowTitle(QStringLiteral("PDV"));
    buildFace();
    buildToolbar();

    // Shown once per event-loop pass: an order changes the console's lists several times.
    connect(&console(), &ConsoleState::changed, this, [this] {
        // The first change queues one repaint, and any later change returns here until that
        // repaint runs. An order that changes three lists therefore leads to a single
        // showConsoleState().
        if (consolePending_) return;
        consolePending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The flag is cleared before the repaint, so a change made during the repaint
                // queues another one.
                consolePending_ = false;
                showConsoleState();
            },
            Qt::QueuedConnection);
    });
    // Stored orders are added to the order list once their intake has answered, once per
    // event-loop pass however many orders came, without reading the day's orders again.
    connect(&serverLists(), &ServerLists::orderStored, this, [this] {
        // The flag is cleared at the start of addStoredOrders(), so orders stored during that read
        // queue one more pass.
        if (ordersPending_) return;
        ordersPending_ = true;
        QMetaObject::invokeMethod(this, &start::addStoredOrders, Qt::QueuedConnection);
    });
    connect(&console(), &ConsoleState::synchronisationRequested, this, [this] { board_.setInternet(true); });
    connect(&board_, &ReservationsBoard::changed, this, &start::showBoard);
    connect(&board_, &ReservationsBoard::dayLogSelected, this, [this](int row) {
        // The walk moves the selection; the day log keeps its newest line in sight.
        if (row >= 0 && row < List1->count()) List1->markRow(row);
    });
    connect(&validator_, &ValidatorLink::changed, this, &start::showValidator);
    connect(Check2, &QCheckBox::clicked, this, [this](bool ticked) { board_.setInternet(ticked); });
    connect(Command1, &QPushButton::clicked, this, &start::Command1_Click);
    // Only a switch from the console to another window calls Form_Deactivate. active_ keeps two
    // activations of other windows in a row from deactivating the board twice.
    connect(&forms(), &Forms::activated, this, [this](QWidget *window) {
        if (window == this) {
            active_ = true;
            Form_Activate();
        } else if (active_) {
            active_ = false;
            Form_Deactivate();
        }
    });

    // Ticks once a second and rewrites the date and time panels.
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &start::showClock);
    clock_->start();

    // The supervision writes the terminal states; a double-click drops that terminal's connection.
    connect(&terminalStates(), &TerminalStates::changed, this, &start::showTerminalStates);
    // The number sent is the terminal's, from 1 to 5; see eventFilter.
    connect(this, &start::terminalResetRequested, &terminalStates(), &TerminalStates::requestDrop);
    showTerminalStates();

    // Form_Load. The day log starts empty because console() holds the design values until the
    // start-up fills it (unloading the console gives them back), so nothing is cleared here.
    validator_.start();
    // The orders are read first, the grids are set up next, then the routes decide what is
    // enabled, and only then is the console painted.
    numpedido_Refresh();
    setupGrid(Grid1, ReservationsBoard::grid1Widths());
    setupGrid(grid2, ReservationsBoard::grid2Widths());
    applyRoutes();
    showConsoleState();
    showBoard();
    showValidator();
    showClock();
    // Command3 holds the focus, so keys that no visible control takes reach keyPressEvent.
    Command3->setFocus();
}

start::~start() {
    // A console created later starts from the design values.
    console().reset();
}

void start::buildFace() {
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *columns = new QHBoxLayout(central);

    // Day log.
    auto *logFrame = new QGroupBox(QStringLiteral("IMPRESSORA LOG"));
    auto *logLayout = new QVBoxLayout(logFrame);
    List1 = new LineList;
    List1->setObjectName(QStringLiteral("List1"));
    // Each of the three lists keeps its newest line in view as lines arrive.
    List1->setFollowsNewest(true);
    Command1 = new QPushButton(QStringLiteral("Imprimi Log"));
    Command1->setObjectName(QStringLiteral("Command1"));
    logLayout->addWidget(List1);
    logLayout->addWidget(Command1);
    columns->addWidget(logFrame, 3);

    // Orders and the printout echoes.
    auto *ordersColumn = new QVBoxLayout;
    ordersColumn->addWidget(caption(QStringLiteral("Sequencia de Pedidos")));
    listapedido =
        new RowsTable({QStringLiteral("Código"), QStringLiteral("Pedido"), QStringLiteral("Comanda"),
                       QStringLiteral("Vendedor"), QStringLiteral("data"), QStringLiteral("hora"),
                       QStringLiteral("Alm"), QStringLiteral("bac2"), QStringLiteral("bac3")});
    listapedido->setObjectName(QStringLiteral("listapedido"));
    listapedido->verticalHeader()->hide();
    // Only a real row (row >= 0) previews an order; a cleared selection reports -1 and is ignored.
    connect(listapedido, &RowsTable::currentCellChanged, this, [this](int row) {
        if (row >= 0) listacomanda_Click();
    });
    ordersColumn->addWidget(listapedido, 2);
    auto *echoes = new QHBoxLayout;
    auto *kitchen = new QVBoxLayout;
    kitchen->addWidget(caption(QStringLiteral("IMPRES. COZ")));
    List3 = new LineList;
    List3->setObjectName(QStringLiteral("List3"));
    List3->setFollowsNewest(true);
    kitchen->addWidget(List3);
    auto *bar = new QVBoxLayout;
    bar->addWidget(caption(QStringLiteral("IMPRES. BAR")));
    List2 = new LineList;
    List2->setObjectName(QStringLiteral("List2"));
    List2->setFollowsNewest(true);
    bar->addWidget(List2);
    echoes->addLayout(kitchen);
    echoes->addLayout(bar);
    ordersColumn->addLayout(echoes, 3);
    columns->addLayout(ordersColumn, 4);

    // Connection states and the reservations board.
    auto *right = new QVBoxLayout;
    auto *states = new QGridLayout;
    // Each terminal label's events pass through this window's eventFilter, so a double-click on
    // any of them reaches it.
    auto stateLabel = [&](const QString &name, const QString &title, int row) {
        auto *l = new QLabel;
        l->setObjectName(name);
        states->addWidget(caption(title), row, 0);
        states->addWidget(l, row, 1);
        l->installEventFilter(this);
        return l;
    };
    Label1 = stateLabel(QStringLiteral("Label1"), QStringLiteral("TERMINAL 1"), 0);
    Label2 = stateLabel(QStringLiteral("Label2"), QStringLiteral("TERMINAL 2"), 1);
    Label3 = stateLabel(QStringLiteral("Label3"), QStringLiteral("TERMINAL 3"), 2);
    Label4 = stateLabel(QStringLiteral("Label4"), QStringLiteral("TERMINAL 4"), 3);
    Label52 = stateLabel(QStringLiteral("Label52"), QStringLiteral("TERMINAL 5"), 4);
    Label55 = new QLabel;
    Label55->setObjectName(QStringLiteral("Label55"));
    states->addWidget(caption(QStringLiteral("VALIDADOR")), 5, 0);
    states->addWidget(Label55, 5, 1);
    right->addLayout(states);

    auto newLabel = [](const QString &name, const QString &text) {
        auto *l = new QLabel(text);
        l->setObjectName(name);
        return l;
    };
    Grid1 = new QTableWidget(0, ReservationsBoard::columnCount);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    grid2 = new QTableWidget(0, ReservationsBoard::columnCount);
    grid2->setObjectName(QStringLiteral("grid2"));
    // The order grid is limited to 600 twips, converted to pixels.
    grid2->setMaximumHeight(twipsToPixels(600));
    Check2 = new QCheckBox(QStringLiteral(" Internet"));
    Check2->setObjectName(QStringLiteral("Check2"));
    Label33 = newLabel(QStringLiteral("Label33"), QStringLiteral("0"));
    Label34 = newLabel(QStringLiteral("Label34"), QStringLiteral("Tickets"));
    Label41 = newLabel(QStringLiteral("Label41"), QString());
    Label42 = newLabel(QStringLiteral("Label42"), QStringLiteral("0"));
    Label43 = newLabel(QStringLiteral("Label43"), QStringLiteral("0"));
    Label44 = newLabel(QStringLiteral("Label44"), QStringLiteral("0"));
    Label50 = newLabel(QStringLiteral("Label50"), QStringLiteral("0"));
    Label60 = newLabel(QStringLiteral("Label60"), QString());
    auto *boardLine = new QHBoxLayout;
    for (QWidget *w :
         {static_cast<QWidget *>(Check2), static_cast<QWidget *>(Label34), static_cast<QWidget *>(Label41),
          static_cast<QWidget *>(Label42), static_cast<QWidget *>(Label43), static_cast<QWidget *>(Label44),
          static_cast<QWidget *>(Label33), static_cast<QWidget *>(Label50), static_cast<QWidget *>(Label60)})
        boardLine->addWidget(w);
    right->addLayout(boardLine);
    right->addWidget(Grid1, 1);
    right->addWidget(grid2);
    columns->addLayout(right, 5);

    // The key button takes the focus and catches the function keys; it lies outside the face.
    Command3 = new QPushButton(QStringLiteral("Command3"), central);
    Command3->setObjectName(QStringLiteral("Command3"));
    // The negative position keeps the button out of sight while it can still hold the focus.
    Command3->setGeometry(-200, -200, 20, 20);

    sb1 = new QStatusBar;
    sb1->setObjectName(QStringLiteral("sb1"));
    setStatusBar(sb1);
    // The notice and the texts that come from outside (the operator, the point of sale) are cut to
    // the room the status bar has: a long one never widens the console past the screen. The notice
    // takes the room its whole text needs when there is room.
    printerStatus = new ElidedLabel;
    printerStatus->setObjectName(QStringLiteral("printerStatus"));
    setTextColor(printerStatus, kRed);
    printerStatus->hide();
    sb1->addWidget(printerStatus);
    // Panels 1..8 are stored at indexes 0..7: showClock() writes indexes 0 and 1, and
    // showConsoleState() writes indexes 4 to 7, that is panels 5 to 8. Panels 5 and 6 are elided;
    // panels 6 and 7 take the spare room (stretch 1).
    for (int i = 1; i <= 8; ++i) {
        QLabel *panel = i == 5 || i == 6 ? new ElidedLabel(kPanelCharacters) : new QLabel;
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panels_.append(panel);
        sb1->addPermanentWidget(panel, i == 6 || i == 7 ? 1 : 0);
    }
}

void start::buildToolbar() {
    Toolbar1 = new QToolBar;
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    // A position whose route has no text becomes a separator with no button, so buttons_ has gaps
    // and toolbarButton() returns null for those positions.
    for (int position = 1; position <= consoleroutes::toolbarPositions; ++position) {
        const ConsoleRoute *route = consoleroutes::toolbar(position);
        if (route->text.isEmpty()) {
            Toolbar1->addSeparator();
            continue;
        }
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("Toolbar1_%1").arg(position));
        button->setText(route->text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        const QList<ConsoleRoute> entries = consoleroutes::menuOf(position);
        if (!entries.isEmpty()) {
            auto *menu = new QMenu(button);
            for (const ConsoleRoute &entry : entries) {
                QAction *action = menu->addAction(entry.text);
                action->setObjectName(entry.key);
                const QString key = entry.key;
                connect(action, &QAction::triggered, this, [this, key] { ButtonMenuClick(key); });
                entries_.insert(entry.key, action);
            }
            button->setMenu(menu);
            // With a route that does nothing, a click only opens the menu; otherwise the button
            // itself runs its route and its arrow opens the menu.
            button->setPopupMode(route->action == RouteAction::Nothing ? QToolButton::InstantPopup
                                                                       : QToolButton::MenuButtonPopup);
        }
        connect(button, &QToolButton::clicked, this, [this, position] { Toolbar1_ButtonClick(position); });
        Toolbar1->addWidget(button);
        buttons_.insert(position, button);
    }
}

QToolButton *start::toolbarButton(int position) const {
    return buttons_.value(position);
}

QAction *start::menuEntry(const QString &key) const {
    return entries_.value(key);
}

// panel counts from 1; any number outside 1..panels_.size() gives an empty text.
QString start::panelText(int panel) const {
    return panel >= 1 && panel <= panels_.size() ? panels_.at(panel - 1)->text() : QString();
}

bool start::routeAvailable(const ConsoleRoute &route) const {
    switch (route.action) {
        case RouteAction::Nothing:
            return true;
        case RouteAction::Modal:
        case RouteAction::Disabling:
        case RouteAction::DisablingModal:
        case RouteAction::EndOfDay:
            // These actions open a window, so each needs a line for route.window in
            // consoleOpeners().
            return consoleOpeners().contains(route.window);
        case RouteAction::Report:
            return bool(consoleHooks().runReport);
        case RouteAction::FinalReports:
            return consoleHooks().runReport && consoleHooks().impcozinha;
        case RouteAction::ExitSequence:
            return bool(consoleHooks().exitSequence);
    }
    // Reached only by an action value that none of the cases above covers.
    return false;
}

void start::applyRoutes() {
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
        // A button that carries a menu stays usable for its menu.
        it.value()->setEnabled(it.value()->menu() || routeAvailable(*consoleroutes::toolbar(it.key())));
    }
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
        const ConsoleRoute *route = consoleroutes::menuEntry(it.key());
        // An entry for master logins only is hidden for any other login; whether it is enabled
        // still depends on its route alone.
        it.value()->setVisible(!route->masterOnly || session().loginmestre);
        it.value()->setEnabled(routeAvailable(*route));
    }
}

void start::showModalAbove(QWidget *window) {
    // A click on the console does not bury the window it waits for.
    keepAboveProgram(window);
    showModal(window);
}

void start::run(const ConsoleRoute &route) {
    // While the program ends (a quit signal, the exit's wait for the printers) no key, button or
    // menu entry starts anything, the exit sequence included.
    if (!routeAvailable(route) || ProgramEnd::begun()) return;
    switch (route.action) {
        case RouteAction::Nothing:
            return;
        case RouteAction::Modal:
            showModalAbove(consoleOpeners().value(route.window)());
            return;
        case RouteAction::Disabling:
            // Disabling routes hand the window to showFromMenu with the console as its origin, as
            // a modeless or a modal window.
            showFromMenu(this, consoleOpeners().value(route.window)(), Modality::Modeless);
            return;
        case RouteAction::DisablingModal:
            showFromMenu(this, consoleOpeners().value(route.window)(), Modality::Modal);
            return;
        case RouteAction::Report:
            consoleHooks().runReport(route.report, 0);
            return;
        case RouteAction::FinalReports:
            // The set of files depends on the kitchen setting; each final report goes to
            // destination 1, while a single Report goes to 0.
            for (const QString &file : consoleroutes::finalReportFiles(consoleHooks().impcozinha()))
                consoleHooks().runReport(file, 1);
            return;
        case RouteAction::ExitSequence:
            consoleHooks().exitSequence();
            return;
        case RouteAction::EndOfDay:
            showModalAbove(consoleOpeners().value(route.window)());
            // The login operator is cleared only after the end-of-day window has been left, and
            // the focus goes back to the key button.
            console().setLoginOperator(QString());
            Command3->setFocus();
            return;
    }
}

void start::Toolbar1_ButtonClick(int position) {
    // A position with no route does nothing.
    if (const ConsoleRoute *route = consoleroutes::toolbar(position)) run(*route);
}

void start::ButtonMenuClick(const QString &key) {
    if (const ConsoleRoute *route = consoleroutes::menuEntry(key)) {
        // An entry the login keeps hidden cannot be chosen.
        if (route->masterOnly && !session().loginmestre) return;
        run(*route);
    }
}

bool start::Command3_KeyDown(int keyCode) {
    const ConsoleRoute *route = consoleroutes::functionKey(keyCode);
    // A key with no route returns false, so keyPressEvent passes it on to the main window.
    if (!route) return false;
    run(*route);
    return true;
}

void start::closeEvent(QCloseEvent *event) {
    // The close box never closes the console directly; it acts as toolbar position 13, and run()
    // does nothing there when that route is unavailable or the program's end has begun.
    event->ignore();
    Toolbar1_ButtonClick(13);
}

void start::keyPressEvent(QKeyEvent *event) {
    // Keys that no control of the console consumed reach here, Command3's among them.
    if (Command3_KeyDown(keyCodeOf(event->key()))) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool start::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QList<QLabel *> terminals{Label1, Label2, Label3, Label4, Label52};
        // Label52 holds position 4, so a double-click on it asks for terminal 5. A label that is
        // not in the list gives -1 and falls through to the normal filtering.
        const int index = int(terminals.indexOf(qobject_cast<QLabel *>(watched)));
        if (index >= 0) {
            Q_EMIT terminalResetRequested(index + 1);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void start::Form_Activate() {
    // The operator panel shows the login operator again on each activation.
    console().setOperatorPanel(console().loginOperator());
    setupGrid(Grid1, ReservationsBoard::grid1Widths());
    setupGrid(grid2, ReservationsBoard::grid2Widths());
    board_.consoleActivated();
    setTextColor(Label34, Qt::black);
    applyRoutes();
    showConsoleState();
}

void start::Form_Deactivate() {
    board_.consoleDeactivated();
}

void start::Command1_Click() {
    // The system shows nothing either way; the printer layer logs a failure.
    printDayLog();
}

void start::numpedido_Refresh() {
    // Re-reading the list moves no preview.
    const QSignalBlocker quiet(listapedido);
    listapedido->rows().clear();
    // Both keys are null after this, so a failed read leaves the list empty, and the next
    // addStoredOrders() reads every row.
    firstOrderKey_ = lastOrderKey_ = {};
    // Counts each full read of the list.
    ++orderListReads_;
    const Table &pedidos = Schema::table(TableId::pedidos);
    SqlQuery q(PdvDb::live(), pedidos.selectOrderedSql());
    if (!q.exec()) return;
    appendOrderRows(q);
}

void start::addStoredOrders() {
    ordersPending_ = false;
    const Table &pedidos = Schema::table(TableId::pedidos);
    // The list's first row gone means the day's orders were emptied (keys are never used again):
    // read them afresh.
    if (!firstOrderKey_.isNull()) {
        SqlQuery first(PdvDb::live(),
                       QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                           .arg(Schema::quote(pedidos.name), Schema::quote(pedidos.keyColumn())));
        first.bind(firstOrderKey_);
        // A failed query leaves the list as it is; the next stored order tries again.
        if (!first.exec()) return;
        if (!first.next()) {
            numpedido_Refresh();
            return;
        }
    }
    // An empty list takes every row there is, a filled one the rows after its last.
    const bool empty = lastOrderKey_.isNull();
    SqlQuery q(PdvDb::live(), empty ? pedidos.selectOrderedSql() : pedidos.selectAfterKeySql());
    if (!empty) q.bind(lastOrderKey_);
    if (!q.exec()) return;
    const QSignalBlocker quiet(listapedido);
    appendOrderRows(q);
}

void start::appendOrderRows(SqlQuery &q) {
    const Table &pedidos = Schema::table(TableId::pedidos);
    // Each row takes every column of the table, in the table's order.
    const int columns = int(pedidos.columns.size());
    const int key = pedidos.indexOf(pedidos.keyColumn());
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) row.append(q.value(c).toString());
        if (key >= 0) {
            // firstOrderKey_ is set only by the first row ever appended after a reset;
            // lastOrderKey_ follows every row, so it ends at the last one appended.
            if (firstOrderKey_.isNull()) firstOrderKey_ = q.value(key);
            lastOrderKey_ = q.value(key);
        }
        rows.append(row);
    }
    listapedido->rows().appendRows(rows);
}

void start::listacomanda_Click() {
    const int row = listapedido->currentRow();
    if (row < 0) return;
    {
        const QSignalBlocker quiet(listapedido);
        // The move to column 1 (Pedido) is made with signals blocked, so it does not call this
        // method again.
        listapedido->setCurrentCell(row, 1);
    }
    // The order is previewed by the text of its Pedido column, and the result goes to the bar and
    // kitchen echoes.
    const OrderPreview preview = previewOrder(PdvDb::live(), listapedido->text(row, 1));
    console().setBarEcho(preview.bar);
    console().setKitchenEcho(preview.kitchen);
}

void start::showTerminalStates() {
    const QList<QLabel *> terminals{Label1, Label2, Label3, Label4, Label52};
    // t runs from 1 to 5 and matches the terminal numbering used by terminalStates().
    for (int t = 1; t <= terminals.size(); ++t) {
        const TerminalLabel &state = terminalStates().consoleLabel(t);
        QLabel *label = terminals.at(t - 1);
        label->setText(state.caption);
        // A Default colour leaves the palette untouched, so the label keeps whatever green or red
        // it was last given.
        if (state.colour != TerminalLabel::Colour::Default)
            setTextColor(label, state.colour == TerminalLabel::Colour::Green ? kGreen : kRed);
    }
}

void start::setupGrid(QTableWidget *grid, const QList<int> &widths) {
    grid->setColumnCount(ReservationsBoard::columnCount);
    grid->setHorizontalHeaderLabels(ReservationsBoard::headers());
    // Widths are given in twips; columns past the end of widths keep their current width.
    for (int c = 0; c < widths.size(); ++c) grid->setColumnWidth(c, twipsToPixels(widths.at(c)));
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void start::showConsoleState() {
    const ConsoleState &s = console();
    // Index 4 is panel 5 (operator), index 5 is panel 6 (point of sale), index 6 is panel 7
    // (version) and index 7 is panel 8 (address).
    panels_.at(4)->setText(s.operatorPanel());
    panels_.at(5)->setText(s.pointOfSale());
    panels_.at(6)->setText(s.versionText());
    panels_.at(7)->setText(s.localAddress());
    printerStatus->setText(s.printerStatus());
    printerStatus->setToolTip(s.printerStatus());
    // The notice takes room in the status bar only while there is a printer status to show.
    printerStatus->setVisible(!s.printerStatus().isEmpty());
    // replaced is true when the lists' epoch differs from the one shown last. shownDropped_ holds
    // one count per list, in the order day log, bar, kitchen, and is handed to each sync.
    const bool replaced = s.listsEpoch() != shownListsEpoch_;
    shownListsEpoch_ = s.listsEpoch();
    List1->sync(s.dayLog(), s.dayLogDropped(), shownDropped_[0], replaced);
    List2->sync(s.barEcho(), s.barEchoDropped(), shownDropped_[1], replaced);
    List3->sync(s.kitchenEcho(), s.kitchenEchoDropped(), shownDropped_[2], replaced);
}

void start::showBoard() {
    const QList<QStringList> &rows = board_.rows();
    // Cells beyond the grid's column count are not written.
    Grid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size() && c < Grid1->columnCount(); ++c)
            Grid1->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    {
        // Setting the box from the board emits no signal from it while it is set.
        const QSignalBlocker block(Check2);
        Check2->setChecked(board_.internet());
    }
    Label33->setText(board_.refreshCount);
    Label41->setText(board_.reservationsFound);
    Label42->setText(board_.spareCountA);
    Label43->setText(board_.spareCountB);
    Label44->setText(board_.spareCountC);
    Label50->setText(board_.tickCount);
    Label60->setText(board_.lastRefreshTime);
    // These backgrounds are only ever set here, never reset; the Tickets label's text is set to
    // black again in Form_Activate.
    if (board_.refreshCountGreen) setBackColor(Label33, kGreen);
    if (board_.ticketsLabelBlack) setBackColor(Label34, Qt::black);
}

void start::showValidator() {
    Label55->setText(validator_.status);
    // An invalid colour leaves the label's last colour as it was.
    if (validator_.statusColor.isValid()) setTextColor(Label55, validator_.statusColor);
    Label55->setToolTip(validator_.listenError);
}

void start::showClock() {
    // Panels 1 and 2 show the date and the time, rewritten each second by clock_.
    panels_.at(0)->setText(Format::shortDate(Clock::today()));
    panels_.at(1)->setText(Format::longTime(Clock::time()));
}
