#include "app/ui/masterpasswords.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/passwords.h"

MasterPasswordsDialog::MasterPasswordsDialog() {
    setWindowTitle(QStringLiteral("Senhas mestras"));
    auto masked = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    first = masked("first");
    firstAgain = masked("firstAgain");
    second = masked("second");
    secondAgain = masked("secondAgain");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Senha mestra (abertura, saída, usuários, zerar):"), first);
    form->addRow(QStringLiteral("Repita:"), firstAgain);
    form->addRow(QStringLiteral("Senha mestra (apagar ticket, retirar item):"), second);
    form->addRow(QStringLiteral("Repita:"), secondAgain);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Primeira execução: escolha as duas senhas mestras."), this));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString MasterPasswordsDialog::problem(const QString &first, const QString &firstAgain, const QString &second,
                                       const QString &secondAgain) {
    if (first.isEmpty() || second.isEmpty())
        return QStringLiteral("As duas senhas mestras são obrigatórias.");
    if (first != firstAgain || second != secondAgain)
        return QStringLiteral("As senhas repetidas não conferem.");
    if (first == second) return QStringLiteral("As duas senhas mestras devem ser diferentes.");
    return {};
}

void MasterPasswordsDialog::save() {
    const QString why = problem(first->text(), firstAgain->text(), second->text(), secondAgain->text());
    if (!why.isEmpty()) {
        msgBox(why, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    passwords::setMaster(passwords::Master::First, first->text());
    passwords::setMaster(passwords::Master::Second, second->text());
    accept();
}

bool MasterPasswordsDialog::ensureSet() {
    if (passwords::masterIsSet(passwords::Master::First) && passwords::masterIsSet(passwords::Master::Second))
        return true;
    MasterPasswordsDialog dialog;
    return dialog.exec() == QDialog::Accepted;
}
