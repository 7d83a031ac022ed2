/*
 * Runs the consumption manager window, a list of the day's comandas on the left and, while one is
 * open, the panel on the right where lines are entered and removed. Every user action copies the
 * boxes' texts into model_, calls one model method (most take PdvDb::live()), then redraws through
 * showList, showComanda and showEntry. The model's mode picks which side is enabled: List lets the
 * operator search and pick a comanda, Comanda lets them enter products, quantities and prices.
 * Redraws run under QSignalBlocker so that they never re-fire the handlers. busy_ makes openRow,
 * reverseLine and apaga_Click return at once while another model call is still running.
 */
#include "consumption/ui/venda.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>

#include "consumption/ui/alteracao.h"
#include "data/businessday.h"
#include "data/pdvdb.h"
#include "orders/comandabill.h"
#include "orders/orderprintout.h"
#include "platform/formats.h"
#include "platform/paperoutcomes.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "registers/ui/typeahead.h"
#include "state/consolestate.h"
#include "state/saledates.h"
#include "state/serverlists.h"
#include "state/ui/openers.h"

namespace {
// Background of the consumption panel while a comanda is open. Otherwise showComanda gives the
// panel the window's button colour.
const QColor kComandaPanel(255, 128, 255);

// Shared by both grids: a null cell is empty, a double goes through Format::plainNumber, and
// anything else uses its own string form.
QString cellText(const QVariant &v) {
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::Double) return Format::plainNumber(v.toDouble());
    return v.toString();
}

// The line grid's texts: "Alm" as yes or no, "Preço" as currency, "Hora" as the short time.
QString lineCellText(int column, const QVariant &v) {
    switch (column) {
        case 2:
            return v.isNull() ? QString()
                              : (v.toLongLong() != 0 ? QStringLiteral("Sim") : QStringLiteral("Não"));
        case 3:
            return v.isNull() ? QString() : Format::currency(Money::fromVariant(v));
        case 5: {
            // For example "14:30:15" shows as "14:30". A text that doesn't match HH:mm:ss fails to
            // parse and is shown as it stands by cellText.
            const QTime t = QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss"));
            return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : cellText(v);
        }
        default:
            return cellText(v);
    }
}

// The manager's grids: read-only, without row numbers.
QTableWidget *grid(const char *name, const QStringList &captions, QWidget *parent) {
    QTableWidget *g = readOnlyGrid(name, captions, parent);
    g->verticalHeader()->hide();
    return g;
}

// The main Return key and the keypad Enter both count, for every box the event filter watches.
bool isEnter(const QKeyEvent *key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}
}  // namespace

// buildFace must come first, because the three show calls that follow write into its widgets. The
// model loads the date kept in saleDates().venda when it is valid, and otherwise the business day
// of the live database.
venda::venda() {
    setObjectName(QStringLiteral("venda"));
    setWindowTitle(QString(141, QLatin1Char(' ')) + QStringLiteral("Gerenciador de Consumo"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    buildFace();
    model_.load(saleDates().venda.isValid() ? saleDates().venda : BusinessDay::forStamps(PdvDb::live()));
    showList();
    showComanda();
    showEntry();
    // forms() reports every activated window, and only this window's own activation reloads it.
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });
}

