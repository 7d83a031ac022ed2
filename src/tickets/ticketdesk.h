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
    // The controls that handlers move the focus to or that keys arrive in.
    enum class Ctl {
        None,
        coman,
        Text1,   // ticket number
        Text2,   // name
        Combo1,  // agent
        Text17,  // full fare
        Text10,  // half fare
        Text4,   // free
        Text7,   // courtesy
        Text5,   // total to pay
        bor,     // to collect on board
        pou,     // paid at the inn
        entrada_paga,
        Option3,  // Total
        option4,  // Parcial
        Option5,  // Debitar
        inicia,
        fecha,
        apaga,
        Command1,  // edit
        cancela,
        Command4,  // "Sair"
        credi,
        data,     // the day picker
        DBGrid1,  // the day list
    };

    enum class Mode { None, Total, Parcial, Debitar };  // COBRAR, PARCIAL, DEBITAR

    // The keys the desk binds.
    enum class Key { Enter, F1, F2, F3, F5, F6, F7, T, P, D };

    // The entry frame's boxes.
    struct Fields {
        QString coman, Text1, Text2, Combo1, Text17, Text10, Text4, Text7, Text3, Text5;
        QString bor = QStringLiteral("0,00"), pou = QStringLiteral("0,00"), Text9 = QStringLiteral("0,00");
        QString Text14;  // commission percent of the agent
        QString Text6;   // payment mode word of a loaded ticket
        bool entrada_paga = false;
        Mode mode = Mode::None;
    };

    // Enabled and shown state of the controls.
    struct Face {
        bool fieldsEnabled = false;  // the ticket boxes, the agent box, the options' amounts
        bool frameEnabled = true;    // Frame1
        bool frameOpen = false;      // Frame1 in the open colour
        bool listEnabled = true;     // DBGrid1
        bool inicia = true, fecha = false, apaga = false, Command1 = false, credi = false;
        bool cancelaShown = false;  // "Cancela <F10>" shown and "Sair" hidden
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
        std::function<void(const Notice &)> aviso;  // modal notice
        // The credit dialog, modal: the text confirmed with "Ok", nothing when closed otherwise.
        std::function<std::optional<QString>(const QString &current)> credit;
        // The quick partner register for a name the desk does not know, modal.
        std::function<std::optional<RegisteredPartner>(const QString &typed)> cliente2;
        // The ticket-deletion password prompt, modal: the authorising user's name, or "nao".
        std::function<QString()> Senhaticket;
    };

    explicit TicketDesk(const Database &db);
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    const Fields &fields() const { return f_; }
    const Face &face() const { return face_; }
    bool calcular() const { return calcular_; }
    const QString &Text16() const { return Text16_; }  // comanda of the stored ticket on display
    std::optional<qint64> loadedKey() const { return loadedKey_; }
    const QStringList &agents() const { return agents_; }  // the agent box's list
    const QDate &day() const { return day_; }
    const QList<DeskTicket> &list() const { return list_; }
    const DeskListQuery &listQuery() const { return query_; }
    const QList<DeskLine> &lines() const { return lines_; }
    const QString &Label15() const { return Label15_; }
    bool incompletos() const { return incompletos_; }

    // The control the last handler gave the focus to; None once taken.
    Ctl takeFocus();

    // Window events.
    void Form_Load();
    void Form_Activate() { Incompletos_Click(incompletos_); }
    void setDay(const QDate &day);  // data_Change when the date differs
    void Incompletos_Click(bool ticked);
    void inicia_Click();  // asks for the comanda and opens it
    void open(const QString &answer);
    void fecha_Click();
    void select(int row);
    void Command1_Click();
    void cancela_Click();
    // "Apaga Ticket <F3>": deletes the ticket on display with its comanda's rows.
    void apaga_Click();
    void credi_Click();
    // Another window stored a ticket: the list's query again, and the persons total shown.
    void ticketStoredElsewhere(const QString &personsTotal);
    // Another window asked for the list's query again.
    void reloadList() { refreshList(); }

    // The operator's edits, as typed (the window filters the characters first).
    void type(Ctl box, const QString &text);
    void setEntradaPaga(bool ticked) { f_.entrada_paga = ticked; }
    void selectMode(Mode mode);  // click or key on an option
    void Text5_GotFocus();
    void Combo1_LostFocus();
    // Leaving a box: an empty name becomes "Anônimo", an empty count "0".
    void leave(Ctl box);
    // A key in a control; true when the desk handled it (the key goes no further).
    bool key(Ctl control, Key key);
    // The characters a box accepts (Backspace and line feed aside).
    static bool accepts(Ctl box, QChar c);
    // Upper case for the boxes that want it.
    static QChar typed(Ctl box, QChar c);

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
    void focus(Ctl c) { focus_ = c; }
    void runModeRules(Mode mode);
    void ticketNumberCheck();
    void cancelTo(Ctl focusAfter);
    QString *textOf(Ctl box);  // the text of a typed box; null for other controls

    const Database &db_;
    Hooks hooks_;
    Fields f_;
    Face face_;
    bool calcular_ = false;
    QString Text16_;
    std::optional<qint64> loadedKey_;
    QStringList agents_;
    QDate day_;
    DeskListQuery query_;
    QList<DeskTicket> list_;
    QList<DeskLine> lines_;
    QString linesComanda_;
    QString Label15_;
    bool incompletos_ = false;
    Ctl focus_ = Ctl::None;
};
