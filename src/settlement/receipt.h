#pragma once
// The comanda receipt: the customer's bill of one comanda (its lines, courtesies, loose items with the
// cover charge, passengers and passage, the tourist-fee notice, total, credit and what is to pay or to
// receive, and the exit stub), and its reprint for a closed comanda, which is the same printout with
// the amounts of the comanda's payment record and a few lines laid out otherwise. One document per
// receipt, printed from start to end on the reports printer.
//
// Every printed total is the sum of what stands above it, and the totals are the amounts charged
// (the settlement's boxes, or the payment record): where a box was typed over and differs from the
// lines (or the passage from the ticket's price), the lines and their sum are printed, then the
// amount charged, which the totals carry.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/roleprinting.h"
#include "platform/money.h"
#include "settlement/settlementrows.h"

class Database;
class Printer;
class Settlement;

// What the receipt reads of the settings.
struct ReceiptSettings {
    QString header;              // barco row 7: first line
    QString footer;              // barco row 7: last line
    bool serviceLine = false;    // barco row 7: the service line is printed
    bool coverRule = false;      // barco row 7: the cover-charge switch
    bool feeBlock = false;       // barco row 8 field 2 holds 2: the tourist-fee notice always
    bool optionalCover = false;  // the server window's "imprimir Opcional no couver"
    bool exitStub = false;       // the console's exit-stub switch

    static ReceiptSettings read(const Database &db);
};

// A courtesy line of the comanda.
struct CourtesyLine {
    QString produto;
    double quantidade = 0;
};

struct ReceiptData {
    enum class Kind {
        Receipt,  // an open comanda, with the amounts of the settlement screen
        Reprint,  // a closed comanda, with the amounts of its payment record
    };
    Kind kind = Kind::Receipt;
    SettlementTicket ticket;
    QList<ConsumptionLine> lines;  // in key order
    QList<CourtesyLine> courtesy;  // the day's courtesy lines (receipt only)
    QStringList looseProducts;     // names of the loose-item products, listed apart
    // The amounts as texts in the currency form, as the screen shows them or as the payment record
    // holds them.
    QString passagem;        // the passage charged (Text5 / caixa.passagem)
    QString consumo;         // consumption before service (Text15 / caixa.consumo)
    QString avulsos;         // loose items (Text24; the reprint's are what its total holds besides the rest)
    QString servico;         // service charge (Text7 / caixa.taxaserv)
    QString couvert;         // cover charge (Text8 / caixa.courver)
    QString taxa;            // tourist fee (Text20 / caixa.bak1)
    QString credito;         // agent credit (Text22)
    QString total;           // the payment record's total (reprint only)
    bool feeTicked = false;  // "Sustentab." (receipt only)
    QDate today;             // the date line: the business day, or the day a reprint's comanda was paid

    // The comanda loaded on the settlement screen, with its courtesy lines of the ticket desk's day.
    static ReceiptData ofLoaded(const Database &db, const Settlement &screen, const QDate &deskDay,
                                const QDate &today);
    // A closed comanda by its ticket row: none when the comanda has no payment record.
    static std::optional<ReceiptData> ofClosed(const Database &db, const SettlementTicket &ticket);
};

namespace Receipt {
// Prints the document on p (the role's printer already selected).
void draw(Printer &p, const ReceiptData &data, const ReceiptSettings &settings);
// Prints one receipt on the reports printer, whatever its switch. Printed, or NoPrinter / Failed
// with nothing left open; the caller tells the operator.
RolePrint print(const Database &db, const ReceiptData &data);
// How many steps the screen's progress bar runs once the document is ended: a receipt
// (13 + its item, courtesy and loose-item lines) x 100, a reprint 13 + its item lines.
int progressSteps(const ReceiptData &data);
}  // namespace Receipt
