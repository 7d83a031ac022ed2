#pragma once
// The payment dialog without its widgets: the amount to settle (or to pay back when the partner's
// credit exceeds the comanda), the five payment boxes as the texts they show, what was received and
// what is missing or due back as change, and GRAVA, which closes the comanda (closecommit.h) and
// files its log line once the close is written.
//
// Every box holds to what an amount of a comanda can be (orders/linequantity.h), and so do the boxes
// together: a text past it, or one that is no amount, is refused where it is typed and is never
// counted, shown again or stored as another amount.
#include <QChar>
#include <QString>
#include <array>
#include <optional>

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

    // The caption of a box: "DINHEIRO", "DÉBITO", "CRÉDITO", "PIX", "VALE".
    static QString caption(Box box);
    // The widest text an amount label shows: "-R$ 99.999.999,99".
    static QString widestAmountText();

    // Form_Activate: the amount to settle, the captions, the boxes empty.
    void activate(const HandOver &handOver);

    // Keys a payment box takes: digits, the comma, Backspace, Enter and the fill keys.
    static bool keyAccepted(QChar c);
    // The fill keys: "*" and "ç".
    static bool isFillKey(QChar c);

    // The text of a box as typed.
    void type(Box box, const QString &text);
    // Why the box's text is not taken, empty when it is: "Valor inválido em \"DINHEIRO\"" for a text
    // that is no amount or a negative one, "Valor fora do limite em \"DINHEIRO\" (no máximo R$
    // 99.999.999,99)" past the bound, "Total recebido fora do limite (no máximo R$ 99.999.999,99)"
    // when the boxes together pass it. An empty box is 0.
    QString refusal(Box box) const;
    // The box GRAVA names for a refusal (the first refused one; for the total, the box typed last).
    std::optional<Box> refused() const;
    // Whether the box's text is taken; if not, says why in a box. The caller keeps the focus there.
    bool checked(Box box) const;
    // Received, missing or change, and the captions. True when the payment is complete (the focus
    // then goes to GRAVA). While a box is refused nothing changes.
    bool recompute();
    // Enter: recompute; the box the focus goes to next is next(box).
    bool enter(Box) { return recompute(); }
    Box next(Box box) const;
    // A fill key: the box takes what completes the payment with the other boxes as they stand
    // (nothing when they already cover it), then recompute. What the box held is replaced.
    bool fill(Box box);
    // Leaving a box: its text in the currency form (an empty box stays empty), then recompute. A
    // refused text stays as typed and nothing changes.
    bool leave(Box box);

    // GRAVA: refuses while a box is refused (the caller gives it the focus); asks about a short
    // payment and the change, closes the comanda and files the log line. A change typed over the
    // one proposed that leaves less than is due is asked about as a short payment (not for a refund,
    // which keeps its rule); one that passes the cash received is refused. Nothing is written unless
    // the comanda is closed.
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
    // counts 0. Only for a box that is not refused.
    Money value(Box box) const;
    // The boxes together; none past what an amount holds.
    std::optional<Money> received() const;
    // Why the box's own text is not taken (the total aside).
    QString ownRefusal(Box box) const;
    bool receivedBeyond() const;
    // The short payment's question; true for "Sim".
    static bool shortPaymentAccepted();

    std::array<QString, kBoxes> boxes_;
    Box typedLast_ = Box::Cash;  // the box whose text changed last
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
