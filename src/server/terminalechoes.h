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

// The server window's field lists.
enum class FieldList { List1, List2, List3, List4, List5 };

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

    // Text17 (the running sum) and Text18 (the total with service) of the last "X".
    const QString &Text17() const { return text17_; }
    const QString &Text18() const { return text18_; }
    void setListingTotals(const QString &sum, const QString &total);

    void reset();

  Q_SIGNALS:
    void changed();

  private:
    std::array<TerminalEcho, kTerminals> echoes_;
    std::array<QStringList, 5> fields_;
    std::array<qint64, 5> fieldsDropped_{};
    QString text17_;
    QString text18_;
};

inline TerminalEchoes &terminalEchoes() {
    return TerminalEchoes::instance();
}
