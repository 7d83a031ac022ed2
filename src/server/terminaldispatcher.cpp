/*
 * Turns one terminal message into replies. handle strips control characters, echoes and logs the
 * message, then walks the profile's steps in order. Each step appends its replies to the Result
 * and returns End to stop the walk, or Next to let later steps also test the message. Steps write
 * to process-wide state as they go: the terminal echoes, the server lists and message logs, the
 * console, the day log, the shared sales-code lockout and the list-request log rate.
 * connectionOpened sets the peer address by which sales codes and list-request lines are counted.
 */
#include "server/terminaldispatcher.h"

#include "daylog/operatorlog.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/passwords.h"
#include "platform/portsocket.h"
#include "server/comandaqueries.h"
#include "server/linerequest.h"
#include "server/lograte.h"
#include "server/orderrequest.h"
#include "server/salescodelockout.h"
#include "server/ticketrequest.h"
#include "state/consolestate.h"
#include "state/deskevents.h"
#include "state/serverlists.h"
#include "state/serverstate.h"

namespace {
// The request value of the one-letter requests: from the third character on.
QString valueOf(const QString &message) {
    // E.g. "S;1234" gives "1234"; the first two characters are dropped whatever they are.
    return message.mid(2);
}

// The first product, in table order, whose name is exactly the text: its disponivel and opcao.
std::optional<std::pair<QVariant, QVariant>> productFlags(const Database &db, const QString &name) {
    // COLLATE BINARY makes the name match exact in case and bytes; a failed query and a missing
    // product both give nullopt, which callers treat as no reply.
    SqlQuery q(db, QStringLiteral("SELECT disponivel, opcao FROM produtos WHERE produto = ? COLLATE BINARY "
                                  "ORDER BY codigo LIMIT 1"));
    q.bind(name);
    if (!q.exec() || !q.next()) return std::nullopt;
    return std::make_pair(q.value(0), q.value(1));
}

// The first user, in table order, whose sales code this is; null when none. A code is found by its
// keyed digest; codes still stored in the older salted form are compared one by one.
QString userOfSalesCode(const Database &db, const QString &code) {
    // The WHERE clause fetches the row whose stored digest equals the code's, plus every row in
    // the salted form; matchesSalesCode then decides each row, so the first matching row in codigo
    // order wins.
    SqlQuery q(db, QStringLiteral("SELECT usuario, senhavenda FROM usuarios WHERE senhavenda = ? "
                                  "OR senhavenda LIKE 'pbkdf2-sha256$%' ORDER BY codigo"));
    q.bind(passwords::salesCode(code));
    if (!q.exec()) return QString();
    while (q.next())
        if (passwords::matchesSalesCode(code, q.value(1).toString())) return q.value(0).toString();
    // A null string, not merely an empty one, tells salesCode that no user matched; a failed query
    // reads the same way.
    return QString();
}
}  // namespace

TerminalDispatcher::Result TerminalDispatcher::handle(const Database &db, const QString &received) {
    Result r;
    // No control character reaches a field, a log line or the message log.
    const QString message = TerminalText::withoutControls(received);
    // The cleaned text is echoed before any step runs, so even a message no step recognises
    // appears on the window.
    terminalEchoes().setReceived(profile_.terminal, TerminalText::shown(message));
    // Only messages the profile classes as something other than a request count as idle and are
    // rate-limited; a request instead writes out the count held back before it.
    logMessage(message, profile_.kindOf(message) != TerminalProfile::Kind::Request);
    // Several steps may reply to one message, so the replies keep the profile's step order.
    for (TerminalStep s : profile_.steps)
        if (step(s, db, message, r) == Flow::End) break;
    return r;
}

