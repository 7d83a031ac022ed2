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
        {"P;a;b;12;1;COCA;Sem;sem;bor;JO", Kind::Tentative, 0, Peer::TerminalDeckOnly},
        {"P;a;b;12;1;COCA;Sem;sem;pop;0xcomandas", Kind::Whole, 30, Peer::TerminalDeckOnly},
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
    EXPECT_EQ(f.add("oiP;a;b;12;1;CO"), QStringList("oi"));
    EXPECT_EQ(f.waitMs(), waits.cutMs);
    EXPECT_EQ(f.add("CA;Sem;sem;bor;JOAO;0xS;123"), QStringList({kOrder, "S;123"}));
    EXPECT_EQ(f.waitMs(), 0);

    // A form that may be whole stands when nothing more comes within the short wait.
    EXPECT_EQ(f.add("P;a;b;12;1;COCA;Sem;sem;JOAO;0x"), QStringList());
    EXPECT_EQ(f.waitMs(), waits.ambiguousMs);
    EXPECT_EQ(f.expire().message, "P;a;b;12;1;COCA;Sem;sem;JOAO;0x");
    EXPECT_EQ(f.waitMs(), 0);
    // A letter without its value, within the long one.
    EXPECT_EQ(f.add("S"), QStringList());
    EXPECT_EQ(f.waitMs(), waits.cutMs);
    EXPECT_EQ(f.expire().message, "S");

    // A cut one is dropped, and what follows until the line is quiet is not read.
    EXPECT_EQ(f.add("P;a;b;12;1;COCA;Sem;sem;13;2;PF"), QStringList());
    EXPECT_EQ(f.waitMs(), waits.cutMs);
    MessageFramer::Expired e = f.expire();
    EXPECT_FALSE(e.message);
    EXPECT_EQ(e.dropped, "P;a;b;12;1;COCA;Sem;sem;13;2;PF");
    EXPECT_EQ(f.waitMs(), waits.quietMs);
    EXPECT_EQ(f.add(";Sem;sem;bor;JOAO;0x"), QStringList());
    EXPECT_EQ(f.add("m;14;"), QStringList());
    e = f.expire();
    EXPECT_EQ(e.discardedBytes, 25);
    EXPECT_TRUE(e.dropped.isEmpty());
    EXPECT_EQ(f.waitMs(), 0);
    EXPECT_EQ(f.add("oi"), QStringList("oi"));

    // A drop with nothing after it: read again once quiet.
    f.add("P;a");
    EXPECT_EQ(f.expire().dropped, "P;a");
    EXPECT_EQ(f.expire().discardedBytes, 0);
    EXPECT_EQ(f.add("oi"), QStringList("oi"));
}

TEST(MessageFraming, ATooLongMessageIsNotKept) {
    MessageFramer f(Peer::Terminal);
    const QString piece(4096, 'x');
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.add("P;" + piece), QStringList());
    EXPECT_EQ(f.waitMs(), f.waits().quietMs);
    const MessageFramer::Expired e = f.expire();
    EXPECT_EQ(e.refusedBytes, 5 * (piece.size() + 2));
    EXPECT_TRUE(e.dropped.isEmpty());
    EXPECT_EQ(f.waitMs(), 0);
    EXPECT_EQ(f.add("oi"), QStringList("oi"));  // the next message is read again
}
