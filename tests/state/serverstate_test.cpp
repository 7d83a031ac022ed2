/*
 * Checks the reply lists and the settings mirror that ServerState builds from the database for the
 * terminals. rebuild() reads the tables and stores its results in serverLists(), which the tests
 * read through replies() and mirror(); productList can also be called on its own. Every list is
 * compared as a whole string, so separators, spaces and decimal commas all count. The mirror is
 * copied at rebuild, so a setting saved later reaches it only at the next rebuild.
 */
#include <gtest/gtest.h>

#include "orders/orders_fixture.h"
#include "state/serverstate.h"

namespace {
class ServerStateTest : public OrdersTest {
  protected:
    // Inserts one product with its sale price and group; the price column's name contains a space,
    // so it is quoted.
    void product(const QString &name, double price, const QString &group) {
        ASSERT_TRUE(
            exec(QStringLiteral("INSERT INTO produtos (produto, \"valor venda\", grupo) VALUES (?, ?, ?)"),
                 {name, price, group}));
    }
    // full, free and half go into passageiros, "crianças" and meia, and their sum is the head
    // count shown in the comanda name list.
    void ticket(int comanda, const QString &name, int full, int free, int half) {
        ASSERT_TRUE(
            exec(QStringLiteral("INSERT INTO passagens (comanda, nome, passageiros, \"crianças\", meia) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {comanda, name, full, free, half}));
    }
};
}  // namespace

TEST_F(ServerStateTest, ProductListCarriesTheCategoryOfUnknownGroups) {
    // LOJA after BATATA takes BATATA's PORÇOES, while CAMISA alone leaves the category empty.
    // Prices have two decimals after a comma, no thousands separator and no zero before the comma
    // below one (",50"), and an empty table gives "(;)".
    const struct {
        QList<std::tuple<QString, double, QString>> products;
        QString list;
    } cases[] = {
        {{}, "(;)"},
        {{{"CAMISA", 30, "LOJA"}}, "(;CAMISA;30,00;;)"},
        {{{"COCA", 5, "BEBIDA"}, {"BATATA", 12.5, "PORÇOES"}, {"CAMISA", 30, "LOJA"}},
         "(;COCA;5,00;BEBIDA;BATATA;12,50;PORÇOES;CAMISA;30,00;PORÇOES;)"},
        {{{"PF", 0.5, "ALMOÇO"}, {"BALA", 1250, "DOCES"}, {"X", 1, "bebida"}},
         "(;PF;,50;PORÇOES;BALA;1250,00;ACESSORIOS;X;1,00;ACESSORIOS;)"},
    };
    for (const auto &c : cases) {
        // freshRoot() runs before each case, so each expected list holds only that case's
        // products.
        freshRoot();
        for (const auto &[name, price, group] : c.products) product(name, price, group);
        EXPECT_EQ(ServerState::productList(db()), c.list);
    }
}

TEST_F(ServerStateTest, ActivationBuildsEveryListAsTheTerminalsExpectThem) {
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::ticketPrice, 60}}));
    ASSERT_TRUE(
        exec(QStringLiteral("INSERT INTO clientes (Nome, comissao) VALUES ('BRUNO', 12.5), ('ANA', 10)")));
    ticket(101, QStringLiteral("MARIA"), 2, 1, 0);
    ticket(102, QStringLiteral("JOAO"), 1, 0, 1);
    ASSERT_TRUE(
        exec(QStringLiteral("UPDATE passagens SET cartao = 1 WHERE comanda = 102")));  // closed: still listed
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO locais (local) VALUES ('PROA'), ('POPA')")));
    ASSERT_TRUE(
        exec(QStringLiteral("INSERT INTO pedidos (pedido_numero, comanda, vendedor, hora, bac) "
                            "VALUES (1, 101, 'JOAO', '14:05:09', 0)")));

    ServerState::rebuild(db());
    const ReplyLists &r = serverLists().replies();
    // Partners follow "*Em branco;0" in name order, even though BRUNO was inserted first. Each
    // commission is written with a leading space and a decimal point, and the fare follows under
    // "passagem".
    EXPECT_EQ(r.partnerList, "*Em branco;0;ANA; 10;BRUNO; 12.5;passagem;60;*");
    // Comanda 102 is listed although it is closed.
    EXPECT_EQ(r.comandaList, "(co;; 101; 102;* 5)");
    // Each name carries its head count: MARIA 2 + 1 + 0 = 3 and JOAO 1 + 0 + 1 = 2.
    EXPECT_EQ(r.comandaNameList, "(co; 101 - MARIA -  3; 102 - JOAO -  2;* 5)");
    EXPECT_EQ(r.placeList, "%,PROA,POPA%");
    EXPECT_EQ(r.kitchenOrderList, "LC; 1; 101;JOAO;14:05:09; 0;)");
    EXPECT_EQ(r.productList, "(;)");

    // Empty tables give the empty forms; a fare with decimals is written with a comma.
    freshRoot();
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::ticketPrice, 62.5}}));
    ServerState::rebuild(db());
    const ReplyLists &e = serverLists().replies();
    // The fare 62.5 is written "62,5" with a comma, unlike the commissions.
    EXPECT_EQ(e.partnerList, "*Em branco;0;passagem;62,5;*");
    // Empty tables still give each list's framing, with 0 in the comanda lists.
    EXPECT_EQ(e.comandaList, "(co;;* 0)");
    EXPECT_EQ(e.comandaNameList, "(co;* 0)");
    EXPECT_EQ(e.placeList, "");
    EXPECT_EQ(e.kitchenOrderList, "LC;)");
}

