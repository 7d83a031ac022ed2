#include <gtest/gtest.h>

#include "server/messageframing.h"

namespace {
using Peer = MessageFramer::Peer;
using Kind = MessageFramer::Kind;
const QString kOrder = "P;a;b;12;1;COCA;Sem;sem;bor;JOAO;0x";
}  // namespace

TEST(MessageFraming, WhereTheFirstMessageEnds) {
    const struct {
        QString text;
        Kind kind;
        qsizetype length;
        Peer peer = Peer::Terminal;
    } cases[] = {
        {kOrder, Kind::Whole, kOrder.size()},
        {kOrder + "oi", Kind::Whole, kOrder.size()},
        {kOrder + "junk", Kind::Whole, kOrder.size()},  // the order's own end holds
        {"P;a;b;12;1;COCA;Sem;sem;bor;JOAO;0", Kind::Partial, 0},
        {"P;a;b;12;1;COCA;Sem;sem;bor;JOAO;", Kind::Partial, 0},
        {"P;a;b;12;1;COCA;Sem;sem;bor;JO", Kind::Partial, 0},
        {"P;a;b;12;1;COCA;Sem;sem;bor;1x", Kind::Tentative, 0, Peer::TerminalDeckOnly},
        {"P;a;b;12;1;COCA;Sem;sem;bor;JO", Kind::Partial, 0, Peer::TerminalDeckOnly},  // a seller cut
        {"P;a;b;12;1;COCA;Sem;sem;pop;0xcomandas", Kind::Whole, 30, Peer::TerminalDeckOnly},
        {"P;a;b;12;1;COCA;Sem;sem;pop;0x" + kOrder, Kind::Whole, 30, Peer::TerminalDeckOnly},
        {"P;a;b;12;1;COCA;Sem;sem;pop;JOA", Kind::Partial, 0, Peer::TerminalDeckOnly},  // a seller cut
        {"P;a;b;12;1;COCA;Sem;sem;13;2;PF", Kind::Partial, 0},  // would read as seller "13"
        {"P;a;b;12;1;CO", Kind::Partial, 0},
        {"P;a;b;12;1;COCA;Sem;sem;JOAO;0x", Kind::Tentative, 0},  // no deck code: may be whole
        {"P;a;b;12;1;COCA;Sem;sem;13;12", Kind::Partial, 0},      // the next comanda and quantity
        {"P;a;b;12;1;COCA;Sem;sem;13;1", Kind::Partial, 0},
        {"P;a;b;pro;ANA;0x", Kind::Whole, 16},
        {"P", Kind::Partial, 0},
        {"P0", Kind::Partial, 0},
        {"T;x;y;500;;bia;1;0;0;0;True;;z;;12;pago;", Kind::Whole, 40},
        {"T;x;y;500;;bia;1;0;0;0;True;;z;;12;pago;extra", Kind::Whole, 45},  // unused tail
        {"T;x;y;500;;bia;1;0;0;0;True;;z;;12;pago;oi", Kind::Whole, 40},
        {"T;x;y;500;;bia;1;0;0;0;True;;z;;12;pa", Kind::Partial, 0},
        {"T;x;y;500;", Kind::Unfinished, 0},
        {"T", Kind::Partial, 0},
        {"comandas", Kind::Whole, 8},
        {"comandas2", Kind::Whole, 9},
        {"comandas ", Kind::Whole, 9},  // unrecognised as a whole, as before
        {"comandasoi", Kind::Whole, 8},
        {"coman", Kind::Partial, 0},
        {"o", Kind::Partial, 0},
        {"oiP;a", Kind::Whole, 2},
        {"oi, tudo bem", Kind::Whole, 12},
        {"tenhoCOCA", Kind::Whole, 9},
        {"S", Kind::Unfinished, 0},
        {"S;", Kind::Unfinished, 0},
        {"S;123", Kind::Whole, 5},
        {"A", Kind::Whole, 1},
        // a one-letter request's value ends where a whole message begins
        {"C;5" + kOrder, Kind::Whole, 3},
        {"A" + kOrder, Kind::Whole, 1},
        {"m?57;" + kOrder, Kind::Whole, 5},
        {"X;12comandas", Kind::Whole, 4},
        {"C;5oiS;1", Kind::Whole, 3},
        {"C;5P;a;b;12;1;CO", Kind::Whole, 16},  // no whole order: the value runs on
        {"B;oi;polo;P;", Kind::Whole, 12},      // values that only look like requests
        {"B;x;oi", Kind::Whole, 4},
        {"xyz", Kind::Whole, 3},
        {"pedidospedidos", Kind::Whole, 7, Peer::KitchenDisplay},
        {"pedi", Kind::Partial, 0, Peer::KitchenDisplay},
        {"Pedidos", Kind::Whole, 7, Peer::KitchenDisplay},
    };
    for (const auto &c : cases) {
        const MessageFramer::Cut cut = MessageFramer::first(c.text, c.peer);
        EXPECT_EQ(cut.kind, c.kind) << c.text.toStdString();
        if (c.kind == Kind::Whole) {
            EXPECT_EQ(cut.length, c.length) << c.text.toStdString();
        }
    }
}

