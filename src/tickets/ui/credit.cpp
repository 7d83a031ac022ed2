#include "tickets/ui/credit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "tickets/ticketdesk.h"

credit::credit(const QString &current, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("credit"));
    setWindowTitle(QStringLiteral("Crédito"));
    Text1 = new QLineEdit(current, this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(24);
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Valor do credito"), this));
    layout->addWidget(Text1);
    layout->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Text1->selectAll();
    Text1->setFocus();
}

void credit::Command1_Click() {
    // A refused amount is told and stays as typed, selected, with the focus: the dialog stays open.
    if (const QString why = TicketDesk::creditRefusal(Text1->text()); !why.isEmpty()) {
        msgBox(why);
        Text1->selectAll();
        Text1->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

std::optional<QString> credit::ask(const QString &current, QWidget *parent) {
    credit dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Text1->text();
}
