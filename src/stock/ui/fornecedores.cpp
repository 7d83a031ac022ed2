#include "stock/ui/fornecedores.h"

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
QLineEdit *box(const char *name, QWidget *parent, int maxLength, const QString &mask = {}) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    if (!mask.isEmpty()) e->setInputMask(mask);
    return e;
}

using RegisterFields::maskedText;
using RegisterFields::setMasked;
}  // namespace

fornecedores::fornecedores()
    : RegisterWindowOver("Salvar", Contacts::kColumns, {.arrowsLeaveSearch = true, .hideWithoutMatch = true},
                         PdvDb::live()) {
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
    for (QLineEdit *e : {cep, cpf, telefone, celular, nascimento}) RegisterFields::markBlank(e);
    using RegisterFields::Typing;
    for (QWidget *w : QList<QWidget *>{cliente, endereco, bairro, cidade, estado, email, obs})
        RegisterFields::prepare(w, Typing::UpperCase);
    for (QWidget *w : {cep, cpf, telefone, celular, nascimento}) RegisterFields::prepare(w, Typing::AsTyped);

    Text1->setMaxLength(50);
    DBGrid1->setMinimumSize(twipsToPixels(6000), twipsToPixels(4500));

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

    Salvar = saveButton_;
    Command1 = new QPushButton(QStringLiteral("Imprimir"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);

    layOutBesideList(form,
                     searchAndList(QStringLiteral("Busca por Nome"), QStringLiteral("Clientes Cadastrados")),
                     {novo, Salvar, modificar, apagar, sair, Command1});
    setTabChain({cliente,  endereco,  bairro, cidade, estado,     cep,     cpf,
                 telefone, celular,   email,  obs,    nascimento, Text1,   DBGrid1,
                 novo,     modificar, Salvar, apagar, sair,       Command1});

    for (QWidget *w : {cidade, estado, cep}) w->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &fornecedores::Command1_Click);

    showState();
}

void fornecedores::open() {
    ::fornecedores &w = forms().form<fornecedores>();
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

void fornecedores::showBoxes() {
    const SupplierRegister::Boxes b = model_.shownBoxes();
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

QList<QStringList> fornecedores::listTexts() const {
    QList<QStringList> rows;
    for (const Supplier &s : model_.suppliers()) rows.append(Contacts::rowTexts(s));
    return rows;
}

void fornecedores::showFields(const RegisterState &s) {
    for (QWidget *w : entryBoxes()) w->setEnabled(s.pending());
    // A new supplier is registered today: its date is shown, not typed.
    nascimento->setReadOnly(s.mode() == RegisterMode::New);
}

void fornecedores::Form_Activate() {
    if (!model_.activate()) return;
    clearSearch();
    showRegister();
}

void fornecedores::Command1_Click() {
    model_.imprimir();
}

bool fornecedores::eventFilter(QObject *watched, QEvent *event) {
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
    return RegisterWindow::eventFilter(watched, event);
}

QWidget *fornecedores::firstBox(RegisterMode) const {
    return cliente;
}
