/*
 * A thin face over UserMaintenance. Each handler copies the typed text into logic_.c where needed,
 * calls one logic method, and then calls refresh(). refresh() redraws every widget from the
 * Controls struct and carries out the focus request that the logic left there. The logic is reset
 * to idle on the first show of the window (Form_Activate). The window is unloaded through forms()
 * both by the close box and by a "Sair" press.
 */
#include "app/ui/usuario.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/ui/forms.h"

usuario::usuario()
    : List1(new QListWidget(this)),
      Text1(new QLineEdit(this)),
      Combo1(new QComboBox(this)),
      Text2(new QLineEdit(this)),
      Text3(new QLineEdit(this)),
      Command1(new QPushButton(this)),
      Command2(new QPushButton(this)),
      Command3(new QPushButton(this)),
      logic_(PdvDb::live()) {
    setWindowTitle(QString(31, QLatin1Char(' ')) + QStringLiteral("Usuario"));
    // Each widget's object name is the name of its member, so a widget can be found by that name.
    for (auto [w, name] : std::initializer_list<std::pair<QWidget *, const char *>>{{List1, "List1"},
                                                                                    {Text1, "Text1"},
                                                                                    {Combo1, "Combo1"},
                                                                                    {Text2, "Text2"},
                                                                                    {Text3, "Text3"},
                                                                                    {Command1, "Command1"},
                                                                                    {Command2, "Command2"},
                                                                                    {Command3, "Command3"}})
        w->setObjectName(QLatin1String(name));
    // Passwords are never shown as typed.
    Text2->setEchoMode(QLineEdit::Password);
    Text3->setEchoMode(QLineEdit::Password);

    auto *fields = new QGridLayout;
    fields->addWidget(List1, 0, 0, 1, 2);
    const char *labels[] = {"Usuario", "Nivel", "Senha Venda", "Senha Admin"};
    QWidget *boxes[] = {Text1, Combo1, Text2, Text3};
    // Row 0 holds the user list across both columns. Rows 1 to 4 pair each caption with its box.
    for (int i = 0; i < 4; ++i) {
        fields->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i + 1, 0);
        fields->addWidget(boxes[i], i + 1, 1);
    }
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    // activated fires only on a choice the user makes. Together with the blocker in refresh(),
    // this means setting the index in code never calls Combo1_Click.
    connect(Combo1, &QComboBox::activated, this, [this](int index) { Combo1_Click(index); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // Shows the idle state that the logic's constructor set up.
    refresh();
}

void usuario::open(const QString &acceptedUser) {
    // Writes the user onto the registry's instance, and then shows that same instance modally.
    forms().form<usuario>().setText6(acceptedUser);
    showModal(&forms().form<usuario>());
}

void usuario::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Only the first show of this instance resets the logic. Later shows keep whatever state it
    // has.
    if (activated_) return;
    activated_ = true;
    Form_Activate();
}

// The title bar's close box leaves as "Sair" does, whatever the state.
void usuario::closeEvent(QCloseEvent *event) {
    event->accept();
    forms().unload<::usuario>();
}

void usuario::Form_Activate() {
    logic_.activate();
    refresh();
}

// What the operator typed goes back to the logic before a handler runs.
void usuario::takeTyping() {
    // This is needed because refresh() writes c.name and the passwords back into the boxes.
    // Without this copy, whatever the operator typed would be replaced by stale values.
    logic_.c.name = Text1->text();
    logic_.c.salesPassword = Text2->text();
    logic_.c.adminPassword = Text3->text();
}

void usuario::List1_DblClick() {
    // currentRow() is -1 when nothing is selected. loadUser ignores that row, any row out of
    // range, and any state other than Idle.
    logic_.loadUser(List1->currentRow());
    refresh();
}

void usuario::Combo1_Click(int index) {
    takeTyping();
    logic_.chooseLevel(index);
    refresh();
}

void usuario::Command1_Click() {
    takeTyping();
    logic_.pressUserButton();
    refresh();
}

void usuario::Command2_Click() {
    takeTyping();
    logic_.pressPasswordButton();
    refresh();
}

void usuario::Command3_Click() {
    // This is true only when the caption is "Sair". With "Cancelar", the logic has already
    // returned to idle, so the window stays open and refresh() shows it.
    if (logic_.pressLeaveButton()) {
        forms().unload<::usuario>();
        return;
    }
    refresh();
}

void usuario::refresh() {
    const UserMaintenance::Controls &c = logic_.c;
    // The list is rebuilt only when its texts differ from c.userNames. For example, the same three
    // names in the same order leave the list and its selection untouched.
    if (List1->count() != c.userNames.size() || [&] {
            for (int i = 0; i < c.userNames.size(); ++i)
                if (List1->item(i)->text() != c.userNames.at(i)) return true;
            return false;
        }()) {
        List1->clear();
        List1->addItems(c.userNames);
    }
    List1->setEnabled(c.userListEnabled);
    Text1->setText(c.name);
    Text1->setEnabled(c.nameEnabled);
    {
        // Blocks the combo's signals while it is cleared, filled and set, so these changes in code
        // emit nothing.
        const QSignalBlocker block(Combo1);
        QStringList items;
        for (int i = 0; i < Combo1->count(); ++i) items.append(Combo1->itemText(i));
        if (items != c.levelItems) {
            Combo1->clear();
            Combo1->addItems(c.levelItems);
        }
        // Idle leaves levelItems empty with index -1, so no entry is shown.
        Combo1->setCurrentIndex(c.levelIndex);
    }
    Combo1->setEnabled(c.levelEnabled);
    // For a loaded user whose password is stored, this text is the mask of eight '*'.
    Text2->setText(c.salesPassword);
    Text2->setEnabled(c.salesPasswordEnabled);
    Text3->setText(c.adminPassword);
    Text3->setEnabled(c.adminPasswordEnabled);
    Command1->setText(c.userButtonCaption);
    Command1->setEnabled(c.userButtonEnabled);
    Command2->setText(c.passwordButtonCaption);
    Command2->setEnabled(c.passwordButtonEnabled);
    Command3->setText(c.leaveButtonCaption);

    using F = UserMaintenance::Focus;
    QWidget *target = nullptr;
    switch (c.focus) {
        case F::UserList:
            target = List1;
            break;
        case F::Name:
            target = Text1;
            break;
        case F::Level:
            target = Combo1;
            break;
        case F::SalesPassword:
            target = Text2;
            break;
        case F::AdminPassword:
            target = Text3;
            break;
        case F::None:
            break;
    }
    // A widget that is disabled is skipped, so the request is dropped.
    if (target && target->isEnabled()) target->setFocus();
    // Clears the request so later refreshes do not pull the focus back.
    logic_.c.focus = F::None;
}