void venda::buildFace() {
    setFixedSize(twipsToPixels(15060, 9525));

    // Each helper stores the new widget in the member pointer it is given and also returns it, so
    // creation and adding to a layout fit in one expression.
    auto label = [](QLabel *&l, const QString &caption, const char *name, QWidget *parent) {
        l = new QLabel(caption, parent);
        l->setObjectName(name);
        return l;
    };
    auto button = [this](QPushButton *&b, const QString &caption, const char *name) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setMinimumHeight(32);
        return b;
    };
    auto box = [](QLineEdit *&b, const char *name, QWidget *parent) {
        b = new QLineEdit(parent);
        b->setObjectName(name);
        return b;
    };

    // Left: ordering, count, search box and the day list.
    ordenar = new QGroupBox(QStringLiteral("Ordenar por"), this);
    ordenar->setObjectName(QStringLiteral("ordenar"));
    auto *ordering = new QHBoxLayout(ordenar);
    Option1 = new QRadioButton(QStringLiteral("Comanda"), ordenar);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Nome"), ordenar);
    Option2->setObjectName(QStringLiteral("Option2"));
    ordering->addWidget(Option1);
    ordering->addWidget(Option2);
    auto *countBox = new QVBoxLayout;
    // label() needs a pointer to fill in, but the caption itself is never touched again, so it
    // stays local.
    QLabel *countCaption = nullptr;
    countBox->addWidget(label(countCaption, QStringLiteral("Total de Comandas"), "Label13", this));
    countBox->addWidget(label(Label14, QString(), "Label14", this));
    QFont bold = font();
    bold.setBold(true);
    Label14->setFont(bold);
    auto *head = new QHBoxLayout;
    head->addWidget(ordenar);
    head->addLayout(countBox);
    auto *search = new QHBoxLayout;
    QLabel *searchCaption = nullptr;
    search->addWidget(label(searchCaption, QStringLiteral("Busca Comanda  : "), "Label15", this));
    box(Text26, "Text26", this);
    QFont large = font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.6);
    Text26->setFont(large);
    Text26->setAlignment(Qt::AlignCenter);
    Text26->setMaxLength(12);
    // Enter, the arrow keys and the character filter for the search box are handled in
    // eventFilter, not through signals.
    Text26->installEventFilter(this);
    search->addWidget(Text26);
    DBGrid1 = grid("DBGrid1", ComandaRows::dayColumnCaptions(), this);
    auto *left = new QVBoxLayout;
    left->addLayout(head);
    left->addLayout(search);
    left->addWidget(DBGrid1);

    // Top: the buttons.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(cancela_edicao, QStringLiteral("Fecha <F1>"), "cancela_edicao"));
    buttons->addWidget(button(Command3, QStringLiteral("Imprimi Comanda"), "Command3"));
    buttons->addWidget(button(apaga, QStringLiteral("Apagar"), "apaga"));
    buttons->addWidget(button(ImprimiPedido, QStringLiteral("ImprimiPedido"), "ImprimiPedido"));
    // Status line for ImprimiPedido_Click. It is created without a parent and is reparented to the
    // window once the buttons layout is installed through `all`.
    Label96 = new QLabel(QStringLiteral("Label16"));
    Label96->setObjectName(QStringLiteral("Label96"));
    buttons->addWidget(Label96);
    buttons->addStretch();
    buttons->addWidget(button(Command4, QStringLiteral("Sair"), "Command4"));

    // Right: the consumption panel.
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setAutoFillBackground(true);
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QGridLayout(Frame2);
    label(Label1_4, QStringLiteral("Comanda"), "Label1_4", Frame2);
    box(Text25, "Text25", Frame2);
    Text25->setReadOnly(true);
    Text25->setAlignment(Qt::AlignCenter);
    Text25->setFont(large);
    Text25->setFocusPolicy(Qt::NoFocus);
    Option3 = new QRadioButton(QStringLiteral("Totalizado"), Frame2);
    Option3->setObjectName(QStringLiteral("Option3"));
    option4 = new QRadioButton(QStringLiteral("Detalhado"), Frame2);
    option4->setObjectName(QStringLiteral("option4"));
    label(Label1_7, QStringLiteral("Produto"), "Label1_7", Frame2);
    Combo2 = new QComboBox(Frame2);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // The combo's key presses are later handed to typeAheadKeyPress from eventFilter. The event
    // filter also catches Enter, F1 and the loss of focus.
    prepareTypeAhead(Combo2);
    Combo2->lineEdit()->setMaxLength(60);
    Combo2->installEventFilter(this);
    label(Label1_8, QStringLiteral("Quantidade :"), "Label1_8", Frame2);
    box(Text7, "Text7", Frame2);
    Text7->setMaxLength(10);
    Text7->installEventFilter(this);
    label(Label1_6, QStringLiteral("Valor Unit."), "Label1_6", Frame2);
    box(Text8, "Text8", Frame2);
    Text8->setMaxLength(14);
    Text8->installEventFilter(this);
    box(Text6, "Text6", Frame2);
    // A disabled second copy of the comanda number: showComanda writes model_.comanda() into both
    // Text25 and Text6.
    Text6->setEnabled(false);
    Text6->setMaximumWidth(80);

    QLabel *consumoTitle = nullptr;
    label(consumoTitle, QStringLiteral("Consumo"), "Label2", Frame2);
    consumoTitle->setAlignment(Qt::AlignCenter);
    consumoTitle->setFont(bold);
    DBGrid2 = grid("DBGrid2", ComandaRows::lineColumnCaptions(), Frame2);
    // "Preço": a line's value shows whole up to the comanda's bound.
    DBGrid2->setColumnWidth(
        3,
        std::max(DBGrid2->columnWidth(3),
                 DBGrid2->fontMetrics().horizontalAdvance(ConsumptionManager::largestSubtotalText()) + 12));
    List1 = new QListWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->hide();  // beyond the client area: never seen

    QLabel *subCaption = nullptr, *totalCaption = nullptr;
    label(subCaption, QStringLiteral("Sub.Valor"), "Label3", Frame2);
    box(Text9, "Text9", Frame2);
    Text9->setReadOnly(true);
    Text9->setFocusPolicy(Qt::NoFocus);
    Text9->setAlignment(Qt::AlignRight);
    label(totalCaption, QStringLiteral("Valor"), "Label4", Frame2);
    box(Text17, "Text17", Frame2);
    Text17->setReadOnly(true);
    Text17->setFocusPolicy(Qt::NoFocus);
    Text17->setAlignment(Qt::AlignRight);
    QFont huge = large;
    huge.setPointSizeF(large.pointSizeF() * 1.4);
    Text17->setFont(huge);
    Text17->setStyleSheet(QStringLiteral("color: white; background-color: blue;"));
    // The totals of a comanda at its bound show whole (the frame and margins take a few pixels).
    Text9->setMinimumWidth(Text9->fontMetrics().horizontalAdvance(ConsumptionManager::largestSubtotalText()) +
                           12);
    Text17->setMinimumWidth(Text17->fontMetrics().horizontalAdvance(ConsumptionManager::largestTotalText()) +
                            12);

    // Rows of the panel grid: 0 comanda and view, 1 product, 2 quantity and price, 3 title, 4 line
    // grid, 5 totals. After the grid's row++ the counter is 5, so row - 1 = 4 makes the line grid
    // the row that stretches.
    int row = 0;
    panel->addWidget(Label1_4, row, 0);
    panel->addWidget(Text25, row, 1);
    panel->addWidget(Option3, row, 2);
    panel->addWidget(option4, row, 3);
    panel->addWidget(Text6, row++, 4);
    panel->addWidget(Label1_7, row, 0);
    panel->addWidget(Combo2, row++, 1, 1, 4);
    panel->addWidget(Label1_8, row, 0);
    panel->addWidget(Text7, row, 1);
    panel->addWidget(Label1_6, row, 2);
    panel->addWidget(Text8, row++, 3);
    panel->addWidget(consumoTitle, row++, 0, 1, 5);
    panel->addWidget(DBGrid2, row++, 0, 1, 5);
    panel->setRowStretch(row - 1, 1);
    panel->addWidget(subCaption, row, 0);
    panel->addWidget(Text9, row, 1);
    panel->addWidget(totalCaption, row, 2);
    panel->addWidget(Text17, row++, 3, 1, 2);

    auto *columns = new QHBoxLayout;
    // The list takes two parts of the width and the panel three.
    columns->addLayout(left, 2);
    columns->addWidget(Frame2, 3);
    auto *all = new QVBoxLayout(this);
    all->addLayout(buttons);
    all->addLayout(columns, 1);

    // Tab walks product, quantity, price, the same order that Enter follows.
    setTabOrder(Combo2, Text7);
    setTabOrder(Text7, Text8);

    // Changing the order reloads the day list from the database, and the window then redraws it.
    const auto orderBy = [this](ComandaRows::DayList list) {
        model_.orderBy(PdvDb::live(), list);
        showList();
    };
    connect(Option1, &QRadioButton::clicked, this,
            [orderBy] { orderBy(ComandaRows::DayList::AllByComanda); });
    connect(Option2, &QRadioButton::clicked, this, [orderBy] { orderBy(ComandaRows::DayList::AllByName); });
    // Only the view changes here, so showComanda redraws the panel while the entry boxes keep
    // their text.
    connect(Option3, &QRadioButton::clicked, this, [this] {
        model_.setView(ConsumptionManager::View::Totalizado);
        showComanda();
    });
    connect(option4, &QRadioButton::clicked, this, [this] {
        model_.setView(ConsumptionManager::View::Detalhado);
        showComanda();
        focusProduct();
    });
    // Each keystroke runs the model's search and moves only the highlighted row. The list itself
    // is not rebuilt.
    connect(Text26, &QLineEdit::textChanged, this, [this](const QString &text) {
        model_.typeSearch(PdvDb::live(), text);
        showCurrentRow();
    });
    // The operator moving the list opens the comanda; the window's own moves block the signal.
    // Queued, so that a message box or the panel never opens in the middle of a click.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // The row is -1 when the grid loses its current cell, and that never opens anything.
        // openRow also returns when busy_ is set or the window is not in List mode.
        if (row >= 0)
            QMetaObject::invokeMethod(
                this, [this, row] { openRow(row); }, Qt::QueuedConnection);
    });
    // Clicking the row that is already current does nothing. The row is captured by value because
    // the queued call runs later.
    connect(DBGrid2, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row >= 0 && row != previousRow)
            QMetaObject::invokeMethod(
                this, [this, row] { reverseLine(row); }, Qt::QueuedConnection);
    });
    connect(cancela_edicao, &QPushButton::clicked, this, &venda::cancela_edicao_Click);
    connect(apaga, &QPushButton::clicked, this, &venda::apaga_Click);
    connect(Command4, &QPushButton::clicked, this, &venda::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &venda::Command3_Click);
    connect(ImprimiPedido, &QPushButton::clicked, this, &venda::ImprimiPedido_Click);
    // F5 prints the bill wherever the focus is: the total box it belongs to never takes the focus.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
            &venda::Command3_Click);
}