void TerminalDispatcher::logMessage(const QString &message, bool idle) {
    const int t = profile_.terminal;
    const QString key = QString::number(t);
    int held = 0;
    if (idle) {
        // Keyed by terminal number, so each terminal is rated on its own; a message that is not
        // admitted leaves the log untouched and is counted by the rate.
        const LogRate::Verdict v = idleLog_.admit(key, Clock::now());
        if (!v.write) return;
        held = v.held;
    } else {
        // A request is always written, after a line stating how many idle messages were held back.
        // E.g. three keep-alives in one second write the first and hold two, so the next request
        // writes "2 mensagens oi ou desconhecidas sem registro" ahead of its own line.
        held = idleLog_.takeHeld(key);
    }
    const QString time = Format::longTime(Clock::time()) + QLatin1Char(';');
    // A failed write is only warned about; the message is still handled by the steps.
    const auto write = [&](const QString &line) {
        if (!serverLists().logLine(t, time + line))
            qCWarning(lcTcp) << "terminal" << t << "message log not written:" << ServerLists::fileName(t);
    };
    if (held == 1) write(QStringLiteral("1 mensagem oi ou desconhecida sem registro"));
    if (held > 1) write(QStringLiteral("%1 mensagens oi ou desconhecidas sem registro").arg(held));
    write(TerminalText::logged(message));
}

QString TerminalDispatcher::moduleLine(const QString &what) const {
    // E.g. terminal 2 opening the sale module gives "Terminal 2 abriu modulo de venda  " followed
    // by the short time.
    return QStringLiteral("Terminal %1 ").arg(profile_.terminal) + what + Format::shortTime(Clock::time());
}

TerminalDispatcher::Flow TerminalDispatcher::listRequest(const QString &reply, const QString &logLine,
                                                         Result &r) {
    // The reply always goes out. Only the day-log line is rated, per peer address across all
    // terminals, with a stamped count of the skipped lines written first.
    r.replies.append(reply);
    const LogRate::Verdict v = LogRate::listRequests().admit(peer_, Clock::now());
    if (v.held > 0)
        OperatorLog::logimp(
            OperatorLog::stamped(QStringLiteral(" Terminal %1 (%2): %3 pedidos de lista sem registro")
                                     .arg(profile_.terminal)
                                     .arg(peer_)
                                     .arg(v.held)));
    if (v.write) OperatorLog::logimp(logLine);
    // A list request ends the walk, so no later step sees the message.
    return Flow::End;
}

