/*
 * Carries out the four reversals of a consumo line and holds the reason dialog's rules. apply
 * opens one transaction and reloads the line on its source comanda. A transfer re-runs the
 * dialog's target checks plus the line-quantity bound, then rekeys the line. The other kinds copy
 * columns 1 to 12 and the reason into the table chosen by tableOf, then zero or delete the
 * original. The log line is built only after commit and is filed after the transaction's block has
 * closed. ReasonDialog keeps the dialog state that confirm checks before a choice is handed back.
 */
#include "consumption/reversal.h"

#include "consumption/comandarows.h"
#include "data/schema.h"
#include "daylog/operatorlog.h"
#include "orders/linequantity.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"

namespace {
const QString kSameComanda = QStringLiteral("O item já está nesta comanda");
const QString kNotSaved = QStringLiteral("Não foi possível gravar a alteração do item. Nada foi alterado.");

// The dialog's boxes: OK and Cancel under an empty title, the answer unused.
void dialogMessage(const QString &text) {
    // The buttons' answer is discarded, so OK and Cancel both just close the message.
    msgBox(text, MsgButtons::OKCancel, MsgIcon::None, QString());
}

// consumo's columns 1 to 12, which a reversal row copies.
QString copiedColumns() {
    const Table &consumo = Schema::table(TableId::consumo);
    QStringList names;
    // Column 0 is skipped. Columns 1 to 12 are quoted in schema order, and the INSERT in apply
    // names the same columns on both sides.
    for (int i = 1; i <= 12; ++i) names.append(Schema::quote(consumo.columns.at(i).name));
    return names.join(QStringLiteral(", "));
}

TableId tableOf(ReversalKind kind) {
    switch (kind) {
        case ReversalKind::Courtesy:
            return TableId::cortesia;
        case ReversalKind::Return:
            return TableId::devolvido;
        case ReversalKind::Loss:
        case ReversalKind::Transfer:
            break;
    }
    // Loss and Transfer both end here, but apply calls tableOf only for non-transfers, so only
    // Loss reaches retirado.
    return TableId::retirado;
}

QString tokenOf(ReversalKind kind) {
    switch (kind) {
        case ReversalKind::Courtesy:
            return LogToken::courtesy;
        case ReversalKind::Return:
            return LogToken::returned;
        case ReversalKind::Loss:
            return LogToken::writtenOff;
        case ReversalKind::Transfer:
            break;
    }
    // Only Transfer ends here, giving the moved token.
    return LogToken::moved;
}
}  // namespace

// After trimming, only ASCII digits pass, so signs, inner spaces and non-ASCII digits give "". The
// number round trip drops leading zeros: " 015 " becomes "015", parses to 15 and returns "15".
// Zero and a failed parse from overflow also give "".
QString Reversal::targetComanda(const QString &typedTarget) {
    const QString t = typedTarget.trimmed();
    if (t.isEmpty()) return {};
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) return {};
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n <= 0) return {};
    return QString::number(n);
}

// Checks run in this order: no such comanda (unparsable or missing), same as source, then closed.
// source is compared as given against the normalized target, so "15" matches only a source of
// "15".
QString Reversal::transferRefusal(const Database &db, const QString &source, const QString &typedTarget) {
    const QString target = targetComanda(typedTarget);
    if (target.isEmpty() || !ComandaRows::comandaExists(db, target.toLongLong()))
        return ComandaMessages::noSuchComanda;
    if (target == source) return kSameComanda;
    if (!ComandaRows::isOpenComanda(db, target.toLongLong())) return ComandaMessages::closedComanda;
    return {};
}

QString Reversal::logLine(const ReversalChoice &choice, const QString &source, double quantidade,
                          const QString &produto, const QString &user) {
    QString comandas = source;
    // Only a transfer shows both comandas, for example "12 -> 15".
    if (choice.kind == ReversalKind::Transfer) comandas += QStringLiteral(" -> ") + choice.target;
    // The token is followed directly by the comanda(s), then the quantity, product and user are
    // joined by dashes.
    return OperatorLog::stamped(tokenOf(choice.kind) + comandas + QStringLiteral(" ") +
                                Format::signBlank(quantidade) + QStringLiteral("-") + produto +
                                QStringLiteral("-") + user);
}