void venda::Command3_Click() {
    // The ticket on display, not the first of its number.
    const std::optional<qint64> ticket = model_.selectedTicketKey();
    if (!ticket || model_.selectedComanda().isEmpty()) return;  // no comanda selected
    askManagerBill(PdvDb::live(), *ticket);
}

// Needs a selected comanda that has at least one order line. Otherwise nothing is printed and the
// status label stays as it was.
void venda::ImprimiPedido_Click() {
    const QString comanda = model_.selectedComanda();
    const QList<WholeOrderLine> lines = model_.wholeOrder(comanda);
    if (comanda.isEmpty() || lines.isEmpty()) return;
    Label96->setText(QStringLiteral("imprimindo....."));
    const OrderPaperResult r = printWholeOrder(serverLists().mirror().printer(PrinterRole::Kitchen), comanda,
                                               model_.selectedName(), console().operatorPanel(), lines);
    // NoPrinter: the kitchen printer is gone, and the paper printed nowhere. A paper handed over is
    // printed once its printer took it.
    if (r.print != RolePrint::Printed) {
        // Off is shown as Taken. Any other result that is not Printed is shown as NotPrinted.
        Label96->setText(
            printedCaption(r.print == RolePrint::Off ? PaperOutcome::Taken : PaperOutcome::NotPrinted));
        return;
    }
    // The label changes again only when the paper's outcome settles. Using `this` as the context
    // ties the callback to the window's lifetime.
    PaperOutcomes::whenSettled(r.paper, this,
                               [this](const PaperOutcome &o) { Label96->setText(printedCaption(o.kind)); });
}

