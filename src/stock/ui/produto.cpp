#include "stock/ui/produto.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "platform/ui/openers.h"
#include "registers/ui/registerfields.h"

::produto &Forms::produto() {
    return form<::produto>();
}

namespace {
QStringList rowTexts(const ProductRow &p) {
    return {QString::number(p.codigo), p.produto, Format::currency(p.valorVenda), p.observ};
}

QCheckBox *check(const char *name, const QString &caption, QWidget *parent) {
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}
}  // namespace

produto::produto() : model_(PdvDb::live()) {
    setObjectName(QStringLiteral("produto"));
    setWindowTitle(QStringLiteral("Produto"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    novo = new QPushButton(QStringLiteral("&Novo"), this);
    modificar = new QPushButton(QStringLiteral("&Modificar"), this);
    apagar = new QPushButton(QStringLiteral("&Apagar"), this);
    salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    sair = new QPushButton(QStringLiteral("&Sair"), this);
    auto *buttons = new QHBoxLayout;
    for (auto [b, name] : {std::pair{novo, "novo"},
                           {modificar, "modificar"},
                           {apagar, "apagar"},
                           {salvar, "salvar"},
                           {sair, "sair"}}) {
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);

    cliente = new QLineEdit(this);
    cliente->setObjectName(QStringLiteral("cliente"));
    cliente->setMaxLength(75);
    vlrvenda = new QLineEdit(this);
    vlrvenda->setObjectName(QStringLiteral("vlrvenda"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    obs = new QPlainTextEdit(this);
    obs->setObjectName(QStringLiteral("obs"));
    obs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    obs->setTabChangesFocus(true);
    obs->setFixedHeight(twipsToPixels(1200));
    Check2 = check("Check2", QStringLiteral("Não Tributa 10 % (comissão)"), this);
    Check3 = check("Check3", QStringLiteral("Não imprimi comprovante"), this);
    Check4 = check("Check4", QStringLiteral("Iimprimi recibo"), this);
    Check1 = check("Check1", QStringLiteral("Disponivel"), this);
    Text6 = new QLineEdit(this);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setMaxLength(75);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Command4 = new QPushButton(QStringLiteral("Editar"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setAutoDefault(false);

    RegisterFields::prepare(cliente);
    RegisterFields::prepare(Combo1);
    RegisterFields::prepare(obs, RegisterFields::Typing::AsTyped);
    RegisterFields::prepare(vlrvenda, RegisterFields::Typing::AsTyped);

    auto *fields = new QGridLayout;
    int row = 0;
    const auto add = [&](const QString &caption, QWidget *w, QWidget *beside = nullptr) {
        auto *l = new QLabel(caption, this);
        l->setBuddy(w);
        fields->addWidget(l, row, 0);
        fields->addWidget(w, row, 1);
        if (beside) fields->addWidget(beside, row, 2);
        ++row;
    };
    add(QStringLiteral("Produto"), cliente);
    add(QStringLiteral("Preço:  R$"), vlrvenda);
    add(QStringLiteral("Grupo"), Combo1);
    add(QStringLiteral("Descrição"), obs);
    for (QCheckBox *c : {Check2, Check3, Check4, Check1}) fields->addWidget(c, row++, 1);
    add(QStringLiteral("Porcentagem paga à tripulação"), Text6);
    add(QStringLiteral("Relação de opções disponiveis"), Combo2, Command4);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    RegisterFields::upperCaseTyping(Text1);
    DBGrid1 = readOnlyGrid("DBGrid1",
                           {QStringLiteral("codigo"), QStringLiteral("produto"),
                            QStringLiteral("valor venda"), QStringLiteral("observ")},
                           this);
    DBGrid1->setMinimumSize(twipsToPixels(6500), twipsToPixels(4500));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(twipsToPixels(2400), twipsToPixels(2400));
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(new QLabel(QStringLiteral("Imagem"), this));
    left->addWidget(Image1);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Busca de produtos"), this));
    right->addWidget(Text1);
    right->addWidget(new QLabel(QStringLiteral("Produtos Cadastrados"), this));
    right->addWidget(DBGrid1, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(buttons);
    outer->addLayout(body);
    // A fixed border: the window keeps the size its contents need, and cannot be resized or
    // maximised.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    vlrvenda->installEventFilter(this);

    connect(novo, &QPushButton::clicked, this, &produto::novo_Click);
    connect(modificar, &QPushButton::clicked, this, &produto::modificar_Click);
    connect(apagar, &QPushButton::clicked, this, &produto::apagar_Click);
    connect(salvar, &QPushButton::clicked, this, &produto::Salvar_Click);
    connect(sair, &QPushButton::clicked, this, &produto::sair_Click);
    connect(Command4, &QPushButton::clicked, this, &produto::Command4_Click);
    connect(Text1, &QLineEdit::textChanged, this, &produto::Text1_Change);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (loading_ || r < 0 || !model_.states().browsing()) return;
        model_.select(r);
        showBoxes(model_.shownBoxes());
        showState();
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &produto::sair_Click);

    // Form_Load.
    model_.load();
    Combo1->addItems(model_.groups());
    showList();
    showBoxes(model_.shownBoxes());
    showState();
}

ProductRegister::Boxes produto::boxes() const {
    ProductRegister::Boxes b;
    b.name = cliente->text();
    b.price = vlrvenda->text();
    b.group = Combo1->currentText();
    b.obs = obs->toPlainText();
    b.available = Check1->isChecked();
    b.noServiceCharge = Check2->isChecked();
    b.noOrderSlip = Check3->isChecked();
    b.printsReceipt = Check4->isChecked();
    b.crewPercentage = Text6->text();
    b.optionList = Combo2->currentText();
    b.picture = imagem_;
    return b;
}

void produto::showBoxes(const ProductRegister::Boxes &b) {
    cliente->setText(b.name);
    vlrvenda->setText(b.price);
    Combo1->setEditText(b.group);
    obs->setPlainText(b.obs);
    Check1->setChecked(b.available);
    Check2->setChecked(b.noServiceCharge);
    Check3->setChecked(b.noOrderSlip);
    Check4->setChecked(b.printsReceipt);
    Text6->setText(b.crewPercentage);
    Combo2->setEditText(b.optionList);
    imagem_ = b.picture;
    showPicture();
}

void produto::showPicture() {
    const QString path = ProductRegister::picturePath(imagem_);
    QPixmap picture;
    if (!path.isEmpty()) picture.load(path);
    Image1->setPixmap(picture);
}

void produto::showList() {
    loading_ = true;
    const QList<ProductRow> &all = model_.products();
    DBGrid1->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const QStringList texts = rowTexts(all.at(r));
        for (int c = 0; c < texts.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    DBGrid1->resizeColumnsToContents();
    loading_ = false;
}

void produto::showState() {
    const RegisterState &s = model_.states();
    const bool pending = s.pending();
    novo->setEnabled(s.canNew());
    modificar->setEnabled(s.canEdit());
    salvar->setEnabled(s.canSave());
    apagar->setEnabled(s.canDelete());
    sair->setText(model_.sairCaption());
    DBGrid1->setEnabled(!pending);
    cliente->setEnabled(s.mode() == RegisterMode::New);
    for (QWidget *w : std::initializer_list<QWidget *>{vlrvenda, Combo1, obs, Text6, Combo2, Command4, Check1,
                                                       Check2, Check3, Check4})
        w->setEnabled(pending);
    loading_ = true;
    if (model_.current() >= 0)
        DBGrid1->setCurrentCell(model_.current(),
                                DBGrid1->currentColumn() < 0 ? 0 : DBGrid1->currentColumn());
    else
        DBGrid1->setCurrentCell(-1, -1);
    loading_ = false;
}

void produto::Text1_Change() {
    model_.search(Text1->text());
    if (model_.states().browsing()) showBoxes(model_.shownBoxes());
    showState();
}

void produto::novo_Click() {
    if (!model_.states().canNew()) return;
    model_.novo();
    showList();
    showBoxes(model_.shownBoxes());
    showState();
    cliente->setFocus();
}

void produto::modificar_Click() {
    if (!model_.modificar()) return;
    showBoxes(model_.shownBoxes());
    showState();
    vlrvenda->setFocus();
}

void produto::Salvar_Click() {
    if (!model_.salvar(boxes())) return;
    showList();
    showBoxes(model_.shownBoxes());
    showState();
}

void produto::apagar_Click() {
    if (!model_.apagar()) return;
    showList();
    showBoxes(model_.shownBoxes());
    showState();
}

void produto::sair_Click() {
    if (model_.states().browsing()) {
        hide();
        return;
    }
    model_.cancel();
    showBoxes(model_.shownBoxes());
    showState();
}

void produto::Command4_Click() {
    if (!openers().sabores) return;
    if (const std::optional<QString> list = openers().sabores()) Combo2->setEditText(*list);
    activateWindow();
}

bool produto::eventFilter(QObject *watched, QEvent *event) {
    // The price shows its display form while it does not have the focus.
    if (watched == vlrvenda && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (const std::optional<Money> price = Parse::amount(vlrvenda->text()))
            vlrvenda->setText(event->type() == QEvent::FocusIn ? Format::plainNumber(*price)
                                                               : Format::priceBox(*price));
    }
    return QWidget::eventFilter(watched, event);
}

void produto::closeEvent(QCloseEvent *event) {
    // The close box acts as "Sair" in browse and does nothing while a product is pending.
    event->ignore();
    if (model_.states().browsing()) hide();
}
