/*
 * Builds the comanda settlement window as a face over a Settlement model: the open and closed
 * ticket grids, the search box, the amounts panel and the consumption-line grid, with buttons to
 * print receipts, load and close comandas, and leave. Each operator action calls a model method
 * and then redraws. showModel copies box texts, switches and button states, and showLists refills
 * the three grids from the model's lists. readSettings runs before activation, search, reload and
 * the print-all run, so the model works from the settings as they stand then. Closing a comanda
 * hands the model to the PDVnovo dialog, then records, reloads with changed lines, or returns to
 * idle by its outcome.
 */
#include "settlement/ui/fechamentonovo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/businessday.h"
#include "data/pdvdb.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "settlement/ui/PDVnovo.h"

namespace {
const QColor kInitialPanel(224, 224, 224);
const QColor kLoadedPanel(255, 0, 255);

// A date stored in ISO form shows in the short-date format; any other text is shown unchanged.
QString shortDateOf(const QString &iso) {
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    return d.isValid() ? Format::shortDate(d) : iso;
}

QString variantText(const QVariant &v) {
    if (v.isNull()) return QString();
    // A double is written with plainNumber, the same format the grids use for quantities and
    // back1/back2, instead of QVariant's own text.
    if (v.typeId() == QMetaType::Double) return Format::plainNumber(v.toDouble());
    return v.toString();
}

QString count(qint64 n) {
    return QString::number(n);
}

QString yesNo(bool b) {
    return b ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
}

// The text a ticket grid shows for one field.
QString ticketField(const SettlementTicket &t, const QString &field) {
    if (field == QLatin1String("comanda")) return t.comandaText();
    if (field == QLatin1String("nome")) return t.nome;
    if (field == QLatin1String("numerodoticket")) return variantText(t.numerodoticket);
    if (field == QLatin1String("agente")) return t.agente;
    if (field == QLatin1String("DataDoticket")) return t.DataDoticket;
    if (field == QStringLiteral("Preço")) return Format::currency(t.preco);
    if (field == QLatin1String("passageiros")) return count(t.passageiros);
    if (field == QStringLiteral("crianças")) return count(t.criancas);
    if (field == QLatin1String("pago")) return t.pago;
    if (field == QLatin1String("meia")) return count(t.meia);
    if (field == QLatin1String("data")) return shortDateOf(t.data);
    if (field == QLatin1String("cortesia")) return count(t.cortesia);
    if (field == QLatin1String("cartao")) return yesNo(t.cartao);
    if (field == QLatin1String("back1")) return Format::plainNumber(t.back1);
    if (field == QLatin1String("back2")) return Format::plainNumber(t.back2);
    return QString();
}

QString lineField(const ConsumptionLine &l, const QString &field) {
    if (field == QLatin1String("codigo")) return QString::number(l.key);
    if (field == QLatin1String("ticketpas")) return variantText(l.ticketpas);
    if (field == QLatin1String("ticketconsumo")) return l.ticketconsumo;
    if (field == QLatin1String("produto")) return l.produto;
    if (field == QLatin1String("quantidade")) return Format::plainNumber(l.quantidade);
    // A line without a valor shows an empty cell, not a formatted zero.
    if (field == QLatin1String("valor")) return l.valor ? Format::currency(*l.valor) : QString();
    if (field == QLatin1String("data")) return shortDateOf(l.data);
    if (field == QLatin1String("bac1")) return variantText(l.bac1);
    if (field == QLatin1String("bac2")) return variantText(l.bac2);
    return QString();
}

// Columns of a grid: caption and field; a column without a caption shows its field name.
using Columns = QList<QPair<QString, QString>>;

// Each entry is its own grid column, shown in this order, even where a field appears twice.
const Columns &openColumns() {
    static const Columns c{{"Coman.", "comanda"}, {"Nome", "nome"},       {"ticket", "numerodoticket"},
                           {"", "passageiros"},   {"", "Preço"},          {"", "passageiros"},
                           {"", "crianças"},      {"", "nome"},           {"", "pago"},
                           {"", "meia"},          {"", "data"},           {"", "cortesia"},
                           {"", "cartao"},        {"Comanda", "comanda"}, {"", "back1"},
                           {"", "back2"}};
    return c;
}

const Columns &closedColumns() {
    static const Columns c{
        {"Com.", "comanda"}, {"", "numerodoticket"}, {"", "agente"},   {"", "DataDoticket"},
        {"Com.", "comanda"}, {"", "passageiros"},    {"", "crianças"}, {"", "nome"},
        {"", "pago"},        {"", "meia"},           {"", "data"},     {"", "cortesia"},
        {"", "cartao"},      {"Nome", "nome"},       {"", "back1"},    {"", "back2"}};
    return c;
}

const Columns &lineColumns() {
    static const Columns c{
        {"", "codigo"},     {"Ticket", "ticketpas"}, {"", "ticketconsumo"}, {"", "produto"},
        {"", "quantidade"}, {"", "valor"},           {"", "data"},          {"", "bac1"},
        {"", "bac2"}};
    return c;
}

QTableWidget *grid(const char *name, const Columns &columns, QWidget *parent) {
    QStringList captions;
    // An empty caption takes the field name, so {"", "passageiros"} gets the header passageiros.
    for (const auto &[caption, field] : columns) captions << (caption.isEmpty() ? field : caption);
    QTableWidget *g = readOnlyGrid(name, captions, parent);
    g->horizontalHeader()->setDefaultSectionSize(70);
    return g;
}

// Rebuilds the whole grid: the row count follows the list size, each cell gets a new item holding
// field(row, column field), and the column widths then follow the contents instead of the default
// 70 pixels.
template <class Row, class Field>
void fill(QTableWidget *g, const QList<Row> &rows, const Columns &columns, Field field) {
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            g->setItem(r, c, new QTableWidgetItem(field(rows.at(r), columns.at(c).second)));
    g->resizeColumnsToContents();
}

}  // namespace

