#include <gtest/gtest.h>

#include "daylog/logpdf.h"
#include "platform/clock.h"
#include "state/consolestate.h"
#include "stock/stockmovement.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"

namespace {
class GoodsInTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 9), QTime(14, 5)));
    }
    static void addItem(const QString &name, const QString &unit, const QVariant &quantity = 0,
                        const QString &obs = {}) {
        ASSERT_TRUE(db().exec("INSERT INTO estoque (artigo, UINIDADE, quantidade, obs) VALUES (?, ?, ?, ?)",
                              {name, unit, quantity, obs}));
    }
    static double stock(qint64 key) {
        return db().scalar("SELECT quantidade FROM estoque WHERE codigodoproduto = ?", {key}).toDouble();
    }
    // Chooses the item of that name (the first in name order).
    static void choose(StockMovement &g, const QString &name) {
        for (int i = 0; i < g.items().size(); ++i)
            if (g.items().at(i).artigo == name) {
                ASSERT_TRUE(g.choose(i));
                return;
            }
        FAIL() << name.toStdString();
    }
    const QDate today{2024, 3, 9};
    std::unique_ptr<FixedClock> clock;
};
}  // namespace

TEST_F(GoodsInTest, QuantitiesInMillilitresAndGramsBecomeLitresAndKilos) {
    const struct {
        const char *unit;
        const char *word;
        const char *typed;
        const char *quantity;
        double stock;
    } cases[] = {{"LITRO", "ml", "500", "0,5", 0.5},
                 {"KILO", "gr", "250", "0,25", 0.25},
                 {"KILO", "gr", "1500", "1,5", 1.5},
                 {"UNIDADE", "Un", "12", "12", 12},
                 {"CAIXA", "", "3", "3", 3}};
    for (const auto &c : cases) {
        freshRoot();
        addItem("ITEM", c.unit, 0);
        StockMovement g(db(), StockDirection::goodsIn);
        ASSERT_TRUE(g.choose(0));
        EXPECT_EQ(g.unitWord(), c.word) << c.unit;
        ASSERT_TRUE(g.incluir(c.typed, today, "", ""));
        EXPECT_EQ(g.pending().at(0).quantidade, c.quantity) << c.unit;
        EXPECT_EQ(g.pending().at(0).valor, "R$ 0,00");  // an empty price counts 0
        ASSERT_TRUE(g.finaliza("ANA"));
        EXPECT_DOUBLE_EQ(stock(1), c.stock) << c.unit;
    }
}

TEST_F(GoodsInTest, BookingWritesRowsRaisesTheStockAndLogsAfterwards) {
    generalPrinterOn();
    addItem("LEITE", "LITRO", 1, "GELADEIRA");
    addItem("OVOS", "UNIDADE", QVariant());  // no quantity yet: counts from 0
    StockMovement g(db(), StockDirection::goodsIn);
    choose(g, "LEITE");
    ASSERT_TRUE(g.incluir("500", today, "MERCADO", "R$ 12,50"));
    ASSERT_TRUE(g.incluir("1000", today.addDays(-1), "", "3"));  // the same item twice
    choose(g, "OVOS");
    ASSERT_TRUE(g.incluir("12", today, "SITIO", "0"));
    EXPECT_EQ(count("entradas"), 0);  // nothing before the booking
    ASSERT_TRUE(g.finaliza("ANA"));
    EXPECT_TRUE(g.pending().isEmpty());

    EXPECT_DOUBLE_EQ(stock(1), 2.5);
    EXPECT_DOUBLE_EQ(stock(2), 12);
    EXPECT_EQ(db().scalar("SELECT bac FROM estoque WHERE codigodoproduto = 1").toString(), "GELADEIRA");
    SqlQuery q(db(), "SELECT artigo, quantidade, data, valor, admin, bak FROM entradas ORDER BY codigo");
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "LEITE");
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 0.5);
    EXPECT_EQ(q.value(2).toString(), "2024-03-09");
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 12.5);
    EXPECT_EQ(q.value(4).toString(), "ANA");
    EXPECT_EQ(q.value(5).toString(), "MERCADO");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(2).toString(), "2024-03-08");
    EXPECT_TRUE(q.value(5).isNull());  // an empty origin stores nothing

    EXPECT_EQ(console().dayLog(),
              QStringList({"14:05 Entrada LEITE - 0,5 - 12,5", "14:05 Entrada LEITE - 1 - 3",
                           "14:05 Entrada OVOS - 12 - 0"}));
    LogPdf::shared().render();  // the log printer's lines go out together at a pause
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents()[0].lines(), console().dayLog());

    choose(g, "LEITE");
    EXPECT_EQ(g.booked().size(), 2);
}