// When the model reports nothing to reload, the window is left as it is. Otherwise the product
// list is refilled, all three parts are redrawn and the search box gets the focus.
void venda::Form_Activate() {
    if (!model_.activate(PdvDb::live())) return;
    {
        // Blocked so that clearing and refilling the combo emits no change signals.
        const QSignalBlocker block(Combo2);
        Combo2->clear();
        Combo2->addItems(model_.productNames());
    }
    showList();
    showComanda();
    showEntry();
    Text26->setFocus();
}

// Rebuilding under the blocker keeps currentCellChanged from queueing an openRow for every row
// that is filled.
void venda::showList() {
    {
        const QSignalBlocker block(DBGrid1);
        const QList<ComandaTicket> &tickets = model_.tickets();
        DBGrid1->setRowCount(int(tickets.size()));
        for (int r = 0; r < tickets.size(); ++r)
            for (int c = 0; c < tickets.at(r).cells.size(); ++c)
                DBGrid1->setItem(r, c, new QTableWidgetItem(cellText(tickets.at(r).cells.at(c))));
    }
    Label14->setText(model_.count());
    showCurrentRow();
}

// Moves the highlight to the model's position without opening it, since the signal is blocked. The
// row is scrolled to the top of the grid.
void venda::showCurrentRow() {
    const QSignalBlocker block(DBGrid1);
    if (model_.hasCurrentRow()) {
        DBGrid1->setCurrentCell(model_.position(), 0);
        DBGrid1->scrollToItem(DBGrid1->item(model_.position(), 0), QAbstractItemView::PositionAtTop);
    } else {
        DBGrid1->setCurrentCell(-1, -1);
        DBGrid1->clearSelection();
    }
}

