#include "stock/ui/fornecedores.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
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

::fornecedores &Forms::fornecedores() {
    return form<::fornecedores>();
}

namespace {
QLineEdit *box(const char *name, QWidget *parent, int maxLength, const QString &mask = {}) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    if (!mask.isEmpty()) e->setInputMask(mask);
    return e;
}

// A masked box reads empty while nothing has been typed into it.
QString maskedText(const QLineEdit *e) {
    if (e->inputMask().isEmpty()) return e->text();
    const QString typed = e->displayText();
    return typed == e->property("blankText").toString() ? QString() : typed;
}

void setMasked(QLineEdit *e, const QString &text) {
    if (text.isEmpty())
        e->clear();
    else
        e->setText(text);
}
}  // namespace

fornecedores::fornecedores() : model_(PdvDb::live()) {
    setObjectName(QStringLiteral("fornecedores"));
    setWindowTitle(QString(123, QLatin1Char(' ')) + QStringLiteral("FORNECEDORES"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);

    cliente = box("cliente", this, 75);
    endereco = box("endereco", this, 75);
    bairro = box("bairro", this, 255);
    cidade = box("cidade", this, 255);
    estado = box("estado", this, 17);
    cep = box("cep", this, 0, QStringLiteral("99999-999;_"));
    cpf = box("cpf", this, 0, QStringLiteral("999.999.999/\\0\\0\\01-99;_"));
    telefone = box("telefone", this, 0, QStringLiteral("(99) 9999-9999;_"));
    celular = box("celular", this, 0, QStringLiteral("(99) 9999-9999;_"));
    email = box("email", this, 50);
    obs = new QPlainTextEdit(this);
    obs->setObjectName(QStringLiteral("obs"));
    obs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    obs->setTabChangesFocus(true);
    obs->setFixedHeight(twipsToPixels(900));
    nascimento = box("nascimento", this, 0, QStringLiteral("99/99/9999;_"));
    Label10 = new QLabel(QStringLiteral("Data"), this);
    Label10->setObjectName(QStringLiteral("Label10"));
    for (QLineEdit *e : {cep, cpf, telefone, celular, nascimento}) {
        e->clear();
        e->setProperty("blankText", e->displayText());
    }
    using RegisterFields::Typing;
    for (QWidget *w : QList<QWidget *>{cliente, endereco, bairro, cidade, estado, email, obs})
        RegisterFields::prepare(w, Typing::UpperCase);
    for (QWidget *w : {cep, cpf, telefone, celular, nascimento}) RegisterFields::prepare(w, Typing::AsTyped);

    Text1 = box("Text1", this, 50);
    RegisterFields::upperCaseTyping(Text1);
    Text1->installEventFilter(this);
    DBGrid1 = readOnlyGrid("DBGrid1", Suppliers::kColumns, this);
    DBGrid1->setMinimumSize(twipsToPixels(6000), twipsToPixels(4500));
    QSizePolicy keep = DBGrid1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    DBGrid1->setSizePolicy(keep);

    auto *form = new QGridLayout;
    int row = 0;
    const auto add = [&](const char *label, QWidget *w) {
        auto *l = new QLabel(QString::fromUtf8(label), this);
        l->setBuddy(w);
        form->addWidget(l, row, 0);
        form->addWidget(w, row++, 1);
    };
    add("Nome :", cliente);
    add("Endereço :", endereco);
    add("Bairro :", bairro);
    add("Cidade :", cidade);
    add("Estado :", estado);
    add("CEP :", cep);
    add("CNPJ :", cpf);
    add("Telefone :", telefone);
    add("Celular :", celular);
    add("Email :", email);
    add("Observações", obs);
    form->addWidget(Label10, row, 0);
    form->addWidget(nascimento, row++, 1);

    novo = new QPushButton(QStringLiteral("&Novo"), this);
    modificar = new QPushButton(QStringLiteral("&Modificar"), this);
    Salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    apagar = new QPushButton(QStringLiteral("&Apagar"), this);
    sair = new QPushButton(QStringLiteral("&Sair"), this);
    Command1 = new QPushButton(QStringLiteral("Imprimir"), this);
    auto *buttons = new QHBoxLayout;
    for (auto [b, name] : {std::pair{novo, "novo"},
                           {Salvar, "Salvar"},
                           {modificar, "modificar"},
                           {apagar, "apagar"},
                           {sair, "sair"},
                           {Command1, "Command1"}}) {
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto *list = new QVBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("Busca por Nome"), this));
    list->addWidget(Text1);
    list->addWidget(new QLabel(QStringLiteral("Clientes Cadastrados"), this));
    list->addWidget(DBGrid1, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(form);
    top->addLayout(list, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);

    for (QWidget *w : {cidade, estado, cep}) w->installEventFilter(this);

    connect(novo, &QPushButton::clicked, this, &fornecedores::novo_Click);
    connect(modificar, &QPushButton::clicked, this, &fornecedores::modificar_Click);
    connect(Salvar, &QPushButton::clicked, this, &fornecedores::Salvar_Click);
    connect(apagar, &QPushButton::clicked, this, &fornecedores::apagar_Click);
    connect(sair, &QPushButton::clicked, this, &fornecedores::sair_Click);
    connect(Command1, &QPushButton::clicked, this, &fornecedores::Command1_Click);
    connect(Text1, &QLineEdit::textChanged, this, &fornecedores::Text1_Change);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (loading_ || r < 0) return;
        model_.select(r);
        if (model_.state() == SupplierRegister::State::Browse) showBoxes(model_.shownBoxes());
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &fornecedores::sair_Click);

    showState();
}

