/*
 * Builds the shared controls of a register window, routes every button, search change and list
 * choice to the RegisterModel, and then repaints from the model's state. Each handler asks the
 * model first and refreshes through showBoxes, showState or showRegister only on success. The
 * loading_ flag marks changes the window itself makes to the list, so that the currentCellChanged
 * handler does not take them as a user's choice. Escape and the close box both go through
 * sair_Click, which hides the window in browse and cancels a pending row otherwise.
 */
#include "registers/ui/registerwindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/boxes.h"
#include "registers/ui/registerfields.h"

namespace {
QPushButton *button(const QString &caption, const char *name, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // With auto-default off, Enter in an entry box does not press a button.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

RegisterWindow::RegisterWindow(const char *saveName, const QStringList &columns, ListKeys keys)
    : keys_(keys) {
    novo = button(QStringLiteral("&Novo"), "novo", this);
    modificar = button(QStringLiteral("&Modificar"), "modificar", this);
    saveButton_ = button(QStringLiteral("&Salvar"), saveName, this);
    apagar = button(QStringLiteral("&Apagar"), "apagar", this);
    sair = button(QStringLiteral("&Sair"), "sair", this);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    RegisterFields::upperCaseTyping(Text1);
    if (keys_.arrowsLeaveSearch) Text1->installEventFilter(this);
    DBGrid1 = readOnlyGrid("DBGrid1", columns, this);
    if (keys_.hideWithoutMatch) {
        // A search without a match hides the list; it keeps its place.
        QSizePolicy keep = DBGrid1->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        DBGrid1->setSizePolicy(keep);
    }

    connect(novo, &QPushButton::clicked, this, &RegisterWindow::novo_Click);
    connect(modificar, &QPushButton::clicked, this, &RegisterWindow::modificar_Click);
    connect(saveButton_, &QPushButton::clicked, this, &RegisterWindow::Salvar_Click);
    connect(apagar, &QPushButton::clicked, this, &RegisterWindow::apagar_Click);
    connect(sair, &QPushButton::clicked, this, &RegisterWindow::sair_Click);
    connect(Text1, &QLineEdit::textChanged, this, &RegisterWindow::Text1_Change);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The lambda takes only the row from currentCellChanged's arguments; a row of -1 arrives
        // when the table loses its current cell.
        if (loading_ || row < 0) return;
        registerModel().select(row);
        // Outside browse the boxes keep showing the pending row, so nothing is redrawn.
        if (!registerModel().states().browsing()) return;
        showBoxes();
        showState();
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &RegisterWindow::sair_Click);
}

QHBoxLayout *RegisterWindow::buttonRow(const QList<QPushButton *> &order) {
    auto *row = new QHBoxLayout;
    for (QPushButton *b : order) row->addWidget(b);
    return row;
}

QVBoxLayout *RegisterWindow::searchAndList(const QString &searchCaption, const QString &listCaption) {
    auto *list = new QVBoxLayout;
    list->addWidget(new QLabel(searchCaption, this));
    list->addWidget(Text1);
    list->addWidget(new QLabel(listCaption, this));
    list->addWidget(DBGrid1, 1);
    return list;
}

void RegisterWindow::layOutBesideList(QLayout *boxes, QVBoxLayout *list,
                                      const QList<QPushButton *> &buttons) {
    auto *top = new QHBoxLayout;
    top->addLayout(boxes);
    top->addLayout(list, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttonRow(buttons));
}

void RegisterWindow::setTabChain(const QList<QWidget *> &order) {
    // Each pair links one control to the next, so n controls make n-1 links; with fewer than two,
    // nothing is linked.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));
}

void RegisterWindow::showRegister() {
    showList();
    showBoxes();
    showState();
}

void RegisterWindow::clearSearch() {
    QSignalBlocker block(Text1);
    Text1->clear();
}

void RegisterWindow::showList() {
    // setRowCount and setItem can move the current cell; loading_ keeps those moves from reaching
    // the model as choices.
    loading_ = true;
    const QList<QStringList> rows = listTexts();
    DBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            DBGrid1->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    DBGrid1->resizeColumnsToContents();
    loading_ = false;
}

void RegisterWindow::showState() {
    const RegisterState &s = registerModel().states();
    showFields(s);
    DBGrid1->setEnabled(s.browsing());
    if (keys_.hideWithoutMatch) DBGrid1->setVisible(s.listVisible());
    novo->setEnabled(s.canNew());
    modificar->setEnabled(editOffered(s));
    saveButton_->setEnabled(s.canSave());
    apagar->setEnabled(s.canDelete());
    sair->setText(registerModel().sairCaption());
    // Positioning the current cell is the window's own doing, so it is done under loading_; the
    // current column is kept, or column 0 is used when there is none.
    loading_ = true;
    if (s.current() >= 0)
        DBGrid1->setCurrentCell(s.current(), DBGrid1->currentColumn() < 0 ? 0 : DBGrid1->currentColumn());
    else if (keys_.noCurrentWithoutMatch)
        DBGrid1->setCurrentCell(-1, -1);
    else
        DBGrid1->clearSelection();
    loading_ = false;
}

void RegisterWindow::Text1_Change() {
    // The result is not used here: showState reads the state back, including whether the list is
    // hidden.
    registerModel().search(Text1->text());
    if (registerModel().states().browsing()) showBoxes();
    showState();
}

void RegisterWindow::novo_Click() {
    if (!startNew()) return;
    showRegister();  // a new row may start on a fresh read of the list
    firstBox(RegisterMode::New)->setFocus();
}

void RegisterWindow::modificar_Click() {
    if (!registerModel().modificar()) return;
    showBoxes();
    showState();
    firstBox(RegisterMode::Edit)->setFocus();
}

void RegisterWindow::Salvar_Click() {
    // saved runs after the reloaded list and state are shown, so it sees the register back in
    // browse.
    if (!save()) return;
    showRegister();
    saved();
}

void RegisterWindow::apagar_Click() {
    if (!registerModel().apagar()) return;
    showRegister();
}

void RegisterWindow::sair_Click() {
    // In browse, the exit button hides the window rather than closing it; while a row is pending,
    // it cancels the row and the window stays.
    if (registerModel().states().browsing()) {
        hide();
        return;
    }
    registerModel().cancel();
    showBoxes();
    showState();
}

bool RegisterWindow::eventFilter(QObject *watched, QEvent *event) {
    if (keys_.arrowsLeaveSearch && watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only a visible, enabled list takes the focus; otherwise the arrow keys reach the search
        // box as usual.
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && DBGrid1->isVisible() && DBGrid1->isEnabled()) {
            DBGrid1->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RegisterWindow::closeEvent(QCloseEvent *event) {
    // The close is refused while a row is pending. sair_Click cancels the row, so a second close
    // is then accepted.
    if (registerModel().states().pending()) {
        event->ignore();
        sair_Click();
        return;
    }
    event->accept();
}