void venda::showComanda() {
    // The two sides exclude each other: in Comanda mode the panel, the F1 button and the entry
    // boxes are enabled and shown, while the list, search, ordering and Sair are disabled. In List
    // mode it is the other way round.
    const bool open = model_.mode() == ConsumptionManager::Mode::Comanda;
    QPalette p = Frame2->palette();
    p.setColor(QPalette::Window, open ? kComandaPanel : palette().color(QPalette::Button));
    Frame2->setPalette(p);
    Frame2->setEnabled(open);
    for (QWidget *w : std::initializer_list<QWidget *>{DBGrid1, Text26, Option1, Option2})
        w->setEnabled(!open);
    cancela_edicao->setEnabled(open);
    // Whether Apagar is enabled is left wholly to the model, separate from the mode.
    apaga->setEnabled(model_.deleteEnabled());
    Command4->setEnabled(!open);
    for (QWidget *w : std::initializer_list<QWidget *>{Text25, Combo2, Text7, Text8, Text6, Label1_4,
                                                       Label1_7, Label1_8, Label1_6})
        w->setVisible(open);
    setBoxText(Text25, model_.comanda());
    setBoxText(Text6, model_.comanda());
    {
        // Blocked so that setting the radio buttons does not run their clicked handlers and redraw
        // again.
        const QSignalBlocker b3(Option3), b4(option4);
        Option3->setChecked(model_.view() == ConsumptionManager::View::Totalizado);
        option4->setChecked(model_.view() == ConsumptionManager::View::Detalhado);
    }
    DBGrid2->setVisible(model_.gridShown());
    {
        const QSignalBlocker block(DBGrid2);
        const QList<ComandaLine> &lines = model_.lines();
        DBGrid2->setRowCount(int(lines.size()));
        for (int r = 0; r < lines.size(); ++r)
            for (int c = 0; c < lines.at(r).cells.size(); ++c)
                DBGrid2->setItem(r, c, new QTableWidgetItem(lineCellText(c, lines.at(r).cells.at(c))));
        // A lineRow outside the lines, such as -1 or an index past the last line, leaves no line
        // selected instead of one that points nowhere.
        if (model_.lineRow() >= 0 && model_.lineRow() < lines.size()) {
            DBGrid2->setCurrentCell(model_.lineRow(), 0);
        } else {
            DBGrid2->setCurrentCell(-1, -1);
            DBGrid2->clearSelection();
        }
    }
    setBoxText(Text9, model_.subtotalText());
    setBoxText(Text17, model_.totalText());
}

