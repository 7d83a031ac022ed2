#pragma once
// Reversing a consumption line: courtesy (the line stays at no charge, a copy goes to cortesia),
// return to stock (the line leaves for devolvido), loss (the line leaves for retirado), or transfer
// to another open comanda. Each reversal is one transaction; its operator log line is filed only
// after the rows are saved. The reason dialog (alteração) is ReasonDialog, without its widgets.
#include <QString>
#include <QStringList>
#include <optional>

class Database;

enum class ReversalKind {
    Courtesy,  // "Cortesia do Produto"
    Loss,      // "Perda do produto"
    Return,    // "Devolução ao estoque"
    Transfer,  // "Altera Comanda"
};

// What the reason dialog hands back on "Confirma".
struct ReversalChoice {
    ReversalKind kind = ReversalKind::Courtesy;
    QString target;  // a transfer's target comanda, as its lines are keyed ("15")
    QString motivo;  // the reason as typed
};

namespace Reversal {
// Why a transfer of a line of comanda `source` to the typed `target` is refused: "" when the target
// is a number naming an open ticket other than the source, otherwise the message to show.
QString transferRefusal(const Database &db, const QString &source, const QString &typedTarget);
// The typed target as comanda lines are keyed: "015" and " 15" give "15".
QString targetComanda(const QString &typedTarget);

enum class Outcome {
    Done,
    Refused,  // the transfer target is no longer acceptable, or the line would take it past its
              // bound (orders/linequantity.h): nothing changed, message shown
    Failed,   // the line is gone or the database refused: nothing changed, message shown
};

// Applies the choice to consumo row `lineKey` of comanda `source`, granted by `user`, and files the
// log line once the rows are saved.
Outcome apply(const Database &db, qint64 lineKey, const QString &source, const ReversalChoice &choice,
              const QString &user);

// The log line of a reversal (time, token, comanda(s), quantity, product, user).
QString logLine(const ReversalChoice &choice, const QString &source, double quantidade,
                const QString &produto, const QString &user);
}  // namespace Reversal

// The reason dialog without its widgets.
class ReasonDialog {
  public:
    // Each showing: no option, the comandas of every ticket in ascending order, the target box
    // enabled and empty, the reason empty; " Almoço" ticked for order number 11.
    void activate(const Database &db, const QString &pedido);

    const std::optional<ReversalKind> &option() const { return option_; }
    void select(ReversalKind kind);
    // Leaving "Altera Comanda": the target box is usable only while that option is selected.
    void transferOptionLeft();

    const QStringList &comandas() const { return comandas_; }  // Combo1's list
    const QString &target() const { return target_; }          // Combo1's text
    void setTarget(const QString &text) { target_ = text; }
    bool targetEnabled() const { return targetEnabled_; }
    const QString &motivo() const { return motivo_; }
    void setMotivo(const QString &text) { motivo_ = text; }
    const QString &pedido() const { return pedido_; }  // Text1
    bool lunch() const { return lunch_; }              // Check1 " Almoço"

    enum class Focus { None, Target, Motivo };
    struct Confirmation {
        std::optional<ReversalChoice> choice;  // set: the dialog closes with it
        Focus focus = Focus::None;             // where the focus goes when it stays open
    };
    // "Confirma" for a line of comanda `source`: the choice made, or a message and the dialog
    // stays open.
    Confirmation confirm(const Database &db, const QString &source);

  private:
    std::optional<ReversalKind> option_;
    QStringList comandas_;
    QString target_;
    bool targetEnabled_ = true;
    QString motivo_;
    QString pedido_;
    bool lunch_ = false;
};
