#pragma once
// Whole messages out of what one connection delivers. A terminal writes in pieces over Wi-Fi, and
// two messages may come in one read, while the protocol has no terminator: where a message ends is
// read from its own form.
//  - A known word ("comandas", "oi" ...) is whole when all of it came; a read that ends inside one
//    waits for the rest.
//  - An order "P" is whole once its items are ended by a deck code followed by the seller's field
//    and the two closing characters. Two forms may be whole but may as well be cut: items followed
//    by the seller alone and the two closing characters (a seller that is a number is the next
//    item's comanda, so that one is cut), and on terminal 4 a deck code followed only by the lunch
//    flag and "x" (any other two characters there are the start of a seller). They stand when
//    nothing more comes within the short wait.
//  - A ticket "T" is whole at its 16th field; one that ends with ";" before that stands when nothing
//    more comes within the long wait.
//  - A one-letter request still without its value ("S", "S;") stands after the long wait as well.
//    A one-letter request's value ends where a whole order, ticket or word begins; otherwise it
//    runs to the end of the read, as any other text does.
//  - Anything else cut short waits the long wait from its last piece, taking what follows as its
//    rest; when nothing comes it is dropped and the connection must be closed: a tail can be a
//    whole request by its form ("m;14;..."), so nothing more is read from that connection.
// A waiting message and the next read are joined first. When the joined text cannot be a sound
// message (an order's quantity that is no whole number, an empty product, a word misspelt) or the
// read is a whole order of its own or a word alone ("oi"), the waiting one is given up: what stands as it is
// stands, the rest is dropped, and the read is taken by itself when it holds a whole message; when it does
// not, the connection must be closed. After a whole message the rest of the read is a message of its own only
// when it begins like one; otherwise it belongs to the message (a word followed by a blank stays
// unrecognised). Nothing longer than kMaxMessage is kept: the message is refused, what follows is counted
// until the line is quiet and the connection must then be closed.
//
//     MessageFramer f(MessageFramer::Peer::Terminal);
//     f.add("oiP;a;b;12;1;CO");     // {"oi"}, "P;a;b;12;1;CO" waits f.waitMs()
//     f.add("CA;Sem;sem;bor;JOAO;0x");  // {"P;a;b;12;1;COCA;Sem;sem;bor;JOAO;0x"}
#include <QString>
#include <QStringList>
#include <optional>

class MessageFramer {
  public:
    static constexpr int kMaxMessage = 16 * 1024;  // characters (one byte each on the wire)

    struct Waits {
        int ambiguousMs = 500;  // a form that may be whole as it stands
        int cutMs = 10000;      // anything else cut short: long enough for a bad link's retries
        int quietMs = 1000;     // after a refused message, until the line counts as quiet
    };

    enum class Peer {
        Terminal,          // terminals 1 to 3
        TerminalDeckOnly,  // terminal 4: an order may end with its deck code
        KitchenDisplay,    // "pedidos"
    };
    explicit MessageFramer(Peer peer) : peer_(peer) {}
    MessageFramer(Peer peer, const Waits &waits) : peer_(peer), waits_(waits) {}
    void setWaits(const Waits &waits) { waits_ = waits; }
    const Waits &waits() const { return waits_; }

    struct Taken {
        QString dropped;       // a waiting message given up for this read, before the messages
        QStringList messages;  // the whole messages now complete, in order
        bool close = false;    // the connection must end: nothing more is read from it
    };
    // Takes one read.
    Taken add(const QString &chunk);
    // How long to wait, from the last read, before expire(); 0 when nothing waits.
    int waitMs() const;

    struct Expired {
        std::optional<QString> message;  // a form that may stand as it is
        QString dropped;                 // a message that never completed
        qsizetype refusedBytes = 0;      // the whole size of a refused message
        bool close = false;              // the connection must end: nothing more is read from it
    };
    // The wait ran out.
    Expired expire();
    // The connection ended: what waited is dropped, and told as expire() tells it. The next
    // connection starts afresh.
    Expired clear();

    // Where the first message of text ends.
    enum class Kind {
        Whole,
        Tentative,   // may be whole as it stands: stands after the short wait
        Unfinished,  // may be whole as it stands: stands after the long wait
        Partial,     // cannot be whole yet: dropped after the long wait
    };
    struct Cut {
        Kind kind;
        qsizetype length = 0;  // Whole: the message's length
    };
    static Cut first(const QString &text, Peer peer);

  private:
    // Whether the waiting message and text joined can still be a sound message.
    bool soundWhenJoined(const QString &joined) const;

    Peer peer_;
    Waits waits_;
    QString pending_;
    Kind pendingKind_ = Kind::Partial;
    bool refusing_ = false;  // a message over kMaxMessage is being counted
    qsizetype refused_ = 0;  // its bytes so far
    bool closing_ = false;   // the connection must end; nothing is taken until clear()
};