void venda::showEntry() {
    {
        const QSignalBlocker block(Combo2);
        // The edit text is set only when it differs from the model, so a combo that already shows
        // the product is left untouched.
        if (Combo2->currentText() != model_.product) Combo2->setEditText(model_.product);
    }
    setBoxText(Text7, model_.quantity);
    setBoxText(Text8, model_.price);
}

// Stay leaves the focus where it is. Every other value sends it to the matching box, and the
// product box gets its text selected.
void venda::focusOn(ConsumptionManager::Focus focus) {
    switch (focus) {
        case ConsumptionManager::Focus::Stay:
            return;
        case ConsumptionManager::Focus::Product:
            focusProduct();
            return;
        case ConsumptionManager::Focus::Quantity:
            Text7->setFocus();
            return;
        case ConsumptionManager::Focus::Price:
            Text8->setFocus();
            return;
    }
}

void venda::focusProduct() {
    // The product shown is a proposal: the first key typed replaces it.
    Combo2->setFocus();
    Combo2->lineEdit()->selectAll();
}

// busy_ stays set while the model searches and the window redraws, so queued openRow or
// reverseLine calls that arrive meanwhile return at once. If the search opened a comanda, the
// focus moves to the product box; otherwise it goes back to the search box.
void venda::Text26_Enter() {
    busy_ = true;
    const bool opened = model_.searchEnter(PdvDb::live());
    {
        // The model may rewrite the search text, and blocking the box keeps that rewrite from
        // running typeSearch again.
        const QSignalBlocker block(Text26);
        setBoxText(Text26, model_.searchText());
    }
    showList();
    showComanda();
    busy_ = false;
    if (opened) {
        showEntry();
        focusProduct();
    } else {
        Text26->setFocus();
    }
}

// Reached only through the queued grid signal. It opens the comanda at that row and, on success,
// fills the entry boxes and focuses the product.
void venda::openRow(int row) {
    if (busy_ || model_.mode() != ConsumptionManager::Mode::List) return;
    busy_ = true;
    const bool opened = model_.openRow(PdvDb::live(), row);
    showCurrentRow();
    showComanda();
    busy_ = false;
    if (opened) {
        showEntry();
        focusProduct();
    }
}

// F1 or "Fecha" closes the open comanda and returns to the list with an empty search. The box is
// cleared under a blocker, so no new search runs.
void venda::cancela_edicao_Click() {
    if (model_.mode() != ConsumptionManager::Mode::Comanda) return;
    model_.closeComanda(PdvDb::live());
    {
        const QSignalBlocker block(Text26);
        Text26->clear();
    }
    showList();
    showComanda();
    Text26->setFocus();
}

void venda::apaga_Click() {
    if (busy_) return;
    busy_ = true;
    // The password hook returns the text from openers().Senhaticket when it is set, and "nao" when
    // it is not.
    const bool deleted = model_.apagar(PdvDb::live(), [] {
        return openers().Senhaticket ? openers().Senhaticket() : QStringLiteral("nao");
    });
    busy_ = false;
    // The model call may have unloaded this window, and then no widget is touched.
    if (!forms().isLoaded<venda>()) return;
    if (deleted) {
        {
            const QSignalBlocker block(Text26);
            Text26->clear();
        }
        showList();
    }
    showComanda();
    if (deleted) Text26->setFocus();
}

void venda::Command4_Click() {
    // The start-up date holds until the window is first closed; it opens on the business day then.
    saleDates().venda = QDate();
    forms().unload<venda>();
}

void venda::closeEvent(QCloseEvent *event) {
    // Every line is stored as it is entered: the close box leaves as "Sair" does.
    event->ignore();
    Command4_Click();
}

