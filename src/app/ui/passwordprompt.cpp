#include "app/ui/passwordprompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/dialogs.h"

PasswordPrompt::PasswordPrompt(Typing typing, passwords::Master master, const QString &entrar,
                               const QString &sair)
    : typing_(typing), master_(master) {
    Label = new QLabel(QStringLiteral("Senha"), this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont big = Text1->font();
    big.setBold(true);
    big.setPointSize(24);
    Text1->setFont(big);
    Text1->setAlignment(Qt::AlignCenter);
    if (typing == Typing::Box) Text1->setEchoMode(QLineEdit::Password);
    Text1->installEventFilter(this);
    Command1 = new QPushButton(entrar, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(sair, this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton *b : {Command1, Command2}) b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    layout->addWidget(Text1);
    layout->addLayout(buttons);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Text1->setFocus();
}

QString PasswordPrompt::typed() const {
    return typing_ == Typing::Private ? private_ : Text1->text();
}

bool PasswordPrompt::eventFilter(QObject *watched, QEvent *event) {
    if (watched != Text1 || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Command1_Click();
        return true;
    }
    if (typing_ == Typing::Box) return false;
    // Every key that gives a character counts, Backspace and Escape included; the box shows "*".
    if (!key->text().isEmpty()) {
        private_ += key->text();
        Text1->setText(Text1->text() + QString(key->text().size(), QLatin1Char('*')));
    }
    return true;
}

void PasswordPrompt::Command1_Click() {
    const PasswordCheck check = checkAdminPassword(PdvDb::live(), typed(), master_);
    if (check.result == PasswordCheck::Result::NoUsers && typing_ == Typing::Private) return;
    if (!check.matched()) {
        msgBox(QStringLiteral("Senha não confere"), MsgButtons::OK, MsgIcon::None,
               emptyMessageTitle() ? std::optional<QString>(QString()) : std::nullopt);
        private_.clear();
        Text1->clear();
        Text1->setFocus();
        return;
    }
    result_ = check.user;
    matched(check);
}

void PasswordPrompt::matched(const PasswordCheck &) {
    accept();
}

void PasswordPrompt::Command2_Click() {
    result_ = QStringLiteral("nao");
    QDialog::reject();
}

void PasswordPrompt::reject() {
    Command2_Click();
}