void fornecedores::open() {
    ::fornecedores &w = forms().fornecedores();
    w.Form_Activate();
    showModal(&w);
}

QList<QWidget *> fornecedores::entryBoxes() const {
    return {cliente, endereco, bairro, cidade, estado, cep, cpf, telefone, celular, email, obs, nascimento};
}

SupplierRegister::Boxes fornecedores::boxes() const {
    return {cliente->text(), endereco->text(),       cidade->text(),      bairro->text(),
            estado->text(),  maskedText(telefone),   maskedText(celular), maskedText(cep),
            maskedText(cpf), maskedText(nascimento), email->text(),       obs->toPlainText()};
}

void fornecedores::showBoxes(const SupplierRegister::Boxes &b) {
    cliente->setText(b.name);
    endereco->setText(b.endereco);
    bairro->setText(b.bairro);
    cidade->setText(b.cidade);
    estado->setText(b.estado);
    setMasked(cep, b.cep);
    setMasked(cpf, b.cnpj);
    setMasked(telefone, b.telefone);
    setMasked(celular, b.celular);
    email->setText(b.email);
    obs->setPlainText(b.obs);
    setMasked(nascimento, b.registrationDate);
    Label10->setText(b.registrationDate.isEmpty() ? QStringLiteral("Data") : b.registrationDate);
}

void fornecedores::showList() {
    loading_ = true;
    const QList<Supplier> &all = model_.suppliers();
    DBGrid1->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const QStringList texts = Suppliers::rowTexts(all.at(r));
        for (int c = 0; c < texts.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    DBGrid1->resizeColumnsToContents();
    loading_ = false;
}

void fornecedores::showState() {
    const RegisterState &s = model_.states();
    for (QWidget *w : entryBoxes()) w->setEnabled(s.pending());
    // A new supplier is registered today: its date is shown, not typed.
    nascimento->setReadOnly(s.mode() == RegisterMode::New);
    DBGrid1->setEnabled(s.browsing());
    DBGrid1->setVisible(s.listVisible());
    novo->setEnabled(s.canNew());
    modificar->setEnabled(s.canEdit());
    Salvar->setEnabled(s.canSave());
    apagar->setEnabled(s.canDelete());
    sair->setText(model_.sairCaption());
    loading_ = true;
    if (s.current() >= 0)
        DBGrid1->setCurrentCell(s.current(), DBGrid1->currentColumn() < 0 ? 0 : DBGrid1->currentColumn());
    else
        DBGrid1->clearSelection();
    loading_ = false;
}

void fornecedores::Form_Activate() {
    {
        QSignalBlocker block(Text1);
        Text1->clear();
    }
    model_.activate();
    showList();
    showBoxes(model_.shownBoxes());
    showState();
}

void fornecedores::Text1_Change() {
    model_.search(Text1->text());
    if (model_.state() == SupplierRegister::State::Browse) showBoxes(model_.shownBoxes());
    showState();
}

void fornecedores::novo_Click() {
    if (!model_.novo()) return;
    showBoxes(model_.shownBoxes());
    showState();
    cliente->setFocus();
}

void fornecedores::modificar_Click() {
    if (!model_.modificar()) return;
    showBoxes(model_.shownBoxes());
    showState();
    cliente->setFocus();
}

void fornecedores::Salvar_Click() {
    if (!model_.salvar(boxes())) return;
    showList();
    showBoxes(model_.shownBoxes());
    showState();
}

void fornecedores::apagar_Click() {
    if (!model_.apagar()) return;
    showList();
    showBoxes(model_.shownBoxes());
    showState();
}

void fornecedores::sair_Click() {
    if (model_.state() == SupplierRegister::State::Browse) {
        hide();
        return;
    }
    model_.cancel();
    showBoxes(model_.shownBoxes());
    showState();
}

void fornecedores::Command1_Click() {
    model_.imprimir();
}

bool fornecedores::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && DBGrid1->isVisible() && DBGrid1->isEnabled()) {
            DBGrid1->setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        using F = SupplierRegister::Field;
        const auto defaultInto = [&](QLineEdit *e, F field) {
            const QString text = model_.focusDefault(field, maskedText(e));
            if (text != maskedText(e)) e->setText(text);
        };
        if (watched == cidade) defaultInto(cidade, F::Cidade);
        if (watched == estado) defaultInto(estado, F::Estado);
        if (watched == cep) defaultInto(cep, F::Cep);
    }
    return QWidget::eventFilter(watched, event);
}

void fornecedores::closeEvent(QCloseEvent *event) {
    // The close box acts as "Sair": a pending supplier is cancelled and the window stays.
    if (model_.state() != SupplierRegister::State::Browse) {
        event->ignore();
        sair_Click();
        return;
    }
    event->accept();
}
