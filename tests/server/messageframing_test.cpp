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
        {"P;a;b;pro;ANA;0x", Kind::Whole, 16},
        {"P", Kind::Partial, 0},
        {"P0", Kind::Partial, 0},
        {"T;x;y;500;;bia;1;0;0;0;True;;z;;12;pago;", Kind::Whole, 40},
        {"T;x;y;500;;bia;1;0;0;0;True;;z;;12;pago;extra", Kind::Whole, 45},  // unused tail
        {"T;x;y;500;;bia;1;0;0;0;True;;z;;12;pago;oi", Kind::Whole, 40},
        {"T;x;y;500;;bia;1;0;0;0;True;;z;;12;pa", Kind::Partial, 0},
        {"T;x;y;500;", Kind::Tentative, 0},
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
        {"S", Kind::Tentative, 0},
        {"S;", Kind::Tentative, 0},
        {"S;123", Kind::Whole, 5},
        {"A", Kind::Whole, 1},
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
    MessageFramer f(Peer::Terminal);
    EXPECT_EQ(f.add("oiP;a;b;12;1;CO"), QStringList("oi"));
    EXPECT_TRUE(f.waiting());
    EXPECT_EQ(f.add("CA;Sem;sem;bor;JOAO;0xS;123"), QStringList({kOrder, "S;123"}));
    EXPECT_FALSE(f.waiting());

    // A form that may be whole stands when nothing more comes; a cut one is dropped.
    EXPECT_EQ(f.add("P;a;b;12;1;COCA;Sem;sem;JOAO;0x"), QStringList());
    EXPECT_EQ(f.expire().message, "P;a;b;12;1;COCA;Sem;sem;JOAO;0x");
    EXPECT_EQ(f.add("P;a;b;12;1;COCA;Sem;sem;13;2;PF"), QStringList());
    const MessageFramer::Expired e = f.expire();
    EXPECT_FALSE(e.message);
    EXPECT_EQ(e.dropped, "P;a;b;12;1;COCA;Sem;sem;13;2;PF");
    EXPECT_FALSE(f.waiting());
}

TEST(MessageFraming, ATooLongMessageIsNotKept) {
    MessageFramer f(Peer::Terminal);
    const QString piece(4096, 'x');
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.add("P;" + piece), QStringList());
    EXPECT_TRUE(f.waiting());
    const MessageFramer::Expired e = f.expire();
    EXPECT_EQ(e.refusedBytes, 5 * (piece.size() + 2));
    EXPECT_TRUE(e.dropped.isEmpty());
    EXPECT_FALSE(f.waiting());
    EXPECT_EQ(f.add("oi"), QStringList("oi"));  // the next message is read again
}
