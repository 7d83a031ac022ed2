#include "tickets/ui/partnerwindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/ui/forms.h"
#include "platform/ui/judgedbox.h"
#include "registers/ui/registerfields.h"

namespace {
QLineEdit *box(const char *name, QWidget *parent, const QString &mask = {}) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (!mask.isEmpty()) e->setInputMask(mask);
    return e;
}

QFrame *band(QWidget *parent, const QColor &color) {
    auto *f = new QFrame(parent);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, color);
    f->setPalette(p);
    return f;
}

using RegisterFields::maskedText;
using RegisterFields::setMasked;
}  // namespace

PartnerWindow::PartnerWindow(PartnerRegister::Kind kind, const QString &objectName)
    : RegisterWindowOver("Salvar", Contacts::kColumns, {.arrowsLeaveSearch = true, .hideWithoutMatch = true},
                         PdvDb::live(), kind) {
    const bool quick = kind == PartnerRegister::Kind::Quick;
    setObjectName(objectName);
    setWindowTitle(QString(64, QLatin1Char(' ')) + QStringLiteral("CLIENTES"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    QFrame *fields = band(this, quick ? QColor(255, 0, 0) : QColor(192, 192, 192));
    QFrame *listBand = band(this, quick ? QColor(255, 128, 128) : QColor(192, 192, 192));

    cliente = box("cliente", fields);
    endereco = box("endereco", fields);
    cidade = box("cidade", fields);
    bairro = box("bairro", fields);
    estado = box("estado", fields);
    // 10 or 11 digits: a fixed mask of ten would drop a mobile's eleventh without a word.
    telefone = box("telefone", fields);
    celular = box("celular", fields);
    for (QLineEdit *e : {telefone, celular}) {
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9() -]{0,16}")), e));
        connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(Partners::phoneText(e->text())); });
    }
    cep = box("cep", fields, QStringLiteral("99999-999;_"));
    cpf = box("cpf", fields, QStringLiteral("999.999.999/\\0\\0\\01-99;_"));
    nascimento = box("nascimento", fields, QStringLiteral("99/99/9999;_"));
    email = box("email", fields);
    obs = new QPlainTextEdit(fields);
    obs->setObjectName(QStringLiteral("obs"));
    obs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    obs->setFixedHeight(twipsToPixels(900));
    id = box("id", fields, quick ? QStringLiteral("00;_") : QString());
    paga = new QCheckBox(QStringLiteral("Pagamento a bordo"), fields);
    paga->setObjectName(QStringLiteral("paga"));
    paga->setVisible(!quick);

    for (QLineEdit *e : {cep, cpf, nascimento, id}) RegisterFields::markBlank(e);
    // The commission is told where it is typed as Salvar tells it.
    judgeWhereTyped(id, &PartnerRegister::commissionRefusal);
    using RegisterFields::Typing;
    for (QWidget *w : QList<QWidget *>{cliente, endereco, cidade, bairro, estado, email, obs})
        RegisterFields::prepare(w, Typing::UpperCase);
    for (QWidget *w : {telefone, celular, cep, cpf, nascimento, id})
        RegisterFields::prepare(w, Typing::AsTyped);

    auto *form = new QGridLayout(fields);
    int row = 0;
    const auto add = [&](const char *label, QWidget *w) {
        auto *l = new QLabel(QString::fromUtf8(label), fields);
        l->setBuddy(w);
        form->addWidget(l, row, 0);
        form->addWidget(w, row++, 1);
    };
    add("Cliente :", cliente);
    add("Endereço :", endereco);
    add("Cidade :", cidade);
    add("Bairro :", bairro);
    add("Estado :", estado);
    add("Telefone :", telefone);
    add("Celular :", celular);
    add("CEP :", cep);
    add("CNPJ :", cpf);
    add("Data Nasc.:", nascimento);
    add("Email :", email);
    add("Observações", obs);
    add("Comissão:", id);
    form->addWidget(paga, row++, 1);

    Salvar = saveButton_;
    Command1 = new QPushButton(QStringLiteral("Imprimir"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);

    DBGrid1->setMinimumSize(twipsToPixels(6000), twipsToPixels(4500));
    auto *listLayout = new QVBoxLayout(listBand);
    listLayout->addWidget(new QLabel(QStringLiteral("Busca por Nome"), listBand));
    listLayout->addWidget(Text1);
    listLayout->addWidget(new QLabel(QStringLiteral("Clientes Cadastrados"), listBand));
    listLayout->addWidget(DBGrid1, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(fields);
    top->addWidget(listBand, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttonRow({novo, Salvar, modificar, apagar, sair, Command1}));

    // Tab order: the fields, the buttons, the list, the search box; the full register ends with
    // "Pagamento a bordo" and the commission, the quick one has its commission after the postal code.
    QList<QWidget *> order{cliente, endereco, cidade, bairro, estado, telefone, celular, cep};
    if (quick) order << id;
    order << cpf << nascimento << email << obs << novo << Salvar << modificar << apagar << sair << Command1
          << DBGrid1 << Text1;
    if (!quick) order << paga << id;
    setTabChain(order);
    obs->setTabChangesFocus(true);

    for (QWidget *w : fieldBoxes()) w->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &PartnerWindow::Command1_Click);

    showState();
}