Reversal::Outcome Reversal::apply(const Database &db, qint64 lineKey, const QString &source,
                                  const ReversalChoice &choice, const QString &user) {
    QString logText;
    {
        Transaction t(db);
        if (!t.isActive()) {
            msgBox(kNotSaved);
            return Outcome::Failed;
        }
        // The line as it stands now, still on the comanda it was picked from.
        SqlQuery line(db, QStringLiteral("SELECT quantidade, produto, valor FROM consumo "
                                         "WHERE codigo = ? AND ticketconsumo = ?"));
        // Filtering by source means a line moved to another comanda since it was picked is treated
        // as gone and gives Failed.
        line.bind(lineKey).bind(source);
        if (!line.exec() || !line.next()) {
            msgBox(kNotSaved);
            return Outcome::Failed;
        }
        const double quantidade = line.value(0).toDouble();
        const QString produto = line.value(1).toString();
        const Money valor = Money::fromVariant(line.value(2));

        bool saved = false;
        if (choice.kind == ReversalKind::Transfer) {
            // The checks are repeated inside the transaction because the target may have closed
            // since the dialog confirmed. The bound check uses this line's valor.
            QString refusal = transferRefusal(db, source, choice.target);
            const QString target = targetComanda(choice.target);
            if (refusal.isEmpty() && !LineQuantity::comandaTakes(db, target, valor))
                refusal = LineQuantity::comandaBeyond();
            if (!refusal.isEmpty()) {
                dialogMessage(refusal);
                // Only SELECTs have run so far, so no row has been written.
                return Outcome::Refused;
            }
            SqlQuery move(db, QStringLiteral("UPDATE consumo SET ticketconsumo = ? WHERE codigo = ?"));
            move.bind(target).bind(lineKey);
            // Exactly one row must change, so a line deleted meanwhile counts as not saved.
            saved = move.exec() && move.rowsAffected() == 1;
        } else {
            const QString columns = copiedColumns();
            SqlQuery copy(
                db, QStringLiteral("INSERT INTO %1 (%2, motivo) SELECT %2, ? FROM consumo WHERE codigo = ?")
                        .arg(Schema::quote(Schema::table(tableOf(choice.kind)).name), columns));
            copy.bind(choice.motivo).bind(lineKey);
            // The copy must land as one row before the original is touched.
            saved = copy.exec() && copy.rowsAffected() == 1;
            if (saved) {
                // Courtesy keeps the line on the comanda at valor 0; Loss and Return remove it.
                SqlQuery after(db, choice.kind == ReversalKind::Courtesy
                                       ? QStringLiteral("UPDATE consumo SET valor = 0 WHERE codigo = ?")
                                       : QStringLiteral("DELETE FROM consumo WHERE codigo = ?"));
                after.bind(lineKey);
                saved = after.exec() && after.rowsAffected() == 1;
            }
        }
        // A failed step or a failed commit gives Failed, and no log line is filed.
        if (!saved || !t.commit()) {
            msgBox(kNotSaved);
            return Outcome::Failed;
        }
        ReversalChoice logged = choice;
        // The log shows the normalized target, so "015" is logged as "15".
        logged.target = targetComanda(choice.target);
        logText = logLine(logged, source, quantidade, produto, user);
    }
    // Called after the transaction's scope has ended, so logging cannot affect the saved rows.
    OperatorLog::logimp(logText);
    return Outcome::Done;
}

// Resets every field for a new showing. comandas_ comes from passagens sorted by comanda, then
// codigo, and a NULL comanda becomes an empty entry.
void ReasonDialog::activate(const Database &db, const QString &pedido) {
    option_.reset();
    comandas_.clear();
    SqlQuery q(db, QStringLiteral("SELECT comanda FROM passagens ORDER BY comanda, codigo"));
    if (q.exec())
        while (q.next()) comandas_.append(q.value(0).isNull() ? QString() : q.value(0).toString());
    target_.clear();
    targetEnabled_ = true;
    motivo_.clear();
    pedido_ = pedido;
    lunch_ = Parse::leadingNumber(pedido) == 11;
}

void ReasonDialog::select(ReversalKind kind) {
    option_ = kind;
    // Only Transfer re-enables the target. Other options leave it as it is; transferOptionLeft is
    // what disables it.
    if (kind == ReversalKind::Transfer) targetEnabled_ = true;
}

void ReasonDialog::transferOptionLeft() {
    // Disables the target when focus leaves the transfer option, unless Transfer is still the
    // selected option.
    targetEnabled_ = option_ == ReversalKind::Transfer;
}

ReasonDialog::Confirmation ReasonDialog::confirm(const Database &db, const QString &source) {
    if (!option_) {
        dialogMessage(QStringLiteral("Nenhuma opção selecionada"));
        return {};
    }
    // A transfer needs a valid target but no reason. The other kinds need a non-blank reason.
    if (*option_ == ReversalKind::Transfer) {
        if (target_.isEmpty()) {
            dialogMessage(QStringLiteral("Numero da comanda não informado!"));
            targetEnabled_ = true;
            return {std::nullopt, Focus::Target};
        }
        const QString refusal = Reversal::transferRefusal(db, source, target_);
        if (!refusal.isEmpty()) {
            dialogMessage(refusal);
            targetEnabled_ = true;
            return {std::nullopt, Focus::Target};
        }
        // The choice carries the normalized target, and motivo_ untrimmed, possibly empty.
        return {ReversalChoice{*option_, Reversal::targetComanda(target_), motivo_}, Focus::None};
    }
    // A reason of only spaces or newlines counts as blank.
    if (motivo_.trimmed().isEmpty()) {
        dialogMessage(QStringLiteral("Campo 'MOTIVO' não pode ser em branco"));
        return {std::nullopt, Focus::Motivo};
    }
    return {ReversalChoice{*option_, QString(), motivo_}, Focus::None};
}
