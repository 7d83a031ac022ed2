/*
 * Builds a fixed-size window with three labelled text boxes and two buttons. Each activation loads
 * the three texts from PrintedTexts into the boxes, and Command1 saves all three together. A
 * failed save keeps the window open with what was typed; a successful save, or "Sair", unloads the
 * window through the form registry.
 */
#include "settings/ui/textos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/pdvdb.h"
#include "platform/dialogs.h"
#include "platform/ui/forms.h"
#include "settings/printedtexts.h"

Textos::Textos() {
    setObjectName(QStringLiteral("Textos"));
    setWindowTitle(QStringLiteral("Textos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout(this);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    int row = 0;
    // Each tuple gives the member to fill, its object name and its caption. The row counter puts
    // each pair on its own grid row, and the buttons go on the row after the last.
    for (auto [box, name, caption] : {std::tuple{&Text1, "Text1", "Cabeçario da Comanda"},
                                      {&Text2, "Text2", "Rodape da Comanda"},
                                      {&Text3, "Text3", "Cabeçario da Relatorio"}}) {
        // The captions are UTF-8 literals, so fromUtf8 keeps their "ç".
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setFont(bold);
        *box = new QLineEdit(this);
        (*box)->setObjectName(QLatin1String(name));
        (*box)->setMinimumWidth(twipsToPixels(3645));
        grid->addWidget(label, row, 0);
        grid->addWidget(*box, row++, 1);
    }
    auto *buttons = new QHBoxLayout;
    // The save button's caption is its object name, "Command1".
    auto *save = new QPushButton(QStringLiteral("Command1"), this);
    save->setObjectName(QStringLiteral("Command1"));
    auto *leave = new QPushButton(QStringLiteral("Sair"), this);
    leave->setObjectName(QStringLiteral("sair"));
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(leave);
    grid->addLayout(buttons, row, 0, 1, 2);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, save);
    setTabOrder(save, leave);

    connect(save, &QPushButton::clicked, this, &Textos::Command1_Click);
    connect(leave, &QPushButton::clicked, this, &Textos::sair_Click);
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });
    // Each dimension of the fixed size takes the larger of the layout's preferred size and the
    // twips size.
    setFixedSize(sizeHint().expandedTo(twipsToPixels(7260, 3015)));
}

void Textos::Form_Activate() {
    // Each activation overwrites the boxes with the stored texts, so anything typed and not saved
    // is replaced.
    const PrintedTexts t = PrintedTexts::load(PdvDb::live());
    Text1->setText(t.comandaHeader);
    Text2->setText(t.comandaFooter);
    Text3->setText(t.reportHeader);
}

void Textos::Command1_Click() {
    // The three boxes are saved in a single call, so none of them is stored unless the whole save
    // succeeds.
    if (!PrintedTexts{Text1->text(), Text2->text(), Text3->text()}.save(PdvDb::live())) {
        // The window stays with what was typed.
        msgBox(QStringLiteral("Erro ao gravar os textos, nada foi alterado."), MsgButtons::OK,
               MsgIcon::Critical);
        return;
    }
    forms().unload<Textos>();
}

void Textos::sair_Click() {
    forms().unload<Textos>();
}
