/*
 * Builds the ESTOQUE window's widgets and layout, and translates between them and the
 * StockItemRegister model. The base window supplies the search box Text1, the list DBGrid1 and the
 * buttons. showBoxes writes the model's shown values into the widgets, and boxes() reads them back
 * in the order the Boxes struct takes them. The current stock in Text2 is shown but never read
 * back. Each activation of this window reloads the model and redraws it.
 */
#include "stock/ui/artigo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "registers/ui/registerfields.h"

namespace {
// Sets the edit text rather than an index, so a stored unit or sector missing from the combo's
// list still shows as stored.
void setComboText(QComboBox *c, const QString &text) {
    c->setEditText(text);
}
}  // namespace

// The four titles are the list's columns, in the order listTexts fills each row.
artigo::artigo()
    : RegisterWindowOver(
          "salvar",
          {QStringLiteral("Produto"), QStringLiteral("Qt."), QStringLiteral("Un."), QStringLiteral("Min")},
          {}, PdvDb::live()) {
    setObjectName(QStringLiteral("artigo"));
    setWindowTitle(QString(61, QLatin1Char(' ')) + QStringLiteral("ESTOQUE"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    cliente = new QLineEdit(this);
    cliente->setObjectName(QStringLiteral("cliente"));
    Combo1 = editableCombo("Combo1", StockItems::kUnits, this);
    Combo2 = editableCombo("Combo2", StockItems::kSectors, this);
    Combo1->setCurrentIndex(1);  // "LITRO" until a row shows its own
    Combo2->setCurrentIndex(1);  // "COZINHA"
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    // The current stock is display only: boxes() never reads it, and entryBoxes leaves it out, so
    // it is never enabled.
    Text2->setEnabled(false);
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    obs = new QPlainTextEdit(this);
    obs->setObjectName(QStringLiteral("obs"));
    obs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    obs->setTabChangesFocus(true);
    obs->setFixedHeight(twipsToPixels(1200));
    RegisterFields::prepare(cliente);
    RegisterFields::prepare(Combo1);
    RegisterFields::prepare(obs, RegisterFields::Typing::AsTyped);

    DBGrid1->setMinimumSize(twipsToPixels(5000), twipsToPixels(4000));

    auto *form = new QGridLayout;
    int row = 0;
    // Each call puts a label beside its widget on the next grid row and makes the widget the
    // label's buddy.
    const auto add = [&](const QString &label, QWidget *w) {
        auto *l = new QLabel(label, this);
        l->setBuddy(w);
        form->addWidget(l, row, 0);
        form->addWidget(w, row++, 1);
    };
    add(QStringLiteral("Produto"), cliente);
    add(QStringLiteral("Unidade"), Combo1);
    add(QStringLiteral("Grupo"), Combo2);
    add(QStringLiteral("Estoque atual    :"), Text2);
    add(QStringLiteral("Estoque minimo :"), Text3);
    add(QStringLiteral("Observações"), obs);

    salvar = saveButton_;
    layOutBesideList(
        form, searchAndList(QStringLiteral("Busca de produtos"), QStringLiteral("Produtos Cadastrados")),
        {novo, modificar, salvar, apagar, sair});
    // The tab order runs through the entry boxes, then the search box and the list, then the
    // buttons.
    setTabChain(
        {cliente, Combo1, Combo2, Text2, Text3, obs, Text1, DBGrid1, novo, modificar, salvar, apagar, sair});

    // The signal fires for any form; only this window's own activation reloads it.
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });

    showState();
}

// These are the boxes that are enabled together; Text2 is absent on purpose.
QList<QWidget *> artigo::entryBoxes() const {
    return {cliente, Combo1, Combo2, Text3, obs};
}

// The order is name, unit, sector, minimum, notes, which must match the fields of
// StockItemRegister::Boxes.
StockItemRegister::Boxes artigo::boxes() const {
    return {cliente->text(), Combo1->currentText(), Combo2->currentText(), Text3->text(), obs->toPlainText()};
}

void artigo::showBoxes() {
    const StockItemRegister::Boxes b = model_.shownBoxes();
    cliente->setText(b.name);
    setComboText(Combo1, b.unidade);
    setComboText(Combo2, b.setor);
    Text2->setText(model_.shownQuantity());
    Text3->setText(b.minimo);
    obs->setPlainText(b.obs);
}

// One row per item, in model order; quantity and minimum pass through quantityText, which matches
// the Qt. and Min columns.
QList<QStringList> artigo::listTexts() const {
    QList<QStringList> rows;
    for (const StockItem &s : model_.items())
        rows.append({s.artigo, StockItems::quantityText(s.quantidade), s.unidade,
                     StockItems::quantityText(s.minimo)});
    return rows;
}

// The boxes accept typing only while a new or edited record is pending.
void artigo::showFields(const RegisterState &s) {
    for (QWidget *w : entryBoxes()) w->setEnabled(s.pending());
}

// The focus starts on Produto in every mode.
QWidget *artigo::firstBox(RegisterMode) const {
    return cliente;
}

// When activate fails, the window keeps showing what it showed before.
void artigo::Form_Activate() {
    if (!model_.activate()) return;
    showRegister();
}
