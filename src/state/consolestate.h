#pragma once
// The values other windows hand to the console and read back from it. Every setter tells the
// console window (changed()), so no writer has to remember to; the state lives as long as the
// console does (reset() when the console is unloaded gives the design values back).
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

#include "platform/money.h"

// One ticked payout row of the end-of-day window as the closing report lists it.
struct HandedPayout {
    QString quantity;     // quantity, supplier or ticket count, as the grid shows it
    QString description;  // what is paid
    Money amount;
    bool operator==(const HandedPayout &) const = default;
};

// An amount beside a "Pago" box: the closing report counts it only when the box was ticked.
struct PaidAmount {
    Money amount;
    bool paid = false;
    Money retained() const { return paid ? amount : Money(); }
    bool operator==(const PaidAmount &) const = default;
};

// What the end-of-day window hands to the console when it is left; the closing report prints it.
// Valid only once the window has been left since the program started.
struct EndOfDayHandover {
    bool valid = false;
    Money openingCash;               // Label14
    Money cash;                      // Label16: cash takings
    Money debit;                     // Label17
    QString openingTime;             // Label18: barco row 1 as stored
    QString openingOperator;         // Label19
    int fullFare = 0;                // Label20
    int halfFare = 0;                // Label21
    int children = 0;                // Label22
    int courtesy = 0;                // Label23
    Money touristFee;                // Label32
    Money credit;                    // Label66
    Money pix;                       // Label67
    Money voucher;                   // Label68
    PaidAmount service;              // Label61
    PaidAmount cover;                // Label62
    PaidAmount payouts;              // Label63
    Money netCash;                   // Label64
    QList<HandedPayout> payoutRows;  // List4: the ticked rows, in grid order
    bool operator==(const EndOfDayHandover &) const = default;
};

class ConsoleState : public QObject {
    Q_OBJECT
  public:
    static ConsoleState &instance();

    // Status bar sb1
    const QString &operatorPanel() const { return v_.operatorPanel; }  // panel 5
    void setOperatorPanel(const QString &v) { assign(v_.operatorPanel, v); }
    const QString &pointOfSale() const { return v_.pointOfSale; }  // panel 6
    void setPointOfSale(const QString &v) { assign(v_.pointOfSale, v); }
    const QString &versionText() const { return v_.versionText; }  // panel 7
    void setVersionText(const QString &v) { assign(v_.versionText, v); }
    const QString &localAddress() const { return v_.localAddress; }  // panel 8
    void setLocalAddress(const QString &v) { assign(v_.localAddress, v); }

    // Text16: the operator of the login, copied into panel 5 on activation.
    const QString &loginOperator() const { return v_.loginOperator; }
    void setLoginOperator(const QString &v) { assign(v_.loginOperator, v); }
    // Label13: the closing operator, or "nao" when the closing password was refused.
    const QString &closingOperator() const { return v_.closingOperator; }
    void setClosingOperator(const QString &v) { assign(v_.closingOperator, v); }
    // Label12: barco row 1 field 2 (`ativo`), display only.
    const QString &boatActive() const { return v_.boatActive; }
    void setBoatActive(const QString &v) { assign(v_.boatActive, v); }
    // Printer indexes (positions in the system's printer list) of the four roles.
    const QString &kitchenPrinterIndex() const { return v_.kitchenPrinterIndex; }  // Label28
    void setKitchenPrinterIndex(const QString &v) { assign(v_.kitchenPrinterIndex, v); }
    const QString &barPrinterIndex() const { return v_.barPrinterIndex; }  // Label29
    void setBarPrinterIndex(const QString &v) { assign(v_.barPrinterIndex, v); }
    const QString &comandaPrinterIndex() const { return v_.comandaPrinterIndex; }  // Label30
    void setComandaPrinterIndex(const QString &v) { assign(v_.comandaPrinterIndex, v); }
    const QString &reportsPrinterIndex() const { return v_.reportsPrinterIndex; }  // Label31
    void setReportsPrinterIndex(const QString &v) { assign(v_.reportsPrinterIndex, v); }
    // The device names of the same four roles (barco field 5), copied beside the indexes: a role
    // prints on the printer its name names, the index counts only where no name is stored.
    const QString &kitchenPrinterName() const { return v_.kitchenPrinterName; }
    void setKitchenPrinterName(const QString &v) { assign(v_.kitchenPrinterName, v); }
    const QString &barPrinterName() const { return v_.barPrinterName; }
    void setBarPrinterName(const QString &v) { assign(v_.barPrinterName, v); }
    const QString &comandaPrinterName() const { return v_.comandaPrinterName; }
    void setComandaPrinterName(const QString &v) { assign(v_.comandaPrinterName, v); }
    const QString &reportsPrinterName() const { return v_.reportsPrinterName; }
    void setReportsPrinterName(const QString &v) { assign(v_.reportsPrinterName, v); }
    // What the printers have that the operator must know while it lasts (a role's printer gone, a
    // queue that holds its jobs, a paper the printer did not print); empty when all is well.
    const QString &printerStatus() const { return v_.printerStatus; }
    void setPrinterStatus(const QString &v) { assign(v_.printerStatus, v); }
    // Cover-charge and service-charge discounts in percent (couver, servico).
    const QString &coverDiscount() const { return v_.coverDiscount; }
    void setCoverDiscount(const QString &v) { assign(v_.coverDiscount, v); }
    const QString &serviceDiscount() const { return v_.serviceDiscount; }
    void setServiceDiscount(const QString &v) { assign(v_.serviceDiscount, v); }
    // Text3: the position (0 = first) of the selected day-log line, as text.
    const QString &dayLogCursor() const { return v_.dayLogCursor; }
    void setDayLogCursor(const QString &v) { assign(v_.dayLogCursor, v); }
    // Text6, Text9: set to "16" by the day reset beside the day-log cursor; nothing reads them.
    const QString &spareCursorA() const { return v_.spareCursorA; }
    void setSpareCursorA(const QString &v) { assign(v_.spareCursorA, v); }
    const QString &spareCursorB() const { return v_.spareCursorB; }
    void setSpareCursorB(const QString &v) { assign(v_.spareCursorB, v); }
    // Text12: the time of the last terminal-1 order.
    const QString &lastTerminalOrderTime() const { return v_.lastTerminalOrderTime; }
    void setLastTerminalOrderTime(const QString &v) { assign(v_.lastTerminalOrderTime, v); }
    // Check1: 1 = the day is left unfinished.
    int dayUnfinished() const { return v_.dayUnfinished; }
    void setDayUnfinished(int v) { assign(v_.dayUnfinished, v); }
    // The end-of-day hand-over (Label14 .. Label68, List4), written only by the end-of-day window.
    const EndOfDayHandover &handover() const { return v_.handover; }
    void setHandover(const EndOfDayHandover &v) { assign(v_.handover, v); }
    // Check4: print the exit stub on comanda receipts.
    bool printExitStub() const { return v_.printExitStub; }
    void setPrintExitStub(bool v) { assign(v_.printExitStub, v); }

