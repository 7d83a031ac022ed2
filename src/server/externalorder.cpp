#include "server/externalorder.h"

#include "daylog/operatorlog.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "server/orderrequest.h"
#include "server/terminalechoes.h"
#include "server/terminalprofile.h"
#include "state/consolestate.h"
#include "state/deskevents.h"

namespace {
// The external text speaks for terminal 1: its log token, its product routing and its echo boxes.
constexpr int kTerminal = 1;

// " T-1;C-", the first comanda and ";", the items, then the time, the seller and the deck code.
QString logLine(const ParsedOrder &p) {
    const QString items = p.comandas.isEmpty()
                              ? QString()
                              : LogToken::terminalOrder(kTerminal) + p.comandas.first() + QLatin1Char(';');
    return items + p.logItems + Format::shortTime(Clock::time()) + QLatin1Char(';') + p.seller +
           QLatin1Char(';') + p.deck;
}

// An order the console refuses whole stores nothing and says why.
IntakeResult refuse(const QString &why) {
    msgBox(QStringLiteral("Pedido não gravado: ") + why, MsgButtons::OK, MsgIcon::Exclamation);
    return {};
}

IntakeResult takeIn(const Database &db, const QString &text) {
    const ParsedOrder parsed = OrderRequest::parseShortItems(text);
    if (const QString outOfBounds = OrderRequest::quantityOutOfBounds(parsed); !outOfBounds.isEmpty())
        return refuse(outOfBounds);
    terminalEchoes().addFields(TerminalProfile::terminal1().orderFields, parsed.fieldsRead);
    OrderRequest::PreparedOrder prepared = OrderRequest::prepare(db, TerminalProfile::terminal1(), parsed);
    if (!prepared.valueBeyond.isEmpty()) return refuse(prepared.valueBeyond);
    prepared.order.comandaLine = prepared.order.comanda;
    prepared.order.logLine = logLine(parsed);
    const IntakeResult taken = OrderIntake::take(db, prepared.order);
    OrderRequest::logShortfalls(kTerminal, prepared, taken);
    if (taken.stored) console().setLastTerminalOrderTime(Format::longTime(Clock::time()));
    return taken;
}
}  // namespace

ExternalOrder::Result ExternalOrder::enter(const Database &db, const QString &text) {
    Result r;
    r.order = text.startsWith(QLatin1Char('P'));
    if (r.order) r.taken = takeIn(db, text);
    terminalEchoes().setReceived(kTerminal, TerminalText::shown(text));
    deskEvents().reloadList();
    return r;
}
