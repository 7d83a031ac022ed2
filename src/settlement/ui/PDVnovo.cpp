/*
 * Builds and runs the payment dialog as a thin face over a Payment model. Each widget event hands
 * the typed text to the model and asks it what to do, and showModel then copies every caption,
 * amount, colour and enabled state back from the model. boxOf and boxFor map the five boxes to
 * Payment::Box values, and an event filter on the boxes turns Enter, fill keys, focus changes and
 * refused amounts into model calls. setHandOver must come before the first show, since
 * Form_Activate passes the hand-over to the model only on that first showEvent. GRAVA records
 * against the live database and closes with the outcome; SAIR rejects, leaving the outcome Open.
 */
#include "settlement/ui/PDVnovo.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "data/pdvdb.h"
#include "platform/ui/charfilter.h"
#include "platform/ui/forms.h"

namespace {
using Box = Payment::Box;

const QColor kBlue(0, 0, 255);
const QColor kShortRed(255, 0, 0);

// Each payment row has its colour: dark behind the caption, light in the box.
struct RowColours {
    QColor dark;
    QColor light;
};
// Indexed by box number, in the same order as the caption and box arrays in buildFace: cash, debit
// card, credit card, PIX, voucher.
const RowColours kRowColours[Payment::kBoxes] = {
    {QColor(0, 100, 0), QColor(210, 255, 210)},    // cash
    {QColor(0, 0, 128), QColor(210, 225, 255)},    // debit card
    {QColor(100, 0, 120), QColor(240, 215, 250)},  // credit card
    {QColor(0, 110, 110), QColor(210, 250, 250)},  // PIX
    {QColor(150, 80, 0), QColor(255, 235, 200)},   // voucher
};

void setTextColour(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

void setColours(QWidget *w, QPalette::ColorRole background, const QColor &back, QPalette::ColorRole text,
                const QColor &fore) {
    QPalette p = w->palette();
    p.setColor(background, back);
    p.setColor(text, fore);
    w->setPalette(p);
    // Without auto-fill the Window colour set on a label would not be painted behind it.
    w->setAutoFillBackground(true);
}
}  // namespace

PDVnovo::PDVnovo() {
    setObjectName(QStringLiteral("PDVnovo"));
    setWindowTitle(QString());
    buildFace();
}

PDVnovo::~PDVnovo() {
    // The boxes lose the focus while they are destroyed; the model has nothing more to hear.
    for (int b = 0; b < Payment::kBoxes; ++b) boxOf(static_cast<Box>(b))->removeEventFilter(this);
}

void PDVnovo::buildFace() {
    QFont caption = font();
    caption.setPointSize(24);
    QFont value = caption;
    value.setBold(true);
    QFont reminder = font();
    reminder.setPointSize(18);
    reminder.setBold(true);

    // Creates the label as a child of the dialog and stores it through the reference, so the
    // member is set before the widget is placed in the grid.
    auto label = [&](QLabel *&l, const QString &text, const char *name, const QFont &f) {
        l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(f);
        return l;
    };

    auto *left = new QGridLayout;
    left->setHorizontalSpacing(16);  // a long amount never touches its caption
    left->addWidget(label(total, QStringLiteral("TOTAL GASTO"), "total", caption), 0, 0);
    left->addWidget(label(LABELTOTAL, QString(), "LABELTOTAL", value), 0, 1);
    left->addWidget(label(Label9, QStringLiteral("CRÉDITO"), "Label9", caption), 1, 0);
    left->addWidget(label(Label10, QString(), "Label10", value), 1, 1);
    left->addWidget(label(Label3, QStringLiteral("RECEBIDO"), "Label3", caption), 2, 0);
    left->addWidget(label(Label5, QString(), "Label5", value), 2, 1);
    left->addWidget(label(Label6, QStringLiteral("FALTAM"), "Label6", caption), 3, 0);
    left->addWidget(label(Label4, QString(), "Label4", value), 3, 1);
    // Every amount the dialog can show fits whole, so the dialog never grows past the screen.
    const int widest = QFontMetrics(value).horizontalAdvance(Payment::widestAmountText()) + 8;
    for (QLabel *l : {LABELTOTAL, Label10, Label5, Label4}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(widest);
    }
    // Row 4 takes the spare height, so the four amount rows stay at the top.
    left->setRowStretch(4, 1);

    auto *right = new QGridLayout;
    // The four arrays are indexed by the same box number b, so entry b of each belongs to one
    // payment row; reordering one of them alone would pair a caption, name and box of different
    // rows.
    QLabel **captions[Payment::kBoxes] = {&Label1, &Label2, &Label11, &Label12, &Label14};
    QLineEdit **boxes[Payment::kBoxes] = {&Text1, &Text2, &Text5, &Text6, &Text7};
    const char *captionNames[Payment::kBoxes] = {"Label1", "Label2", "Label11", "Label12", "Label14"};
    const char *boxNames[Payment::kBoxes] = {"Text1", "Text2", "Text5", "Text6", "Text7"};
    for (int b = 0; b < Payment::kBoxes; ++b) {
        QLabel *c = label(*captions[b], Payment::caption(static_cast<Box>(b)), captionNames[b], caption);
        setColours(c, QPalette::Window, kRowColours[b].dark, QPalette::WindowText, Qt::white);
        c->setContentsMargins(8, 0, 8, 0);
        auto *box = new QLineEdit(this);
        box->setObjectName(boxNames[b]);
        box->setFont(value);
        box->setAlignment(Qt::AlignRight);
        // Sixteen characters at most per typed amount.
        box->setMaxLength(16);
        // A paste or a drop keeps what an amount is written with ("R$ 1.234,56" reads as one).
        acceptOnly(box, [](QChar c) { return isShownAmountChar(c) || QStringLiteral("R$ -").contains(c); });
        // Every amount a comanda can be settled with shows whole (the frame and margins take a few pixels).
        box->setFixedWidth(
            std::max(260, box->fontMetrics().horizontalAdvance(Settlement::largestAmountText()) + 12));
        setColours(box, QPalette::Base, kRowColours[b].light, QPalette::Text, Qt::black);
        QPalette off = box->palette();
        off.setColor(QPalette::Disabled, QPalette::Base, QColor(190, 190, 190));  // the debit box of a refund
        box->setPalette(off);
        // The dialog's eventFilter sees every key press and focus change of the box before the box
        // does.
        box->installEventFilter(this);
        *boxes[b] = box;
        right->addWidget(c, b, 0);
        right->addWidget(box, b, 1);
    }
    // Tab runs down the boxes in box order; the buttons take no part, since they only take focus
    // on a click.
    for (int b = 1; b < Payment::kBoxes; ++b) setTabOrder(*boxes[b - 1], *boxes[b]);

    label(Label13, QStringLiteral("Lembre-se de lançar a passagem recebida na entrada"), "Label13", reminder);
    Label13->setWordWrap(true);
    setColours(Label13, QPalette::Window, QColor(64, 64, 64), QPalette::WindowText, Qt::black);
    // Hidden until showModel finds the model asking for the reminder.
    Label13->setVisible(false);

    Command1 = new QPushButton(QStringLiteral("GRAVA"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("SAIR"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton *b : {Command1, Command2}) {
        b->setFont(value);
        b->setFocusPolicy(Qt::ClickFocus);  // not Tab stops
        b->setMinimumHeight(56);
    }
    // Enter on GRAVA, once the payment is complete and it holds the focus, records.
    Command1->setAutoDefault(true);
    // SAIR never becomes the button Enter presses, even when it holds the focus.
    Command2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    auto *grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(Label13, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->setHorizontalSpacing(30);
    // SetFixedSize sizes the dialog to its layout's size hint and forbids resizing, which is why
    // the amount labels and the boxes reserve room for their widest text.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    // Every second Timer1_Timer flips the reminder's text colour, which makes Label13 blink while
    // it is shown.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Voucher, and any value outside the listed cases, falls through to Text7.
QLineEdit *PDVnovo::boxOf(Box box) const {
    switch (box) {
        case Box::Cash:
            return Text1;
        case Box::Debit:
            return Text2;
        case Box::CreditCard:
            return Text5;
        case Box::Pix:
            return Text6;
        case Box::Voucher:
            break;
    }
    return Text7;
}

// A linear search over the boxes; box is written only when a match is found.
bool PDVnovo::boxFor(QObject *widget, Box &box) const {
    for (int b = 0; b < Payment::kBoxes; ++b) {
        if (boxOf(static_cast<Box>(b)) != widget) continue;
        box = static_cast<Box>(b);
        return true;
    }
    return false;
}

void PDVnovo::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Later shows, such as a return from another window, do not reset the model.
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void PDVnovo::Form_Activate() {
    outcome_ = Payment::Outcome::Open;
    // The model starts from handOver_, so the settlement screen must call setHandOver before the
    // dialog first shows.
    model_.activate(handOver_);
    showModel();
    Text1->setFocus();
}

void PDVnovo::take(Box box) {
    // Only hands the text to the model; it neither checks the amount nor redraws.
    model_.type(box, boxOf(box)->text());
}

void PDVnovo::showModel() {
    total->setText(model_.caption());
    LABELTOTAL->setText(model_.amountText());
    Label10->setText(model_.creditText());
    Label5->setText(model_.receivedText());
    Label6->setText(model_.differenceCaption());
    Label4->setText(model_.differenceText());
    // The difference caption and amount share one colour: blue when the model says so, red
    // otherwise.
    const QColor colour = model_.differenceInBlue() ? kBlue : kShortRed;
    setTextColour(Label6, colour);
    setTextColour(Label4, colour);
    Label13->setVisible(model_.reminderVisible());
    for (int b = 0; b < Payment::kBoxes; ++b) {
        const auto box = static_cast<Box>(b);
        QLineEdit *w = boxOf(box);
        // Rewriting an equal text would move the cursor of a box being typed in.
        if (w->text() != model_.text(box)) w->setText(model_.text(box));
        // The model decides which boxes can be typed in, such as the debit box of a refund, which
        // the palette greys.
        w->setEnabled(model_.enabled(box));
    }
}

bool PDVnovo::eventFilter(QObject *watched, QEvent *event) {
    Box box;
    // Events of any widget other than the payment boxes get the default handling.
    if (!boxFor(watched, box)) return QDialog::eventFilter(watched, event);
    QLineEdit *w = boxOf(box);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The text is taken first so the model judges exactly what the box holds.
                take(box);
                // A refused amount is told and stays as typed, selected, with the focus.
                if (!model_.checked(box)) {
                    w->selectAll();
                    return true;
                }
                // Accepted: the model takes the amount in, the face is redrawn, and the focus
                // moves to the box the model names next.
                model_.enter(box);
                showModel();
                boxOf(model_.next(box))->setFocus(Qt::TabFocusReason);
                return true;
            }
            const QString text = key->text();
            if (text.isEmpty() || !text.at(0).isPrint()) return false;  // moves, Backspace, shortcuts
            // A single fill key asks the model to fill this box; when that completes the payment
            // the focus goes to GRAVA, so the next Enter records.
            if (text.size() == 1 && Payment::isFillKey(text.at(0))) {
                take(box);
                const bool complete = model_.fill(box);
                showModel();
                if (complete) Command1->setFocus();
                return true;
            }
            // A character the model does not accept is swallowed; accepted ones reach the box.
            for (QChar c : text)
                if (!Payment::keyAccepted(c)) return true;
            return false;
        }
        case QEvent::FocusIn:
            // Typing replaces the amount: the whole text is selected, also after a click.
            QTimer::singleShot(0, w, &QLineEdit::selectAll);
            return false;
        case QEvent::FocusOut:
            take(box);
            if (!model_.refusal(box).isEmpty()) {
                // Told once the focus has moved on, and it comes back. GRAVA and SAIR judge a refused
                // amount themselves, and a dialog that loses the activation keeps it as it is.
                if (Box to; boxFor(QApplication::focusWidget(), to))
                    QTimer::singleShot(0, w, [this, w] {
                        Box refused;
                        if (!isVisible() || !boxFor(w, refused)) return;
                        take(refused);
                        if (model_.checked(refused)) return;
                        w->setFocus(Qt::OtherFocusReason);
                    });
                // A refused amount skips leave, so it does not count toward the payment until it
                // is corrected.
                return false;
            }
            // An accepted amount is committed on leaving the box, and the totals are redrawn.
            model_.leave(box);
            showModel();
            return false;
        default:
            return QDialog::eventFilter(watched, event);
    }
}

void PDVnovo::Command1_Click() {
    // Every box is taken first, so GRAVA judges what is on screen even when the last box typed in
    // never lost the focus.
    for (int b = 0; b < Payment::kBoxes; ++b) take(static_cast<Box>(b));
    const Payment::Outcome outcome = model_.grava(PdvDb::live());
    showModel();
    // Open means nothing was recorded: the dialog stays open, and the focus goes to the box the
    // model reports as refused, if any.
    if (outcome == Payment::Outcome::Open) {
        if (const std::optional<Box> refused = model_.refused())
            boxOf(*refused)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The outcome is stored before accept so the settlement screen can read it once the dialog has
    // closed.
    outcome_ = outcome;
    accept();
}

void PDVnovo::Command2_Click() {
    reject();
}

void PDVnovo::Timer1_Timer() {
    // Alternates white and black on each tick.
    reminderWhite_ = !reminderWhite_;
    setTextColour(Label13, reminderWhite_ ? Qt::white : Qt::black);
}