TEST_F(GoodsInTest, TwoItemsOfOneNameEachGetTheirOwnLine) {
    addItem("AGUA", "UNIDADE", 1);
    addItem("AGUA", "UNIDADE", 5);
    StockMovement g(db(), StockDirection::goodsIn);
    ASSERT_TRUE(g.choose(1));  // the second AGUA
    ASSERT_TRUE(g.incluir("10", today, "", ""));
    ASSERT_TRUE(g.finaliza("ANA"));
    EXPECT_DOUBLE_EQ(stock(1), 1);
    EXPECT_DOUBLE_EQ(stock(2), 15);
}

TEST_F(GoodsInTest, AFailingBookingWritesNothingFilesNoLineAndKeepsTheLines) {
    addItem("LEITE", "LITRO", 1);
    addItem("OVOS", "UNIDADE", 1);
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON estoque WHEN NEW.artigo = 'OVOS' "
                  "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    StockMovement g(db(), StockDirection::goodsIn);
    choose(g, "LEITE");
    ASSERT_TRUE(g.incluir("500", today, "", "1"));
    choose(g, "OVOS");
    ASSERT_TRUE(g.incluir("6", today, "", "1"));
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Erro ao gravar as entradas; nada foi gravado.", MsgResult::OK);
        EXPECT_FALSE(g.finaliza("ANA"));
    }
    EXPECT_EQ(count("entradas"), 0);
    EXPECT_DOUBLE_EQ(stock(1), 1);
    EXPECT_TRUE(console().dayLog().isEmpty());
    EXPECT_EQ(g.pending().size(), 2);
}

TEST_F(GoodsInTest, RefusedLinesRemovalColoursAndTheLeaveQuestion) {
    addItem("LEITE", "LITRO");
    StockMovement g(db(), StockDirection::goodsIn);
    EXPECT_TRUE(g.confirmLeave());  // nothing pending: no question
    choose(g, "LEITE");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Quantidade não pode ser vazio", MsgResult::OK);
        dialogs.expect("Valor inválido em \"Valor\"", MsgResult::OK);
        EXPECT_FALSE(g.incluir("", today, "", "1"));
        EXPECT_FALSE(g.incluir("5", today, "", "abc"));
    }
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(g.incluir(QString::number(i + 1), today, "", "1"));
    QList<bool> reds;
    for (const StockMovementLine &l : g.pending()) reds.append(l.red);
    EXPECT_EQ(reds, QList<bool>({false, true, false, true}));
    EXPECT_FALSE(g.remove(4));  // the empty row
    ASSERT_TRUE(g.remove(0));
    EXPECT_EQ(g.pending().at(0).quantidade, "0,002");

    ScriptedDialogs dialogs;
    dialogs.expect(" Voce deseja sair sem confirmar os lançamentos ?", MsgResult::No);
    dialogs.expect(" Voce deseja sair sem confirmar os lançamentos ?", MsgResult::Yes);
    EXPECT_FALSE(g.confirmLeave());
    EXPECT_TRUE(g.confirmLeave());
    EXPECT_EQ(dialogs.messages().at(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.messages().at(0).title, applicationTitle());
}

