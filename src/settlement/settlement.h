#pragma once
// The settlement screen without its widgets: the day's open and closed comandas, the search by
// comanda number, the loaded comanda (kept by its ticket's row key, whatever row a list shows
// afterwards) with its lines, and the amounts panel: the boxes as the texts they show, the three
// switches, the head count, and the recomputes that keep the total and the balance.
//
// The switches and the head count behave as controls do: setting one to a new value runs its
// handler, setting it to the value it already has runs nothing. The load relies on that.
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "platform/money.h"
#include "settlement/productgroups.h"
#include "settlement/settlementrows.h"

class Database;

class Settlement {
  public:
    // The amount boxes of the panel.
    enum class Box {
        Consumption,  // Text15: consumption that bears the service charge
        Service,      // Text7: the service charge
        LooseItems,   // Text24: loose items, without service
        Passage,      // Text5
        Cover,        // Text8: cover charge
        TouristFee,   // Text20
        Total,        // Text23: the comanda before the credit
        Credit,       // Text22: the agent credit
        Balance,      // Text9: to receive or to pay back
    };
    static constexpr int kBoxes = 9;

    // The panel: as the window opens, idle after a comanda, a comanda loaded.
    enum class Panel { Initial, Idle, Loaded };

    // The comanda on the screen. Everything done to it later refers to ticket.key.
    struct Loaded {
        SettlementTicket ticket;       // the ticket row as the load read it
        double commission = 0;         // Text4: commission % of the ticket's partner
        QList<ConsumptionLine> lines;  // the comanda's lines at the load, in key order
    };

    static const QString kZero;  // "R$ 0,00", the resting text of every amount box

    Settlement();

    void setSettings(const SettlementSettings &settings) { settings_ = settings; }
    void setChargedKinds(const ChargedKinds &kinds) { kinds_ = kinds; }
    const SettlementSettings &settings() const { return settings_; }
    const ChargedKinds &chargedKinds() const { return kinds_; }

    // The window's activation: the loose-item products, the day's lists, the boxes at zero, the
    // head count at "0", no comanda.
    void activate(const Database &db, const QDate &today);
    // The day's open and closed lists read again (the open list's current row goes to its first).
    void refreshLists(const Database &db, const QDate &today);

    const QList<SettlementTicket> &openTickets() const { return open_; }
    const QList<SettlementTicket> &closedTickets() const { return closed_; }
    const QStringList &looseItemProducts() const { return looseProducts_; }  // List2

    // The open list's current row, -1 when the list is empty. The arrow keys of the search box move
    // it; it loads nothing.
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    void moveDown();
    void moveUp();

    // Keys of the search box: digits and Backspace.
    static bool searchKeyAccepted(QChar c);
    // Enter in the search box: the first open comanda whose number, as text, equals the typed text
    // is loaded. Otherwise "Comanda Inexistente" is shown. True when a comanda was loaded.
    bool search(const Database &db, const QString &typed);
    // Loads the ticket on row `key` as it is now. False, changing nothing, when that row is gone or
    // closed.
    bool load(const Database &db, qint64 key);
    // Back to the idle state: no comanda, the boxes at zero but the tourist fee, lists cleared.
    void idle();
    // The loaded comanda was closed: the day's lists read again, "Comissão" and "Couvert" unticked
    // (no amount changes), then the idle state.
    void closed(const Database &db, const QDate &today);
    // The loaded comanda read again from its ticket row, with its lines as they are now. False, and
    // the idle state, when the ticket is gone or closed.
    bool reload(const Database &db);

    // The operator's switches ("Comissão", "Couvert", "Sustentab.") and head count.
    void setService(bool on);
    void setCover(bool on);
    void setTouristFee(bool on);
    void typeHeadCount(const QString &text);  // typed: every change of the text
    void pickHeadCount(const QString &text);  // an entry picked from the list
    // Enter in, or leaving, any amount box: the box takes the typed amount in the currency form and
    // the total and balance follow at once, so what is closed always adds up.
    void editAmount(Box box, const QString &typed);
    // The full recompute: total, balance and its caption, the boxes rewritten in the currency form.
    void recompute();

    const QString &text(Box box) const { return boxes_[index(box)]; }
    // The amount a box counts with, to the cent: the amount the screen put there, or the text typed
    // read as an amount; an empty box counts 0. None for a text that is no amount, and for an amount
    // past what an amount holds, which shows as "acima do limite".
    std::optional<Money> known(Box box) const;
    // The same, 0 for none.
    Money amount(Box box) const;
    // The first box whose amount cannot be had or passes what every box and paper shows
    // (orders/linequantity.h); none when every amount holds.
    std::optional<Box> amountBeyond() const;
    // Why "Fecha Comanda" and a receipt of the loaded comanda are refused: "Valor fora do limite em
    // \"Consumo\" (no máximo R$ 99.999.999,99). A comanda não foi fechada; nada foi gravado.", or
    // empty when every amount holds. No amount is ever taken as 0 for one it cannot read.
    QString closeRefusal() const;
    QString receiptRefusal() const;
    // The widest amount a comanda is settled with: "R$ 99.999.999,99".
    static QString largestAmountText();
    bool serviceOn() const { return service_; }                 // Check1
    bool coverOn() const { return cover_; }                     // Check2
    bool touristFeeOn() const { return fee_; }                  // Check3
    const QString &headCount() const { return headCount_; }     // Combo1
    bool passagePaid() const { return passagePaid_; }           // Label16 "Pago" shown
    const QString &balanceCaption() const { return caption_; }  // Label6
    const QString &comanda() const { return comanda_; }         // Text6
    const std::optional<Loaded> &loaded() const { return loaded_; }
    bool isLoaded() const { return loaded_.has_value(); }
    Panel panel() const { return panel_; }
    const ProductGroups &groups() const { return groups_; }
    // The lines the consumption grid shows: those of the last comanda loaded.
    const QList<ConsumptionLine> &gridLines() const { return gridLines_; }

  private:
    static int index(Box box) { return static_cast<int>(box); }
    // A box takes an amount in the currency form and keeps it, so nothing is read back from the
    // text; none, or one held at the limit, shows "acima do limite".
    void set(Box b, const std::optional<Money> &m);
    // A box takes a text the amount reading reads (the zero forms "R$0,00" and " R$ 0,00", empty).
    void setText(Box b, const QString &text);
    // 10 % of the consumption with service; none when the consumption cannot be had.
    std::optional<Money> serviceCharge() const;
    QString beyondText(Box b) const;
    qint64 heads() const;
    qint64 comandaNumber() const;
    void setHeadCountText(const QString &text);

    // The handlers.
    void serviceClicked();
    void coverClicked();
    void touristFeeClicked();
    void headCountChanged();
    void headCountPicked();
    void showTotalAndBalance();

    SettlementSettings settings_;
    ChargedKinds kinds_;
    QList<SettlementTicket> open_;
    QList<SettlementTicket> closed_;
    QStringList looseProducts_;
    int current_ = -1;

    std::array<QString, kBoxes> boxes_;
    std::array<std::optional<Money>, kBoxes> kept_;  // what the screen put in each box
    bool service_ = false;
    bool cover_ = false;
    bool fee_ = false;
    QString headCount_ = QStringLiteral("0");
    bool passagePaid_ = false;
    QString caption_;
    QString comanda_;
    std::optional<Loaded> loaded_;
    Panel panel_ = Panel::Initial;
    ProductGroups groups_;
    QList<ConsumptionLine> gridLines_;
};
