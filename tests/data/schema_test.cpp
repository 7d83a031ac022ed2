/*
 * Checks that a newly opened PdvDb database has exactly the expected 26 tables, each with its
 * columns in declaration order and with the declared type and collation. It also checks that the
 * Schema metadata walks every table in key order and finds tables by name whatever the case.
 * Finally it checks that the busy lookups use an index and return the same rows as a full scan.
 * Each column is reduced to a one-letter code by columnCode from SQLite's column metadata, and the
 * codes are joined and compared with the strings in kExpected. SchemaTest opens a fresh database
 * under a temporary root before each test.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>
#include <QSet>
#include <QSqlRecord>

#include "data/pdvdb.h"
#include "data/schema.h"
#include "support/temp_root.h"

namespace {
// Each table's columns in order as "name CODE": K key, T text (PTBR), D date/time text, I integer,
// N numeric, R currency (REAL), B boolean.
const QString kConsumoHead =
    "codigo K|ticketpas I|ticketconsumo T|produto T|quantidade N|valor R|data D|bac1 I|bac2 T|vendedor D|"
    "local T|bac3 T|bac4 T";
// Shared by credito and debito, whose columns are identical.
const QString kLedger =
    "codigo K|ticketpas I|ticketbar I|agente T|nome T|data D|valor R|comissao N|motivo T|comanda I|bac2 T";
// Shared by entradas and saida.
const QString kMovement = "codigo K|artigo T|quantidade N|data D|valor R|admin T|bak T|bak2 T|bak3 T";
// Shared by clientes and fornecedores; clientes adds a trailing "paga B".
const QString kPartner =
    "CódigoCliente K|Nome T|Endereço T|Cidade T|Estado T|CEP T|cpf T|cnpj T|Telefone T|Ramal T|celular "
    "T|Email T|"
    "Observações T|datacadastro D|bairro T|comissao N";

// One entry per table, 26 in all. The first test compares each column string exactly and the set
// of names against the database, but not the order of the tables themselves. A table with no K
// column, such as sabor or reservas, is walked by rowid in EveryTableWalksInKeyOrder.
const QList<QPair<QString, QString>> kExpected{
    {"passagens",
     "codigo K|numerodoticket I|agente T|DataDoticket T|Preço R|passageiros I|crianças I|nome T|pago T|meia "
     "I|"
     "data D|cortesia I|cartao B|comanda I|back1 N|back2 N|Passagens T"},
    {"consumo", kConsumoHead + "|pedido I|temp I|alm I|sabor T|obs T"},
    {"caixa",
     "codigo K|passagem R|consumo R|taxaserv R|courver R|total R|dinheiro R|cartao R|comanda I|data D|bak1 R|"
     "bak2 R|bak3 T|cedito R|pix R|vale R|valor R|credito R"},
    {"credito", kLedger},
    {"debito", kLedger},
    {"pedidos", "Código K|pedido_numero I|comanda I|vendedor T|data D|hora D|bac I|bac2 T|bac3 T"},
    {"cortesia", kConsumoHead + "|motivo T"},
    {"retirado", kConsumoHead + "|motivo T"},
    {"devolvido", kConsumoHead + "|motivo T"},
    {"excluido", kConsumoHead + "|motivo T"},
    {"entradas", kMovement},
    {"saida", kMovement},
    {"despesas",
     "CódigoDaDespesa K|fornecedor T|TipoDeDespesa T|QuantiaGasta R|Descrição T|DataDaCompra D|situação T|"
     "bak2 T|bak3 T|bak4 T"},
    {"produtos",
     "codigo K|produto T|valor venda R|grupo T|observ T|restbar I|imprimi I|bac1 I|recibo I|disponivel "
     "I|bac2 N|"
     "imagem T|bac3 I|opcao I"},
    {"grupo", "codigo K|grupo T"},
    {"sabor", "produto T|lista T"},
    {"receita", "codigodarecita K|produto T|artigo T|quantidade T|bac1 T|bac2 T|bac3 T"},
    {"estoque",
     "codigodoproduto K|artigo T|UINIDADE T|quantidade N|obs T|minimo N|bac T|SETOR T|BAC2 T|BAC3 T"},
    {"clientes", kPartner + "|paga B"},
    {"fornecedores", kPartner},
    {"usuarios", "codigo K|usuario T|senhavenda T|nivel I|senhaadmin T"},
    {"locais", "codigo K|local T"},
    {"barco", "codigo K|nome do barco T|ativo I|passagem N|couvert N|bac1 T|bac2 T"},
    {"reservas",
     "tic_cod I|nome T|adulto I|meia I|free I|cod_age T|telefone T|status T|bak1 T|bak2 T|extra T"},
    {"temp", "codigo K|quantidade N|produto T|sabor T|setor T|bak T|valor R"},
    {"diacomercial",
     "codigo K|dia D|abertura T|operador T|operadorfechamento T|fechamento T|copiabackup T|copiaenviar T|"
     "copiasavisadas B"},
};

// The code of one column as the created database declares it.
QString columnCode(sqlite3 *h, const QString &table, const QString &column) {
    // SQLite fills type and coll with strings it owns, so they are copied into QString at once.
    const char *type = nullptr, *coll = nullptr;
    int notNull = 0, pk = 0, autoinc = 0;
    // A missing table or column yields "?", which then shows inside the joined string of the
    // failing comparison instead of stopping the test.
    if (sqlite3_table_column_metadata(h, "main", table.toUtf8().constData(), column.toUtf8().constData(),
                                      &type, &coll, &notNull, &pk, &autoinc) != SQLITE_OK)
        return QStringLiteral("?");
    const QString t = QString::fromUtf8(type).toUpper();
    const QString c = QString::fromUtf8(coll);
    if (pk && autoinc && t == "INTEGER") return "K";
    // Text collated PTBR is T and text collated BINARY is D. Any other collation comes out as "?"
    // plus its name, for example "?NOCASE".
    if (t == "TEXT") return c == "PTBR" ? "T" : c == "BINARY" ? "D" : "?" + c;
    // Any INTEGER column declared NOT NULL is read as boolean here. So a NOT NULL integer that is
    // not boolean would show as B.
    if (t == "INTEGER") return notNull ? "B" : "I";
    if (t == "NUMERIC") return "N";
    if (t == "REAL") return "R";
    // An unlisted type shows as "?" plus the type, for example "?BLOB".
    return "?" + t;
}

class SchemaTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        // The connection name "schema_test" keeps this connection apart from others. If the open
        // fails, the test stops before using db.
        ASSERT_TRUE(PdvDb::open(db, root() + "/pdv.db", "schema_test").ok());
    }
    Database db;
};
}  // namespace

TEST_F(SchemaTest, NewDatabaseHasEveryTableWithItsColumnsInOrder) {
    QSet<QString> expectedNames;
    for (const auto &[table, columns] : kExpected) {
        expectedNames.insert(table);
        SqlQuery q(db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
        q.bind(table);
        ASSERT_TRUE(q.exec());
        QStringList actual;
        while (q.next())
            actual.append(q.value(0).toString() + " " +
                          columnCode(db.handle(), table, q.value(0).toString()));
        // The whole table is compared as one string, so a failure prints every column and its code
        // next to the expected line.
        EXPECT_EQ(actual.join('|').toStdString(), columns.toStdString()) << qPrintable(table);
    }
    // The filter leaves out SQLite's own tables, such as sqlite_sequence, which AUTOINCREMENT
    // creates.
    SqlQuery all(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    ASSERT_TRUE(all.exec());
    QSet<QString> actualNames;
    while (all.next()) actualNames.insert(all.value(0).toString());
    EXPECT_EQ(actualNames, expectedNames);
    // The set comparison alone would pass if kExpected named a table twice. The count of 26 also
    // pins the number of distinct names.
    EXPECT_EQ(actualNames.size(), 26);
}

TEST_F(SchemaTest, DayTablesInResetOrder) {
    // Compared as a list, so the order of the tables matters as well as their membership.
    EXPECT_EQ(Schema::dayTables(),
              QStringList({"caixa", "consumo", "credito", "debito", "passagens", "pedidos"}));
}

TEST_F(SchemaTest, EveryTableWalksInKeyOrder) {
    // Insert out of key order, then walk: rows come back by key (rowid for the tables without one).
    for (const Table &t : Schema::tables()) {
        const QString key = t.keyColumn();
        // Inserting keys 5, 2 and 9 next to existing rows would add other keys to the walk, and
        // the expected list of 2, 5, 9 would no longer hold.
        if (t.name == "barco" || t.name == "diacomercial") continue;  // has its rows already
        if (t.name == "grupo") {
            // Cleared so that the walk returns only the three rows inserted below.
            ASSERT_TRUE(db.exec("DELETE FROM grupo"));  // comes with the product groups
        }
        // A negative indexOf means the table has no column of that name. Its rows are then ordered
        // by rowid.
        const bool hasKey = t.indexOf(key) >= 0;
        // Without a key column the rowid orders the rows; the first column shows which row came back.
        const QString insert = hasKey
                                   ? QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                         .arg(Schema::quote(t.name), Schema::quote(key))
                                   : QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?, ?)")
                                         .arg(Schema::quote(t.name), Schema::quote(t.columns.first().name));
        // Inserted in the order 5, 2, 9 so that insertion order differs from key order. For
        // key-less tables the same k goes into both rowid and the first column, so the first
        // column tells which rowid came back.
        for (int k : {5, 2, 9})
            ASSERT_TRUE(db.exec(insert, hasKey ? QVariantList{k} : QVariantList{k, k})) << qPrintable(t.name);
        SqlQuery q(db, t.selectOrderedSql());
        ASSERT_TRUE(q.exec()) << qPrintable(t.name);
        QList<qlonglong> keys;
        while (q.next()) {
            // Every row of the ordered select must carry exactly the columns the Table lists, no
            // more and no fewer.
            EXPECT_EQ(q.raw().record().count(), t.columns.size());
            keys.append(q.value(hasKey ? t.indexOf(key) : 0).toLongLong());
        }
        EXPECT_EQ(keys, QList<qlonglong>({2, 5, 9})) << qPrintable(t.name);
    }
}

TEST_F(SchemaTest, LookupByNameIgnoresCase) {
    ASSERT_NE(Schema::table("CLIENTES"), nullptr);
    EXPECT_EQ(Schema::table("CLIENTES")->name, "clientes");
    // The column is declared "Nome", yet "nome" finds it at position 1, after CódigoCliente.
    EXPECT_EQ(Schema::table("Clientes")->indexOf("nome"), 1);
    // A name that is no table gives nullptr rather than a default table.
    EXPECT_EQ(Schema::table("perda"), nullptr);
}

namespace {
// The rows a statement returns, one "a|b|c" string each.
QStringList rowsOf(const Database &db, const QString &sql, const QVariant &value) {
    SqlQuery q(db, sql);
    // An invalid QVariant means the statement has no placeholder, as with the MAX query, so
    // nothing is bound.
    if (value.isValid()) q.bind(value);
    // A failed statement comes back as the single row "failed", so comparisons against it fail
    // visibly rather than match an empty list.
    if (!q.exec()) return {"failed"};
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.raw().record().count(); ++i) cells.append(q.value(i).toString());
        rows.append(cells.join('|'));
    }
    return rows;
}
}  // namespace

TEST_F(SchemaTest, BusyLookupsUseAnIndexAndReturnWhatAScanReturns) {
    // Keys out of insertion order, names that differ only by case or accents: the index must keep
    // both the table order and the comparison each query makes.
    ASSERT_TRUE(
        db.exec("INSERT INTO passagens (codigo, numerodoticket, nome, comanda) VALUES "
                "(5, 50, 'SEGUNDO', 7), (2, 20, 'PRIMEIRO', 7), (3, 30, 'OUTRO', 8), (9, 90, 'X', NULL)"));
    // The values 'a', 'A' and 'á' differ only by case or accent. The query for "A" is expected to
    // return P4, P6 and P8 but not 'b' or '7', so this comparison ignores both.
    ASSERT_TRUE(
        db.exec("INSERT INTO consumo (codigo, ticketconsumo, produto) VALUES "
                "(8, 'a', 'P8'), (4, 'A', 'P4'), (6, 'á', 'P6'), (1, 'b', 'P1'), (2, '7', 'P2')"));
    // Four products differ only by case, and two are exactly 'Coca', with codigo 5 and 7. With
    // COLLATE BINARY and ORDER BY codigo LIMIT 1, the lookup must return codigo 5.
    ASSERT_TRUE(
        db.exec("INSERT INTO produtos (codigo, produto, \"valor venda\") VALUES "
                "(7, 'Coca', 7), (3, 'COCA', 3), (5, 'Coca', 5), (1, 'coca', 1)"));
    // The largest pedido_numero is 11, so the next-number query returns 12 both through the index
    // and through the scan.
    ASSERT_TRUE(db.exec("INSERT INTO pedidos (pedido_numero) VALUES (3), (11), (2)"));

    struct Case {
        const char *sql;  // %1 is the table
        QVariant value;
    };
    const Case cases[] = {
        {"SELECT numerodoticket, nome FROM %1 WHERE comanda = ? ORDER BY codigo LIMIT 1", 7},
        {"SELECT nome FROM %1 WHERE CAST(comanda AS TEXT) = ? ORDER BY codigo LIMIT 1", "7"},
        {"SELECT produto, codigo FROM %1 WHERE ticketconsumo = ? ORDER BY codigo", "A"},
        {"SELECT produto, \"valor venda\" FROM %1 WHERE produto = ? COLLATE BINARY ORDER BY codigo LIMIT 1",
         "Coca"},
        {"SELECT COALESCE(MAX(pedido_numero), 0) + 1 FROM %1", {}},
    };
    // Matched to cases by position: entry i is the table substituted into cases[i].sql.
    const QStringList tables{"passagens", "passagens", "consumo", "produtos", "pedidos"};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString sql = QString::fromUtf8(cases[i].sql);
        const QString &table = tables.at(i);
        // The plan's detail text must name an index, for example a SEARCH using an index, for each
        // lookup.
        const QStringList plan = rowsOf(db, "EXPLAIN QUERY PLAN " + sql.arg(table), cases[i].value);
        EXPECT_TRUE(plan.join(' ').contains("INDEX"))
            << qPrintable(sql) << ": " << qPrintable(plan.join(' '));
        const QStringList indexed = rowsOf(db, sql.arg(table), cases[i].value);
        // Appending NOT INDEXED to the table name forces a scan. Equal results show that the index
        // keeps the same comparison and the same order as the table.
        EXPECT_EQ(indexed, rowsOf(db, sql.arg(table + " NOT INDEXED"), cases[i].value)) << qPrintable(sql);
        // Without this check, two empty results would compare equal and prove nothing.
        EXPECT_FALSE(indexed.isEmpty()) << qPrintable(sql);
    }
    // Spot checks of what the scan and the index agree on.
    EXPECT_EQ(rowsOf(db, QString(cases[0].sql).arg("passagens"), 7), QStringList{"20|PRIMEIRO"});
    // "A" matches codigo 4, 6 and 8, returned in codigo order, while 1 ('b') and 2 ('7') are left
    // out.
    EXPECT_EQ(rowsOf(db, QString(cases[2].sql).arg("consumo"), "A"), QStringList({"P4|4", "P6|6", "P8|8"}));
    // Only 5 and 7 are exactly 'Coca', and LIMIT 1 keeps the lower codigo, 5, with its price of 5.
    EXPECT_EQ(rowsOf(db, QString(cases[3].sql).arg("produtos"), "Coca"), QStringList{"Coca|5"});
}
