/*
 * Implements the shared password prompt that the specific prompts derive from. The constructor
 * builds the label, a large centred box and two buttons, and installs an event filter on the box.
 * The filter sends Enter to Command1_Click and Escape to reject; in Private typing it also keeps
 * the characters in private_ while the box shows only stars. Command1_Click checks typed() against
 * the administrator passwords and the prompt's master, then calls the virtual matched().
 * Command2_Click and reject() both leave result_ as "nao".
 */
#include "app/ui/passwordprompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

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
    // Box typing relies on the line edit's own masking. Private typing keeps normal echo, because
    // the box only ever holds the stars that the filter writes into it.
    if (typing == Typing::Box) Text1->setEchoMode(QLineEdit::Password);
    // The filter must be installed before any key reaches the box, or Private typing would let
    // real characters into Text1.
    Text1->installEventFilter(this);
    Command1 = new QPushButton(entrar, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(sair, this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // No button acts as the dialog's default, so Enter reaches Command1 only through the event
    // filter, and only once.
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
    // Removes the help button from the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Text1->setFocus();
}

void PasswordPrompt::addHeading(const QString &text) {
    heading = new QLabel(text, this);
    heading->setObjectName(QStringLiteral("heading"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(14);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    // Index 0 puts the heading above "Senha"; the cast depends on the constructor having set a
    // QVBoxLayout as the dialog's layout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, heading);
}

QString PasswordPrompt::typed() const {
    // In Private typing the box holds only stars, so the real text comes from private_.
    return typing_ == Typing::Private ? private_ : Text1->text();
}

bool PasswordPrompt::eventFilter(QObject *watched, QEvent *event) {
    // Only key presses on Text1 are handled here; everything else goes to the normal filtering.
    if (watched != Text1 || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Command1_Click();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();  // refuses as "Sair" does
        return true;
    }
    // Returning false lets the box handle every remaining key itself, including Backspace.
    if (typing_ == Typing::Box) return false;
    // Backspace takes back the last character; every other key that gives a printable character
    // counts; the box shows one "*" per character kept.
    if (key->key() == Qt::Key_Backspace) {
        private_.chop(1);
        // For example, a kept "ab" becomes "a" after Backspace, and the box then shows "*".
        Text1->setText(QString(private_.size(), QLatin1Char('*')));
        return true;
    }
    const QString text = key->text();
    // Each character of the key's text must be printable: "é" counts, while Ctrl+A, whose text is
    // a control character, does not.
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isPrint(); })) {
        private_ += text;
        Text1->setText(QString(private_.size(), QLatin1Char('*')));
        return true;
    }
    // Tab and the like keep their meaning; other control keys type nothing.
    return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
}

void PasswordPrompt::Command1_Click() {
    const PasswordCheck check = checkAdminPassword(PdvDb::live(), typed(), master_);
    if (!check.matched()) {
        msgBox(QStringLiteral("Senha não confere"), MsgButtons::OK, MsgIcon::None,
               emptyMessageTitle() ? std::optional<QString>(QString()) : std::nullopt);
        // A wrong password clears both the kept text and the stars, so the next try starts empty.
        private_.clear();
        Text1->clear();
        Text1->setFocus();
        return;
    }
    // result_ is set before matched() runs, so an override already sees the user's name.
    result_ = check.user;
    matched(check);
}

void PasswordPrompt::matched(const PasswordCheck &) {
    accept();
}

void PasswordPrompt::Command2_Click() {
    // This calls QDialog::reject directly; calling this class's reject() here would call
    // Command2_Click again without end.
    result_ = QStringLiteral("nao");
    QDialog::reject();
}

void PasswordPrompt::reject() {
    Command2_Click();
}
