#include "dayend/ui/finaliza.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/ui/forms.h"
#include "state/consolestate.h"

::finaliza &Forms::finaliza() {
    return form<::finaliza>();
}

namespace {
// A ticket whose comanda is not closed yet.
bool hasOpenComanda() {
    return PdvDb::live().scalar(QStringLiteral("SELECT count(*) FROM passagens WHERE cartao = 0")).toInt() >
           0;
}
}  // namespace

finaliza::finaliza()
    : Label1(new QLabel(QStringLiteral("Fechamento do dia: totais ainda não disponíveis."), this)),
      Command1(new QPushButton(this)) {
    setWindowTitle(QStringLiteral("Fechamento"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Command1->setObjectName(QStringLiteral("Command1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void finaliza::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    openComandas_ = hasOpenComanda();
    Command1->setText(openComandas_ ? QStringLiteral("Sair") : QStringLiteral("Continuar"));
    Command1->setFocus();
}

// Closed other than by its button, the window leaves console().Check1() as it was.
void finaliza::closeEvent(QCloseEvent *event) {
    event->accept();
    forms().unload<::finaliza>();
}

void finaliza::Command1_Click() {
    console().setCheck1(openComandas_ ? 1 : 0);
    forms().unload<::finaliza>();
}
