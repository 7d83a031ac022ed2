/*
 * The expenses window: a supplier list, an expense list, and entry boxes for one expense. Each
 * user action passes the current boxes to the Expenses model, which accepts or refuses. shown()
 * then redraws the lists, boxes and button state, or runs a refusal handler that leaves the typed
 * text in place. loading_ is set while the window fills or repositions its own grids, so the
 * currentCellChanged signals those changes raise are not taken as user choices. Focus leaving an
 * entry box reports the boxes to the model. leaving_ lets only a leave that the model allowed
 * close the window.
 */
#include "stock/ui/despesas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/printer.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "platform/ui/judgedbox.h"
#include "stock/authorisation.h"
#include "stock/ui/fornecedores.h"

despesas::despesas() : model_(PdvDb::live()) {
    setObjectName(QStringLiteral("despesas"));
    setWindowTitle(QString(113, QLatin1Char(' ')) + QStringLiteral("LANÇAMENTOS"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    DBGrid1 = readOnlyGrid("DBGrid1", Contacts::kColumns, this);
    DBGrid2 = readOnlyGrid("DBGrid2", Expenses::kColumns, this);
    for (QTableWidget *g : {DBGrid1, DBGrid2}) g->setMinimumSize(twipsToPixels(7000), twipsToPixels(2500));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = editableCombo("Combo1", Expenses::kTypes, this);
    Combo2 = editableCombo("Combo2", Expenses::kStatuses, this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    data = new QDateEdit(this);
    data->setObjectName(QStringLiteral("data"));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setCalendarPopup(true);
    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setTabChangesFocus(true);
    Text2->setFixedHeight(twipsToPixels(1500));
    Imagelogo = new QLabel(this);
    Imagelogo->setObjectName(QStringLiteral("Imagelogo"));
    // The logo is shown only when Authorisation gives a non-null image, scaled to fit while
    // keeping its proportions.
    if (const QImage logo = Authorisation::logo(); !logo.isNull())
        Imagelogo->setPixmap(
            QPixmap::fromImage(logo).scaled(twipsToPixels(1100), twipsToPixels(1100), Qt::KeepAspectRatio));
    // The filter is what lets eventFilter see these boxes lose focus.
    for (QWidget *w : QList<QWidget *>{Combo1, Combo2, Text1, Text2, data}) w->installEventFilter(this);
    // The amount is told where it is typed as a store tells it.
    judgeWhereTyped(Text1, &Expenses::valueRefusal);

    Command2 = new QPushButton(QStringLiteral("Novo Lançamento"), this);
    Command3 = new QPushButton(QStringLiteral("Grava Lançamento"), this);
    Command5 = new QPushButton(QStringLiteral("recibo"), this);
    Command4 = new QPushButton(QStringLiteral("Inclui Fornecedor"), this);
    Command1 = new QPushButton(QStringLiteral("Sair"), this);
    auto *buttons = new QHBoxLayout;
    // Each button's object name is the same as its member name.
    for (auto [b, name] : {std::pair{Command2, "Command2"},
                           {Command3, "Command3"},
                           {Command5, "Command5"},
                           {Command4, "Command4"},
                           {Command1, "Command1"}}) {
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    }

    auto *entry = new QGridLayout;
    entry->addWidget(Imagelogo, 0, 0, 2, 1);
    entry->addWidget(Label1, 0, 1, 1, 3);
    entry->addWidget(new QLabel(QStringLiteral("Tipo Despesa"), this), 1, 1);
    entry->addWidget(Combo1, 1, 2);
    entry->addWidget(Combo2, 1, 3);
    entry->addWidget(new QLabel(QStringLiteral("Valor"), this), 2, 1);
    entry->addWidget(Text1, 2, 2);
    entry->addWidget(new QLabel(QStringLiteral("Data do pagamento :"), this), 3, 1);
    entry->addWidget(data, 3, 2);
    entry->addWidget(new QLabel(QStringLiteral("Descrição da despeza"), this), 4, 1);
    entry->addWidget(Text2, 5, 1, 1, 3);
    auto *lists = new QVBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("Fornecedores Cadastrados"), this));
    lists->addWidget(DBGrid1, 1);
    lists->addWidget(new QLabel(QStringLiteral("Lançamentos"), this));
    lists->addWidget(DBGrid2, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(lists, 1);
    top->addLayout(entry);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);

    // Moves the window makes itself (while loading_ is set) and a cleared selection (row -1) are
    // ignored.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (!loading_ && r >= 0) supplierChosen(r);
    });
    // The first row stands current from the start: a click on it still chooses it.
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int r) {
        // This handles only the case where no supplier is chosen yet and no new expense can be
        // started; otherwise the row change above already handles the move.
        if (model_.chosenSupplier().isEmpty() && !model_.canStartNew()) supplierChosen(r);
    });
    connect(DBGrid2, &QTableWidget::currentCellChanged, this, [this](int r, int, int previous) {
        // Choosing the row that is already current again does not reload the expense.
        if (!loading_ && r >= 0 && r != previous) expenseChosen(r);
    });
    connect(Command2, &QPushButton::clicked, this, &despesas::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &despesas::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &despesas::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &despesas::Command5_Click);
    connect(Command1, &QPushButton::clicked, this, &despesas::Command1_Click);

    // The model is loaded once, and then the whole window is drawn from it.
    model_.load();
    showSuppliers();
    showExpenses();
    showBoxes();
    showState();
}