fechamentonovo::fechamentonovo() {
    setObjectName(QStringLiteral("fechamentonovo"));
    setWindowTitle(QStringLiteral("Fechamento"));
    buildFace();
    // Drawing the model once here gives the panel its initial state before the first show.
    showModel();
}

void fechamentonovo::buildFace() {
    resize(1320, 700);
    auto *top = new QHBoxLayout;
    auto button = [&](QPushButton *&b, const QString &caption, const char *name) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setMinimumHeight(36);
        b->setAutoDefault(true);  // Enter presses the button that holds the focus
        return b;
    };
    top->addWidget(button(Command1, QStringLiteral("Imprime todas comandas"), "Command1"));
    top->addWidget(button(Command2, QStringLiteral("Imprime comanda marcada"), "Command2"));
    top->addWidget(button(Command8, QStringLiteral("Abre Commanda"), "Command8"));
    top->addWidget(button(Command7, QStringLiteral("Fecha Comanda"), "Command7"));
    top->addStretch();
    top->addWidget(button(Command6, QStringLiteral("Sair"), "Command6"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    // Index 4 places the bar after the four left buttons and before the stretch, and its stretch
    // factor 1 lets it take the spare width while it is shown.
    top->insertWidget(4, ProgressBar1, 1);

    QFont heading = font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    auto label = [&](QLabel *&l, const QString &caption, const char *name, QWidget *parent) {
        l = new QLabel(caption, parent);
        l->setObjectName(name);
        return l;
    };

    // Left: the open comandas and the search box.
    auto *left = new QVBoxLayout;
    left->addWidget(label(Label1_0, QStringLiteral("Comandas Abertas"), "Label1_0", this));
    Label1_0->setFont(heading);
    auto *search = new QHBoxLayout;
    search->addWidget(label(Label1_12, QStringLiteral("Busca Comanda"), "Label1_12", this));
    Text26 = new QLineEdit(this);
    Text26->setObjectName(QStringLiteral("Text26"));
    Text26->setMaxLength(12);
    // The window's eventFilter handles Enter, the arrow keys and refused characters in the search
    // box.
    Text26->installEventFilter(this);
    search->addWidget(Text26);
    search->addWidget(label(Label1_1, QStringLiteral("Comandas Abertas"), "Label1_1", this));
    // showLists replaces this placeholder text with the number of open comandas.
    search->addWidget(label(Label7, QStringLiteral("Label7"), "Label7", this));
    left->addLayout(search);
    DBGrid1 = grid("DBGrid1", openColumns(), this);
    left->addWidget(DBGrid1);

    // Middle: the closed comandas.
    auto *middle = new QVBoxLayout;
    middle->addWidget(label(Label3, QStringLiteral("Comandas Fechadas"), "Label3", this));
    Label3->setFont(heading);
    DBGrid3 = grid("DBGrid3", closedColumns(), this);
    middle->addWidget(DBGrid3);

    // Right: the amounts panel.
    auto *right = new QVBoxLayout;
    right->addWidget(label(Label2, QStringLiteral("Despesas da Comanda"), "Label2", this));
    Label2->setFont(heading);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QGridLayout(Frame1);
    auto amountBox = [&](QLineEdit *&b, const char *name) {
        // Every amount box starts at Settlement::kZero until the model is drawn.
        b = new QLineEdit(Settlement::kZero, Frame1);
        b->setObjectName(name);
        b->setAlignment(Qt::AlignRight);
        b->setMaxLength(24);
        return b;
    };
    // A label and its box share one grid row because only the call that places the box advances
    // row.
    int row = 0;
    panel->addWidget(label(Label4, QStringLiteral("   Consumo"), "Label4", Frame1), row++, 0, 1, 3);
    List1 = new QListWidget(Frame1);
    List1->setObjectName(QStringLiteral("List1"));
    panel->addWidget(List1, row++, 0, 1, 3);
    panel->addWidget(label(Label14, QStringLiteral("   Total"), "Label14", Frame1), row, 0);
    panel->addWidget(amountBox(Text15, "Text15"), row++, 2);
    Check1 = new QCheckBox(QStringLiteral("Comissão"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    panel->addWidget(Check1, row, 0);
    panel->addWidget(amountBox(Text7, "Text7"), row++, 2);
    panel->addWidget(label(Label13, QStringLiteral("  Avulsos"), "Label13", Frame1), row++, 0, 1, 3);
    List6 = new QListWidget(Frame1);
    List6->setObjectName(QStringLiteral("List6"));
    panel->addWidget(List6, row++, 0, 1, 3);
    panel->addWidget(label(Label15, QStringLiteral("   Total"), "Label15", Frame1), row, 0);
    panel->addWidget(amountBox(Text24, "Text24"), row++, 2);
    panel->addWidget(label(Label5, QStringLiteral("   Passagem"), "Label5", Frame1), row, 0);
    panel->addWidget(label(Label16, QStringLiteral("Pago"), "Label16", Frame1), row, 1);
    panel->addWidget(amountBox(Text5, "Text5"), row++, 2);
    Check2 = new QCheckBox(QStringLiteral("Couvert"), Frame1);
    Check2->setObjectName(QStringLiteral("Check2"));
    panel->addWidget(Check2, row, 0);
    Combo1 = editableCombo("Combo1", {}, Frame1);
    // Six characters at most for a typed head count.
    Combo1->lineEdit()->setMaxLength(6);
    panel->addWidget(Combo1, row, 1);
    panel->addWidget(amountBox(Text8, "Text8"), row++, 2);
    Check3 = new QCheckBox(QStringLiteral("Sustentab."), Frame1);
    Check3->setObjectName(QStringLiteral("Check3"));
    panel->addWidget(Check3, row, 0);
    panel->addWidget(amountBox(Text20, "Text20"), row++, 2);
    panel->addWidget(label(Label12, QStringLiteral("   Total"), "Label12", Frame1), row, 0);
    panel->addWidget(amountBox(Text23, "Text23"), row++, 2);
    panel->addWidget(label(Label11, QStringLiteral("   Crédito"), "Label11", Frame1), row, 0);
    panel->addWidget(amountBox(Text22, "Text22"), row++, 2);
    panel->addWidget(label(Label6, QStringLiteral("   Receber"), "Label6", Frame1), row, 0, 1, 2);
    panel->addWidget(amountBox(Text9, "Text9"), row++, 2);
    // Computed from the others: typing there would only hide the amounts they add up to.
    Text23->setReadOnly(true);
    Text9->setReadOnly(true);
    QFont bold = font();
    bold.setBold(true);
    for (QWidget *w :
         {static_cast<QWidget *>(Label6), static_cast<QWidget *>(Text9), static_cast<QWidget *>(Label16)})
        w->setFont(bold);
    // Every amount a comanda can be settled with shows whole (the frame and margins take a few pixels).
    for (int b = 0; b < Settlement::kBoxes; ++b) {
        QLineEdit *box = boxOf(static_cast<Settlement::Box>(b));
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(Settlement::largestAmountText()) + 12);
    }
    right->addWidget(Frame1);

    DBGrid2 = grid("DBGrid2", lineColumns(), this);
    DBGrid2->setMaximumHeight(170);

    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 5);
    columns->addLayout(middle, 4);
    columns->addLayout(right, 3);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(columns, 1);
    all->addWidget(DBGrid2);

    // Tab runs through the panel with each switch followed by the amount it steers (service, then
    // cover with its head count, then tourist fee), and then the remaining amounts.
    const QList<QWidget *> panelOrder{Check1, Text7,  Check2, Combo1, Text8, Check3,
                                      Text20, Text15, Text24, Text5,  Text22};
    for (qsizetype i = 1; i < panelOrder.size(); ++i) setTabOrder(panelOrder.at(i - 1), panelOrder.at(i));

    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // A double-click on a closed comanda (or Enter on it) prints it again; a click only selects.
    connect(DBGrid3, &QTableWidget::cellDoubleClicked, this, [this](int row) { Command13_Click(row); });
    // A double-click on an open comanda (or Enter on it) loads it, as typing its number does; a click
    // only moves the open list, which follows the model.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { loadOpenRow(row); });
    DBGrid1->installEventFilter(this);
    DBGrid3->installEventFilter(this);
    // Moving the current cell only tells the model the row; loading needs Enter or a double-click.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this,
            [this](int currentRow) { model_.setCurrentRow(currentRow); });
    // clicked fires only on the operator's click, not on setChecked in showModel, so the model is
    // not fed back its own state.
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
        model_.setService(on);
        showModel();
    });
    connect(Check2, &QCheckBox::clicked, this, [this](bool on) {
        model_.setCover(on);
        showModel();
    });
    connect(Check3, &QCheckBox::clicked, this, [this](bool on) {
        model_.setTouristFee(on);
        showModel();
    });
    // textEdited fires only on the operator's typing, so setEditText in showModel does not call
    // back into the model.
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        model_.typeHeadCount(text);
        showModel();
    });
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        model_.pickHeadCount(Combo1->itemText(index));
        showModel();
    });
    // Each amount box the cashier can edit reports its text when editing finishes; Total and
    // Balance are left out because they are read-only sums.
    for (Settlement::Box b : {Settlement::Box::Service, Settlement::Box::Cover, Settlement::Box::TouristFee,
                              Settlement::Box::Consumption, Settlement::Box::LooseItems,
                              Settlement::Box::Passage, Settlement::Box::Credit}) {
        QLineEdit *box = boxOf(b);
        connect(box, &QLineEdit::editingFinished, this, [this, b, box] {
            model_.editAmount(b, box->text());
            showModel();
        });
    }
}

