#pragma once
// Whole messages out of what one connection delivers. A terminal writes in pieces over Wi-Fi, and
// two messages may come in one read, while the protocol has no terminator: where a message ends is
// read from its own form.
//  - A known word ("comandas", "oi" ...) is whole when all of it came; a read that ends inside one
//    waits for the rest.
//  - An order "P" is whole once its items are ended by a deck code followed by the seller's field
//    and the two closing characters; one whose last item is followed by the seller alone, or
//    (terminal 4) a deck code followed only by the two closing characters, may be whole but may as
//    well be cut: it stands only when nothing more comes within the wait.
//  - A ticket "T" is whole at its 16th field; one that ends with ";" before that stands when
//    nothing more comes.
//  - A one-letter request still without its value ("S", "S;") waits as well; any other text runs to
//    the end of the read, as before.
// After a whole message the rest of the read is a message of its own only when it begins like
// one; otherwise it belongs to the message (a word followed by a blank stays unrecognised).
// Nothing longer than kMaxMessage is kept: the message is refused and what follows of it until the
// peer pauses is dropped unread.
//
//     MessageFramer f(MessageFramer::Peer::Terminal);
//     f.add("oiP;a;b;12;1;CO");     // {"oi"}, "P;a;b;12;1;CO" waits
//     f.add("CA;Sem;sem;bor;JOAO;0x");  // {"P;a;b;12;1;COCA;Sem;sem;bor;JOAO;0x"}
#include <QString>
#include <QStringList>
#include <optional>

class MessageFramer {
  public:
    static constexpr int kMaxMessage = 16 * 1024;  // characters (one byte each on the wire)
    static constexpr int kWaitMs = 500;            // how long a cut message waits for its rest

    enum class Peer {
        Terminal,          // terminals 1 to 3
        TerminalDeckOnly,  // terminal 4: an order may end with its deck code
        KitchenDisplay,    // "pedidos"
    };
    explicit MessageFramer(Peer peer) : peer_(peer) {}

    // Takes one read: the whole messages now complete, in order.
    QStringList add(const QString &chunk);
    // Whether something waits for its rest (the caller's timer runs meanwhile).
    bool waiting() const { return !pending_.isEmpty() || discarding_ > 0; }

    struct Expired {
        std::optional<QString> message;  // a form that may stand as it is
        QString dropped;                 // a message that never completed
        qsizetype refusedBytes = 0;      // the whole size of a refused message
    };
    // The wait ran out.
    Expired expire();
    // The connection ended: what waited is dropped and returned.
    QString clear();

    // Where the first message of text ends.
    enum class Kind { Whole, Tentative, Partial };
    struct Cut {
        Kind kind;
        qsizetype length = 0;  // Whole: the message's length
    };
    static Cut first(const QString &text, Peer peer);

  private:
    Peer peer_;
    QString pending_;
    qsizetype discarding_ = 0;  // bytes of a refused message dropped so far
};
