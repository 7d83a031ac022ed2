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
    // What the fields are: the ticket sold before under this number.
    Label1 = new QLabel(QStringLiteral("Ticket já vendido"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    grid->addWidget(Label1, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Ticket"), this), 1, 0);
    grid->addWidget(box(Text1, ticket, "Text1"), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Data"), this), 1, 2);
    grid->addWidget(box(Text2, date, "Text2"), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Agente"), this), 2, 0);
    grid->addWidget(box(Text3, agent, "Text3"), 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Valor"), this), 3, 0);
    grid->addWidget(box(Text4, value, "Text4"), 3, 1);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    grid->addWidget(Command1, 3, 3);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    Command1->setFocus();
}

void aviso::show(const QString &ticket, const QString &date, const QString &agent, const QString &value,
                 QWidget *parent) {
    aviso notice(ticket, date, agent, value, parent);
    notice.exec();
}
