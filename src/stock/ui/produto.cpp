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
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "platform/ui/judgedbox.h"
#include "registers/ui/registerfields.h"
#include "state/ui/openers.h"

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

produto::produto()
    : RegisterWindowOver("salvar",
                         {QStringLiteral("codigo"), QStringLiteral("produto"), QStringLiteral("valor venda"),
                          QStringLiteral("observ")},
                         {.noCurrentWithoutMatch = true}, PdvDb::live()) {
    setObjectName(QStringLiteral("produto"));
    setWindowTitle(QStringLiteral("Produto"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    salvar = saveButton_;
    QHBoxLayout *buttons = buttonRow({novo, modificar, apagar, salvar, sair});
    buttons->addStretch(1);

    cliente = new QLineEdit(this);
    cliente->setObjectName(QStringLiteral("cliente"));
    cliente->setMaxLength(75);
    vlrvenda = new QLineEdit(this);
    vlrvenda->setObjectName(QStringLiteral("vlrvenda"));
    Combo1 = editableCombo("Combo1", {}, this);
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
    Combo2 = editableCombo("Combo2", {}, this);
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
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(
        searchAndList(QStringLiteral("Busca de produtos"), QStringLiteral("Produtos Cadastrados")), 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(buttons);
    outer->addLayout(body);
    // A fixed border: the window keeps the size its contents need, and cannot be resized or
    // maximised.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    setTabChain({novo, modificar, apagar, salvar, sair, cliente, vlrvenda, Combo1, obs, Check2, Check3,
                 Check4, Check1, Text6, Combo2, Command4, Text1, DBGrid1});

    vlrvenda->installEventFilter(this);
    // The crew percentage is told where it is typed as Salvar tells it.
    judgeWhereTyped(Text6, &ProductRegister::crewRefusal);
    connect(Command4, &QPushButton::clicked, this, &produto::Command4_Click);

    // Form_Load.
    model_.load();
    Combo1->addItems(model_.groups());
    showRegister();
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

void produto::showBoxes() {
    const ProductRegister::Boxes b = model_.shownBoxes();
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

QList<QStringList> produto::listTexts() const {
    QList<QStringList> rows;
    for (const ProductRow &p : model_.products()) rows.append(rowTexts(p));
    return rows;
}

void produto::showFields(const RegisterState &s) {
    const bool pending = s.pending();
    cliente->setEnabled(s.mode() == RegisterMode::New);
    for (QWidget *w : std::initializer_list<QWidget *>{vlrvenda, Combo1, obs, Text6, Combo2, Command4, Check1,
                                                       Check2, Check3, Check4})
        w->setEnabled(pending);
}

bool produto::save() {
    if (RegisterWindowOver::save()) return true;
    if (model_.crewRefused()) focusRefused(Text6);
    return false;
}

QWidget *produto::firstBox(RegisterMode mode) const {
    if (mode == RegisterMode::New) return cliente;
    return vlrvenda;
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
    return RegisterWindow::eventFilter(watched, event);
}

void produto::closeEvent(QCloseEvent *event) {
    event->ignore();
    if (model_.states().browsing()) hide();
}
