#pragma once
// A live database with a few tickets, products, options, a reservation and a user with sales code
// 123; the clock at 14:05:09 on 15/01/2024; kitchen and bar printing on; server state, echoes and
// terminal states empty.
#include "orders/orders_fixture.h"
#include "platform/passwords.h"
#include "server/salescodelockout.h"
#include "server/terminaldispatcher.h"
#include "server/terminalechoes.h"
#include "state/consolestate.h"
#include "state/terminalstates.h"

#include <cstddef>
#include <string>

// One request of a terminal and what it must give: the replies, the operator log lines it files and
// how often it passes the ticket desk's refresh steps.
struct RequestCase {
    int terminal;
    QString message;
    QStringList replies;
    QStringList log;
    int refreshes;
};

class TerminalTest : public OrdersTest {
  protected:
    void SetUp() override {
        OrdersTest::SetUp();
        terminalEchoes().reset();
        terminalStates().reset();
        SalesCodeLockout::shared().reset();
        printersOn();
        fill();
    }
    void TearDown() override {
        terminalEchoes().reset();
        terminalStates().reset();
        OrdersTest::TearDown();
    }

    void fill() {
        // tickets: comanda 12 open (ticket 500), 13 closed (ticket 12), 14 open without a price
        ASSERT_TRUE(
            exec("INSERT INTO passagens (numerodoticket, nome, comanda, cartao, \"Preço\", passageiros, "
                 "\"crianças\", meia, cortesia, back2) VALUES (500, 'ANA', 12, 0, 150, 2, 1, 0, 4, 7), "
                 "(12, 'BETO', 13, 1, 0, 3, 0, 1, 0, 0), (501, 'CONCEIÇÃO', 14, 0, 0, 1, 0, 0, 0, 0)"));
        ASSERT_TRUE(
            exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor) VALUES "
                 "('12', 'SUCO', 2, 12), ('12', 'PIZZA', 1, 38)"));
        ASSERT_TRUE(exec(
            "INSERT INTO produtos (produto, \"valor venda\", grupo, disponivel, opcao) VALUES "
            "('BATATA', 20, 'PORÇOES', 1, 0), ('PF', 30, 'ALMOÇO', 1, 0), ('COCA', 5, 'BEBIDA', 1, 0), "
            "('BONE', 40, 'ACESSORIOS', 1, 0), ('BRIGADEIRO', 3, 'DOCES', 1, 0), ('OUTRO', 7, 'X', 1, 0), "
            "('SUCO', 6, 'BEBIDA', 1, 2), ('AGUA', 4, 'BEBIDA', 0, 0), ('PIZZA', 38, 'PORÇOES', 1, 1)"));
        ASSERT_TRUE(
            exec("INSERT INTO sabor (produto, lista) VALUES ('LARANJA', '2'), "
                 "('MARACUJA COM HORTELA E GENGIBRE', '2'), ('UVA', '3')"));
        ASSERT_TRUE(exec("INSERT INTO reservas (tic_cod, nome, status) VALUES (123, 'JOSE', 'OK')"));
        ASSERT_TRUE(exec("INSERT INTO usuarios (usuario, senhavenda) VALUES ('ANA', ?)",
                         {passwords::salesCode("123")}));
    }

    QStringList send(int terminal, const QString &message) {
        TerminalDispatcher *ds[] = {&t1, &t2, &t3, &t4};
        const TerminalDispatcher::Result r = ds[terminal - 1]->handle(db(), message);
        refreshes = r.deskRefreshes;
        return r.replies;
    }

    template <std::size_t N>
    void expectRequests(const RequestCase (&cases)[N]) {
        for (const RequestCase &c : cases) {
            console().setDayLog({});
            const std::string what = std::to_string(c.terminal) + " " + c.message.toStdString();
            EXPECT_EQ(send(c.terminal, c.message), c.replies) << what;
            EXPECT_EQ(console().dayLog(), c.log) << what;
            EXPECT_EQ(refreshes, c.refreshes) << what;
        }
    }

    // Reply lists as an activation would leave them.
    static void someReplyLists() {
        ReplyLists r;
        r.productList = "(;COCA;5,00;BEBIDA;)";
        r.partnerList = "*Em branco;0;passagem;60;*";
        r.comandaList = "(co;; 12;* 3)";
        r.comandaNameList = "(co; 12 - ANA -  3;* 3)";
        r.placeList = "%,PROA%";
        serverLists().setReplies(r);
    }
    // The printers of the papers printed so far, in order.
    QStringList printerNames() const {
        QStringList out;
        for (const RecordedDocument &d : printers->documents()) out.append(d.printerName);
        return out;
    }

    TerminalDispatcher t1{TerminalProfile::terminal1()};
    TerminalDispatcher t2{TerminalProfile::terminal2()};
    TerminalDispatcher t3{TerminalProfile::terminal3()};
    TerminalDispatcher t4{TerminalProfile::terminal4()};
    int refreshes = 0;
};