TerminalDispatcher::Flow TerminalDispatcher::step(TerminalStep s, const Database &db, const QString &message,
                                                  Result &r) {
    const int t = profile_.terminal;
    const ReplyLists &lists = serverLists().replies();
    // The two refresh steps run on every message that reaches them; any other step runs only on a
    // message recognises accepts, and otherwise passes it on.
    if (s != TerminalStep::RefreshA && s != TerminalStep::RefreshB && !recognises(s, message))
        return Flow::Next;
    switch (s) {
        case TerminalStep::Conecta:
            return listRequest(QStringLiteral("conectado"), moduleLine(QStringLiteral("abriu modulo cais  ")),
                               r);
        case TerminalStep::Comandas:
            return listRequest(lists.comandaList, moduleLine(QStringLiteral("abriu modulo cais  ")), r);
        case TerminalStep::Comandas2:
            return listRequest(lists.comandaNameList, moduleLine(QStringLiteral("abriu modulo cais  ")), r);
        case TerminalStep::Locais:
            return listRequest(lists.placeList, QStringLiteral("Terminal %1 enviou lista de locais").arg(t),
                               r);
        case TerminalStep::Produtos:
            return listRequest(lists.productList, moduleLine(QStringLiteral("abriu modulo de venda  ")), r);
        case TerminalStep::Clientes:
            return listRequest(lists.partnerList, moduleLine(QStringLiteral("abriu modulo de ticket  ")), r);
        case TerminalStep::Tenho:
            return tenho(db, message, r);
        case TerminalStep::Opcao:
            return opcao(db, message, r);
        case TerminalStep::Reservation:
            return reservation(db, message, r);
        case TerminalStep::Ask:
            terminalEchoes().setWork(t, message);
            // Both replies go out and the walk continues.
            r.replies << QStringLiteral("va") << QStringLiteral("na");
            return Flow::Next;
        case TerminalStep::SalesCode:
            return salesCode(db, message, r);
        case TerminalStep::PointOfSale:
            r.replies.append(QStringLiteral("ev") + console().pointOfSale());
            return Flow::End;
        // A keep-alive is answered and ends the walk; its message-log line was already rated as
        // idle.
        case TerminalStep::KeepAlive:
            r.replies.append(QStringLiteral("estou aqui"));
            return Flow::End;
        case TerminalStep::Ticket:
            return ticket(db, message, r);
        case TerminalStep::Order:
            return order(db, message, r);
        case TerminalStep::BarReprint:
            // The short bar paper of the last order of any terminal, printed or not: "na".
            OrderIntake::reprintBarShort();
            // The reply is "na" whatever the reprint did, and later steps still see the message.
            r.replies.append(QStringLiteral("na"));
            return Flow::Next;
        case TerminalStep::DeleteLine:
            return deleteLine(db, message, r);
        case TerminalStep::RefreshA:
        case TerminalStep::RefreshB:
            // The desk re-reads its day list itself when a terminal stores a ticket (deskEvents);
            // here the step only echoes the message again.
            terminalEchoes().setReceived(t, TerminalText::shown(message));
            ++r.deskRefreshes;
            return Flow::Next;
        // The comanda-state query lets later steps also reply; the ticket-state query below ends
        // the walk.
        case TerminalStep::ComandaFirst:
            terminalEchoes().setWork(t, valueOf(message));
            r.replies.append(ComandaQueries::comandaState(db, valueOf(message)));
            return Flow::Next;
        case TerminalStep::ComandaSecond:
            terminalEchoes().setWork(t, valueOf(message));
            r.replies.append(ComandaQueries::ticketState(db, valueOf(message)));
            return Flow::End;
        case TerminalStep::Listing: {
            terminalEchoes().setWork(t, valueOf(message));
            const ComandaQueries::Listing l =
                ComandaQueries::listing(db, valueOf(message), profile_.listingKeys);
            terminalEchoes().setListingTotals(l.sum, l.total);
            terminalEchoes().setSent(t, l.reply);
            r.replies.append(l.reply);
            // The profile sets, per terminal, whether a listing stops the walk.
            return profile_.listingEnds ? Flow::End : Flow::Next;
        }
        case TerminalStep::Bill: {
            terminalEchoes().setWork(t, valueOf(message));
            const std::optional<QString> bill = ComandaQueries::bill(db, valueOf(message));
            // When the query gives no bill, nothing is sent and later steps may try.
            if (!bill) return Flow::Next;
            r.replies.append(*bill);
            // "false" and "baixado" are final answers; any other bill is also shown as the work
            // text, and later steps still run.
            if (*bill == QStringLiteral("false") || *bill == QStringLiteral("baixado")) return Flow::End;
            terminalEchoes().setWork(t, *bill);
            return Flow::Next;
        }
        // Values only fills the echo fields and sends no reply.
        case TerminalStep::Values:
            terminalEchoes().setWork(t, valueOf(message));
            terminalEchoes().addFields(profile_.valueFields, TerminalText::fields(valueOf(message)));
            return Flow::Next;
    }
    // Reached only by a step value the switch does not list.
    return Flow::Next;
}

TerminalDispatcher::Flow TerminalDispatcher::tenho(const Database &db, const QString &message, Result &r) {
    terminalEchoes().setWork(profile_.terminal, message);
    // The product name is the message from its sixth character on.
    const auto flags = productFlags(db, message.mid(5));
    if (!flags) return Flow::Next;
    // A null disponivel counts as available; only a stored zero answers "out" and ends the walk.
    if (!flags->first.isNull() && flags->first.toDouble() == 0) {
        r.replies.append(QStringLiteral("out"));
        return Flow::End;
    }
    // The product's opcao picks the sabor list; a null opcao reads as 0.
    const double list = flags->second.toDouble();
    QString options;
    SqlQuery q(db, QStringLiteral("SELECT produto, lista FROM sabor ORDER BY rowid"));
    // Each sabor whose lista starts with that number adds its name, cut to 15 characters and
    // right-aligned in 15. With list 2 and two such sabores, "opcao" is followed by two
    // 15-character fields. With no match, nothing is sent and later steps run.
    if (q.exec())
        while (q.next())
            if (Parse::leadingNumber(q.value(1).toString()) == list)
                options += Format::rightAligned(q.value(0).toString().left(15), 15);
    if (!options.isEmpty()) r.replies.append(QStringLiteral("opcao") + options);
    return Flow::Next;
}

