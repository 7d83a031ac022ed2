#pragma once
// What the terminal handlers leave on the server window for the operator to watch: per terminal
// the last message received, the last "T", "P" or "X" reply and the working box (the message or
// value of the last look-up); the field lists of the ticket, order and value-list requests (never
// cleared); and the two boxes of the last consumption listing. Sales codes never reach these boxes
// in the clear.
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

struct TerminalEcho {
    QString received;  // txtReceber, txtReceber2 .. txtReceber4
    QString sent;      // txtEnviar, txtEnviar2 .. txtEnviar4
    QString work;      // Text1, Text3, Text5, Text7
};

// The server window's field lists: terminal 1's tickets and values (List1), terminal 2's requests
// (List2), terminal 3's tickets and values (List3), terminal 4's requests (List4), the orders of
// terminals 1 and 3 (List5).
enum class FieldList { Terminal1, Terminal2, Terminal3, Terminal4, Orders1And3 };

class TerminalEchoes : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTerminals = 5;  // 5: the kitchen display, whose echo is txtReceber5
    static TerminalEchoes &instance();

    const TerminalEcho &echo(int terminal) const;
    void setReceived(int terminal, const QString &text);
    void setSent(int terminal, const QString &text);
    void setWork(int terminal, const QString &text);

    // The field lists only grow, keeping their last LineTail::kMaxLines entries.
    const QStringList &fields(FieldList list) const;
    qint64 fieldsDropped(FieldList list) const { return fieldsDropped_[int(list)]; }
    void addFields(FieldList list, const QStringList &fields);

    // The running sum (Text17) and the total with service (Text18) of the last "X".
    const QString &listingSum() const { return listingSum_; }
    const QString &listingTotal() const { return listingTotal_; }
    void setListingTotals(const QString &sum, const QString &total);

    void reset();

  Q_SIGNALS:
    void changed();

  private:
    std::array<TerminalEcho, kTerminals> echoes_;
    std::array<QStringList, 5> fields_;
    std::array<qint64, 5> fieldsDropped_{};
    QString listingSum_;
    QString listingTotal_;
};

inline TerminalEchoes &terminalEchoes() {
    return TerminalEchoes::instance();
}
