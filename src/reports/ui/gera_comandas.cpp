#include "reports/ui/gera_comandas.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "platform/dialogs.h"
#include "platform/ui/forms.h"
#include "reports/cardgenerator.h"
#include "state/ui/openers.h"

namespace {
// Fields of ger_com.dll are separated by ";", so the texts cannot hold one.
const QString kNoSemicolon = QStringLiteral("O caractere ; não pode ser usado.");

QLabel *cardLabel(QWidget *parent, const QString &text, bool centred = true) {
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    if (centred) l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton *cardButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLabel *cardPicture(QWidget *parent, const char *name) {
    auto *p = new QLabel(parent);
    p->setObjectName(QLatin1String(name));
    p->setFixedSize(twipsToPixels(1305, 1125));
    p->setScaledContents(true);
    p->setFrameShape(QFrame::Box);
    return p;
}
}  // namespace

gera_comandas::gera_comandas() {
    setObjectName(QStringLiteral("gera_comandas"));
    setWindowTitle(QStringLiteral("Gerador de Comandas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout(this);
    QLabel *title = cardLabel(this, QStringLiteral("Gerador de Comandas"));
    QFont big = title->font();
    big.setPointSizeF(13.5);
    title->setFont(big);
    grid->addWidget(title, 0, 0, 1, 3);

    const auto *noSemicolon =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;]*")), this);
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setValidator(noSemicolon);
    Text4 = new QPlainTextEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setFixedSize(twipsToPixels(3315, 1515));
    connect(Text4, &QPlainTextEdit::textChanged, this, [this] {
        if (!Text4->toPlainText().contains(QLatin1Char(';'))) return;
        const QSignalBlocker block(Text4);
        QTextCursor c = Text4->textCursor();
        const int at = c.position();
        const QString before = Text4->toPlainText();
        Text4->setPlainText(QString(before).remove(QLatin1Char(';')));
        c.setPosition(
            std::min<int>(at - int(before.left(at).count(QLatin1Char(';'))), Text4->toPlainText().size()));
        Text4->setTextCursor(c);
    });
    Imagelogo = cardPicture(this, "Imagelogo");
    Imagecardapio = cardPicture(this, "Imagecardapio");
    Command2 = cardButton(this, "Command2", QStringLiteral("Carregar"));
    Command3 = cardButton(this, "Command3", QStringLiteral("Carregar"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    for (QLineEdit *b : {Text1, Text2}) b->setFixedWidth(twipsToPixels(645));
    Text5 = new QLineEdit(this);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->hide();
    Text6 = new QLineEdit(this);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->hide();
    Command31 = cardButton(this, "Command31", QStringLiteral("Imprimir"));
    Salvar = cardButton(this, "Salvar", QStringLiteral("Salvar"));
    Command1 = cardButton(this, "Command1", QStringLiteral("Sair"));

    auto *left = new QGridLayout;
    left->addWidget(cardLabel(this, QStringLiteral("Texto do Cabeçalho")), 0, 0, 1, 2);
    left->addWidget(Text3, 1, 0, 1, 2);
    left->addWidget(cardLabel(this, QStringLiteral("Texto de Informaçoes")), 2, 0, 1, 2);
    left->addWidget(Text4, 3, 0, 1, 2);
    left->addWidget(cardLabel(this, QStringLiteral("Iniciar sequencia em."), false), 4, 0);
    left->addWidget(Text1, 4, 1);
    left->addWidget(cardLabel(this, QStringLiteral("Finaliza sequencia em."), false), 5, 0);
    left->addWidget(Text2, 5, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(cardLabel(this, QStringLiteral("Logo")));
    right->addWidget(Imagelogo);
    right->addWidget(Command2);
    right->addWidget(cardLabel(this, QStringLiteral("Cardapio")));
    right->addWidget(Imagecardapio);
    right->addWidget(Command3);
    grid->addLayout(left, 1, 0, 1, 2);
    grid->addLayout(right, 1, 2);
    grid->addWidget(Command31, 2, 0);
    grid->addWidget(Salvar, 2, 1);
    grid->addWidget(Command1, 2, 2);

    connect(Command2, &QPushButton::clicked, this, &gera_comandas::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &gera_comandas::Command3_Click);
    connect(Command31, &QPushButton::clicked, this, &gera_comandas::Command31_Click);
    connect(Salvar, &QPushButton::clicked, this, &gera_comandas::Salvar_Click);
    connect(Command1, &QPushButton::clicked, this, &gera_comandas::Command1_Click);

    Command15_Click();
    setFixedSize(sizeHint());
}

void gera_comandas::showPictures() {
    logo_ = loadCardPicture(Text5->text());
    menu_ = loadCardPicture(Text6->text());
    Imagelogo->setPixmap(logo_.isNull() ? QPixmap() : QPixmap::fromImage(logo_));
    Imagecardapio->setPixmap(menu_.isNull() ? QPixmap() : QPixmap::fromImage(menu_));
}

void gera_comandas::Command15_Click() {
    const CardSettings s = CardSettings::load();
    Text3->setText(s.header);
    Text4->setPlainText(s.info);
    Text5->setText(s.logoPath);
    Text6->setText(s.menuPath);
    showPictures();
}

void gera_comandas::Salvar_Click() {
    if (Text5->text().contains(QLatin1Char(';')) || Text6->text().contains(QLatin1Char(';'))) {
        msgBox(kNoSemicolon);
        return;
    }
    if (msgBox(QStringLiteral("Salvar os Dados desta configurações!  Continuar?"), MsgButtons::OKCancel,
               MsgIcon::None, QStringLiteral("Aviso")) != MsgResult::OK)
        return;
    const CardSettings s{Text3->text(), Text4->toPlainText(), Text5->text(), Text6->text()};
    if (!s.save()) {
        msgBox(QStringLiteral("Não foi possível gravar o arquivo de configuração."), MsgButtons::OK,
               MsgIcon::Critical);
        return;
    }
    msgBox(QStringLiteral("Arquivo de configuração gerado com sucesso !!"));
}

void gera_comandas::Command2_Click() {
    if (const std::optional<QString> path = openers().frmMain(QStringLiteral("lo"))) Text5->setText(*path);
    showPictures();
}

void gera_comandas::Command3_Click() {
    if (const std::optional<QString> path = openers().frmMain(QStringLiteral("qr"))) Text6->setText(*path);
    showPictures();
}

void gera_comandas::Command31_Click() {
    const std::variant<QString, CardRange> checked = checkCardRange(Text1->text(), Text2->text());
    if (const QString *message = std::get_if<QString>(&checked)) {
        msgBox(*message);
        return;
    }
    const CardRange range = std::get<CardRange>(checked);
    if (range.count() > kCardsWithoutQuestion &&
        msgBox(QStringLiteral("Imprimir %1 comandas?").arg(range.count()), MsgButtons::YesNo,
               MsgIcon::Question) != MsgResult::Yes)
        return;
    printCards(range, logo_, menu_, Text4->toPlainText());
}

void gera_comandas::Command1_Click() {
    forms().unload<::gera_comandas>();
}

void gera_comandas::reject() {
    Command1_Click();
}