TerminalDispatcher::Flow TerminalDispatcher::opcao(const Database &db, const QString &message, Result &r) {
    terminalEchoes().setWork(profile_.terminal, message);
    const auto flags = productFlags(db, message.mid(5));
    // No product or a null opcao sends nothing and lets later steps run. List 0 ends the walk
    // silently, and any list other than 1 passes the message on. Only list 1 answers, with every
    // sabor name run together, unpadded, in rowid order.
    if (!flags || flags->second.isNull()) return Flow::Next;
    const double list = flags->second.toDouble();
    if (list == 0) return Flow::End;
    if (list != 1) return Flow::Next;
    QString options;
    SqlQuery q(db, QStringLiteral("SELECT produto FROM sabor ORDER BY rowid"));
    if (q.exec())
        while (q.next()) options += q.value(0).toString();
    r.replies.append(QStringLiteral("fru") + options);
    return Flow::End;
}

TerminalDispatcher::Flow TerminalDispatcher::reservation(const Database &db, const QString &message,
                                                         Result &r) {
    terminalEchoes().setWork(profile_.terminal, message);
    // From the third character up to, and without, the last one: "V;123;" asks for 123.
    const QString text = message.size() >= 3 ? message.mid(2, message.size() - 3) : QString();
    SqlQuery q(db,
               QStringLiteral("SELECT nome, status FROM reservas WHERE tic_cod = ? ORDER BY rowid LIMIT 1"));
    q.bind(Parse::leadingNumber(text));
    // A reservation that is found answers "VA", its nome, a space and its status, and ends the
    // walk; when none is found the reply is "na" and later steps run.
    if (q.exec() && q.next()) {
        r.replies.append(QStringLiteral("VA") + q.value(0).toString() + QLatin1Char(' ') +
                         q.value(1).toString());
        return Flow::End;
    }
    r.replies.append(QStringLiteral("na"));
    return Flow::Next;
}

TerminalDispatcher::Flow TerminalDispatcher::salesCode(const Database &db, const QString &message,
                                                       Result &r) {
    const int t = profile_.terminal;
    terminalEchoes().setWork(t, TerminalText::shown(message));
    const QDateTime now = Clock::now();
    SalesCodeLockout &lockout = SalesCodeLockout::shared();
    // A locked peer hears "na" with no lookup and no failure counted, so codes sent during a lock
    // neither extend it nor add to the count across addresses.
    if (lockout.isLocked(peer_, now)) {
        r.replies.append(QStringLiteral("na"));
        return Flow::Next;
    }
    const QString user = userOfSalesCode(db, valueOf(message));
    if (!user.isNull()) {
        // A right code wipes this address's failure and doubling counts; the minute's count across
        // addresses is left as it is.
        lockout.succeeded(peer_);
        r.replies.append(QStringLiteral("us") + user);
        return Flow::End;
    }
    // Each wrong code counts for the peer and for all addresses; the day log records only the
    // locks this code starts, a 0 meaning none.
    const SalesCodeLockout::Locks locks = lockout.failed(peer_, now);
    if (locks.address)
        OperatorLog::logimp(OperatorLog::stamped(
            QStringLiteral(" Terminal %1 (%2): %3 senhas de venda erradas, senha bloqueada por %4 s")
                .arg(t)
                .arg(peer_)
                .arg(SalesCodeLockout::kMaxFailedCodes)
                .arg(locks.address)));
    if (locks.all)
        OperatorLog::logimp(OperatorLog::stamped(
            QStringLiteral(" Terminais: mais de %1 senhas de venda erradas em um minuto, senha bloqueada "
                           "em todos os terminais por %2 s")
                .arg(SalesCodeLockout::kMaxFailedCodesAll)
                .arg(locks.all)));
    r.replies.append(QStringLiteral("na"));
    return Flow::Next;
}