TEST_F(ServerStateTest, MirrorTakesTheSettingsOnlyAtActivation) {
    using K = PassengerKind;
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).enabled, 1},
                                        {Barco::role(PrinterRole::Kitchen).index, "2"},
                                        {Barco::role(PrinterRole::Bar).index, "1"},
                                        {Barco::role(PrinterRole::General).enabled, 1},
                                        {Barco::coverChargedFor(K::Meia), 1},
                                        {Barco::coverOptionalLine, 1},
                                        {Barco::averageCounts(K::Cortesia), 1},
                                        {Barco::touristFeeFor(K::Adulto), 1},
                                        {Barco::touristFeePerVoucher, 1}}));
    ServerState::rebuild(db());
    SettingsMirror m = serverLists().mirror();
    EXPECT_EQ(m.kitchenPrinter, "2");
    // The bar printer's index "1" is mirrored, but bar printing was never enabled, so its switch
    // reads "0" and its printer is not enabled.
    EXPECT_EQ(m.kitchenPrinting, "1");
    EXPECT_EQ(m.barPrinter, "1");
    EXPECT_EQ(m.barPrinting, "0");
    EXPECT_TRUE(m.printer(PrinterRole::Kitchen).enabled);
    EXPECT_FALSE(m.printer(PrinterRole::Bar).enabled);
    EXPECT_TRUE(m.printer(PrinterRole::General).enabled);
    // Only Meia has the cover charge set, so the full fare reads 0. Only Cortesia counts toward
    // the average, so averageFree is 0. The tourist fee is set only for Adulto.
    EXPECT_EQ(std::tuple(m.coverFullFare, m.coverHalfFare, m.coverOptionalLine, m.averageCourtesy,
                         m.averageFree, m.touristFeeFullFare, m.touristFeeHalfFare, m.touristFeePerVoucher),
              std::tuple(0, 1, 1, 1, 0, 1, 0, 1));

    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).enabled, 0}}));
    EXPECT_EQ(serverLists().mirror().kitchenPrinting, "1");  // a saved change waits for the next activation
    ServerState::rebuild(db());
    // The next rebuild takes the saved 0.
    EXPECT_EQ(serverLists().mirror().kitchenPrinting, "0");
}
