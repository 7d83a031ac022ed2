#pragma once
// The ticket desk without its widgets: the ticket on the entry frame (its boxes as the texts they
// show), the payment mode, the desk's day, the day list and the comanda's consumption lines, the
// enabled and shown state of every control, and the handlers that open, fill, save, select, edit
// and cancel a ticket. The window venda1 hands every action of the operator to it and shows it again.
//
// A ticket loaded from the list or by its comanda is remembered by its row key: a change is written
// to that row and to no other.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "tickets/ticketrows.h"

class Database;

class TicketDesk {
  public:
    // The places of the desk that handlers move the focus to or that keys arrive in: the ticket's
    // boxes, the payment options, the buttons, the day picker and the day list.
    enum class Control {
        None,
        Comanda,        // coman
        TicketNumber,   // Text1
        Name,           // Text2
        Agent,          // Combo1
        FullFares,      // Text17
        HalfFares,      // Text10
        FreeFares,      // Text4
        CourtesyFares,  // Text7
        TotalToPay,     // Text5
        OnBoard,        // bor: to collect on board
        AtInn,          // pou: paid at the inn
        PassagePaid,    // entrada_paga
        TotalOption,    // Option3
        ParcialOption,  // option4
        DebitarOption,  // Option5
        OpenButton,     // inicia
        SaveButton,     // fecha
        DeleteButton,   // apaga
        EditButton,     // Command1
        CancelButton,   // cancela
        ExitButton,     // Command4 "Sair"
        CreditButton,   // credi
        DayPicker,      // data
        DayList,        // DBGrid1
    };

    enum class Mode { None, Total, Parcial, Debitar };  // COBRAR, PARCIAL, DEBITAR

    // The keys the desk binds.
    enum class Key { Enter, F1, F2, F3, F5, F6, F7, T, P, D };

    // The entry frame's boxes, as the texts they show.
    struct Fields {
        QString comanda;                           // coman
        QString ticketNumber;                      // Text1
        QString name;                              // Text2
        QString agent;                             // Combo1
        QString fullFares;                         // Text17: full-fare passengers
        QString halfFares;                         // Text10: half-fare passengers
        QString freeFares;                         // Text4: passengers free of charge
        QString courtesyFares;                     // Text7: courtesy passengers
        QString persons;                           // Text3: the four counts added up
        QString totalToPay;                        // Text5
        QString onBoard = QStringLiteral("0,00");  // bor: to collect on board
        QString atInn = QStringLiteral("0,00");    // pou: paid at the partner's inn
        QString credit = QStringLiteral("0,00");   // Text9
        QString commission;                        // Text14: commission percent of the agent
        QString loadedModeWord;                    // Text6: payment mode word of a loaded ticket
        bool passagePaid = false;                  // entrada_paga
        Mode mode = Mode::None;
    };

    // Enabled and shown state of the controls.
    struct Face {
        bool fieldsEnabled = false;  // the ticket boxes, the agent box, the options' amounts
        bool frameEnabled = true;    // Frame1
        bool frameOpen = false;      // Frame1 in the open colour
        bool listEnabled = true;     // DBGrid1
        bool openEnabled = true;     // inicia
        bool saveEnabled = false;    // fecha
        bool deleteEnabled = false;  // apaga
        bool editEnabled = false;    // Command1
        bool creditEnabled = false;  // credi
        bool cancelShown = false;    // "Cancela <F10>" shown and "Sair" hidden
    };

    // The duplicate-ticket notice: the stored ticket's number, date, agent and price.
    struct Notice {
        QString ticket, date, agent, value;
    };
    // The quick partner register's result: the partner saved there.
    struct RegisteredPartner {
        QString name;
        QString commission;
    };
    struct Hooks {
        std::function<void(const Notice &)> duplicateNotice;  // modal (aviso)
        // The credit dialog, modal: the text confirmed with "Ok", nothing when closed otherwise.
        std::function<std::optional<QString>(const QString &current)> credit;
        // The quick partner register for a name the desk does not know, modal.
        std::function<std::optional<RegisteredPartner>(const QString &typed)> registerPartner;
        // The ticket-deletion password prompt, modal: the authorising user's name, or "nao".
        std::function<QString()> deletionPassword;
    };

    explicit TicketDesk(const Database &db);
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    const Fields &fields() const { return f_; }
    const Face &face() const { return face_; }
    // A ticket is open in the frame (calcular): the payment options compute its amounts.
    bool ticketOpen() const { return ticketOpen_; }
    const QString &storedComanda() const {
        return storedComanda_;
    }  // comanda of the stored ticket on display
    std::optional<qint64> loadedKey() const { return loadedKey_; }
    const QStringList &agents() const { return agents_; }  // the agent box's list
    const QDate &day() const { return day_; }
    const QList<DeskTicket> &list() const { return list_; }
    const DeskListQuery &listQuery() const { return query_; }
    const QList<DeskLine> &lines() const { return lines_; }
    const QString &personsTotal() const { return personsTotal_; }  // Label15
    bool incompleteOnly() const { return incompleteOnly_; }        // "Incompletos" ticked

    // The control the last handler gave the focus to; None once taken.
    Control takeFocus();

