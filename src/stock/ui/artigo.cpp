#include "stock/ui/artigo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "registers/ui/registerfields.h"

::artigo &Forms::artigo() {
    return form<::artigo>();
}

namespace {
QComboBox *combo(const char *name, const QStringList &entries, QWidget *parent) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(entries);
    return c;
}

void setComboText(QComboBox *c, const QString &text) {
    c->setEditText(text);
}
}  // namespace

artigo::artigo() : model_(PdvDb::live()) {
    setObjectName(QStringLiteral("artigo"));
    setWindowTitle(QString(61, QLatin1Char(' ')) + QStringLiteral("ESTOQUE"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    cliente = new QLineEdit(this);
    cliente->setObjectName(QStringLiteral("cliente"));
    Combo1 = combo("Combo1", StockItems::kUnits, this);
    Combo2 = combo("Combo2", StockItems::kSectors, this);
    Combo1->setCurrentIndex(1);  // "LITRO" until a row shows its own
    Combo2->setCurrentIndex(1);  // "COZINHA"
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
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

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    RegisterFields::upperCaseTyping(Text1);
    DBGrid1 = readOnlyGrid(
        "DBGrid1",
        {QStringLiteral("Produto"), QStringLiteral("Qt."), QStringLiteral("Un."), QStringLiteral("Min")},
        this);
    DBGrid1->setMinimumSize(twipsToPixels(5000), twipsToPixels(4000));

    auto *form = new QGridLayout;
    int row = 0;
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

    novo = new QPushButton(QStringLiteral("&Novo"), this);
    modificar = new QPushButton(QStringLiteral("&Modificar"), this);
    salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    apagar = new QPushButton(QStringLiteral("&Apagar"), this);
    sair = new QPushButton(QStringLiteral("&Sair"), this);
    auto *buttons = new QHBoxLayout;
    for (auto [b, name] : {std::pair{novo, "novo"},
                           {modificar, "modificar"},
                           {salvar, "salvar"},
                           {apagar, "apagar"},
                           {sair, "sair"}}) {
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto *list = new QVBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("Busca de produtos"), this));
    list->addWidget(Text1);
    list->addWidget(new QLabel(QStringLiteral("Produtos Cadastrados"), this));
    list->addWidget(DBGrid1, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(form);
    top->addLayout(list, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);

    connect(novo, &QPushButton::clicked, this, &artigo::novo_Click);
    connect(modificar, &QPushButton::clicked, this, &artigo::modificar_Click);
    connect(salvar, &QPushButton::clicked, this, &artigo::salvar_Click);
    connect(apagar, &QPushButton::clicked, this, &artigo::apagar_Click);
    connect(sair, &QPushButton::clicked, this, &artigo::sair_Click);
    connect(Text1, &QLineEdit::textChanged, this, &artigo::Text1_Change);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (loading_ || r < 0) return;
        model_.select(r);
        if (model_.state() == StockItemRegister::State::Browse) showBoxes();
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &artigo::sair_Click);
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });

    showState();
}

QList<QWidget *> artigo::entryBoxes() const {
    return {cliente, Combo1, Combo2, Text3, obs};
}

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

void artigo::showList() {
    loading_ = true;
    const QList<StockItem> &all = model_.items();
    DBGrid1->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const StockItem &s = all.at(r);
        const QStringList texts{s.artigo, StockItems::quantityText(s.quantidade), s.unidade,
                                StockItems::quantityText(s.minimo)};
        for (int c = 0; c < texts.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    DBGrid1->resizeColumnsToContents();
    loading_ = false;
}

void artigo::showState() {
    const RegisterState &s = model_.states();
    for (QWidget *w : entryBoxes()) w->setEnabled(s.pending());
    DBGrid1->setEnabled(s.browsing());
    novo->setEnabled(s.canNew());
    modificar->setEnabled(s.canEdit());
    salvar->setEnabled(s.canSave());
    apagar->setEnabled(s.canDelete());
    sair->setText(model_.sairCaption());
    loading_ = true;
    if (model_.current() >= 0)
        DBGrid1->setCurrentCell(model_.current(),
                                DBGrid1->currentColumn() < 0 ? 0 : DBGrid1->currentColumn());
    else
        DBGrid1->clearSelection();
    loading_ = false;
}

void artigo::Form_Activate() {
    model_.activate();
    showList();
    showBoxes();
    showState();
}

void artigo::Text1_Change() {
    model_.search(Text1->text());
    if (model_.state() == StockItemRegister::State::Browse) showBoxes();
    showState();
}

void artigo::novo_Click() {
    if (!model_.novo()) return;
    showList();
    showBoxes();
    showState();
    cliente->setFocus();
}

void artigo::modificar_Click() {
    if (!model_.modificar()) return;
    showBoxes();
    showState();
    cliente->setFocus();
}

void artigo::salvar_Click() {
    if (!model_.salvar(boxes())) return;
    showList();
    showBoxes();
    showState();
}

void artigo::apagar_Click() {
    if (!model_.apagar()) return;
    showList();
    showBoxes();
    showState();
}

void artigo::sair_Click() {
    if (model_.state() == StockItemRegister::State::Browse) {
        hide();
        return;
    }
    model_.cancel();
    showBoxes();
    showState();
}

void artigo::closeEvent(QCloseEvent *event) {
    // The close box acts as the exit button: a pending item is cancelled and the window stays.
    if (model_.state() != StockItemRegister::State::Browse) {
        event->ignore();
        sair_Click();
        return;
    }
    event->accept();
}