// The price box takes an amount to the cent up to the bound of a unit price: what the pending line
// shows is what is booked and logged; anything else is refused and adds no line.
TEST_F(GoodsInTest, APriceIsTakenToTheCentUpToTheBoundOfAUnitPrice) {
    const QString invalid = "Valor inválido em \"Valor\"";
    const QString beyond = "Valor acima do limite (no máximo R$ 99.999,99)";
    const struct {
        QString typed;
        QString refusal;  // empty: taken
        QString shown = {};
        double stored = 0;
    } cases[] = {
        {"-5", invalid},
        {"R$ -5,00", invalid},
        {"50.00", invalid},
        {"50 reais", invalid},
        {"99999999999999", beyond},
        {"100.000,00", beyond},
        {"99.999,994", {}, "R$ 99.999,99", 99999.99},
        {"1,005", {}, "R$ 1,01", 1.01},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        freshRoot();
        addItem("LEITE", "UNIDADE");
        StockMovement g(db(), StockDirection::goodsIn);
        ASSERT_TRUE(g.choose(0));
        ScriptedDialogs dialogs;
        if (!c.refusal.isEmpty()) dialogs.expect(c.refusal, MsgResult::OK);
        EXPECT_EQ(g.incluir("2", today, "", c.typed), c.refusal.isEmpty());
        dialogs.verifyDone();
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(g.pending().isEmpty());
            continue;
        }
        EXPECT_EQ(g.pending().at(0).valor, c.shown);
        ASSERT_TRUE(g.finaliza("ANA"));
        EXPECT_DOUBLE_EQ(db().scalar("SELECT valor FROM entradas").toDouble(), c.stored);
    }
}

// Before an item is chosen, neither direction lists a booked row, not even one of an empty name.
TEST_F(GoodsInTest, NothingIsListedBeforeAnItemIsChosen) {
    addItem("", "UNIDADE");
    for (const StockDirection *direction : {&StockDirection::goodsIn, &StockDirection::goodsOut}) {
        ASSERT_TRUE(
            db().exec(QString("INSERT INTO %1 (artigo, quantidade) VALUES ('', 1)").arg(direction->table)));
        StockMovement g(db(), *direction);
        EXPECT_TRUE(g.booked().isEmpty()) << direction->table.toStdString();
        ASSERT_TRUE(g.choose(0));
        EXPECT_EQ(g.booked().size(), 1) << direction->table.toStdString();
    }
}