    // Window events.
    void load();  // Form_Load
    void activate() { showIncomplete(incompleteOnly_); }
    void setDay(const QDate &day);     // data_Change when the date differs
    void showIncomplete(bool ticked);  // "Incompletos" clicked
    // "Abre Ticket <F1>": asks for the comanda and opens it.
    void openTicket();
    void open(const QString &answer);
    void save();  // "Salva Ticket<F2>"
    void select(int row);
    void edit();    // "Edita Ticket <F4>"
    void cancel();  // "Cancela <F10>"
    // "Apaga Ticket <F3>": deletes the ticket on display with its comanda's rows.
    void deleteTicket();
    void addCredit();  // "Credito"
    // Why the credit dialog's text is not taken, empty when it is: no amount, a negative one or one
    // past a ticket's bound. An empty text is no credit.
    static QString creditRefusal(const QString &typed);
    // Another window stored a ticket: the list's query again, and the persons total shown.
    void ticketStoredElsewhere(const QString &personsTotal);
    // Another window asked for the list's query again.
    void reloadList() { refreshList(); }

    // The operator's edits, as typed (the window filters the characters first).
    void type(Control box, const QString &text);
    void setPassagePaid(bool ticked) { f_.passagePaid = ticked; }
    void selectMode(Mode mode);  // click or key on an option
    // The total box got the focus: the fare of the four counts once all are filled.
    void totalToPayFocused();
    // Leaving the agent box: the agent's commission, or the quick partner register; no agent (empty
    // or "0") has no commission.
    void agentLeft() { lookUpAgent(); }
    // Leaving a box: an empty name becomes "Anônimo", an empty count "0".
    void leave(Control box);
    // A key in a control; true when the desk handled it (the key goes no further).
    bool key(Control control, Key key);
    // The characters a box accepts (Backspace and line feed aside).
    static bool accepts(Control box, QChar c);
    // Upper case for the boxes that want it.
    static QChar typed(Control box, QChar c);

    // Fare rules, exposed for their own tests.
    static QString fare(const Fields &f, Money price, QString *total);
    static QString modeWord(Mode mode);
    static Mode modeOf(const QString &word);
    static QString abLine(const QTime &time, const Fields &f);
    static QString credLine(const QTime &time, const Fields &f);

  private:
    void refreshList();
    void refreshAgents();
    void loadLines(const QString &comanda);
    void show(const DeskTicket &t);  // the open step's load of a found ticket
    void idleFields();
    void focus(Control c) { focus_ = c; }
    void runModeRules(Mode mode);
    // The fare, the agent or the commission changed under a chosen mode: that mode's amounts again.
    void followFare();
    // The persons total and the fare of the counts as they stand (an empty count is 0); the fare
    // is worked out again when the counts differ from those it stands for, or always when asked.
    void followCounts(bool always = false);
    void fareOfCounts();
    // The commission of the agent as it stands, looked up when the agent changed since the last
    // lookup. False when the agent is unknown: the quick register ran and the agent box has the focus.
    bool lookUpAgent();
    bool followAgent() { return f_.agent == commissionAgent_ || lookUpAgent(); }
    // A stored ticket on display: its amounts stand until a count, the agent or the mode changes.
    void keepStoredAmounts();
    void ticketNumberCheck();
    void cancelTo(Control focusAfter);
    QString *textOf(Control box);  // the text of a typed box; null for other controls

    const Database &db_;
    Hooks hooks_;
    Fields f_;
    Face face_;
    bool ticketOpen_ = false;
    QString storedComanda_;
    std::optional<qint64> loadedKey_;
    QStringList agents_;
    QDate day_;
    DeskListQuery query_;
    QList<DeskTicket> list_;
    QList<DeskLine> lines_;
    QString linesComanda_;
    QString personsTotal_;
    bool incompleteOnly_ = false;
    Control focus_ = Control::None;
    // The four counts as the fare and the persons total read them.
    struct Counts {
        double full = 0, half = 0, free = 0, courtesy = 0;
        double persons() const { return full + half + free + courtesy; }
        bool operator==(const Counts &) const = default;
    };
    static Counts countsOf(const Fields &f);
    // The counts the fare (Text5) stands for; none when it stands for no counts yet.
    std::optional<Counts> fareCounts_;
    // Text5 shows a loaded ticket's stored total, not the fare of its counts.
    bool storedTotal_ = false;
    // The agent whose commission Text14 holds.
    QString commissionAgent_;
    // The fare, the agent and the commission percent the amounts were last worked out from; an
    // amount typed since is kept until one of them changes. A loaded ticket's amounts stand for the
    // counts it was stored with, whatever fare the total box shows, until a count changes.
    struct AmountsBasis {
        Money fare;
        QString agent;
        double commission = 0;
        std::optional<Counts> loadedCounts;
        bool holds(const AmountsBasis &now, const Counts &counts) const {
            if (agent != now.agent || commission != now.commission) return false;
            return loadedCounts ? *loadedCounts == counts : fare == now.fare;
        }
    };
    AmountsBasis basisNow() const;
    std::optional<AmountsBasis> amountsBasis_;
};
