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

    // Operator of the login, copied into panel 5 on activation.
    const QString &Text16() const { return v_.Text16; }
    void setText16(const QString &v) { assign(v_.Text16, v); }
    // Closing operator, or "nao" when the closing password was refused.
    const QString &Label13() const { return v_.Label13; }
    void setLabel13(const QString &v) { assign(v_.Label13, v); }
    // barco row 1 field 2, display only.
    const QString &Label12() const { return v_.Label12; }
    void setLabel12(const QString &v) { assign(v_.Label12, v); }
    // Printer indexes of the kitchen, bar, comandas and reports roles.
    const QString &Label28() const { return v_.Label28; }
    void setLabel28(const QString &v) { assign(v_.Label28, v); }
    const QString &Label29() const { return v_.Label29; }
    void setLabel29(const QString &v) { assign(v_.Label29, v); }
    const QString &Label30() const { return v_.Label30; }
    void setLabel30(const QString &v) { assign(v_.Label30, v); }
    const QString &Label31() const { return v_.Label31; }
    void setLabel31(const QString &v) { assign(v_.Label31, v); }
    // Cover-charge and service-charge discounts in percent.
    const QString &couver() const { return v_.couver; }
    void setCouver(const QString &v) { assign(v_.couver, v); }
    const QString &servico() const { return v_.servico; }
    void setServico(const QString &v) { assign(v_.servico, v); }
    // Day-log cursors.
    const QString &Text3() const { return v_.Text3; }
    void setText3(const QString &v) { assign(v_.Text3, v); }
    const QString &Text6() const { return v_.Text6; }
    void setText6(const QString &v) { assign(v_.Text6, v); }
    const QString &Text9() const { return v_.Text9; }
    void setText9(const QString &v) { assign(v_.Text9, v); }
    // Time of the last terminal-1 order.
    const QString &Text12() const { return v_.Text12; }
    void setText12(const QString &v) { assign(v_.Text12, v); }
    // 1 = the day is left unfinished.
    int Check1() const { return v_.Check1; }
    void setCheck1(int v) { assign(v_.Check1, v); }
    // The end-of-day hand-over (Label14 .. Label68, List4), written only by the end-of-day window.
    const EndOfDayHandover &handover() const { return v_.handover; }
    void setHandover(const EndOfDayHandover &v) { assign(v_.handover, v); }
    // Print the exit stub on comanda receipts.
    bool Check4() const { return v_.Check4; }
    void setCheck4(bool v) { assign(v_.Check4, v); }

    const QStringList &List1() const { return v_.List1; }  // day log
    void setList1(const QStringList &v) { replace(v_.List1, v); }
    void addDayLogLine(const QString &line);
    const QStringList &List2() const { return v_.List2; }  // bar printout echo
    void setList2(const QStringList &v) { replace(v_.List2, v); }
    void addList2Lines(const QStringList &lines);
    const QStringList &List3() const { return v_.List3; }  // kitchen printout echo
    void setList3(const QStringList &v) { replace(v_.List3, v); }
    void addList3Lines(const QStringList &lines);
    // Changes whenever List1, List2 or List3 is replaced; between two changes they only grow at
    // the end and lose lines at the front (each keeps its last LineTail::kMaxLines), so a view can
    // add and take away the difference.
    int listsEpoch() const { return listsEpoch_; }
    // The lines that went from the front of List1, List2, List3 (index 1 to 3).
    qint64 listDropped(int list) const { return list >= 1 && list <= 3 ? dropped_[list - 1] : 0; }
    const QStringList &List5() const { return v_.List5; }  // crew of the day
    void setList5(const QStringList &v) { assign(v_.List5, v); }
    const QStringList &List6() const { return v_.List6; }  // service places
    void setList6(const QStringList &v) { assign(v_.List6, v); }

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
        QString Text16;
        QString Label13;
        QString Label12;
        QString Label28;
        QString Label29;
        QString Label30;
        QString Label31;
        QString couver;
        QString servico;
        QString Text3 = QStringLiteral("Text3");
        QString Text6 = QStringLiteral("Text6");
        QString Text9 = QStringLiteral("Text9");
        QString Text12;
        int Check1 = 0;
        EndOfDayHandover handover;
        bool Check4 = false;
        QStringList List1;
        QStringList List2;
        QStringList List3;
        QStringList List5;
        QStringList List6;
    };
    Values v_;
    int listsEpoch_ = 0;  // kept by reset(), which counts as a replacement
    std::array<qint64, 3> dropped_{};
};

inline ConsoleState &console() {
    return ConsoleState::instance();
}