TerminalDispatcher::Flow TerminalDispatcher::ticket(const Database &db, const QString &message, Result &r) {
    const int t = profile_.terminal;
    terminalEchoes().setWork(t, message);
    const QStringList fields = TerminalText::fields(message);
    terminalEchoes().addFields(profile_.ticketFields, fields);
    const TicketOutcome outcome = TicketRequest::store(db, fields);
    // Any outcome other than Stored is refused with "na". The day log names the comanda and a
    // reason: a closed comanda, the parser's problem text, or a write error for any other kind.
    if (outcome.kind != TicketOutcome::Kind::Stored) {
        const QString why = outcome.kind == TicketOutcome::Kind::Closed    ? QStringLiteral("comanda fechada")
                            : outcome.kind == TicketOutcome::Kind::Invalid ? outcome.problem
                                                                           : QStringLiteral("erro ao gravar");
        OperatorLog::logimp(OperatorLog::stamped(QStringLiteral("Ter.%1 recusou com.:").arg(t) +
                                                 Format::signBlank(double(TicketRequest::comandaOf(fields))) +
                                                 QStringLiteral(" - ") + why));
        terminalEchoes().setSent(t, QStringLiteral("na"));
        r.replies.append(QStringLiteral("na"));
        return Flow::Next;
    }
    // A stored ticket can change the comanda lists that terminals ask for, so both lists are
    // rebuilt from the database before the reply goes out.
    const auto [comandaList, comandaNameList] = ServerState::comandaLists(db);
    serverLists().setComandaLists(comandaList, comandaNameList);
    deskEvents().ticketStored(QString::number(outcome.persons));
    OperatorLog::logimp(
        OperatorLog::stamped(TicketRequest::logText(t, fields, profile_.ticketLogAsReceived)));
    // The reply carries the number of persons stored, as formatted by signBlank.
    const QString reply = QStringLiteral("ok") + Format::signBlank(double(outcome.persons));
    terminalEchoes().setSent(t, reply);
    r.replies.append(reply);
    return Flow::Next;
}