// The order is type, amount, status, date, description, which must match Expenses::Boxes.
Expenses::Boxes despesas::boxes() const {
    return {Combo1->currentText(), Text1->text(), Combo2->currentText(), data->date(), Text2->toPlainText()};
}

void despesas::showSuppliers() {
    loading_ = true;
    const QList<Supplier> &all = model_.suppliers();
    // setRowCount drops rows left over from a longer list, and every cell is rebuilt from the
    // model.
    DBGrid1->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const QStringList texts = Contacts::rowTexts(all.at(r));
        for (int c = 0; c < texts.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    // The first row stands current without being chosen: a supplier is chosen by moving to it.
    if (DBGrid1->currentRow() < 0 && !all.isEmpty()) DBGrid1->setCurrentCell(0, 0);
    loading_ = false;
}

void despesas::showExpenses() {
    loading_ = true;
    const QList<Expense> &all = model_.expenses();
    DBGrid2->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const Expense &e = all.at(r);
        const QStringList texts{
            QString::number(e.codigo),
            e.fornecedor,
            e.tipo,
            e.quantia.isNull() ? QString() : Format::currency(Money::fromVariant(e.quantia)),
            e.descricao,
            e.data.isValid() ? Format::shortDate(e.data) : QString(),
            e.situacao,
            e.bak2,
            e.bak3,
            e.bak4};
        for (int c = 0; c < texts.size(); ++c) DBGrid2->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    loading_ = false;
    // Refilling may have moved the selection, so both lists are put back on the rows the model
    // names.
    showCurrentRows();
}

void despesas::showCurrentRows() {
    loading_ = true;
    const int supplier = model_.chosenSupplierRow();
    // The supplier list moves only when the model has a chosen row that is not already current.
    if (supplier >= 0 && supplier != DBGrid1->currentRow()) DBGrid1->setCurrentCell(supplier, 1);
    // No listed expense is current while a new one is typed: a click on any row goes to it.
    if (model_.current() >= 0)
        DBGrid2->setCurrentCell(model_.current(), 0);
    else
        DBGrid2->setCurrentCell(-1, -1);
    loading_ = false;
}

void despesas::moveRefused() {
    refused();
    // The list told of the move before its click or key was done with it, and goes on to highlight
    // the row it was moved to: both lists are put back on the rows the boxes show once it is done.
    QTimer::singleShot(0, this, [this] { showCurrentRows(); });
}

void despesas::showBoxes() {
    const Expenses::Boxes &b = model_.boxes();
    Combo1->setEditText(b.tipo);
    Text1->setText(b.valor);
    Combo2->setEditText(b.situacao);
    data->setDate(b.data.isValid() ? b.data : QDate());
    Text2->setPlainText(b.descricao);
}

// The label, the boxes and the two buttons all follow the model's current state.
void despesas::showState() {
    Label1->setText(model_.chosenSupplier());
    for (QWidget *w : QList<QWidget *>{Combo1, Combo2, Text1, Text2, data})
        w->setEnabled(model_.boxesEnabled());
    Command2->setEnabled(model_.canStartNew());
    Command3->setEnabled(model_.canStore());
}

void despesas::refused() {
    // An amount the store refused, or a new expense without one kept typed: the focus goes to it.
    if (!Expenses::valueRefusal(Text1->text()).isEmpty()) focusRefused(Text1);
}

// A refusal leaves the widgets as they were typed, so the user corrects them where they are.
bool despesas::shown(bool done, void (despesas::*whenRefused)()) {
    if (!done) {
        (this->*whenRefused)();
        return false;
    }
    showExpenses();
    showBoxes();
    showState();
    return true;
}

void despesas::supplierChosen(int row) {
    // The typed boxes go along so the model can keep them, or refuse the move, before it switches
    // supplier.
    shown(model_.chooseSupplier(row, boxes()), &despesas::moveRefused);
}

void despesas::expenseChosen(int row) {
    // As with a supplier, the model may refuse to leave the expense currently being typed.
    shown(model_.chooseExpense(row, boxes()), &despesas::moveRefused);
}

void despesas::Command2_Click() {
    // After a new expense is accepted, typing starts at its type.
    if (shown(model_.novo(boxes()))) Combo1->setFocus();
}

void despesas::Command3_Click() {
    shown(model_.grava(boxes()));
}

void despesas::Command4_Click() {
    // What is typed is kept before the register opens, and the window carries on as it was.
    if (!shown(model_.keepBeforeRegister(boxes()))) return;
    fornecedores::open();
    // A supplier just added can be chosen at once; the chosen one keeps its key.
    model_.reloadSuppliers();
    showSuppliers();
    showExpenses();
    showBoxes();
    showState();
}

// Prints from the type and description text as they stand in the boxes, without going through the
// model. A missing printer and a failed print each get their own message.
void despesas::Command5_Click() {
    const RolePrint printed =
        Authorisation::print(PdvDb::live(), Combo1->currentText(), Text2->toPlainText());
    if (printed == RolePrint::NoPrinter) msgBox(QStringLiteral("Voce deve verificar sua impressora"));
    if (printed == RolePrint::Failed)
        msgBox(QStringLiteral("Erro ao imprimir a autorização."), MsgButtons::OK, MsgIcon::None, QString());
}

void despesas::Command1_Click() {
    // A refused leave keeps the window open and moves the focus to the amount when the amount is
    // refused.
    if (!model_.leave(boxes())) {
        refused();
        return;
    }
    // Set before the unload, so any close event that arrives during it is accepted instead of
    // running the leave check again.
    leaving_ = true;
    forms().unload<::despesas>();
}

bool despesas::eventFilter(QObject *watched, QEvent *event) {
    // Whenever an enabled box loses focus, the model sees the boxes and the buttons are refreshed.
    // The event itself always passes on and is never consumed.
    if (event->type() == QEvent::FocusOut && model_.boxesEnabled()) {
        model_.boxLeft(boxes());
        showState();
    }
    return QWidget::eventFilter(watched, event);
}

void despesas::closeEvent(QCloseEvent *event) {
    // The close box leaves as "Sair" does.
    if (leaving_) {
        event->accept();
        return;
    }
    // A close from the window's close box is held back until the model allows the leave.
    event->ignore();
    Command1_Click();
}
