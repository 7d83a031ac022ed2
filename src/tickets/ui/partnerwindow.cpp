#include "tickets/ui/partnerwindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/formats.h"
#include "platform/ui/forms.h"
#include "registers/ui/registerfields.h"

::cliente &Forms::cliente() {
    return form<::cliente>();
}

::cliente2 &Forms::cliente2() {
    return form<::cliente2>();
}

namespace {
// The register's grid columns: the table's columns from CódigoCliente to comissao.
const QStringList kColumns{"CódigoCliente", "Nome",         "Endereço", "Cidade",  "Estado",  "CEP",
                           "cpf",           "cnpj",         "Telefone", "Ramal",   "celular", "Email",
                           "Observações",   "datacadastro", "bairro",   "comissao"};

QStringList rowTexts(const Partner &p) {
    return {QString::number(p.codigo),
            p.nome,
            p.endereco,
            p.cidade,
            p.estado,
            p.cep,
            p.cpf,
            p.cnpj,
            p.telefone,
            p.ramal,
            p.celular,
            p.email,
            p.observacoes,
            p.datacadastro.isValid() ? Format::shortDate(p.datacadastro) : QString(),
            p.bairro,
            p.comissao.isNull() ? QString() : Format::plainNumber(p.comissao.toDouble())};
}

QLineEdit *box(const char *name, QWidget *parent, const QString &mask = {}) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (!mask.isEmpty()) e->setInputMask(mask);
    return e;
}

// A masked box reads empty while nothing has been typed into it.
QString maskedText(const QLineEdit *e) {
    if (e->inputMask().isEmpty()) return e->text();
    QString typed = e->displayText();
    const QString blank = e->property("blankText").toString();
    return typed == blank ? QString() : typed;
}

void setMasked(QLineEdit *e, const QString &text) {
    if (text.isEmpty())
        e->clear();
    else
        e->setText(text);
}

QFrame *band(QWidget *parent, const QColor &color) {
    auto *f = new QFrame(parent);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, color);
    f->setPalette(p);
    return f;
}
}  // namespace

PartnerWindow::PartnerWindow(PartnerRegister::Kind kind, const QString &objectName)
    : model_(PdvDb::live(), kind) {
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

    for (QLineEdit *e : {cep, cpf, nascimento, id}) {
        e->clear();
        e->setProperty("blankText", e->displayText());
    }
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

    novo = new QPushButton(QStringLiteral("&Novo"), this);
    Salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    modificar = new QPushButton(QStringLiteral("&Modificar"), this);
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

    DBGrid1 = new QTableWidget(0, int(kColumns.size()), listBand);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(kColumns);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->setMinimumSize(twipsToPixels(6000), twipsToPixels(4500));
    // A search without a match hides the list; the band keeps its place.
    QSizePolicy keep = DBGrid1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    DBGrid1->setSizePolicy(keep);
    Text1 = box("Text1", listBand);
    RegisterFields::upperCaseTyping(Text1);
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
    outer->addLayout(buttons);

    // Tab order: the fields, the buttons, the list, the search box; the full register ends with
    // "Pagamento a bordo" and the commission, the quick one has its commission after the postal code.
    QList<QWidget *> order{cliente, endereco, cidade, bairro, estado, telefone, celular, cep};
    if (quick) order << id;
    order << cpf << nascimento << email << obs << novo << Salvar << modificar << apagar << sair << Command1
          << DBGrid1 << Text1;
    if (!quick) order << paga << id;
    for (int i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));
    obs->setTabChangesFocus(true);

    for (QWidget *w : fieldBoxes()) w->installEventFilter(this);
    Text1->installEventFilter(this);

    connect(novo, &QPushButton::clicked, this, &PartnerWindow::novo_Click);
    connect(Salvar, &QPushButton::clicked, this, &PartnerWindow::Salvar_Click);
    connect(modificar, &QPushButton::clicked, this, &PartnerWindow::modificar_Click);
    connect(apagar, &QPushButton::clicked, this, &PartnerWindow::apagar_Click);
    connect(sair, &QPushButton::clicked, this, &PartnerWindow::sair_Click);
    connect(Command1, &QPushButton::clicked, this, &PartnerWindow::Command1_Click);
    connect(Text1, &QLineEdit::textChanged, this, &PartnerWindow::Text1_Change);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (loading_ || r < 0) return;
        model_.select(r);
        if (model_.state() == PartnerRegister::State::Browse) showBoxes(model_.shownBoxes());
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &PartnerWindow::sair_Click);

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

