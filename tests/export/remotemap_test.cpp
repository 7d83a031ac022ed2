/*
 * Tests `RemoteMap`, which maps a local row, a `QSqlRecord` in table order, into a `RemoteRow` of
 * remote column names and values for one `RemoteTable`. Its `sends` decides whether a row belongs
 * to a given day. Also covered: `DayFiles` name parsing and ordering, and `secondsBetween` across
 * midnight. The `row` helper builds records the way the day file's reader does, and `valueOf`
 * reads one column or marks it as not sent.
 */
#include <gtest/gtest.h>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "export/dayupload.h"
#include "export/remotemap.h"
#include "support/qt_print.h"

namespace {
// A local row as the day file's reader gives it: names and values in table order.
QSqlRecord row(const QStringList &names, const QVariantList &values) {
    QSqlRecord r;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QSqlField f(names.at(i));
        // Names without a matching value get a null value, so a short value list yields null
        // trailing fields.
        f.setValue(i < values.size() ? values.at(i) : QVariant());
        r.append(f);
    }
    return r;
}

// The 13 columns every consumption-shaped table has. Tests append extra columns to build newer
// layouts.
const QStringList kConsumptionHead{"codigo", "ticketpas", "ticketconsumo", "produto", "quantidade",
                                   "valor",  "data",      "bac1",          "bac2",    "vendedor",
                                   "local",  "bac3",      "bac4"};

QVariant valueOf(const RemoteRow &r, const QString &column) {
    const qsizetype i = r.columns.indexOf(column);
    // The marker keeps a column that was left out distinguishable from one sent as null when a
    // comparison fails.
    return i < 0 ? QVariant(QStringLiteral("<not sent>")) : r.values.at(i);
}
}  // namespace

TEST(RemoteMap, ConsumptionLineTakesItsKeyAsTicketpasAndAmountsAsExactDecimals) {
    // The local key 57 becomes ticketpas and the local ticketpas 999 is dropped. temp and alm are
    // not sent, while pedido is.
    const RemoteRow r = RemoteMap::map(*RemoteMap::table("consumo"),
                                       row(kConsumptionHead + QStringList{"pedido", "temp", "alm"},
                                           {57, 999, "12", "CAFÉ", 2, 13.35, "2024-03-09", 0, QVariant(),
                                            "14:05:00", "XX", "BAR", "ANA", 4, 1, 0}));
    EXPECT_EQ(r.columns, (QStringList{"ticketpas", "ticketconsumo", "produto", "quantidade", "valor", "data",
                                      "bac1", "bac2", "vendedor", "local", "bac3", "bac4", "pedido"}));
    EXPECT_EQ(valueOf(r, "ticketpas"), QVariant(57));
    // Amounts go as text with four decimals, so 13.35 becomes "13.3500" with no binary rounding.
    EXPECT_EQ(valueOf(r, "valor"), QVariant(QStringLiteral("13.3500")));
    // The date text becomes a `QDate`.
    EXPECT_EQ(valueOf(r, "data"), QVariant(QDate(2024, 3, 9)));
}

TEST(RemoteMap, ReasonRule) {
    struct Case {
        const char *table;
        bool withMotivo;
        QVariant motivo;
        QString expected;
    };
    const Case cases[] = {
        {"retirado", true, "quebrou", "quebrou"},
        {"retirado", true, QVariant(), "sem motivo"},
        {"excluido", false, {}, "motivo ausente"},  // an older file without the column
        {"cortesia", true, QVariant(), "sem motivo"},
        {"cortesia", false, {}, "motivo ausente"},  // 13 columns
    };
    for (const Case &c : cases) {
        const QStringList names = c.withMotivo ? kConsumptionHead + QStringList{"motivo"} : kConsumptionHead;
        QVariantList values{60, 1,          "12",       "AGUA", 1,     3,    "2024-03-09",
                            0,  QVariant(), "10:00:00", "XX",   "BAR", "ANA"};
        if (c.withMotivo) values.append(c.motivo);
        const RemoteRow r = RemoteMap::map(*RemoteMap::table(c.table), row(names, values));
        // The reason is always the last column, and pedido is never sent for these tables.
        EXPECT_EQ(r.columns.last(), "motivo") << c.table;
        EXPECT_EQ(r.values.last().toString(), c.expected) << c.table;
        EXPECT_FALSE(r.columns.contains("pedido"));
    }
}

TEST(RemoteMap, PaymentKindsAndVoucherOnlyFromATableOfMoreThanThirteenColumns) {
    const QStringList head{"codigo", "passagem", "consumo", "taxaserv", "courver", "total", "dinheiro",
                           "cartao", "comanda",  "data",    "bak1",     "bak2",    "bak3"};
    // Sixteen values. With only the 13 names, the last three have no column and are ignored.
    const QVariantList values{1, 10, 20, 2, 5, 37, 30, 0, 12, "2024-03-09", 1.5, 2, "b3", 4.5, 3.25, 9};
    const RemoteTable &caixa = *RemoteMap::table("caixa");
    const RemoteRow old = RemoteMap::map(caixa, row(head, values));
    // A 13-column caixa sends no payment kinds at all.
    EXPECT_FALSE(old.columns.contains("cedito"));
    EXPECT_FALSE(old.columns.contains("pix"));
    EXPECT_EQ(valueOf(old, "bak3"), QVariant("b3"));

    const RemoteRow now = RemoteMap::map(caixa, row(head + QStringList{"cedito", "pix", "vale"}, values));
    EXPECT_EQ(now.columns.mid(now.columns.size() - 3), (QStringList{"cedito", "pix", "vale"}));
    // 3.25 goes as "3.2500", like any amount.
    EXPECT_EQ(valueOf(now, "pix"), QVariant("3.2500"));
    EXPECT_EQ(valueOf(now, "vale"), QVariant("9.0000"));  // vouchers go too, or the day does not add up
    // The local key is not sent.
    EXPECT_FALSE(now.columns.contains("codigo"));
}

