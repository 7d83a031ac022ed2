#include "settings/ui/dayvalueswindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "data/pdvdb.h"
#include "platform/dialogs.h"
#include "platform/ui/charfilter.h"
#include "platform/ui/forms.h"
#include "platform/ui/judgedbox.h"
#include "settings/settingswindow.h"
#include "state/consolestate.h"

namespace {
constexpr int kBoxes = 3;
}

DayValuesWindow::DayValuesWindow(DayValuesForm::Kind kind) : form_(kind) {
    const bool escuna = kind == DayValuesForm::Kind::Escuna;
    setWindowTitle(QStringLiteral("Valor da passagem"));
    // No close box: the window closes through its buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("DayValuesWindow { background: rgb(128,128,255); }"));
    setAttribute(Qt::WA_StyledBackground);
    // acerto is wide enough for its "editar" and "Sair" buttons: they are how its locked boxes are
    // reached.
    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(13.5);
    const QString captions[kBoxes] = {QStringLiteral("Caixa Inicial :"),
                                      QStringLiteral("Valor da Passagem :"),
                                      QStringLiteral("Couvert Artístico :")};
    // The captions show whole in the desktop's face: where the widest needs more than its place,
    // the boxes and buttons move right and the window grows by as much.
    const QFontMetrics metrics(big);
    int widest = 0;
    for (const QString &c : captions) widest = std::max(widest, metrics.horizontalAdvance(c));
    const int grow = std::max(0, widest + metrics.averageCharWidth() / 2 - twipsToPixels(3015));
    const auto x = [grow](int twips) { return twipsToPixels(twips) + grow; };
    setFixedSize(twipsToPixels(escuna ? 4710 : 7455) + grow, twipsToPixels(escuna ? 2265 : 2280));

    const QString colours[kBoxes] = {escuna ? "rgb(255,255,192)" : "rgb(192,192,192)",
                                     escuna ? "rgb(192,255,192)" : "rgb(192,192,192)",
                                     escuna ? "rgb(192,192,255)" : "rgb(192,192,192)"};
    QLabel **labels[kBoxes] = {&Label3, &Label1, &Label2};
    QLineEdit **boxes[kBoxes] = {&Mask3, &Mask1, &Mask2};
    const char *labelNames[kBoxes] = {"Label3", "Label1", "Label2"};
    const char *boxNames[kBoxes] = {"Mask3", "Mask1", "Mask2"};
    for (int r = 0; r < kBoxes; ++r) {
        QLabel *l = *labels[r] = new QLabel(captions[r], this);
        l->setObjectName(labelNames[r]);
        l->setFont(big);
        l->setStyleSheet(QStringLiteral("background: %1;").arg(colours[r]));
        l->setGeometry(twipsToPixels(60), twipsToPixels(120 + r * 600), twipsToPixels(3015) + grow,
                       twipsToPixels(495));
        QLineEdit *b = *boxes[r] = new QLineEdit(this);
        b->setObjectName(boxNames[r]);
        b->setFont(big);
        b->setMaxLength(64);
        b->setGeometry(x(3120), twipsToPixels(120 + r * 600), twipsToPixels(1500), twipsToPixels(495));
        b->installEventFilter(this);
        // Keys go through the key filter below; a paste or a drop keeps only what an amount shows.
        acceptOnly(b, isShownAmountChar);
    }
    // Told as "Ok" tells it.
    for (QLineEdit *b : {Mask3, Mask1, Mask2})
        judgeWhereTyped(
            b, [box = boxFor(b)](const QString &text) { return DayValuesForm::refusal(box, text); },
            MsgIcon::Exclamation, std::nullopt);
    QFont buttonFont = font();
    buttonFont.setBold(true);
    buttonFont.setPointSizeF(9.75);
    auto button = [&](QPushButton *&b, const QString &caption, const char *name, int left, int y) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(buttonFont);
        b->setGeometry(x(left), twipsToPixels(y), twipsToPixels(1215), twipsToPixels(375));
    };
    button(Command1, QStringLiteral("Ok"), "Command1", 3400, 1860);
    button(Command2, QStringLiteral("Sair"), "Command2", 6180, 1860);
    button(Command3, QStringLiteral("editar"), "Command3", 4740, 120);
    button(Command4, QStringLiteral("editar"), "Command4", 4740, 720);
    button(Command5, QStringLiteral("editar"), "Command5", 4740, 1320);
    // escuna: its "Sair" and "editar" lie outside the window, where Tab would lose the focus.
    for (QPushButton *b : {Command2, Command3, Command4, Command5}) b->setVisible(!escuna);
    // Tab goes down the boxes as Enter does (opening cash, price, cover charge), then the buttons.
    setTabOrder(Mask3, Mask1);
    setTabOrder(Mask1, Mask2);
    setTabOrder(Mask2, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command5);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { edit(Mask3); });
    connect(Command4, &QPushButton::clicked, this, [this] { edit(Mask1); });
    connect(Command5, &QPushButton::clicked, this, [this] { edit(Mask2); });
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });

    form_.load(PdvDb::live());
    fromForm();
    // Only the opening cash can be typed until something enables the other two.
    Mask1->setEnabled(false);
    Mask2->setEnabled(false);
}