void PartnerWindow::showBoxes(const PartnerRegister::Boxes &b) {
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

void PartnerWindow::showList() {
    loading_ = true;
    const QList<Partner> &all = model_.partners();
    DBGrid1->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const QStringList texts = rowTexts(all.at(r));
        for (int c = 0; c < texts.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    DBGrid1->resizeColumnsToContents();
    loading_ = false;
}

void PartnerWindow::showState() {
    using S = PartnerRegister::State;
    const S s = model_.state();
    const bool editing = s != S::Browse;
    for (QWidget *w : fieldBoxes()) w->setEnabled(editing);
    paga->setEnabled(editing);
    DBGrid1->setEnabled(!editing);
    DBGrid1->setVisible(model_.listVisible());
    novo->setEnabled(s == S::Browse);
    modificar->setEnabled(s == S::Browse);
    Salvar->setEnabled(editing);
    apagar->setEnabled(s == S::Edit);
    sair->setText(model_.sairCaption());
    loading_ = true;
    if (model_.current() >= 0)
        DBGrid1->setCurrentCell(model_.current(),
                                DBGrid1->currentColumn() < 0 ? 0 : DBGrid1->currentColumn());
    else
        DBGrid1->clearSelection();
    loading_ = false;
}

void PartnerWindow::Form_Activate() {
    model_.activate(quickName());
    showList();
    {
        QSignalBlocker block(Text1);
        Text1->clear();
    }
    showBoxes(model_.shownBoxes());
    showState();
    if (model_.state() == PartnerRegister::State::New) cliente->setFocus();
}

void PartnerWindow::Text1_Change() {
    model_.search(Text1->text());
    if (model_.state() == PartnerRegister::State::Browse) showBoxes(model_.shownBoxes());
    showState();
}

void PartnerWindow::novo_Click() {
    if (model_.state() != PartnerRegister::State::Browse) return;
    model_.novo(quickName());
    showBoxes(model_.shownBoxes());
    showState();
    cliente->setFocus();
}

void PartnerWindow::modificar_Click() {
    if (model_.state() != PartnerRegister::State::Browse || !model_.modificar()) return;
    showBoxes(model_.shownBoxes());
    showState();
    cliente->setFocus();
}

void PartnerWindow::Salvar_Click() {
    if (!model_.salvar(boxes())) return;
    showList();
    showBoxes(model_.shownBoxes());
    showState();
    saved();
}

void PartnerWindow::apagar_Click() {
    if (!model_.apagar()) return;
    showList();
    showBoxes(model_.shownBoxes());
    showState();
}

void PartnerWindow::sair_Click() {
    if (model_.state() == PartnerRegister::State::Browse) {
        leave();
        return;
    }
    model_.cancel();
    showBoxes(model_.shownBoxes());
    showState();
}

void PartnerWindow::Command1_Click() {
    model_.imprimir();
}

bool PartnerWindow::eventFilter(QObject *watched, QEvent *event) {
    auto *w = qobject_cast<QWidget *>(watched);
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && DBGrid1->isVisible() && DBGrid1->isEnabled()) {
            DBGrid1->setFocus();
            return true;
        }
    }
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
    return QWidget::eventFilter(watched, event);
}

void PartnerWindow::closeEvent(QCloseEvent *event) {
    // The close box acts as "Sair": in new or edit it cancels and the window stays.
    if (model_.state() != PartnerRegister::State::Browse) {
        event->ignore();
        sair_Click();
        return;
    }
    event->accept();
    leave();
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
    ::cliente2 &w = forms().cliente2();
    w.typed_ = typed;
    w.handed_.reset();
    // Each showing from the desk is an activation, and it ends in a new partner.
    w.Form_Activate();
    showModal(&w);
    return w.handed_;
}