    const QStringList &dayLog() const { return v_.dayLog; }  // List1
    void setDayLog(const QStringList &v) { replace(v_.dayLog, v); }
    void addDayLogLine(const QString &line);
    const QStringList &barEcho() const { return v_.barEcho; }  // List2: bar printout echo
    void setBarEcho(const QStringList &v) { replace(v_.barEcho, v); }
    void addBarEchoLines(const QStringList &lines);
    const QStringList &kitchenEcho() const { return v_.kitchenEcho; }  // List3: kitchen printout echo
    void setKitchenEcho(const QStringList &v) { replace(v_.kitchenEcho, v); }
    void addKitchenEchoLines(const QStringList &lines);
    // Changes whenever the day log or an echo is replaced; between two changes they only grow at
    // the end and lose lines at the front (each keeps its last LineTail::kMaxLines), so a view can
    // add and take away the difference.
    int listsEpoch() const { return listsEpoch_; }
    // The lines that went from the front of each.
    qint64 dayLogDropped() const { return dropped_[0]; }
    qint64 barEchoDropped() const { return dropped_[1]; }
    qint64 kitchenEchoDropped() const { return dropped_[2]; }
    const QStringList &crew() const { return v_.crew; }  // List5: crew of the day
    void setCrew(const QStringList &v) { assign(v_.crew, v); }
    const QStringList &servicePlaces() const { return v_.servicePlaces; }  // List6
    void setServicePlaces(const QStringList &v) { assign(v_.servicePlaces, v); }

    // Back to the design values (a new console starts from these).
    void reset();
    // The day values are confirmed at day opening: the console ticks " Internet" (Check2).
    void requestSynchronisation() { Q_EMIT synchronisationRequested(); }

  Q_SIGNALS:
    void changed();
    void dayLogLineAdded(const QString &line);
    void synchronisationRequested();

  private:
    template <class T>
    void assign(T &member, const T &value) {
        if (member == value) return;
        member = value;
        Q_EMIT changed();
    }
    void replace(QStringList &list, const QStringList &value);

    // Design values in the initialisers: reset() goes back to them.
    struct Values {
        QString operatorPanel;
        QString pointOfSale = QStringLiteral("Ponto de Vendas : ");
        QString versionText;
        QString localAddress = QStringLiteral("IP Servidor");
        QString loginOperator;        // Text16
        QString closingOperator;      // Label13
        QString boatActive;           // Label12
        QString kitchenPrinterIndex;  // Label28
        QString barPrinterIndex;      // Label29
        QString comandaPrinterIndex;  // Label30
        QString reportsPrinterIndex;  // Label31
        QString kitchenPrinterName;
        QString barPrinterName;
        QString comandaPrinterName;
        QString reportsPrinterName;
        QString printerStatus;
        QString coverDiscount;    // couver
        QString serviceDiscount;  // servico
        QString dayLogCursor = QStringLiteral("Text3");
        QString spareCursorA = QStringLiteral("Text6");
        QString spareCursorB = QStringLiteral("Text9");
        QString lastTerminalOrderTime;  // Text12
        int dayUnfinished = 0;          // Check1
        EndOfDayHandover handover;
        bool printExitStub = false;  // Check4
        QStringList dayLog;          // List1
        QStringList barEcho;         // List2
        QStringList kitchenEcho;     // List3
        QStringList crew;            // List5
        QStringList servicePlaces;   // List6
    };
    Values v_;
    int listsEpoch_ = 0;  // kept by reset(), which counts as a replacement
    std::array<qint64, 3> dropped_{};
};

inline ConsoleState &console() {
    return ConsoleState::instance();
}
