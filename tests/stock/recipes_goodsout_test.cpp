/*
 * Tests recipe editing and goods-out stock movement against a seeded database. Recipe tests turn a
 * quantity typed in an entry unit into the stored point-decimal text, then check that closing a
 * comanda deducts each recipe line, times the amount sold, from stock. Goods-out tests pick an
 * item with choose, queue pending lines with incluir, then book them all with finaliza. Booking
 * writes saida rows, lowers stock and appends day-log lines. A failed booking writes none of these
 * and keeps the pending lines, and ScriptedDialogs blocks script each expected message box.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "daylog/operatorlog.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/textfile.h"
#include "settlement/closecommit.h"
#include "settlement/settlement_fixture.h"
#include "stock/recipeeditor.h"
#include "stock/stockmovement.h"
#include "support/scripted_dialogs.h"

namespace {
// Adds helpers to CloseDbTest for seeding estoque and produtos rows and reading stock back.
class StockDbTest : public CloseDbTest {
  protected:
    // Returns the new row's key as the largest codigodoproduto, which holds only while keys grow
    // with each insert.
    static qint64 item(const QString &artigo, const QString &unit, double quantidade = 10,
                       const QString &obs = {}) {
        EXPECT_TRUE(db().exec("INSERT INTO estoque (artigo, UINIDADE, quantidade, obs) VALUES (?, ?, ?, ?)",
                              {artigo, unit, quantidade, obs}));
        return db().scalar("SELECT max(codigodoproduto) FROM estoque").toLongLong();
    }
    static double stock(qint64 key) {
        return db().scalar("SELECT quantidade FROM estoque WHERE codigodoproduto = ?", {key}).toDouble();
    }
    // Every product gets sale price 10 and group BEBIDA; only its name varies.
    static void product(const QString &name) {
        ASSERT_TRUE(db().exec(
            "INSERT INTO produtos (produto, \"valor venda\", grupo) VALUES (?, 10, 'BEBIDA')", {name}));
    }
};
}  // namespace

TEST(Recipes, TypedQuantitiesBecomeTheStoredPointDecimal) {
    // Each case gives the stock unit, the typed text, an entry word the unit must offer (empty
    // means it offers none), and the stored text, or nullopt when the input is refused. Example:
    // 250 gr for KILO is 250/1000 = 0.25, and 0.001 gr becomes 0.000001 written out in full.
    const struct {
        QString unit, typed, entry;
        std::optional<QString> stored;
    } cases[] = {
        {"KILO", "250", "gr", "0.25"},     {"KILO", "0.5", "kg", "0.5"},
        {"KILO", "2.5", "gr", "0.0025"},   {"KILO", "0.001", "gr", "0.000001"},
        {"LITRO", "1500", "ml", "1.5"},    {"LITRO", "1000", "ml", "1"},
        {"UNIDADE", "2", "Un", "2"},       {"CAIXA", "3", "", "3"},
        {"KILO", "", "gr", std::nullopt},  {"KILO", "1.2.3", "gr", std::nullopt},
        {"KILO", ".", "kg", std::nullopt},
    };
    for (const auto &c : cases) {
        const QStringList units = Recipes::entryUnits(c.unit);
        // With an empty entry the unit must offer no words; otherwise the word must be among those
        // offered.
        EXPECT_EQ(c.entry.isEmpty() ? units.isEmpty() : units.contains(c.entry), true)
            << c.unit.toStdString();
        EXPECT_EQ(Recipes::storedQuantity(c.typed, c.entry), c.stored) << c.typed.toStdString();
        // The close commit reads it back as the number it stands for.
        if (c.stored) {
            EXPECT_DOUBLE_EQ(Parse::leadingNumber(*c.stored), c.stored->toDouble());
        }
    }
    // kg comes first for KILO, ahead of gr.
    EXPECT_EQ(Recipes::entryUnits("KILO").first(), "kg");
}

TEST_F(StockDbTest, LinesAddedHereAreDeductedWhenTheComandaCloses) {
    product("SUCO \"DA CASA\"");
    const qint64 leite = item("LEITE", "LITRO", 10);
    const qint64 acucar = item("ACUCAR", "KILO", 5);
    RecipeEditor r(db());
    r.load();
    r.search("SUCO");
    ASSERT_TRUE(r.open());
    EXPECT_EQ(r.openProduct(), "SUCO \"DA CASA\"");
    EXPECT_TRUE(r.lines().isEmpty());
    ASSERT_TRUE(r.add("LEITE", "300", "ml"));
    ASSERT_TRUE(r.add("ACUCAR", "20", "gr"));
    ASSERT_TRUE(r.add("LEITE", "0.1", "lt"));  // the same item twice: two lines
    {
        ScriptedDialogs dialogs;
        // All three refusals show this same prompt: empty name, unknown item and a malformed
        // number.
        for (int i = 0; i < 3; ++i) dialogs.expect("Informe a matéria prima e a quantidade.", MsgResult::OK);
        EXPECT_FALSE(r.add("", "1", "kg"));
        EXPECT_FALSE(r.add("CAFE", "1", "kg"));  // no such stock item
        EXPECT_FALSE(r.add("LEITE", "1.2.3", "ml"));
    }
    r.close();
    ASSERT_TRUE(r.open());  // read again: the product's lines, by the bound name
    ASSERT_EQ(r.lines().size(), 3);
    // ACUCAR comes first although it was added after the first LEITE line, and its 20 gr reads
    // back as 0.02.
    EXPECT_EQ(r.lines().at(0).artigo, "ACUCAR");
    EXPECT_EQ(r.lines().at(0).quantidade, "0.02");

    addTicket({.comanda = 40, .preco = 0});
    addLine("40", "SUCO \"DA CASA\"", 2, 20.0);
    ASSERT_EQ(CloseCommit::run(db(), handOver("40").comanda, {}, today(), today()), CloseResult::Closed);
    // Two juices sold deduct twice the sum of both LEITE lines: 10 - 2 * (0.3 + 0.1) = 9.2. The
    // 0.1 lt line counts as 0.1 in the LITRO stock unit.
    EXPECT_DOUBLE_EQ(stock(leite), 10 - 2 * (0.3 + 0.1));
    EXPECT_DOUBLE_EQ(stock(acucar), 5 - 2 * 0.02);

    {
        ScriptedDialogs dialogs;
        // Cancel keeps the line; only OK deletes it.
        dialogs.expect("Deseja realmente excluir este item ?", MsgResult::Cancel);
        EXPECT_FALSE(r.remove(r.lines().at(0).key));
        dialogs.expect("Deseja realmente excluir este item ?", MsgResult::OK);
        EXPECT_TRUE(r.remove(r.lines().at(0).key));
    }
    EXPECT_EQ(r.lines().size(), 2);
    // The comma in 0,25 is stored as the point decimal 0.25.
    ASSERT_TRUE(r.setQuantity(r.lines().at(0).key, "0,25"));
    EXPECT_EQ(db().scalar("SELECT quantidade FROM receita ORDER BY codigodarecita LIMIT 1").toString(),
              "0.25");
}

// Items are listed in name order ignoring case (acai, COCA, COCADA). Empty text selects the first
// name, and -1 means no name begins with the text. "A" finds nothing although acai begins with a
// lowercase a.
TEST_F(StockDbTest, TheRecipeSearchFindsTheFirstNameBeginningWithTheText) {
    for (const char *n : {"COCADA", "acai", "COCA"}) product(n);
    RecipeEditor r(db());
    r.load();
    const struct {
        QString text;
        int current;  // index in name order: acai, COCA, COCADA
    } cases[] = {{"CO", 1}, {"COCAD", 2}, {"", 0}, {"A", -1}, {"acai", 0}};
    for (const auto &c : cases) {
        r.search(c.text);
        EXPECT_EQ(r.current(), c.current) << c.text.toStdString();
    }
}

// For each unit, the pending list shows the quantity converted to the stock unit with a decimal
// comma: 500 ml shows 0,5. CAIXA offers no entry word and keeps 2.
TEST_F(StockDbTest, GoodsOutTakesTheQuantityInTheItemsEntryUnit) {
    const struct {
        QString unit, typed;
        QString word, shown;  // the entry unit and the pending list's quantity
    } units[] = {{"LITRO", "500", "ml", "0,5"},
                 {"KILO", "250", "gr", "0,25"},
                 {"UNIDADE", "3", "Un", "3"},
                 {"CAIXA", "2", "", "2"}};
    for (const auto &u : units) item("ITEM " + u.unit, u.unit);
    StockMovement g(db(), StockDirection::goodsOut);
    for (const auto &u : units) {
        // choose takes the index of the first listed item with this unit, found as a find_if
        // distance.
        ASSERT_TRUE(g.choose(int(std::find_if(g.items().cbegin(), g.items().cend(),
                                              [&](const StockItem &i) { return i.unidade == u.unit; }) -
                                 g.items().cbegin())));
        EXPECT_EQ(g.unitWord(), u.word);
        ASSERT_TRUE(g.incluir(u.typed, QDate(2024, 3, 9), {}));
        EXPECT_EQ(g.pending().last().quantidade, u.shown) << u.unit.toStdString();
    }
    ScriptedDialogs dialogs;
    dialogs.expect("Quantidade não pode ser vazio", MsgResult::OK);
    // An empty quantity is refused with a message and queues nothing.
    EXPECT_FALSE(g.incluir("", QDate(2024, 3, 9), {}));
}

TEST_F(StockDbTest, GoodsOutBooksEveryPendingLine) {
    const qint64 leite = item("LEITE", "LITRO", 2, "geladeira");
    const qint64 leite2 = item("LEITE", "LITRO", 7);  // same name: only the one chosen falls
    const qint64 gone = item("OVO", "UNIDADE", 12);
    StockMovement g(db(), StockDirection::goodsOut);
    ASSERT_EQ(g.items().size(), 3);
    const QDate day(2024, 3, 9);
    ASSERT_TRUE(g.choose(0));
    ASSERT_TRUE(g.incluir("500", day, "COZINHA"));
    // 500 ml plus 4500 ml are 0.5 and 4.5 litres, 5 in all, taken from a stock of 2.
    ASSERT_TRUE(g.incluir("4500", day, ""));  // two lines of one item: their sum
    ASSERT_TRUE(g.choose(2));
    ASSERT_TRUE(g.incluir("3", day.addDays(-1), "BAR"));
    // The OVO row is deleted after its line is queued and before booking.
    ASSERT_TRUE(db().exec("DELETE FROM estoque WHERE codigodoproduto = ?", {gone}));
    console().setOperatorPanel("MARIA");
    clock.set(QDateTime(day, QTime(14, 5)));
    // The operator name passed here lands in each saida row's admin column.
    ASSERT_TRUE(g.finaliza(console().operatorPanel()));

    EXPECT_TRUE(g.pending().isEmpty());
    EXPECT_DOUBLE_EQ(stock(leite), -3);  // 2 - 5, without a warning
    EXPECT_DOUBLE_EQ(stock(leite2), 7);
    // Booking changes the quantity but leaves the item's note column as it was.
    EXPECT_EQ(db().scalar("SELECT bac FROM estoque WHERE codigodoproduto = ?", {leite}).toString(),
              "geladeira");
    // Rows are read in booking order; bak holds the destination text given to incluir.
    SqlQuery q(db(), "SELECT artigo, quantidade, data, valor, admin, bak FROM saida ORDER BY codigo");
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), "LEITE");
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 0.5);
    EXPECT_EQ(q.value(2).toString(), "2024-03-09");
    // Goods-out stores no value.
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_EQ(q.value(4).toString(), "MARIA");
    EXPECT_EQ(q.value(5).toString(), "COZINHA");
    // Skips the second LEITE row, the 4.5 line.
    ASSERT_TRUE(q.next() && q.next());
    EXPECT_EQ(q.value(0).toString(), "OVO");  // deleted meanwhile: still its row and log line
    EXPECT_EQ(q.value(2).toString(), "2024-03-08");
    ASSERT_TRUE(g.choose(0));
    // The chosen LEITE item lists both of its booked lines.
    EXPECT_EQ(g.booked().size(), 2);
    // One log line per booked line, stamped with the clock time, including the deleted OVO.
    EXPECT_EQ(TextFile::readLines(OperatorLog::dayLogPath()),
              (QStringList{"14:05 Saida LEITE -  .5 -  0", "14:05 Saida LEITE -  4.5 -  0",
                           "14:05 Saida OVO -  3 -  0"}));

    ASSERT_TRUE(g.finaliza("MARIA"));  // nothing pending: nothing booked
    EXPECT_EQ(count("saida"), 3);
}

// The trigger aborts every estoque update, so booking fails partway. No saida row or log line may
// remain, and the pending lines must stay.
TEST_F(StockDbTest, AFailedBookingWritesNothingAndKeepsTheLines) {
    item("LEITE", "LITRO", 2);
    StockMovement g(db(), StockDirection::goodsOut);
    ASSERT_TRUE(g.choose(0));
    ASSERT_TRUE(g.incluir("500", QDate(2024, 3, 9), ""));
    ASSERT_TRUE(g.incluir("500", QDate(2024, 3, 9), ""));
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON estoque BEGIN SELECT RAISE(ABORT, 'no'); END"));
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Erro ao gravar as saídas; nada foi gravado.", MsgResult::OK);
        EXPECT_FALSE(g.finaliza("MARIA"));
    }
    EXPECT_EQ(count("saida"), 0);
    EXPECT_EQ(g.pending().size(), 2);
    EXPECT_TRUE(TextFile::readLines(OperatorLog::dayLogPath()).isEmpty());
    ASSERT_TRUE(db().exec("DROP TRIGGER refuse"));
    ASSERT_TRUE(g.finaliza("MARIA"));
    // The retry books both lines: 2 - 0.5 - 0.5 = 1.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT quantidade FROM estoque").toDouble(), 1);
}
