#include "tickets/ui/credit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    Text1->selectAll();
    Text1->setFocus();
}

std::optional<QString> credit::ask(const QString &current, QWidget *parent) {
    credit dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Text1->text();
}
