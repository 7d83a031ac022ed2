/*
 * Describes each of the four order terminals as one table row and sorts incoming messages against
 * it. kindOf() walks a profile's steps in order and asks recognises() about each one; the first
 * step that takes the message decides whether it is a keep-alive or a request. Each profile is
 * built once as a function-local static, and terminal 4 copies terminal 3's and changes a few
 * fields. TerminalText holds the helpers that split requests into fields and mask sales codes. It
 * also cuts oversized messages before anything is logged.
 */
#include "server/terminalprofile.h"

#include "server/orderrequest.h"

bool recognises(TerminalStep step, const QString &message) {
    // The letter tests are case-sensitive and look only at the first character: 'S;123' is taken
    // by SalesCode, but 's;123' is not. An empty message fails every one-letter test.
    const auto is = [&](char letter) { return message.startsWith(QLatin1Char(letter)); };
    switch (step) {
        case TerminalStep::Conecta:
            // The bare words compare the whole message, so 'comandas2' is never taken by Comandas,
            // and 'comandas ' with a trailing blank is taken by neither.
            return message == QStringLiteral("conecta");
        case TerminalStep::Comandas:
            return message == QStringLiteral("comandas");
        case TerminalStep::Comandas2:
            return message == QStringLiteral("comandas2");
        case TerminalStep::Locais:
            return message == QStringLiteral("locais");
        case TerminalStep::Produtos:
            return message == QStringLiteral("produtos");
        case TerminalStep::Clientes:
            return message == QStringLiteral("clientes");
        case TerminalStep::Tenho:
            // tenho and opcao carry a product after the word, so only the start is compared:
            // 'tenhoABC' is taken.
            return message.startsWith(QStringLiteral("tenho"));
        case TerminalStep::Opcao:
            return message.startsWith(QStringLiteral("opcao"));
        case TerminalStep::Reservation:
            return is('V');
        case TerminalStep::Ask:
            return is('A');
        case TerminalStep::SalesCode:
            return is('S');
        case TerminalStep::PointOfSale:
            return is('&');
        case TerminalStep::KeepAlive:
            return message.startsWith(QStringLiteral("oi"));
        // A letter alone carries nothing to store.
        case TerminalStep::Ticket:
            return is('T') && message.size() > 1;
        case TerminalStep::Order:
            return is('P') && message.size() > 1;
        case TerminalStep::BarReprint:
            return is('z');
        case TerminalStep::DeleteLine:
            return is('m');
        case TerminalStep::ComandaFirst:
        // Both C steps take exactly the same messages. Only their place in steps tells them apart.
        case TerminalStep::ComandaSecond:
            return is('C');
        case TerminalStep::Listing:
            return is('X');
        case TerminalStep::Bill:
            return is('F');
        case TerminalStep::Values:
            return is('B');
        case TerminalStep::RefreshA:
        case TerminalStep::RefreshB:
            // The refresh steps appear in the lists only as positions, and no message ever matches
            // them.
            return false;
    }
    // Reached only when step holds a value outside the enumerators.
    return false;
}

TerminalProfile::Kind TerminalProfile::kindOf(const QString &message) const {
    // A word whose step is missing from this profile is Unknown. For example, 'locais' on terminal
    // 2 is Unknown, because terminal 2's list has no Locais.
    for (TerminalStep s : steps)
        if (recognises(s, message)) return s == TerminalStep::KeepAlive ? Kind::KeepAlive : Kind::Request;
    return Kind::Unknown;
}

const TerminalProfile &TerminalProfile::terminal1() {
    using S = TerminalStep;
    // The values follow TerminalProfile's member order: terminal, service, steps, listingEnds,
    // sweetsHaveSector, beforeSeller, setsConsoleOrderTime, then the ticket, value and order field
    // lists. listingKeys, sellerAfterDeck and ticketLogAsReceived keep their defaults.
    static const TerminalProfile p{
        1,
        TcpService::Terminal1,
        {S::Conecta,   S::Comandas, S::Comandas2,   S::Locais,       S::Produtos,     S::Clientes,
         S::Tenho,     S::Opcao,    S::Reservation, S::Ask,          S::SalesCode,    S::PointOfSale,
         S::KeepAlive, S::Ticket,   S::Order,       S::RefreshA,     S::ComandaFirst, S::Listing,
         S::Bill,      S::Values,   S::RefreshB,    S::ComandaSecond},
        true,
        true,
        QStringLiteral(";"),
        true,
        FieldList::Terminal1,
        FieldList::Terminal1,
        FieldList::Orders1And3,
    };
    return p;
}

const TerminalProfile &TerminalProfile::terminal2() {
    using S = TerminalStep;
    // Fewer requests, the first "C" test just before the second, "X" going on to the end.
    static const TerminalProfile p{
        2,
        TcpService::Terminal2,
        {S::Comandas, S::Comandas2, S::Produtos, S::Clientes, S::Tenho, S::SalesCode, S::PointOfSale,
         S::KeepAlive, S::Ticket, S::Order, S::RefreshA, S::Listing, S::Bill, S::Values, S::RefreshB,
         S::ComandaFirst, S::ComandaSecond},
        false,
        false,
        QStringLiteral(";;"),
        false,
        FieldList::Terminal2,
        FieldList::Terminal2,
        FieldList::Terminal2,
    };
    return p;
}

