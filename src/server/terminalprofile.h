#pragma once
// What tells one order terminal's request handler from another's: its port, its message log, the
// requests it knows in the order it tests them, and the few details in which its requests differ.
// Each order terminal, 1 to 4, is one row of this table.
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/tcpports.h"
#include "server/terminalechoes.h"

// The tests of a request handler, in the order it makes them. Refresh A and B are the two fixed
// steps between the tests (the message echoed again, the ticket desk's day list re-read).
enum class TerminalStep {
    Conecta,      // "conecta"
    Comandas,     // "comandas"
    Comandas2,    // "comandas2"
    Locais,       // "locais"
    Produtos,     // "produtos"
    Clientes,     // "clientes"
    Tenho,        // "tenho" + product
    Opcao,        // "opcao" + product
    Reservation,  // "V"
    Ask,          // "A"
    SalesCode,    // "S"
    PointOfSale,  // "&"
    KeepAlive,    // "oi"
    Ticket,       // "T"
    Order,        // "P"
    BarReprint,   // "z": the short bar paper of the last order again
    RefreshA,
    ComandaFirst,  // "C", first reply
    Listing,       // "X"
    DeleteLine,    // "m": one consumption line by its row key
    Bill,          // "F"
    Values,        // "B"
    RefreshB,
    ComandaSecond,  // "C", second reply
};

// Whether the step's test takes the message (the one-letter tests by its first character, the
// words whole or by their start). The refresh steps test nothing and take none.
bool recognises(TerminalStep step, const QString &message);

struct TerminalProfile {
    int terminal = 1;
    TcpService service = TcpService::Terminal1;
    QList<TerminalStep> steps;
    bool listingEnds = true;           // "X" ends after its reply; otherwise it goes on
    bool sweetsHaveSector = true;      // "DOCES" items carry the sector word "DOCES"
    QString beforeSeller;              // between the last item and the seller in the order's log line
    bool setsConsoleOrderTime = true;  // an order puts its time on the console
    FieldList ticketFields = FieldList::Terminal1;
    FieldList valueFields = FieldList::Terminal1;
    FieldList orderFields = FieldList::Orders1And3;
    bool listingKeys = false;  // "X" rows begin with the line's row key (what "m" sends back)
    // The field after the deck-position code is the seller of the order's log line, which then ends
    // there (no seller and code tail).
    bool sellerAfterDeck = false;
    // The ticket's log line carries the comanda as received and the full fare without blanks.
    bool ticketLogAsReceived = false;

    // What the handler makes of a message: a request of this terminal, its keep-alive, or a
    // message no test takes.
    enum class Kind { Request, KeepAlive, Unknown };
    Kind kindOf(const QString &message) const;

    static const TerminalProfile &terminal1();
    static const TerminalProfile &terminal2();
    static const TerminalProfile &terminal3();
    static const TerminalProfile &terminal4();
    // The profile of terminal 1 to 4; nullptr for any other.
    static const TerminalProfile *of(int terminal);
};

namespace TerminalText {
// The fields of a request: the text before each ";" (two in a row make an empty field; text after
// the last ";" is no field).
QStringList fields(const QString &text);
// The message as logs and echo boxes show it: a sales code request keeps its letter and separator
// and shows "***" for the code; inside a text, digits that follow "S;" are masked the same way.
QString shown(const QString &message);
// NUL, CR, LF and every other control character as a blank.
QString withoutControls(const QString &text);
// Whether the message asks for a sales code check.
bool isSalesCode(const QString &message);
// The longest message a log keeps whole. A longer one, or one with a stretch between its ";"
// longer than any field a terminal writes (OrderRequest::kFieldMax), goes into a log by its first
// kFieldMax characters and its size, "... (mensagem de N bytes)": a peer sending such messages
// would fill the log to its cap, and the day's real messages would go unlogged. The one rule of
// every log a peer's message reaches: the terminal's message log, the day log, the program log.
constexpr int kLoggedWhole = 500;
// A message as a log takes it, by that rule, its sales codes masked as shown() masks them.
QString logged(const QString &message);
// The same with the text as sent, codes and all (the day log's own copy of a request).
QString loggedAsSent(const QString &message);
// A message as the program log may show it: control characters as blanks, then logged().
QString forLog(const QString &message);
}  // namespace TerminalText