QLineEdit *fechamentonovo::boxOf(Settlement::Box box) const {
    switch (box) {
        case Settlement::Box::Consumption:
            return Text15;
        case Settlement::Box::Service:
            return Text7;
        case Settlement::Box::LooseItems:
            return Text24;
        case Settlement::Box::Passage:
            return Text5;
        case Settlement::Box::Cover:
            return Text8;
        case Settlement::Box::TouristFee:
            return Text20;
        case Settlement::Box::Total:
            return Text23;
        case Settlement::Box::Credit:
            return Text22;
        case Settlement::Box::Balance:
            break;
    }
    // Balance, and any value outside the listed cases, falls through to Text9.
    return Text9;
}

void fechamentonovo::readSettings() {
    const Database &db = PdvDb::live();
    // Both settings reads come from the live database on each call.
    model_.setSettings(SettlementSettings::read(db));
    model_.setChargedKinds(ChargedKinds::read(db));
}

void fechamentonovo::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The lists and the boxes are reset once per opening: coming back from a box or the payment
    // dialog must not drop the loaded comanda.
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void fechamentonovo::Form_Activate() {
    readSettings();
    // The model fills its lists for the business day taken from the live database.
    model_.activate(PdvDb::live(), BusinessDay::forStamps(PdvDb::live()));
    // Head counts 0 to 99 fill the combo; activated_ keeps this to one run per opening, so the
    // items are not added twice.
    for (int i = 0; i < 100; ++i) Combo1->addItem(QString::number(i));
    Combo1->setCurrentIndex(0);
    Text26->setEnabled(true);
    Text26->clear();
    showModel();
    showLists();
    Text26->setFocus();
}

