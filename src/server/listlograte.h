#pragma once
// The list requests ("conecta", "comandas", "produtos" ...) change nothing, yet each files a line
// in the day log; a peer asking in a loop would fill the day log up to its cap, after which the
// day's orders are no longer written. Per peer address, at most kLinesPerMinute such lines are
// written in a minute; the others are counted, and the count goes into the log before the next
// line that is written. Order, ticket, deletion and lock lines never pass through here.
//
//     const ListLogRate::Verdict v = ListLogRate::shared().admit("192.168.0.7", Clock::now());
//     if (v.held > 0) log(QString::number(v.held) + " lines held back");
//     if (v.write) log(line);
#include <QDateTime>
#include <QHash>
#include <QString>

class ListLogRate {
  public:
    static constexpr int kLinesPerMinute = 20;

    static ListLogRate &shared();

    struct Verdict {
        bool write = true;
        int held = 0;  // lines held back since the last one written; told with this one
    };
    Verdict admit(const QString &peer, const QDateTime &now);
    void reset() { peers_.clear(); }

  private:
    struct Window {
        QDateTime start;
        int lines = 0;
        int held = 0;
    };
    QHash<QString, Window> peers_;
};