QLineEdit *DayValuesWindow::boxOf(DayValuesForm::Box b) const {
    return b == DayValuesForm::TicketPrice ? Mask1 : b == DayValuesForm::CoverCharge ? Mask2 : Mask3;
}

DayValuesForm::Box DayValuesWindow::boxFor(const QLineEdit *box) const {
    return box == Mask1   ? DayValuesForm::TicketPrice
           : box == Mask2 ? DayValuesForm::CoverCharge
                          : DayValuesForm::OpeningCash;
}

void DayValuesWindow::toForm() {
    for (auto b : {DayValuesForm::TicketPrice, DayValuesForm::CoverCharge, DayValuesForm::OpeningCash})
        form_.box(b) = boxOf(b)->text();
}

void DayValuesWindow::fromForm() {
    for (auto b : {DayValuesForm::TicketPrice, DayValuesForm::CoverCharge, DayValuesForm::OpeningCash})
        boxOf(b)->setText(form_.box(b));
}

bool DayValuesWindow::appliesZeroRule(QLineEdit *box) const {
    return form_.kind() == DayValuesForm::Kind::Escuna || box == Mask3;
}

void DayValuesWindow::edit(QLineEdit *box) {
    box->setEnabled(true);
    box->setFocus();
}

void DayValuesWindow::Form_Activate() {
    toForm();
    form_.activate();
    if (form_.kind() == DayValuesForm::Kind::Escuna) {
        Command1->setFocus();
    } else {
        Mask3->setEnabled(true);
        Mask3->setFocus();
    }
}

bool DayValuesWindow::eventFilter(QObject *watched, QEvent *event) {
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Typing replaces the amount: selected after the click that gave the focus has placed the caret.
        QTimer::singleShot(0, box, [box] {
            if (box->hasFocus()) box->selectAll();
        });
    } else if (event->type() == QEvent::FocusOut) {
        // An edited box shows its amount in the display form once it is left; a refused one keeps
        // the text as typed, to be corrected.
        if (!DayValuesForm::refusal(boxFor(box), box->text()).isEmpty()) return false;
        const bool edited = box->isModified();
        if (appliesZeroRule(box)) box->setText(DayValuesForm::zeroRule(box->text()));
        if (edited) box->setText(DayValuesForm::displayed(box->text()));
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on: opening cash, ticket price, cover charge, "Ok", passing disabled boxes.
            const QList<QWidget *> order{Mask3, Mask1, Mask2, Command1};
            for (qsizetype i = order.indexOf(box) + 1; i < order.size(); ++i) {
                if (order[i]->isEnabled()) {
                    order[i]->setFocus();
                    break;
                }
            }
            return true;
        }
        const QString text = key->text();
        if (text.isEmpty()) return false;  // moves and edits without a character
        // Tab moves on, and the editing shortcuts (select all, copy, paste ...) type nothing: a
        // paste still goes through the box's character filter.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
            key->modifiers().testFlag(Qt::ControlModifier))
            return false;
        for (QChar c : text)
            if (!DayValuesForm::keyAccepted(c)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DayValuesWindow::Command1_Click() {
    toForm();
    if (const std::optional<DayValuesForm::Refusal> refused = form_.refusal()) {
        msgBox(refused->message, MsgButtons::OK, MsgIcon::Exclamation);
        boxOf(refused->box)->setEnabled(true);
        boxOf(refused->box)->setFocus();
        return;
    }
    form_.ok(console().operatorPanel());
    fromForm();
    finish();
}

void DayValuesWindow::storeBoxes() {
    if (stored_) return;
    stored_ = true;
    toForm();
    if (!form_.store(PdvDb::live())) reportRowsNotStored();
}

void DayValuesWindow::closeEvent(QCloseEvent *event) {
    // Closed by the window system: acerto leaves as its "Sair" does; escuna waits for its "Ok".
    event->ignore();
    if (form_.kind() == DayValuesForm::Kind::Acerto) Command2_Click();
}