void fechamentonovo::Text26_Enter() {
    // The search box stays disabled while a comanda is loaded, and loadOpenRow relies on that to
    // refuse loading over it.
    Text26->setEnabled(false);
    readSettings();
    const bool loaded = model_.search(PdvDb::live(), Text26->text());
    showModel();
    showLists();
    // A search that loads nothing returns to an empty, enabled search box.
    if (!loaded) {
        Text26->setEnabled(true);
        Text26->clear();
        Text26->setFocus();
        return;
    }
    (Command7->isEnabled() ? Command7 : Command6)->setFocus();
}

void fechamentonovo::loadOpenRow(int row) {
    // Only onto an idle screen: a loaded comanda is settled or left first.
    if (!Text26->isEnabled() || row < 0 || row >= model_.openTickets().size()) return;
    // The row's comanda number is written into the search box, so the load takes the same path as
    // a typed search; a ticket with no comanda gives empty text.
    Text26->setText(model_.openTickets().at(row).comandaText());
    Text26_Enter();
}

void fechamentonovo::limpavalores_Click() {
    // Back to idle: the model drops the loaded comanda and the search box is ready again.
    model_.idle();
    showModel();
    showLists();
    Text26->setEnabled(true);
    Text26->clear();
    Text26->setFocus();
}