// A booked row corrected in place: that row's field alone, never the stock; a text the boxes would
// refuse is refused with the reason and the row stays as stored.
TEST_F(GoodsInTest, ABookedRowIsCorrectedAloneAndTheStockStays) {
    using F = BookedField;
    const struct {
        F field;
        const char *typed;
        const char *column;
        QVariant stored;  // null: refused, the row keeps its value
        const char *refusal;
    } cases[] = {
        {F::Valor, "R$ 12,50", "valor", 12.5, nullptr},
        {F::Valor, "", "valor", 0.0, nullptr},  // an empty price is 0, as the price box makes it
        {F::Valor, "doze", "valor", QVariant(), "Valor inválido em \"Valor\""},
        {F::Valor, "-5", "valor", QVariant(), "Valor inválido em \"Valor\""},
        {F::Valor, "99999999999999", "valor", QVariant(), "Valor acima do limite (no máximo R$ 99.999,99)"},
        {F::Valor, "1,005", "valor", 1.01, nullptr},  // to the cent, as the list shows it
        {F::Quantidade, "1,5", "quantidade", 1.5, nullptr},
        {F::Quantidade, "-1", "quantidade", QVariant(), "Quantidade inválida"},
        {F::Quantidade, "", "quantidade", QVariant(), "Quantidade não pode ser vazio"},
        {F::Data, "08/03/2024", "data", "2024-03-08", nullptr},
        {F::Data, "31/02/2024", "data", QVariant(), "Data inválida"},
        {F::Artigo, "LEITE INTEGRAL", "artigo", "LEITE INTEGRAL", nullptr},
        {F::Admin, "", "admin", "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        freshRoot();
        addItem("LEITE", "LITRO", 1);
        addItem("LEITE", "LITRO", 4);  // its twin and the other booked row stay as they are
        StockMovement g(db(), StockDirection::goodsIn);
        ASSERT_TRUE(g.choose(0));
        ASSERT_TRUE(g.incluir("500", today, "MERCADO", "3"));
        ASSERT_TRUE(g.incluir("250", today, "MERCADO", "3"));
        ASSERT_TRUE(g.finaliza("ANA"));
        const QList<StockMovementRow> booked = g.booked();
        ASSERT_EQ(booked.size(), 2);
        const auto stored = [&](qint64 codigo) {
            return db().scalar(QString("SELECT %1 FROM entradas WHERE codigo = ?").arg(c.column), {codigo});
        };
        const QVariant before = stored(booked[0].codigo);
        const QVariant twin = stored(booked[1].codigo);
        ScriptedDialogs dialogs;
        if (c.refusal) dialogs.expect(c.refusal, MsgResult::OK);
        EXPECT_EQ(g.correct(booked[0].codigo, c.field, c.typed), c.refusal == nullptr);
        EXPECT_EQ(stored(booked[0].codigo), c.refusal ? before : c.stored);
        EXPECT_EQ(stored(booked[1].codigo), twin);
        EXPECT_DOUBLE_EQ(stock(1), 1.75);
        EXPECT_DOUBLE_EQ(stock(2), 4);
    }
}

// Goods out: the destination and the spare columns as typed, an empty one the empty text; the key
// is not corrected.
TEST_F(GoodsInTest, AGoodsOutRowKeepsTypedTextsAndItsKey) {
    addItem("LEITE", "LITRO", 1);
    StockMovement g(db(), StockDirection::goodsOut);
    ASSERT_TRUE(g.choose(0));
    ASSERT_TRUE(g.incluir("500", today, "BAR"));
    ASSERT_TRUE(g.finaliza("ANA"));
    const qint64 codigo = g.booked().at(0).codigo;
    EXPECT_TRUE(g.correct(codigo, BookedField::Bak, ""));
    EXPECT_TRUE(g.correct(codigo, BookedField::Bak3, "conferido"));
    EXPECT_FALSE(g.correct(codigo, BookedField::Codigo, "99"));
    EXPECT_TRUE(g.correct(codigo, BookedField::Valor, ""));  // an exit records no value
    EXPECT_EQ(db().scalar("SELECT typeof(bak) || typeof(valor) || bak3 FROM saida WHERE codigo = ?", {codigo})
                  .toString(),
              "textnullconferido");
    EXPECT_EQ(count("saida"), 1);
    EXPECT_DOUBLE_EQ(stock(1), 0.5);
}

// Booked with an empty destination, a goods-out row stores the empty text, as it always did; goods
// in leaves an empty origin NULL.
TEST_F(GoodsInTest, AnEmptyDestinationIsStoredAsTheEmptyText) {
    addItem("LEITE", "UNIDADE", 1);
    for (const StockDirection *direction : {&StockDirection::goodsOut, &StockDirection::goodsIn}) {
        StockMovement g(db(), *direction);
        ASSERT_TRUE(g.choose(0));
        ASSERT_TRUE(g.incluir("1", today, QString(), "1"));
        ASSERT_TRUE(g.incluir("1", today, QStringLiteral(""), "1"));
        ASSERT_TRUE(g.finaliza("ANA"));
    }
    EXPECT_EQ(db().scalar("SELECT group_concat(typeof(bak)) FROM saida").toString(), "text,text");
    EXPECT_EQ(db().scalar("SELECT group_concat(typeof(bak)) FROM entradas").toString(), "null,null");
}