QList<QWidget *> PartnerWindow::fieldBoxes() const {
    return {cliente, endereco, cidade,     bairro, estado, telefone, celular,
            cep,     cpf,      nascimento, email,  obs,    id};
}

PartnerRegister::Boxes PartnerWindow::boxes() const {
    PartnerRegister::Boxes b;
    b.name = cliente->text();
    b.endereco = endereco->text();
    b.cidade = cidade->text();
    b.bairro = bairro->text();
    b.estado = estado->text();
    b.telefone = maskedText(telefone);
    b.celular = maskedText(celular);
    b.cep = maskedText(cep);
    b.cnpj = maskedText(cpf);
    b.registrationDate = maskedText(nascimento);
    b.email = email->text();
    b.obs = obs->toPlainText();
    b.commission = id->text();  // the two-digit mask's blanks are no part of the number
    b.paidOnBoard = paga->isChecked();
    return b;
}

void PartnerWindow::showBoxes() {
    const PartnerRegister::Boxes b = model_.shownBoxes();
    cliente->setText(b.name);
    endereco->setText(b.endereco);
    cidade->setText(b.cidade);
    bairro->setText(b.bairro);
    estado->setText(b.estado);
    setMasked(telefone, b.telefone);
    setMasked(celular, b.celular);
    setMasked(cep, b.cep);
    setMasked(cpf, b.cnpj);
    setMasked(nascimento, b.registrationDate);
    email->setText(b.email);
    {
        QSignalBlocker block(obs);
        obs->setPlainText(b.obs);
    }
    setMasked(id, b.commission);
    paga->setChecked(b.paidOnBoard);
}

QList<QStringList> PartnerWindow::listTexts() const {
    QList<QStringList> rows;
    for (const Partner &p : model_.partners()) rows.append(Contacts::rowTexts(p));
    return rows;
}

void PartnerWindow::showFields(const RegisterState &s) {
    for (QWidget *w : fieldBoxes()) w->setEnabled(s.pending());
    paga->setEnabled(s.pending());
}

bool PartnerWindow::save() {
    if (RegisterWindowOver::save()) return true;
    if (model_.commissionRefused()) focusRefused(id);
    return false;
}

QWidget *PartnerWindow::firstBox(RegisterMode) const {
    return cliente;
}

void PartnerWindow::Form_Activate() {
    if (!model_.activate(quickName())) return;
    clearSearch();
    showRegister();
    if (model_.state() == PartnerRegister::State::New) cliente->setFocus();
}

void PartnerWindow::Command1_Click() {
    model_.imprimir(cliente->text());
}

bool PartnerWindow::eventFilter(QObject *watched, QEvent *event) {
    auto *w = qobject_cast<QWidget *>(watched);
    if (w && w != Text1 && event->type() == QEvent::FocusIn) {
        using F = PartnerRegister::Field;
        const auto defaultInto = [&](QLineEdit *e, F field) {
            const QString text = model_.focusDefault(field, maskedText(e));
            if (text != maskedText(e)) e->setText(text);
        };
        if (w == cidade) defaultInto(cidade, F::Cidade);
        if (w == estado) defaultInto(estado, F::Estado);
        if (w == cep) defaultInto(cep, F::Cep);
    }
    return RegisterWindow::eventFilter(watched, event);
}

cliente::cliente() : PartnerWindow(PartnerRegister::Kind::Full, QStringLiteral("cliente")) {
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });
}

cliente2::cliente2() : PartnerWindow(PartnerRegister::Kind::Quick, QStringLiteral("cliente2")) {
    setWindowModality(Qt::ApplicationModal);
}

void cliente2::saved() {
    handed_ = QuickPartner{model_.savedName(), model_.savedCommission()};
    hide();
}

std::optional<QuickPartner> cliente2::open(const QString &typed) {
    ::cliente2 &w = forms().form<cliente2>();
    w.typed_ = typed;
    w.handed_.reset();
    // Each showing from the desk is an activation, and it ends in a new partner.
    w.Form_Activate();
    showModal(&w);
    return w.handed_;
}