TEST(RemoteMap, UsersSendNameAndLevelOnly) {
    const RemoteRow r = RemoteMap::map(
        *RemoteMap::table("usuarios"),
        row({"codigo", "usuario", "senhavenda", "nivel", "senhaadmin"}, {1, "ANA", "hmac", 2, "pbkdf2"}));
    // Only name and level go. The password columns stay local.
    EXPECT_EQ(r.columns, (QStringList{"nome_age", "niv_age"}));
    EXPECT_EQ(r.values, (QVariantList{"ANA", 2}));
}

TEST(RemoteMap, EmptyValuesOfNumberAndDateColumnsGoAsNull) {
    const RemoteRow r = RemoteMap::map(
        *RemoteMap::table("saida"),
        row({"codigo", "artigo", "quantidade", "data", "valor", "admin", "bak", "bak2", "bak3"},
            {71, "ARROZ", "", "2024-03-09", QVariant(), "ANA", "", QVariant(), QVariant()}));
    // A null or empty value in a number or date column goes as NULL.
    EXPECT_TRUE(valueOf(r, "valor").isNull());
    EXPECT_TRUE(valueOf(r, "quantidade").isNull());
    EXPECT_EQ(valueOf(r, "bak"), QVariant(""));  // text stays as it is
}

TEST(RemoteMap, DayFilter) {
    const RemoteTable &credito = *RemoteMap::table("credito");
    const auto dated = [](const QVariant &data) { return row({"codigo", "data"}, {1, data}); };
    // Only a plain date equal to the day matches, compared as 2024-03-09 against 09/03/2024.
    EXPECT_TRUE(RemoteMap::sends(credito, dated("2024-03-09"), "09/03/2024"));
    EXPECT_FALSE(RemoteMap::sends(credito, dated("2024-03-08"), "09/03/2024"));
    // A date with a time part does not match the day.
    EXPECT_FALSE(RemoteMap::sends(credito, dated("2024-03-09 10:00:00"), "09/03/2024"));
    EXPECT_FALSE(RemoteMap::sends(credito, dated(QVariant()), "09/03/2024"));
    // An empty day sends nothing from a day-filtered table.
    EXPECT_FALSE(RemoteMap::sends(credito, dated("2024-03-09"), ""));
    // caixa is not filtered by day, so a row dated the day before still goes.
    EXPECT_TRUE(RemoteMap::sends(*RemoteMap::table("caixa"), dated("2024-03-08"), "09/03/2024"));
}

TEST(RemoteMap, TablesInUploadOrderWithTheirBoxes) {
    QStringList names, boxes;
    for (const RemoteTable &t : RemoteMap::tables()) {
        names.append(t.name);
        boxes.append(t.checkBox);
    }
    // Upload order: the day's tables first, then the ledger tables, then the masters.
    EXPECT_EQ(names, (QStringList{"caixa", "passagens", "consumo", "cortesia", "retirado", "excluido",
                                  "credito", "debito", "entradas", "saida", "clientes", "estoque", "produtos",
                                  "usuarios", "receita"}));
    EXPECT_EQ(boxes.at(4), "Check_retirados");
}

TEST(DayFiles, NamesGiveDateAndTimeAndSortByThem) {
    // Names read as ddMMyyyyhhmmss.
    EXPECT_EQ(DayFiles::nameTime("09032024143015.db"), QDateTime(QDate(2024, 3, 9), QTime(14, 30, 15)));
    // A "-2" style suffix is ignored.
    EXPECT_EQ(DayFiles::nameTime("09032024143015-2.db"), QDateTime(QDate(2024, 3, 9), QTime(14, 30, 15)));
    EXPECT_FALSE(DayFiles::nameTime("copia.db").isValid());
    // Day 32 is no date, so the name gives an invalid time.
    EXPECT_FALSE(DayFiles::nameTime("32012024080000.db").isValid());

    QTemporaryDir dir;
    for (const char *n :
         {"02012025080000.db", "copia.db", "01022025080000.db", "31122024235959.db", "x.txt"}) {
        QFile f(dir.path() + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList names;
    for (const DayFile &f : DayFiles::list(dir.path())) names.append(f.name);
    // Files are sorted by the time in their name, not by the name's text: 31/12/2024 comes before
    // 02/01/2025. Undated names come last, and non-.db files are skipped.
    EXPECT_EQ(names,
              (QStringList{"31122024235959.db", "02012025080000.db", "01022025080000.db", "copia.db"}));
}

TEST(DayUpload, SecondsAcrossMidnight) {
    // Crossing midnight counts forward: 10 seconds to 00:00:00, plus 20, gives 30.
    EXPECT_EQ(secondsBetween(QTime(23, 59, 50), QTime(0, 0, 20)), 30);
    EXPECT_EQ(secondsBetween(QTime(10, 0, 0), QTime(10, 1, 5)), 65);
}
