/*
 * Qt face of the reversal reason dialog, with widgets mirroring a ReasonDialog model. Clicks and
 * edits write into model_. showModel repaints the radios and the combo's enabled state from the
 * model. Confirma asks model_.confirm, then either stores the choice and accepts or moves focus to
 * the field to fix. ask fetches the form, resets model and widgets through Form_Activate, shows it
 * modally, reads choice_ and unloads the form, so each call starts from fresh state.
 */
#include "consumption/ui/alteracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"

alteracao::alteracao() {
    setObjectName(QStringLiteral("alteracao"));
    setWindowTitle(QString());
    setModal(true);

    // Creates a radio button parented to the dialog and stores it in the member passed by
    // reference.
    auto radio = [this](QRadioButton *&b, const QString &caption, const char *name) {
        b = new QRadioButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    radio(Option5, QStringLiteral("Altera Comanda"), "Option5");
    radio(Option1, QStringLiteral("Cortesia do Produto"), "Option1");
    radio(Option3, QStringLiteral("Perda do produto"), "Option3");
    radio(option4, QStringLiteral("Devolução ao estoque"), "option4");
    Combo1 = editableCombo("Combo1", {}, this);
    // The target text is limited to 12 characters.
    Combo1->lineEdit()->setMaxLength(12);
    Combo1->setMinimumWidth(90);
    Check1 = new QCheckBox(QStringLiteral(" Almoço"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label1 = new QLabel(QStringLiteral("Motivo"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    motivo = new QPlainTextEdit(this);
    motivo->setObjectName(QStringLiteral("motivo"));
    motivo->setTabChangesFocus(true);
    Command1 = new QPushButton(QStringLiteral("Confirma"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Volta"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Text1 only displays the order number, so it is disabled.
    Text1->setEnabled(false);
    Text1->setMaximumWidth(90);

    auto *options = new QGridLayout;
    options->addWidget(Option5, 0, 0);
    options->addWidget(Combo1, 0, 1);
    options->addWidget(Option1, 1, 0, 1, 2);
    options->addWidget(Option3, 2, 0, 1, 2);
    options->addWidget(option4, 3, 0, 1, 2);
    options->addWidget(Check1, 4, 0, 1, 2);
    options->setRowStretch(5, 1);
    auto *reason = new QVBoxLayout;
    reason->addWidget(Label1);
    reason->addWidget(motivo);
    auto *middle = new QHBoxLayout;
    middle->addLayout(options);
    middle->addLayout(reason, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Command1);
    bottom->addWidget(Command2);
    bottom->addStretch();
    bottom->addWidget(Text1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(middle);
    all->addLayout(bottom);
    resize(520, 260);

    // Tab order as the dialog's controls stand.
    setTabOrder(Option1, Option3);
    setTabOrder(Option3, option4);
    setTabOrder(option4, Option5);
    setTabOrder(Option5, Combo1);
    setTabOrder(Combo1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, motivo);

    const auto pick = [this](ReversalKind kind) {
        model_.select(kind);
        showModel();
    };
    connect(Option1, &QRadioButton::clicked, this, [pick] { pick(ReversalKind::Courtesy); });
    connect(Option3, &QRadioButton::clicked, this, [pick] { pick(ReversalKind::Loss); });
    connect(option4, &QRadioButton::clicked, this, [pick] { pick(ReversalKind::Return); });
    // Transfer also moves focus to the combo so the target can be typed at once.
    connect(Option5, &QRadioButton::clicked, this, [this, pick] {
        pick(ReversalKind::Transfer);
        Combo1->setFocus();
    });
    // The filter watches Option5 losing focus, which runs transferOptionLeft.
    Option5->installEventFilter(this);
    connect(Combo1, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { model_.setTarget(text); });
    // The model's reason is replaced by the whole text on each edit.
    connect(motivo, &QPlainTextEdit::textChanged, this, [this] { model_.setMotivo(motivo->toPlainText()); });
    connect(Command1, &QPushButton::clicked, this, &alteracao::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &alteracao::Command2_Click);
    // Escape and the close box give up, as "Volta" does.
    connect(this, &QDialog::rejected, this, [this] { choice_.reset(); });
}

std::optional<ReversalChoice> alteracao::ask(const QString &pedido, const QString &source) {
    alteracao &d = forms().form<alteracao>();
    d.source_ = source;
    d.Form_Activate(pedido);
    showModal(&d);
    // The choice is read into a local before the form is unloaded.
    const std::optional<ReversalChoice> choice = d.choice();
    forms().unload<alteracao>();
    return choice;
}

void alteracao::Form_Activate(const QString &pedido) {
    choice_.reset();
    // The model is reset first so the widgets below copy its fresh state.
    model_.activate(PdvDb::live(), pedido);
    {
        // The blocker stops clear and addItems from firing currentTextChanged, which would write
        // list entries into the model's target.
        const QSignalBlocker block(Combo1);
        Combo1->clear();
        Combo1->addItems(model_.comandas());
        Combo1->setEditText(QString());
    }
    {
        // Blocked so that clearing does not call setMotivo; the model's reason is already empty.
        const QSignalBlocker block(motivo);
        motivo->clear();
    }
    Text1->setText(model_.pedido());
    Check1->setChecked(model_.lunch());
    showModel();
}

void alteracao::showModel() {
    // Auto-exclusive is turned off while unchecking because Qt will not clear the checked button
    // of an exclusive group with setChecked(false).
    for (QRadioButton *b : {Option1, Option3, option4, Option5}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    if (const auto &o = model_.option()) {
        switch (*o) {
            case ReversalKind::Courtesy:
                Option1->setChecked(true);
                break;
            case ReversalKind::Loss:
                Option3->setChecked(true);
                break;
            case ReversalKind::Return:
                option4->setChecked(true);
                break;
            case ReversalKind::Transfer:
                Option5->setChecked(true);
                break;
        }
    }
    Combo1->setEnabled(model_.targetEnabled());
}

void alteracao::Command1_Click() {
    const ReasonDialog::Confirmation c = model_.confirm(PdvDb::live(), source_);
    // Repaints first because confirm may re-enable the target combo.
    showModel();
    if (c.choice) {
        choice_ = c.choice;
        accept();
        return;
    }
    // Focus moves only when the dialog stays open; Focus::None leaves it where it is.
    if (c.focus == ReasonDialog::Focus::Target) Combo1->setFocus();
    if (c.focus == ReasonDialog::Focus::Motivo) motivo->setFocus();
}

void alteracao::Command2_Click() {
    // Clearing choice_ makes ask return nothing.
    choice_.reset();
    reject();
}

bool alteracao::eventFilter(QObject *watched, QEvent *event) {
    // Only Option5 losing focus is handled; every event is still passed to the base filter.
    if (watched == Option5 && event->type() == QEvent::FocusOut) {
        model_.transferOptionLeft();
        Combo1->setEnabled(model_.targetEnabled());
    }
    return QDialog::eventFilter(watched, event);
}
