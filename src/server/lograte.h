#pragma once
// Lines a peer can make a log file without changing anything, written at most so many in a time
// window per key; the others are counted, and the count is told with the next line written, so a
// peer asking in a loop cannot fill a log up to its cap, after which the day's real lines would no
// longer be written. Two logs use it:
// - the day log's lines of the list requests ("conecta", "comandas", "produtos" ...): per peer
//   address, at most 20 a minute (listRequests());
// - a terminal's message log, for keep-alives and messages no request knows: per terminal, at most
//   one a second (TerminalDispatcher holds its own).
// Order, ticket, deletion and lock lines never pass through here.
//
//     const LogRate::Verdict v = LogRate::listRequests().admit("192.168.0.7", Clock::now());
//     if (v.held > 0) log(QString::number(v.held) + " lines held back");
//     if (v.write) log(line);
#include <QDateTime>
#include <QHash>
#include <QString>

class LogRate {
  public:
    // At most `lines` lines per key within `windowMs` from the first of them.
    LogRate(int lines, int windowMs) : lines_(lines), windowMs_(windowMs) {}

    static constexpr int kListLinesPerMinute = 20;
    static LogRate &listRequests();

    struct Verdict {
        bool write = true;
        int held = 0;  // lines held back since the last one written; told with this one
    };
    Verdict admit(const QString &key, const QDateTime &now);
    // The lines held back since the last one written, told now with a line that is always written;
    // the count starts again from none.
    int takeHeld(const QString &key);
    void reset() { keys_.clear(); }

  private:
    struct Window {
        QDateTime start;
        int lines = 0;
        int held = 0;
    };
    int lines_;
    qint64 windowMs_;
    QHash<QString, Window> keys_;
};