TEST(MessageFraming, PiecesJoinAndTheWaitDecides) {
    const MessageFramer::Waits waits{50, 1000, 200};
    MessageFramer f(Peer::Terminal, waits);
    EXPECT_EQ(f.add("oiP;a;b;12;1;CO").messages, QStringList("oi"));
    EXPECT_EQ(f.waitMs(), waits.cutMs);
    EXPECT_EQ(f.add("CA;Sem;sem;bor;JOAO;0xS;123").messages, QStringList({kOrder, "S;123"}));
    EXPECT_EQ(f.waitMs(), 0);

    // A form that may be whole stands when nothing more comes within the short wait.
    EXPECT_EQ(f.add("P;a;b;12;1;COCA;Sem;sem;JOAO;0x").messages, QStringList());
    EXPECT_EQ(f.waitMs(), waits.ambiguousMs);
    EXPECT_EQ(f.expire().message, "P;a;b;12;1;COCA;Sem;sem;JOAO;0x");
    EXPECT_EQ(f.waitMs(), 0);
    // A letter without its value, within the long one.
    EXPECT_EQ(f.add("S").messages, QStringList());
    EXPECT_EQ(f.waitMs(), waits.cutMs);
    EXPECT_EQ(f.expire().message, "S");

    // A cut one is dropped and the connection must close: nothing after it is taken, however long
    // the line stays quiet.
    EXPECT_EQ(f.add("P;a;b;12;1;COCA;Sem;sem;13;2;PF").messages, QStringList());
    EXPECT_EQ(f.waitMs(), waits.cutMs);
    const MessageFramer::Expired e = f.expire();
    EXPECT_FALSE(e.message);
    EXPECT_EQ(e.dropped, "P;a;b;12;1;COCA;Sem;sem;13;2;PF");
    EXPECT_TRUE(e.close);
    EXPECT_EQ(f.waitMs(), 0);
    EXPECT_EQ(f.add("m;14;").messages, QStringList());
    EXPECT_FALSE(f.expire().close);  // told once
    EXPECT_EQ(f.add("oi").messages, QStringList());
    // The next connection is read again.
    EXPECT_TRUE(f.clear().dropped.isEmpty());
    EXPECT_EQ(f.add("oi").messages, QStringList("oi"));
}

TEST(MessageFraming, AWaitingMessageAndTheNextRead) {
    const QString a = "P;x;y;5;2;Coca;Sem;Ai0;14;1;Porcao;Sem;Ai1;7;1;Agua;Sem;Ai2;bom;A;0x";
    const QString b = "P;x;y;21;1;Agua;Sem;Bi0;22;1;Bone;Sem;Bi1;bom;B;0x";
    const QString tentative = "P;a;b;12;1;COCA;Sem;sem;JOAO;0x";
    const struct {
        QString head, read;
        QString dropped;
        QStringList messages;
        bool close = false;
        Peer peer = Peer::Terminal;
    } cases[] = {
        // the rest, also where it looks like a request of its own
        {a.left(20), a.mid(20), {}, {a}},
        {"P;x;y;5;1;Coca;Sem;se",
         "m;14;1;Agua;Sem;sem;bom;V;0x",
         {},
         {"P;x;y;5;1;Coca;Sem;sem;14;1;Agua;Sem;sem;bom;V;0x"},
         false,
         Peer::TerminalDeckOnly},
        {"P;x;y;5;", "1", {}, {}},
        // no rest: a quantity that is no whole number, a product glued to the next order's "P"
        {"P;x;y;5;", b, "P;x;y;5;", {b}},
        {"P;x;y;5;2;", b, "P;x;y;5;2;", {b}},
        {a.left(a.indexOf("7;1;A") + 5), b, a.left(a.indexOf("7;1;A") + 5), {b}},
        {"P;x;y;5;", "oi", "P;x;y;5;", {"oi"}},
        {"P;x;y;5;1;Coca;Sem;", "oi", "P;x;y;5;1;Coca;Sem;", {"oi"}},  // no observation "oi"
        {"coman", "oi", "coman", {"oi"}},
        {"coman", "das", {}, {"comandas"}},
        // no whole message in the read either: nothing tells where the next one begins
        {"P;x;y;5;", "P;x;y;21;1;Ag", "P;x;y;5;", {}, true},
        // a form that may be whole stands, as after its wait
        {tentative, "oi", {}, {tentative, "oi"}},
        {tentative, b, {}, {tentative, b}},
    };
    for (const auto &c : cases) {
        MessageFramer f(c.peer);
        ASSERT_EQ(f.add(c.head).messages, QStringList()) << c.head.toStdString();
        const MessageFramer::Taken t = f.add(c.read);
        const std::string what = c.head.toStdString() + " | " + c.read.toStdString();
        EXPECT_EQ(t.dropped, c.dropped) << what;
        EXPECT_EQ(t.messages, c.messages) << what;
        EXPECT_EQ(t.close, c.close) << what;
    }
}

TEST(MessageFraming, ATooLongMessageIsNotKept) {
    MessageFramer f(Peer::Terminal);
    const QString head = "P;a;b;12;1;COCA;Sem;", piece(4096, 'x');  // an observation without end
    EXPECT_EQ(f.add(head).messages, QStringList());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.add(piece).messages, QStringList());
    EXPECT_EQ(f.waitMs(), f.waits().quietMs);
    const MessageFramer::Expired e = f.expire();
    EXPECT_EQ(e.refusedBytes, head.size() + 5 * piece.size());
    EXPECT_TRUE(e.dropped.isEmpty());
    EXPECT_TRUE(e.close);
    EXPECT_EQ(f.waitMs(), 0);
    EXPECT_EQ(f.add("oi").messages, QStringList());  // nothing more from that connection
    f.clear();
    EXPECT_EQ(f.add("oi").messages, QStringList("oi"));
}