TerminalDispatcher::Flow TerminalDispatcher::order(const Database &db, const QString &message, Result &r) {
    const int t = profile_.terminal;
    terminalEchoes().setWork(t, message);
    const ParsedOrder parsed = OrderRequest::parse(message);
    // Each refusal logs the comanda and the reason, echoes and replies "na", and lets later steps
    // run; nothing of the order is stored.
    const auto refuse = [&](const QString &comanda, const QString &why) {
        OperatorLog::logimp(OperatorLog::stamped(LogToken::terminalOrder(t) + comanda +
                                                 QStringLiteral(";pedido recusado, ") + why));
        terminalEchoes().setSent(t, QStringLiteral("na"));
        r.replies.append(QStringLiteral("na"));
        return Flow::Next;
    };
    // Empty when the order names no comanda; the refusal's log line then carries no comanda.
    const QString firstComanda = parsed.comandas.isEmpty() ? QString() : parsed.comandas.first();
    // A field far beyond its natural size is no order a terminal makes: nothing of it is kept.
    if (const QString overlong = OrderRequest::overlongField(parsed); !overlong.isEmpty())
        return refuse(firstComanda.left(OrderRequest::kFieldMax), overlong);
    // Nor is a quantity that is no whole number or an empty product, which a cut order glued to the
    // next one gives.
    if (const QString unsound = OrderRequest::unsoundItem(parsed); !unsound.isEmpty())
        return refuse(firstComanda, unsound);
    // Nor a quantity no line holds, which would be priced as an amount beyond any bill.
    if (const QString outOfBounds = OrderRequest::quantityOutOfBounds(parsed); !outOfBounds.isEmpty())
        return refuse(firstComanda, outOfBounds);
    // Only an order that passed the checks above is echoed by its text and fields.
    terminalEchoes().setWork(t, parsed.orderText);
    QStringList fieldsRead = parsed.fieldsRead;
    // A profile with sellerAfterDeck shows the after-deck value as one more field when the order
    // has one.
    if (profile_.sellerAfterDeck && parsed.afterDeck) fieldsRead.append(*parsed.afterDeck);
    terminalEchoes().addFields(profile_.orderFields, fieldsRead);
    // Lines for a settled comanda would be charged to nobody: the order is refused whole.
    QList<double> checked;
    // Each distinct comanda number is checked once, before prepare, so a settled comanda refuses
    // the order before any line is priced or stored.
    for (const ParsedOrderItem &item : parsed.items) {
        const double comanda = Parse::leadingNumber(item.comanda);
        if (checked.contains(comanda)) continue;
        checked.append(comanda);
        if (ComandaQueries::isSettled(db, comanda))
            return refuse(item.comanda, QStringLiteral("comanda fechada"));
    }
    OrderRequest::PreparedOrder prepared = OrderRequest::prepare(db, profile_, parsed);
    // A price beyond reason times the quantity would be stored held at the limit of an amount, and a
    // comanda beyond its bound would show and settle wrong.
    if (!prepared.valueBeyond.isEmpty()) return refuse(firstComanda, prepared.valueBeyond);
    bool answered = false;
    // With an immediate sender set, "ok" goes out as soon as the intake commits; answered then
    // keeps a second "ok" out of the result.
    if (sendNow_)
        prepared.order.committed = [this, &answered](int) {
            sendNow_(QStringLiteral("ok"));
            answered = true;
        };
    const IntakeResult taken = OrderIntake::take(db, prepared.order);
    // Shortfalls are logged whether or not the order was stored.
    OrderRequest::logShortfalls(t, prepared, taken);
    // The terminal knows no failure reply: it hears nothing rather than a false "ok".
    if (!taken.stored) return Flow::Next;
    terminalEchoes().setSent(t, QStringLiteral("ok"));
    if (!answered) r.replies.append(QStringLiteral("ok"));
    // Only profiles that ask for it record the order's time on the console.
    if (profile_.setsConsoleOrderTime) console().setLastTerminalOrderTime(Format::longTime(Clock::time()));
    return Flow::Next;
}

TerminalDispatcher::Flow TerminalDispatcher::deleteLine(const Database &db, const QString &message,
                                                        Result &r) {
    const int t = profile_.terminal;
    // The request itself goes into the day log as sent, a line of its own.
    OperatorLog::logimp(TerminalText::loggedAsSent(message));
    // The echo shows the request from its third character on.
    terminalEchoes().setWork(t, message.mid(2));
    // With an empty consumo table there is nothing to delete: the reply is one empty string, and
    // later steps still run.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM consumo")).toInt() == 0) {
        terminalEchoes().setSent(t, QString());
        r.replies.append(QString());
        return Flow::Next;
    }
    const LineRequest::Outcome o = LineRequest::remove(db, LineRequest::key(message));
    const LineRequest::Deleted &d = o.line;
    // A deleted line is logged and gets no reply. A line of a settled comanda is logged and
    // answered "na". Any other outcome sends and logs nothing. Each of these ends the walk.
    if (o.kind == LineRequest::Outcome::Kind::Deleted)
        OperatorLog::logimp(OperatorLog::stamped(LogToken::terminalOrder(t) + d.comanda +
                                                 QStringLiteral(";item apagado ") + d.quantity +
                                                 QLatin1Char('-') + d.product));
    if (o.kind == LineRequest::Outcome::Kind::Settled) {
        OperatorLog::logimp(OperatorLog::stamped(LogToken::terminalOrder(t) + d.comanda +
                                                 QStringLiteral(";item nao apagado, comanda fechada ") +
                                                 d.quantity + QLatin1Char('-') + d.product));
        terminalEchoes().setSent(t, QStringLiteral("na"));
        r.replies.append(QStringLiteral("na"));
    }
    return Flow::End;
}
