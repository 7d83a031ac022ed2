#pragma once
// The server window's shared state: what other windows and services read and write while the
// window itself only shows it.
//  - the on-screen terminal logs List8 .. List12 (lines of terminal1.txt .. terminal5.txt), filled
//    once when the server window is first referred to, cleared by the start-up and the day reset,
//    and from a terminal's next message on its file's lines again;
//  - the settings mirror (printer roles and passenger-kind switches copied from barco at every
//    activation of the server window; state/serverstate.h rebuilds it);
//  - the reply lists the terminals and the kitchen display fetch (rebuilt at every activation);
//  - the hand-over of the last order (header, bar items, number) and the echo of the last
//    printouts (copy lines, status label), written by the order intake (orders/orderintake.h).
// Readers take the values as they stand: serverLists().mirror().kitchenPrinting,
// serverLists().replies().productList. Every change emits changed(), so the window can show it.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "data/roleprinting.h"

// The printer and charge settings as the server window holds them since its last activation.
struct SettingsMirror {
    QString fare;            // Label15: full passage fare (barco row 1 field 3), plain text form
    QString barPrinter;      // impbar: bar printer index, as text
    QString barPrinterName;  // the bar printer's device name (field 5), which wins over the index
    QString barPrinting;     // Text15: bar printouts on: a number, 0 = off
    QString kitchenPrinter;  // impcoz: kitchen printer index
    QString kitchenPrinterName;
    QString kitchenPrinting;  // Text14: kitchen printouts on: a number, 0 = off
    QString generalPrinter;   // impger: general printer index (the operator log)
    QString generalPrinterName;
    QString generalPrinting;  // Text16: operator log printed when exactly 1
    // The switches, 0 or 1, by passenger kind: full fare, half fare, free, courtesy.
    // Cover charge counted for (Check10 .. Check13), and the optional cover line (Check6).
    int coverFullFare = 0, coverHalfFare = 0, coverFree = 0, coverCourtesy = 0, coverOptionalLine = 0;
    // Average-consumption report counts (Check14 .. Check17).
    int averageFullFare = 0, averageHalfFare = 0, averageFree = 0, averageCourtesy = 0;
    // Tourist fee charged for (Check1 .. Check4), and once per comanda (Check5).
    int touristFeeFullFare = 0, touristFeeHalfFare = 0, touristFeeFree = 0, touristFeeCourtesy = 0,
        touristFeePerVoucher = 0;

    // The role as the printouts see it: kitchen and bar are on for any number other than 0, the
    // operator log only for exactly 1. Reports and comandas are not mirrored (always off here).
    RolePrinter printer(PrinterRole role) const;
};

// Ready-made replies for the terminals and the kitchen display.
struct ReplyLists {
    QString productList;                        // Text2, "produtos"
    QString partnerList = QStringLiteral("(");  // Text4, "clientes"
    QString comandaList;                        // Text6, "comandas"
    QString comandaNameList;                    // Text27, "comandas2": the comandas with names
    QString placeList;                          // Text25, "locais": the service places
    QString kitchenOrderList;                   // lista_cozinha, kitchen display "pedidos"
};

// One item of an order as the printouts take it (one entry of each of a sector's four lists).
struct OrderItem {
    QString quantity;                             // plain form, as printed
    QString product;                              // produtos.produto
    QString option = QStringLiteral("Sem");       // exactly "Sem": none
    QString observation = QStringLiteral("sem");  // exactly "sem": none
    friend bool operator==(const OrderItem &, const OrderItem &) = default;
};

// The last order of any terminal as the server window shows it, its buttons store it and its short
// bar reprint prints it again, and the echo of the last printouts. The intake writes it after it
// took the order; the papers of an order are printed from the order itself.
struct OrderHandOver {
    QString comandaLine;      // Text8: comanda, "   Pedido num.:> ", number (or the comanda alone)
    QString passengerName;    // Text11
    QString deck;             // Text12: deck-position code
    QString orderNumber;      // Text20: order number taken last, plain decimal
    QString comanda;          // Text21: comanda of the order (stored into pedidos)
    QString seller;           // Text22: seller (stored into pedidos)
    QString printedSeller;    // Label7: seller, as printed
    QList<OrderItem> bar;     // List13, List14, List21, List22
    QStringList kitchenCopy;  // List18: copy lines of the last kitchen printout
    QStringList barCopy;      // List17: copy lines of the last bar printout
    QString printStatus;      // Label6: "Pedido impresso" after a printout
};

class ServerLists : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTerminals = 5;
    static ServerLists &instance();

    // The server window's load: every list from its terminal file (a missing file is empty). Runs
    // once; later calls do nothing until reset().
    void ensureLoaded();
    bool isLoaded() const { return loaded_; }

    // Terminal 1..5 (List8 .. List12).
    const QStringList &list(int terminal) const;
    // Empties the list on screen; the file keeps its lines.
    void clear(int terminal);
    // Appends one line to the terminal's file and brings the list to the file's lines: read whole
    // when the list does not hold them (never loaded, cleared, or a failed write), else by adding
    // the new line alone. False when the file could not be written.
    bool logLine(int terminal, const QString &line);
    // Changes whenever the terminal's list is replaced or loses lines other than its oldest; between
    // two changes the list only grows at the end and loses lines at the front (it keeps the last
    // LineTail::kMaxLines), so a view can add and take away the difference.
    int listEpoch(int terminal) const;
    // The lines that went from the front of the terminal's list (platform/linetail.h).
    qint64 listDropped(int terminal) const;

    const SettingsMirror &mirror() const { return mirror_; }
    void setMirror(const SettingsMirror &m);
    // True once an activation has filled the mirror.
    bool mirrorLoaded() const { return mirrorLoaded_; }

    const ReplyLists &replies() const { return replies_; }
    void setReplies(const ReplyLists &r);
    // Single lists rewritten between activations (ticket from a terminal, product or partner save).
    void setProductList(const QString &productList);
    void setPartnerList(const QString &partnerList);
    void setComandaLists(const QString &comandaList, const QString &comandaNameList);

    const OrderHandOver &handOver() const { return handOver_; }
    // Changes the hand-over in one go and tells the window (changed()).
    void changeHandOver(const std::function<void(OrderHandOver &)> &edit) {
        edit(handOver_);
        Q_EMIT changed();
    }
    // A new pedidos row was stored (the console's order list re-reads the table).
    void notifyOrderStored(int number) { Q_EMIT orderStored(number); }

    // The kitchen display (terminal 5). The terminal server installs the sender; it answers
    // false when the display is not connected or the message could not be sent.
    using KitchenDisplaySender = std::function<bool(const QString &message)>;
    void setKitchenDisplay(KitchenDisplaySender sender) { kitchenDisplay_ = std::move(sender); }
    bool pushToKitchenDisplay(const QString &message) const;

    // Unloaded again, every list and value back to the window's starting values (tests; a new
    // server window loads afresh). The kitchen display sender stays.
    void reset();

    static QString fileName(int terminal);  // "terminal1.txt" ...

  Q_SIGNALS:
    void changed();
    void orderStored(int number);

  private:
    std::array<QStringList, kTerminals> lists_;
    std::array<QString, kTerminals> heldFile_;  // the file whose lines the list holds; empty: none
    std::array<int, kTerminals> epochs_{};
    std::array<qint64, kTerminals> dropped_{};
    bool loaded_ = false;
    SettingsMirror mirror_;
    bool mirrorLoaded_ = false;
    ReplyLists replies_;
    OrderHandOver handOver_;
    KitchenDisplaySender kitchenDisplay_;
};

inline ServerLists &serverLists() {
    return ServerLists::instance();
}
