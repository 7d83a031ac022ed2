#pragma once
// The payment dialog without its widgets: the amount to settle (or to pay back when the partner's
// credit exceeds the comanda), the five payment boxes as the texts they show, what was received and
// what is missing or due back as change, and GRAVA, which closes the comanda (closecommit.h) and
// files its log line once the close is written.
#include <QChar>
#include <QString>
#include <array>

#include "platform/money.h"
#include "settlement/closecommit.h"
#include "settlement/settlement.h"

class Database;

class Payment {
  public:
    // The payment boxes, in the order Enter and Tab go through them.
    enum class Box {
        Cash,        // Text1 "DINHEIRO"
        Debit,       // Text2 "DÉBITO"
        CreditCard,  // Text5 "CRÉDITO"
        Pix,         // Text6 "PIX"
        Voucher,     // Text7 "VALE"
    };
    static constexpr int kBoxes = 5;

    // What the settlement screen hands over.
    struct HandOver {
        Money amount;        // LABELTOTAL: the comanda before the agent credit
        Money credit;        // the agent credit
        QString creditText;  // Label10: the agent credit as the screen shows it
        bool passagePaid = false;
        ClosingComanda comanda;

        // "Fecha Comanda": the loaded comanda with the amounts the screen shows. Only while a comanda
        // is loaded.
        static HandOver from(const Settlement &screen);
    };

    enum class Outcome {
        Open,          // nothing written; the dialog stays as it is
        Recorded,      // the comanda is closed and its log line filed ("sim")
        LinesChanged,  // the comanda's lines changed since the load: nothing written
    };

    static const QString kZero;  // "R$ 0,00"

    // Form_Activate: the amount to settle, the captions, the boxes empty.
    void activate(const HandOver &handOver);

    // Keys a payment box takes: digits, the comma, Backspace, Enter and the fill keys.
    static bool keyAccepted(QChar c);
    // The fill keys: "*" and "ç".
    static bool isFillKey(QChar c);

    // The text of a box as typed.
    void type(Box box, const QString &text);
    // Received, missing or change, and the captions. True when the payment is complete (the focus
    // then goes to GRAVA).
    bool recompute();
    // Enter: recompute; the box the focus goes to next is next(box).
    bool enter(Box) { return recompute(); }
    Box next(Box box) const;
    // A fill key: the box takes what completes the payment with the other boxes as they stand
    // (nothing when they already cover it), then recompute.
    bool fill(Box box);
    // Leaving a box: its text in the currency form (an empty box stays empty), then recompute.
    bool leave(Box box);

    // GRAVA: asks about a short payment and the change, closes the comanda and files the log line.
    Outcome grava(const Database &db);

    const QString &text(Box box) const { return boxes_[index(box)]; }
    bool enabled(Box box) const { return box != Box::Debit || !refund_; }
    bool refund() const { return refund_; }
    const QString &caption() const { return caption_; }                // total: "Receber" / "Reembousar"
    const QString &amountText() const { return amountText_; }          // LABELTOTAL
    const QString &creditText() const { return creditText_; }          // Label10
    const QString &receivedText() const { return received_; }          // Label5
    const QString &differenceCaption() const { return diffCaption_; }  // Label6: "FALTAM" / "TROCO"
    const QString &differenceText() const { return diff_; }            // Label4
    bool differenceInBlue() const { return blue_; }                    // else red
    bool reminderVisible() const { return reminder_; }                 // Label13
    const QString &result() const { return result_; }                  // Text4: "sim" once recorded

  private:
    static int index(Box box) { return static_cast<int>(box); }
    // The amount a box counts with: its text read as an amount, rounded to the cent; an empty box
    // or a text that is no amount counts 0.
    Money value(Box box) const;
    Money received() const;

    std::array<QString, kBoxes> boxes_;
    ClosingComanda comanda_;
    bool refund_ = false;
    QString caption_ = QStringLiteral("TOTAL GASTO");
    Money toSettle_;  // what LABELTOTAL shows, as an amount
    QString amountText_;
    QString creditText_;
    QString received_;
    QString diffCaption_ = QStringLiteral("FALTAM");
    QString diff_;
    bool blue_ = true;
    bool reminder_ = false;
    QString result_ = QStringLiteral("Text4");
};
