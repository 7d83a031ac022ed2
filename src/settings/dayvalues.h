#pragma once
// The day values of barco row 1: ticket price (field 3), cover charge (field 4) and opening cash
// (field 6), edited in the windows escuna (day opening) and acerto (during the day). The form keeps
// the three boxes and their holders; the windows move keys and focus.
#include <QChar>
#include <QString>
#include <optional>

#include "platform/money.h"

class Database;

class DayValuesForm {
  public:
    enum class Kind { Escuna, Acerto };
    enum Box { TicketPrice, CoverCharge, OpeningCash };  // the boxes Mask1, Mask2, Mask3

    explicit DayValuesForm(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }

    // The boxes show barco row 1 as stored.
    void load(const Database &db);
    // Stores the three boxes into barco row 1 (done when the window closes). A box that refusal()
    // refuses, or a price box left empty, keeps the stored value.
    [[nodiscard]] bool store(const Database &db) const;

    QString &box(Box b) { return boxes_[b]; }
    const QString &box(Box b) const { return boxes_[b]; }
    // The holders Text2 (price), Text5 (cover charge), Text1 (opening cash).
    const QString &holder(Box b) const { return holders_[b]; }

    // The first activation: the holders take the boxes' texts. Later activations (coming back from
    // the console) keep them, so "Ok" asks about every change since the window opened.
    void activate();
    // Why a box's text is refused, where it is typed and at "Ok"; empty when it is taken. Each of the
    // three is an amount up to the bound of a unit price (orders/linequantity.h: the day's fare and
    // cover charge; nobody opens the day with more in the cash box), counted to the cent as the box
    // shows it: "Valor inválido em \"Caixa Inicial\"" for a text that is no amount, "Caixa Inicial
    // acima do limite (no máximo R$ 99.999,99)" past the bound. An empty box is taken.
    static QString refusal(Box b, const QString &text);
    // Why "Ok" refuses the boxes, and the box to correct: the first refused one in the window's order
    // (opening cash, ticket price, cover charge). None when "Ok" takes them.
    struct Refusal {
        Box box;
        QString message;
    };
    std::optional<Refusal> refusal() const;
    // "Ok": each changed value confirmed with the operator (Yes keeps it, No puts the holder back),
    // the line printed when the general printer is on, added to the console's day log and appended
    // to the day log file. operatorName is the console's panel 5.
    void ok(const QString &operatorName);
    // "Sair" of acerto: the ticket price returns to its value at activation; nothing is logged.
    void leave();

    // The keys a box accepts: digits, the decimal comma, Backspace, Enter and line feed.
    static bool keyAccepted(QChar c);
    // A box left with a zero amount (or none) becomes "0"; the whole amount counts, so "0,50" stays.
    // A text that is no amount stays as it is, for "Ok" to refuse.
    static QString zeroRule(const QString &text);
    // The display form "#,##0.00" of an edited box: "12,5" shows "12,50"; a text that is no amount
    // stays as it is.
    static QString displayed(const QString &text);
    // The caption of a box, for messages: "Caixa Inicial".
    static QString caption(Box b);
    // The day-values line: log form ("-Caixa :") or the printed form (acerto: " - Caixa :").
    QString line(const QString &operatorName, bool printed) const;
    static QString question(Box b);

  private:
    QString amountText(const QString &text) const;

    Kind kind_;
    QString boxes_[3];
    QString holders_[3];
    bool activated_ = false;
};