// The combo's text is copied into the model before the Enter is handled. On Stay the focus is put
// back on the combo explicitly instead of being left wherever the model call moved it.
void venda::Combo2_Enter() {
    model_.product = Combo2->currentText();
    busy_ = true;
    const ConsumptionManager::Focus focus = model_.productEnter(PdvDb::live());
    busy_ = false;
    showEntry();
    if (focus == ConsumptionManager::Focus::Stay)
        Combo2->setFocus();
    else
        focusOn(focus);
}

// Called from eventFilter when the product box truly loses the focus. The model may rewrite the
// product, quantity or price, and showEntry shows the result.
void venda::Combo2_LostFocus() {
    model_.product = Combo2->currentText();
    model_.productLeft(PdvDb::live());
    showEntry();
}

// No database is needed here: the model only checks the quantity and decides which box comes next.
void venda::Text7_Enter() {
    model_.quantity = Text7->text();
    const ConsumptionManager::Focus focus = model_.quantityEnter();
    showEntry();
    focusOn(focus);
}

void venda::Text8_Enter() {
    // All three boxes are copied, since product and quantity may have been edited without Enter.
    // The panel is redrawn because a stored line changes the grid and the totals.
    model_.product = Combo2->currentText();
    model_.quantity = Text7->text();
    model_.price = Text8->text();
    const ConsumptionManager::Focus focus = model_.priceEnter(PdvDb::live(), console().operatorPanel());
    showEntry();
    showComanda();
    focusOn(focus);
}

// Removes a consumed line once the grid's current row changes. The model asks for a password (the
// opener's answer, or "nao" when no opener is set) and for a reason through alteracao::ask. The
// window redraws only if it is still loaded afterwards.
void venda::reverseLine(int row) {
    if (busy_ || model_.mode() != ConsumptionManager::Mode::Comanda) return;
    busy_ = true;
    ConsumptionManager::ReversalHooks hooks;
    hooks.password = [] {
        return openers().Senharetirada ? openers().Senharetirada() : QStringLiteral("nao");
    };
    hooks.reason = [](const QString &pedido, const QString &source) {
        return alteracao::ask(pedido, source);
    };
    model_.reverseLine(PdvDb::live(), row, hooks);
    busy_ = false;
    if (forms().isLoaded<venda>()) showComanda();
}

bool venda::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut && watched == Combo2) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A box or the drop-down list taking the focus is no leaving of the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible() &&
            Combo2->isVisible())
            Combo2_LostFocus();
        return QWidget::eventFilter(watched, event);
    }
    // Every event other than a key press, for any watched widget, goes to the default handling.
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == Text26) {
        if (isEnter(key)) {
            Text26_Enter();
            return true;
        }
        // The arrow keys move the model's current row, and the key is eaten so the box's cursor
        // stays put.
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            if (key->key() == Qt::Key_Down)
                model_.moveDown();
            else
                model_.moveUp();
            showCurrentRow();
            return true;
        }
        // Backspace reaches the box, and the textChanged handler then narrows the search again.
        if (key->key() == Qt::Key_Backspace) return false;
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint()) return false;  // moves and shortcuts
        // A single character the model refuses eats the whole key, so the search box only ever
        // gets characters it accepts.
        for (QChar c : text)
            if (!ConsumptionManager::searchKeyAccepted(c)) return true;
        return false;
    }
    if (watched == Combo2) {
        // F1 in the product box acts as the "Fecha <F1>" button.
        if (key->key() == Qt::Key_F1) {
            cancela_edicao_Click();
            return true;
        }
        if (isEnter(key)) {
            Combo2_Enter();
            return true;
        }
        // Any other key is left to the type-ahead helper, which decides whether the combo still
        // sees it.
        return typeAheadKeyPress(Combo2, key, true);
    }
    if (watched == Text7 && isEnter(key)) {
        Text7_Enter();
        return true;
    }
    if (watched == Text8 && isEnter(key)) {
        Text8_Enter();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
