#include "tickets/ui/aviso.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

aviso::aviso(const QString &ticket, const QString &date, const QString &agent, const QString &value,
             QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("aviso"));
    setWindowTitle(QStringLiteral("Aviso"));
    auto box = [this](QLineEdit *&b, const QString &text, const char *name) {
        b = new QLineEdit(text, this);
        b->setObjectName(name);
        b->setReadOnly(true);
        return b;
    };
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Ticket"), this), 0, 0);
    grid->addWidget(box(Text1, ticket, "Text1"), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 2);
    grid->addWidget(box(Text2, date, "Text2"), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Agente"), this), 1, 0);
    grid->addWidget(box(Text3, agent, "Text3"), 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Valor"), this), 2, 0);
    grid->addWidget(box(Text4, value, "Text4"), 2, 1);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    grid->addWidget(Command1, 2, 3);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    Command1->setFocus();
}

void aviso::show(const QString &ticket, const QString &date, const QString &agent, const QString &value,
                 QWidget *parent) {
    aviso notice(ticket, date, agent, value, parent);
    notice.exec();
}
