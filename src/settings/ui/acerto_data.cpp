/*
 * Shows the date of the first ticket in the live database and redates the day tables on "Alterar".
 * The date is read again each time the window is shown. A successful redate, "Sair" and closing
 * the window all unload the form.
 */
#include "settings/ui/acerto_data.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "data/pdvdb.h"
#include "platform/dialogs.h"
#include "platform/ui/forms.h"
#include "settings/saledateadjustment.h"

acerto_data::acerto_data()
    : Label3(new QLabel(QStringLiteral("Data Cadastrada no banco de dados :"), this)),
      Label1(new QLabel(QStringLiteral("Label1"), this)),
      Command1(new QPushButton(QStringLiteral("Alterar"), this)),
      Command2(new QPushButton(QStringLiteral("Sair"), this)) {
    setWindowTitle(QStringLiteral("Acreto de Datas"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    QFont bold = Label3->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    Label3->setFont(bold);
    setStyleSheet(QStringLiteral("acerto_data { background-color: rgb(128, 128, 128); }"));
    setAttribute(Qt::WA_StyledBackground);
    // The size is given in twips and converted to pixels.
    resize(twipsToPixels(5355, 1290));

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label3, 0, 0);
    layout->addWidget(Label1, 0, 1);
    layout->addWidget(Command1, 1, 0);
    layout->addWidget(Command2, 1, 1);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void acerto_data::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Reading the date on every show keeps it current when the window is shown again.
    Form_Activate();
}

void acerto_data::closeEvent(QCloseEvent *event) {
    event->accept();
    // Closing from the title bar unloads the form just as "Sair" does.
    forms().unload<::acerto_data>();
}

void acerto_data::Form_Activate() {
    const QString date = SaleDateAdjustment::firstTicketDate(PdvDb::live());
    // When there is no first date, the label keeps its earlier text, which is "Label1" the first
    // time.
    if (!date.isEmpty()) Label1->setText(date);
}

void acerto_data::Command1_Click() {
    // A failed change rolls back whole; the operator is told and the window stays.
    if (!SaleDateAdjustment::redateDayTables(PdvDb::live())) {
        msgBox(QStringLiteral("Erro ao acertar as datas, nada foi alterado."), MsgButtons::OK,
               MsgIcon::Critical);
        return;
    }
    // The form is unloaded only after a redate that succeeded.
    forms().unload<::acerto_data>();
}

void acerto_data::Command2_Click() {
    forms().unload<::acerto_data>();
}