void fechamentonovo::Command6_Click() {
    // While a comanda is loaded the button reads Cancela and only returns to idle; otherwise it
    // closes the window.
    if (model_.isLoaded()) {
        limpavalores_Click();
        return;
    }
    forms().unload<fechamentonovo>();
}

void fechamentonovo::Command7_Click() {
    if (!model_.isLoaded()) return;
    // The model's refusal, if any, is shown and the dialog is not opened.
    if (const QString refused = model_.closeRefusal(); !refused.isEmpty()) {
        msgBox(refused, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    PDVnovo &dialog = forms().form<PDVnovo>();
    // The hand-over is set before showModal, since PDVnovo gives it to its model on its first
    // show.
    dialog.setHandOver(Payment::HandOver::from(model_));
    showModal(&dialog);
    // The outcome is read before the dialog is unloaded.
    const Payment::Outcome outcome = dialog.outcome();
    forms().unload<PDVnovo>();
    // Brings this window back to the front once the modal dialog is gone.
    activateWindow();
    switch (outcome) {
        case Payment::Outcome::Recorded:
            // Recorded: the model writes the close against the live database and the business day,
            // then the screen goes idle below.
            model_.closed(PdvDb::live(), BusinessDay::forStamps(PdvDb::live()));
            break;
        case Payment::Outcome::LinesChanged:
            // The cashier sees the comanda again with the lines it holds now.
            readSettings();
            // When the comanda can no longer be reloaded, the break leads to the idle reset below.
            if (model_.reload(PdvDb::live())) {
                model_.refreshLists(PdvDb::live(), BusinessDay::forStamps(PdvDb::live()));
                showModel();
                showLists();
                Command7->setFocus();
                return;
            }
            break;
        case Payment::Outcome::Open:
            break;
    }
    // Recorded, Open and a failed reload all end with the screen idle.
    limpavalores_Click();
}

void fechamentonovo::printReceipt(const ReceiptData &data) {
    const RolePrint printed = Receipt::print(PdvDb::live(), data);
    // No printer or a failed print is told to the operator and skips the progress display; any
    // other result goes on.
    if (printed == RolePrint::NoPrinter || printed == RolePrint::Failed) {
        msgBox(QStringLiteral("Voce deve verificar sua impressora"), MsgButtons::OK);
        return;
    }
    // The progress display: shown, run to its end, hidden. Only what is already queued for the
    // windows is handled after it, never the operator's keys or clicks.
    const int steps = Receipt::progressSteps(data);
    ProgressBar1->setRange(0, steps);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    for (int v = 1; v <= steps; ++v) ProgressBar1->setValue(v);
    ProgressBar1->hide();
    // Only the Receipt kind handles queued events after the display; other kinds return straight
    // away.
    if (data.kind == ReceiptData::Kind::Receipt)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Shows the model's refusal, if there is one; true means no receipt may be printed.
bool fechamentonovo::receiptRefused() {
    const QString refused = model_.receiptRefusal();
    if (!refused.isEmpty()) msgBox(refused, MsgButtons::OK, MsgIcon::Exclamation);
    return !refused.isEmpty();
}

void fechamentonovo::Command2_Click() {
    // Nothing to print without a loaded comanda or when the model refuses the receipt.
    if (!model_.isLoaded() || receiptRefused()) return;
    printReceipt(ReceiptData::ofLoaded(PdvDb::live(), model_, SettlementRows::deskDay(PdvDb::live()),
                                       BusinessDay::forStamps(PdvDb::live())));
}

void fechamentonovo::Command1_Click() {
    // Every open comanda is loaded and printed in turn; a receipt that fails is told and the run goes on.
    readSettings();
    // The open list is copied first, so the loop stays on the same tickets while each load changes
    // what the model holds.
    const QList<SettlementTicket> open = model_.openTickets();
    // A ticket that cannot be loaded or whose receipt is refused is skipped, and the rest are
    // still printed.
    for (const SettlementTicket &t : open)
        if (model_.load(PdvDb::live(), t.key) && !receiptRefused())
            printReceipt(ReceiptData::ofLoaded(PdvDb::live(), model_, SettlementRows::deskDay(PdvDb::live()),
                                               BusinessDay::forStamps(PdvDb::live())));
    // The last loaded comanda is dropped, leaving the screen idle.
    limpavalores_Click();
}

void fechamentonovo::Command13_Click(int closedRow) {
    // A row outside the closed list is ignored.
    if (closedRow < 0 || closedRow >= model_.closedTickets().size()) return;
    const std::optional<ReceiptData> data =
        ReceiptData::ofClosed(PdvDb::live(), model_.closedTickets().at(closedRow));
    // No receipt data for the closed ticket is told to the operator and nothing prints.
    if (!data) {
        msgBox(QStringLiteral("Comanda Fechada não localizado"), MsgButtons::OK, MsgIcon::None, QString());
        return;
    }
    printReceipt(*data);
}

void fechamentonovo::closeEvent(QCloseEvent *event) {
    // The close box leaves the window; a loaded comanda is abandoned, nothing of it was written.
    event->ignore();
    forms().unload<fechamentonovo>();
}

bool fechamentonovo::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == DBGrid1 || watched == DBGrid3) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *grid = static_cast<QTableWidget *>(watched);
        // Enter with no current row falls through to the default handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid->currentRow() >= 0) {
            if (grid == DBGrid1)
                loadOpenRow(grid->currentRow());
            else
                Command13_Click(grid->currentRow());
            return true;
        }
    }
    if (watched == Text26 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Text26_Enter();
                return true;
            // The arrow keys move the open list's current row through the model while the focus
            // stays in the search box.
            case Qt::Key_Down:
                model_.moveDown();
                showCurrentRow();
                return true;
            case Qt::Key_Up:
                model_.moveUp();
                showCurrentRow();
                return true;
            // Backspace reaches the box unfiltered.
            case Qt::Key_Backspace:
                return false;
            default:
                break;
        }
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint()) return false;  // moves and shortcuts
        for (QChar c : text)
            if (!Settlement::searchKeyAccepted(c)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void fechamentonovo::showLists() {
    {
        // Signals are blocked while the grid is refilled, so currentCellChanged does not push
        // passing rows into the model; showCurrentRow then puts the model's row back.
        const QSignalBlocker block(DBGrid1);
        fill(DBGrid1, model_.openTickets(), openColumns(), ticketField);
    }
    showCurrentRow();
    fill(DBGrid3, model_.closedTickets(), closedColumns(), ticketField);
    fill(DBGrid2, model_.gridLines(), lineColumns(), lineField);
    // Label7 shows how many comandas are open.
    Label7->setText(QString::number(model_.openTickets().size()));
}

void fechamentonovo::showCurrentRow() {
    const QSignalBlocker block(DBGrid1);
    // A negative current row leaves the grid's selection as it is.
    if (model_.currentRow() >= 0) DBGrid1->setCurrentCell(model_.currentRow(), 0);
}

void fechamentonovo::showModel() {
    const bool loaded = model_.isLoaded();
    for (int b = 0; b < Settlement::kBoxes; ++b) {
        const auto box = static_cast<Settlement::Box>(b);
        setBoxText(boxOf(box), model_.text(box));
    }
    {
        // The blockers keep setChecked and setEditText from reporting back as if the operator had
        // changed them.
        const QSignalBlocker b1(Check1), b2(Check2), b3(Check3), b4(Combo1);
        Check1->setChecked(model_.serviceOn());
        Check2->setChecked(model_.coverOn());
        Check3->setChecked(model_.touristFeeOn());
        // The text is written only when it differs, so an unchanged head count leaves the combo's
        // edit as it stands.
        if (Combo1->currentText() != model_.headCount()) Combo1->setEditText(model_.headCount());
    }
    Label6->setText(model_.balanceCaption());
    // Pago shows only when the model reports the passage as paid.
    Label16->setVisible(model_.passagePaid());
    List1->clear();
    List1->addItems(model_.groups().consumption);
    List6->clear();
    List6->addItems(model_.groups().looseItems);

    // The panel's colour tells the state: grey at start, the button colour when idle, magenta with
    // a comanda loaded.
    switch (model_.panel()) {
        case Settlement::Panel::Initial:
            setPanelColour(Frame1, kInitialPanel);
            break;
        case Settlement::Panel::Idle:
            setPanelColour(Frame1, palette().color(QPalette::Button));
            break;
        case Settlement::Panel::Loaded:
            setPanelColour(Frame1, kLoadedPanel);
            break;
    }
    // Disabling Frame1 disables every switch and box in the panel at once while nothing is loaded.
    Frame1->setEnabled(loaded);
    // Printing all comandas is offered only with nothing loaded, since that run loads each comanda
    // in turn.
    Command1->setEnabled(!loaded);
    Command2->setEnabled(loaded);
    Command7->setEnabled(loaded);
    Command8->setEnabled(loaded);
    Command6->setText(loaded ? QStringLiteral("Cancela") : QStringLiteral("Sair"));
}