const TerminalProfile &TerminalProfile::terminal3() {
    using S = TerminalStep;
    // Terminal 2's requests, with the first "C" test at the head of the tail.
    static const TerminalProfile p = [] {
        TerminalProfile t;
        t.terminal = 3;
        t.service = TcpService::Terminal3;
        t.steps = {S::Comandas,    S::Comandas2, S::Produtos, S::Clientes, S::Tenho,        S::SalesCode,
                   S::PointOfSale, S::KeepAlive, S::Ticket,   S::Order,    S::RefreshA,     S::ComandaFirst,
                   S::Listing,     S::Bill,      S::Values,   S::RefreshB, S::ComandaSecond};
        t.listingEnds = false;
        t.sweetsHaveSector = false;
        t.beforeSeller = QStringLiteral(";");
        t.setsConsoleOrderTime = false;
        t.ticketFields = t.valueFields = FieldList::Terminal3;
        t.orderFields = FieldList::Orders1And3;
        t.ticketLogAsReceived = true;
        return t;
    }();
    return p;
}

const TerminalProfile &TerminalProfile::terminal4() {
    using S = TerminalStep;
    // Terminal 3's requests plus the bar reprint "z" and the line deletion "m"; the "X" rows carry
    // the row keys that "m" names.
    static const TerminalProfile p = [] {
        // Starts from terminal 3's finished profile, so beforeSeller ';', ticketLogAsReceived and
        // the other flags carry over. This call also builds terminal 3's static first if it does
        // not exist yet.
        TerminalProfile t = terminal3();
        t.terminal = 4;
        t.service = TcpService::Terminal4;
        t.steps = {S::Comandas, S::Comandas2, S::Produtos,     S::Clientes,     S::BarReprint,
                   S::Tenho,    S::SalesCode, S::PointOfSale,  S::KeepAlive,    S::Ticket,
                   S::Order,    S::RefreshA,  S::ComandaFirst, S::Listing,      S::DeleteLine,
                   S::Bill,     S::Values,    S::RefreshB,     S::ComandaSecond};
        t.ticketFields = t.valueFields = t.orderFields = FieldList::Terminal4;
        t.listingKeys = true;
        t.sellerAfterDeck = true;
        return t;
    }();
    return p;
}

// Returns pointers to the static profiles, which stay valid for the whole program.
const TerminalProfile *TerminalProfile::of(int terminal) {
    switch (terminal) {
        case 1:
            return &terminal1();
        case 2:
            return &terminal2();
        case 3:
            return &terminal3();
        case 4:
            return &terminal4();
        default:
            return nullptr;
    }
}

QStringList TerminalText::fields(const QString &text) {
    // Example: 'a;;b;c' splits into a, '', b, c; the trailing c is removed, leaving a, '', b. The
    // text 'abc' gives an empty list.
    QStringList out = text.split(QLatin1Char(';'));
    out.removeLast();  // the text after the last ";" (all of it when there is none)
    return out;
}

bool TerminalText::isSalesCode(const QString &message) {
    return message.startsWith(QLatin1Char('S'));
}

QString TerminalText::shown(const QString &message) {
    // A sales code request keeps its first two characters: 'S;1234' becomes 'S;***'. 'S' and 'S;'
    // are shown as they are.
    if (isSalesCode(message)) return message.size() <= 2 ? message : message.left(2) + QStringLiteral("***");
    QString out = message;
    // The search resumes just after each 'S;', so the inserted stars are never searched again.
    // Example: 'x;S;42;y' gives 'x;S;***;y'.
    for (qsizetype i = out.indexOf(QStringLiteral("S;")); i >= 0;
         i = out.indexOf(QStringLiteral("S;"), i + 2)) {
        qsizetype end = i + 2;
        while (end < out.size() && out.at(end).isDigit()) ++end;
        // An 'S;' with no digit after it, as in 'S;;', is left alone.
        if (end > i + 2) out.replace(i + 2, end - i - 2, QStringLiteral("***"));
    }
    return out;
}

QString TerminalText::withoutControls(const QString &text) {
    QString out = text;
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return out;
}

namespace {
// Whether the message is longer than a log keeps whole, or some stretch of it between two ";" (or
// before the first, or after the last) is longer than any field a terminal writes.
bool tooLongToLog(const QString &message) {
    // With kLoggedWhole at 500, a 600-character message is always cut. A message no longer than
    // kFieldMax skips the field scan.
    if (message.size() > TerminalText::kLoggedWhole) return true;
    if (message.size() <= OrderRequest::kFieldMax) return false;
    // Measures every stretch, the first and last included; with no ';' left, the stretch runs to
    // the end of the message.
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = message.indexOf(QLatin1Char(';'), start);
        if ((end < 0 ? message.size() : end) - start > OrderRequest::kFieldMax) return true;
        if (end < 0) return false;
        start = end + 1;
    }
}

QString cutForLog(const QString &message, QString (*show)(const QString &)) {
    // show is applied only to the kept part, so masking sees just the first kFieldMax characters.
    // The size in the suffix is that of the whole message.
    if (!tooLongToLog(message)) return show(message);
    return show(message.left(OrderRequest::kFieldMax)) +
           QStringLiteral("... (mensagem de %1 bytes)").arg(message.size());
}

// The identity function, passed in where no masking is wanted, so loggedAsSent() cuts exactly as
// logged() does.
QString asSent(const QString &text) {
    return text;
}
}  // namespace

QString TerminalText::logged(const QString &message) {
    return cutForLog(message, shown);
}

QString TerminalText::loggedAsSent(const QString &message) {
    return cutForLog(message, asSent);
}

QString TerminalText::forLog(const QString &message) {
    // Control characters are blanked before the cut. Since blanking keeps the length, the cut and
    // the size count the same characters the log shows.
    return logged(withoutControls(message));
}
