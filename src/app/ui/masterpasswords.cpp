/*
 * Runs the first-start dialog that asks only for the master passwords not stored yet. The
 * constructor reads the stored state once into askFirst_ and askSecond_ and hides the rows of a
 * master that is already set. "OK" goes to save(), which checks the four boxes with problem() and
 * stores only the masters that were asked for before it closes. problem() is static and reads the
 * stored state again itself, so it can be called without a dialog. ensureSet() returns at once
 * when both masters are stored, so a caller can run it on every start.
 */
#include "app/ui/masterpasswords.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/passwords.h"

// Both flags are fixed here, before any row is built; save() stores according to them, not
// according to the stored state at the moment "OK" is pressed.
MasterPasswordsDialog::MasterPasswordsDialog()
    : askFirst_(!passwords::masterIsSet(passwords::Master::First)),
      askSecond_(!passwords::masterIsSet(passwords::Master::Second)) {
    setWindowTitle(QStringLiteral("Senhas mestras"));
    // Every box is masked, named and owned by the dialog as its parent.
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
    // setRowVisible hides the label together with its box, so a master that is already set shows
    // neither its prompt nor its "Repita:" line.
    for (QLineEdit *box : {first, firstAgain}) form->setRowVisible(box, askFirst_);
    for (QLineEdit *box : {second, secondAgain}) form->setRowVisible(box, askSecond_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    // The "first execution" text appears only when both masters are missing; with one missing, the
    // dialog asks for "the one that is missing".
    layout->addWidget(new QLabel(askFirst_ && askSecond_
                                     ? QStringLiteral("Primeira execução: escolha as duas senhas mestras.")
                                     : QStringLiteral("Escolha a senha mestra que falta."),
                                 this));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString MasterPasswordsDialog::problem(const QString &first, const QString &firstAgain, const QString &second,
                                       const QString &secondAgain) {
    using passwords::Master;
    // The stored state is read here rather than taken from a dialog, because problem() is static.
    const bool askFirst = !passwords::masterIsSet(Master::First);
    const bool askSecond = !passwords::masterIsSet(Master::Second);
    // Emptiness is checked before repetition: a first box left empty with "x" in its repeat box
    // reports the missing password, not the mismatch.
    if ((askFirst && first.isEmpty()) || (askSecond && second.isEmpty()))
        return QStringLiteral("As duas senhas mestras são obrigatórias.");
    if ((askFirst && first != firstAgain) || (askSecond && second != secondAgain))
        return QStringLiteral("As senhas repetidas não conferem.");
    // With both masters asked for, the two typed texts are compared. With one asked for, the typed
    // text is matched against the master that is stored: if Second is stored as "abc" and "abc" is
    // typed as First, same is true and the value is refused. With neither asked for, nothing was
    // typed, so this check is false.
    const bool same = askFirst && askSecond ? first == second
                      : askFirst            ? passwords::matchesMaster(Master::Second, first)
                      : askSecond           ? passwords::matchesMaster(Master::First, second)
                                            : false;
    if (same) return QStringLiteral("As duas senhas mestras devem ser diferentes.");
    return {};
}

void MasterPasswordsDialog::save() {
    const QString why = problem(first->text(), firstAgain->text(), second->text(), secondAgain->text());
    if (!why.isEmpty()) {
        // On a problem the dialog stays open with the boxes as typed, and nothing is stored.
        msgBox(why, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // The First master is stored before the Second; accept() is reached only after both stores
    // that were asked for.
    if (askFirst_) passwords::setMaster(passwords::Master::First, first->text());
    if (askSecond_) passwords::setMaster(passwords::Master::Second, second->text());
    accept();
}

// With both masters stored, no dialog is built. Otherwise Cancel or the close box gives false, and
// a successful save() gives true.
bool MasterPasswordsDialog::ensureSet() {
    if (passwords::masterIsSet(passwords::Master::First) && passwords::masterIsSet(passwords::Master::Second))
        return true;
    MasterPasswordsDialog dialog;
    return dialog.exec() == QDialog::Accepted;
}
