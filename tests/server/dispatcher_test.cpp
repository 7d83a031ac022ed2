#include <gtest/gtest.h>
#include <QFile>

#include "platform/dataroot.h"
#include "platform/textfile.h"
#include "server/lograte.h"
#include "server/orderrequest.h"
#include "server/salescodelockout.h"
#include "state/consolestate.h"
#include "state/deskevents.h"
#include "state/serverlists.h"
#include "terminal_fixture.h"

namespace {
class DispatcherTest : public TerminalTest {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        someReplyLists();
        console().setPointOfSale("ESCUNA");
    }
};
}  // namespace

// Every request of the two terminals with what it answers, the operator log lines it files and
// how often it passes the ticket desk's refresh steps.
TEST_F(DispatcherTest, RequestsAnswerAsTheTerminalsExpect) {
    const RequestCase cases[] = {
        {1, "conecta", {"conectado"}, {"Terminal 1 abriu modulo cais  14:05"}, 0},
        {1, "comandas", {"(co;; 12;* 3)"}, {"Terminal 1 abriu modulo cais  14:05"}, 0},
        {1, "comandas2", {"(co; 12 - ANA -  3;* 3)"}, {"Terminal 1 abriu modulo cais  14:05"}, 0},
        {1, "locais", {"%,PROA%"}, {"Terminal 1 enviou lista de locais"}, 0},
        {1, "produtos", {"(;COCA;5,00;BEBIDA;)"}, {"Terminal 1 abriu modulo de venda  14:05"}, 0},
        {1, "clientes", {"*Em branco;0;passagem;60;*"}, {"Terminal 1 abriu modulo de ticket  14:05"}, 0},
        {2, "comandas", {"(co;; 12;* 3)"}, {"Terminal 2 abriu modulo cais  14:05"}, 0},
        {2, "produtos", {"(;COCA;5,00;BEBIDA;)"}, {"Terminal 2 abriu modulo de venda  14:05"}, 0},
        // terminal 2 does not know these
        {2, "conecta", {}, {}, 2},
        {2, "locais", {}, {}, 2},
        {2, "opcaoPIZZA", {}, {}, 2},
        {2, "V;123;", {}, {}, 2},
        {2, "A;1;2", {}, {}, 2},
        // unrecognised
        {1, "comandas ", {}, {}, 2},
        {1, "", {}, {}, 2},
        {1, "Comandas", {"false", "false"}, {}, 2},
        {1, "oi", {"estou aqui"}, {}, 0},
        {1, "oi tudo bem", {"estou aqui"}, {}, 0},
        {2, "oi", {"estou aqui"}, {}, 0},
        {1, "&", {"evESCUNA"}, {}, 0},
        {1, "V;123;", {"VAJOSE OK"}, {}, 0},
        {1, "V;123", {"na"}, {}, 2},  // the last character is never part of the number: 12
        {1, "V", {"na"}, {}, 2},
        {1, "A;1;2", {"va", "na"}, {}, 2},
        {1, "tenhoSUCO", {"opcao        LARANJAMARACUJA COM HO"}, {}, 2},
        {2, "tenhoSUCO", {"opcao        LARANJAMARACUJA COM HO"}, {}, 2},
        {1, "tenhoAGUA", {"out"}, {}, 0},
        {1, "tenhoCOCA", {}, {}, 2},
        {1, "tenhosuco", {}, {}, 2},
        {1, "opcaoPIZZA", {"fruLARANJAMARACUJA COM HORTELA E GENGIBREUVA"}, {}, 0},
        {1, "opcaoCOCA", {}, {}, 0},
        {1, "opcaoSUCO", {}, {}, 2},
        {1, "S;123", {"usANA"}, {}, 0},
        {2, "S;123", {"usANA"}, {}, 0},
        {1, "S;12", {"na"}, {}, 2},
        {1, "S", {"na"}, {}, 2},
        {1, "C;12", {"true;ANA;", "true;BETO;"}, {}, 2},
        {2, "C;12", {"true;ANA;", "true;BETO;"}, {}, 2},
        {1, "C;13", {"fec", "false"}, {}, 2},
        {1, "C;14", {"true;CONCEIÇÃO;", "false"}, {}, 2},
        {1, "C;012", {"false", "false"}, {}, 2},
        {1, "C", {"false", "false"}, {}, 2},
        {1, "X;12", {"XX,2 - SUCO;12>,1 - PIZZA;38>55,00>"}, {}, 1},
        {2, "X;12", {"XX,2 - SUCO;12>,1 - PIZZA;38>55,00>"}, {}, 2},
        {1, "X;99", {"XX,00>"}, {}, 1},
        {1, "X;12\" OR \"1\"=\"1", {"XX,00>"}, {}, 1},
        {1, "F;12", {"150,00;50,00;5,00;20,00;225,00;2;SUCO;1;PIZZA;"}, {}, 2},
        {1, "F;14", {",00;,00;,00;20,00;20,00;"}, {}, 2},
        {1, "F;13", {"baixado"}, {}, 1},
        {1, "F;99", {"false"}, {}, 1},
        {2, "F;99", {"false"}, {}, 1},
        {1, "B;a;b;;c", {}, {}, 2},
    };
    expectRequests(cases);
}

TEST_F(DispatcherTest, EveryMessageIsLoggedAndEchoedWithTheSalesCodeMasked) {
    ASSERT_TRUE(TextFile::appendLine(DataRoot::file("terminal1.txt"), "08:00:00Inicio do log  :15/01/2024"));
    send(1, "comandas");
    send(1, "S;123");
    send(2, "xyz");
    EXPECT_EQ(TextFile::readLines(DataRoot::file("terminal1.txt")),
              QStringList({"08:00:00Inicio do log  :15/01/2024", "14:05:09;comandas", "14:05:09;S;***"}));
    EXPECT_EQ(serverLists().list(1), TextFile::readLines(DataRoot::file("terminal1.txt")));
    // A file without lines gets an empty first line, which the next append drops.
    EXPECT_EQ(serverLists().list(2), QStringList({"", "14:05:09;xyz"}));
    clock.advance(1);  // unknown messages and keep-alives are logged once a second
    send(2, "oi");
    EXPECT_EQ(serverLists().list(2), QStringList({"14:05:09;xyz", "14:05:10;oi"}));
    // A code inside a text is masked too; no line break of a message starts a line of the log.
    clock.advance(1);
    send(2, "xS;456\r\nS;789;COCAS;Sem");
    EXPECT_EQ(serverLists().list(2).last(), "14:05:11;xS;***  S;***;COCAS;Sem");

    EXPECT_EQ(terminalEchoes().echo(1).received, "S;***");
    EXPECT_EQ(terminalEchoes().echo(1).work, "S;***");
    QFile f(DataRoot::file("terminal1.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("123"));

    send(1, "B;a;b;;c");
    send(2, "B;x;");
    EXPECT_EQ(terminalEchoes().fields(FieldList::Terminal1), QStringList({"a", "b", ""}));
    EXPECT_EQ(terminalEchoes().fields(FieldList::Terminal2), QStringList({"x"}));
    send(1, "X;12");
    EXPECT_EQ(terminalEchoes().echo(1).sent, "XX,2 - SUCO;12>,1 - PIZZA;38>55,00>");
    EXPECT_EQ(terminalEchoes().listingTotal(), "55,00");
}

// A peer repeating keep-alives or unknown messages (what no request of its terminal knows) gets one
// line a second in the terminal's message log, the count of the others told before the next line
// written; every request is logged.
TEST_F(DispatcherTest, KeepAlivesAndUnknownMessagesAreLoggedOnceASecondWithTheirCount) {
    const QString longKeepAlive = "oi" + QString(498, 'x');
    const QString longLogged = TerminalText::logged(longKeepAlive);
    const auto held = [](int n) {
        return QStringLiteral("%1 mensagens oi ou desconhecidas sem registro").arg(n);
    };
    struct Sent {
        int after;  // seconds after the message before
        QString message;
        int times = 1;
    };
    const struct {
        const char *what;
        int terminal;
        QList<Sent> sent;
        QStringList logged;
    } cases[] = {
        {"keep-alives", 1, {{0, "oi", 3}, {1, "oi"}}, {"14:05:09;oi", "14:05:10;" + held(2), "14:05:10;oi"}},
        {"unknown messages share the keep-alives' second; terminal 2 knows no conecta",
         2,
         {{0, "xyz"}, {0, "oi"}, {0, "conecta"}, {1, ""}, {0, "xyz"}, {2, "xyz"}},
         {"14:05:09;xyz", "14:05:10;" + held(2), "14:05:10;",
          "14:05:12;1 mensagem oi ou desconhecida sem registro", "14:05:12;xyz"}},
        {"a request is logged at once, after the count",
         1,
         {{0, "oi", 3}, {0, "X;12"}, {0, "oi"}, {0, "comandas"}, {0, "oi"}},
         {"14:05:09;oi", "14:05:09;" + held(2), "14:05:09;X;12",
          "14:05:09;1 mensagem oi ou desconhecida sem registro", "14:05:09;comandas"}},
        {"a peer sending long keep-alives in a loop",
         1,
         {{0, longKeepAlive, 400}, {1, longKeepAlive, 400}, {0, "comandas"}, {1, longKeepAlive, 400}},
         {"14:05:09;" + longLogged, "14:05:10;" + held(399), "14:05:10;" + longLogged,
          "14:05:10;" + held(399), "14:05:10;comandas", "14:05:11;" + longLogged}},
    };
    for (const auto &c : cases) {
        clock.set(QDateTime(QDate(2024, 1, 15), QTime(14, 5, 9)));
        const QString path = DataRoot::file(ServerLists::fileName(c.terminal));
        QFile::remove(path);
        ASSERT_TRUE(TextFile::appendLine(path, "08:00:00Inicio do log  :15/01/2024"));
        serverLists().reset();
        TerminalDispatcher d(*TerminalProfile::of(c.terminal));
        for (const Sent &s : c.sent) {
            clock.advance(s.after);
            for (int i = 0; i < s.times; ++i) d.handle(db(), s.message);
        }
        EXPECT_EQ(TextFile::readLines(path).mid(1), c.logged) << c.what;
        EXPECT_EQ(serverLists().list(c.terminal).mid(1), c.logged) << c.what;
    }
    // Each terminal has its own second.
    send(1, "oi");
    send(2, "oi");
    send(3, "oi");
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(serverLists().list(t).last(), "14:05:11;oi") << t;
}

TEST_F(DispatcherTest, WrongSalesCodesLockTheirAddressLongerAtEachLock) {
    constexpr int kTries = SalesCodeLockout::kMaxFailedCodes;
    t1.connectionOpened("10.0.0.7");
    t2.connectionOpened("10.0.0.7");
    t3.connectionOpened("10.0.0.8");
    for (int i = 0; i < kTries - 1; ++i) EXPECT_EQ(send(1, "S;000"), QStringList("na"));
    // The address counts, not the connection or the terminal.
    t1.connectionOpened("10.0.0.7");
    EXPECT_EQ(send(2, "S;000"), QStringList("na"));
    ASSERT_EQ(console().dayLog().size(), 1);
    EXPECT_TRUE(console().dayLog().first().startsWith(
        "14:05 Terminal 2 (10.0.0.7): 5 senhas de venda erradas, senha bloqueada por 60 s"));
    EXPECT_EQ(send(1, "S;123"), QStringList("na"));     // locked, not checked
    EXPECT_EQ(send(3, "S;123"), QStringList("usANA"));  // another address is not locked
    clock.advance(59);
    EXPECT_EQ(send(2, "S;123"), QStringList("na"));
    clock.advance(1);

    // The next lock lasts twice as long, up to an hour.
    const int expected[] = {120, 240, 480, 960, 1920, 3600, 3600};
    for (int seconds : expected) {
        console().setDayLog({});
        for (int i = 0; i < kTries; ++i) send(1, "S;000");
        ASSERT_EQ(console().dayLog().size(), 1) << seconds;
        EXPECT_TRUE(console().dayLog().first().endsWith(QString(" %1 s").arg(seconds))) << seconds;
        clock.advance(seconds - 1);
        EXPECT_EQ(send(1, "S;123"), QStringList("na")) << seconds;
        clock.advance(1);
    }
    // A right code starts the address afresh.
    EXPECT_EQ(send(1, "S;123"), QStringList("usANA"));
    for (int i = 0; i < kTries; ++i) send(1, "S;000");
    EXPECT_TRUE(console().dayLog().last().endsWith(" 60 s"));
}

TEST_F(DispatcherTest, WrongCodesFromManyAddressesLockEveryAddress) {
    const auto from = [this](int n) {
        t1.connectionOpened(QStringLiteral("10.0.%1.%2").arg(n / 250).arg(n % 250 + 1));
        return send(1, "S;000");
    };
    constexpr int kAll = SalesCodeLockout::kMaxFailedCodesAll;
    int n = 0;
    for (; n < kAll; ++n) EXPECT_EQ(from(n), QStringList("na"));
    clock.advance(60);  // these leave the minute
    for (int i = 0; i < kAll; ++i) EXPECT_EQ(from(n++), QStringList("na"));
    EXPECT_TRUE(console().dayLog().isEmpty());
    clock.advance(59);
    EXPECT_EQ(from(n++), QStringList("na"));  // 21 within a minute
    ASSERT_EQ(console().dayLog().size(), 1);
    EXPECT_EQ(console().dayLog().first(),
              "14:07 Terminais: mais de 20 senhas de venda erradas em um minuto, senha bloqueada em todos os "
              "terminais por 60 s");
    // Every address, the right code included, goes unchecked; then it is checked again.
    t2.connectionOpened("192.168.0.9");
    EXPECT_EQ(send(2, "S;123"), QStringList("na"));
    clock.advance(60);
    EXPECT_EQ(send(2, "S;123"), QStringList("usANA"));

    // The next lock across addresses lasts twice as long; after an hour without one, 60 s again.
    const auto sweep = [&] {
        console().setDayLog({});
        for (int i = 0; i <= kAll; ++i) from(n++);
        return console().dayLog().isEmpty() ? QString() : console().dayLog().last();
    };
    EXPECT_TRUE(sweep().endsWith(" 120 s"));
    clock.advance(120 + SalesCodeLockout::kLongestLockSeconds);
    EXPECT_TRUE(sweep().endsWith(" 60 s"));
}

TEST_F(DispatcherTest, ListRequestsOfOnePeerFillTheDayLogOnlyUpToARate) {
    constexpr int kRate = LogRate::kListLinesPerMinute;
    t1.connectionOpened("10.0.0.7");
    t2.connectionOpened("10.0.0.8");
    for (int i = 0; i < kRate + 5; ++i) EXPECT_EQ(send(1, "comandas"), QStringList("(co;; 12;* 3)"));
    EXPECT_EQ(console().dayLog().size(), kRate);
    // Another peer, and what changes something, are written all the same.
    send(2, "produtos");
    send(1, "P;a;b;12;1;COCA;Sem;sem;bor;JOAO;0x");
    EXPECT_EQ(console().dayLog().size(), kRate + 2);
    EXPECT_TRUE(console().dayLog().last().contains("T-1;C-12;1-COCA"));

    clock.advance(60);
    console().setDayLog({});
    send(1, "locais");
    EXPECT_EQ(console().dayLog(), QStringList({"14:06 Terminal 1 (10.0.0.7): 5 pedidos de lista sem registro",
                                               "Terminal 1 enviou lista de locais"}));
}

TEST_F(DispatcherTest, AnOrderWithAFieldFarBeyondItsSizeIsRefusedWhole) {
    const QString fits(OrderRequest::kFieldMax, 'x'), longer(OrderRequest::kFieldMax + 1, 'x');
    const struct {
        QString message;
        QString why;  // empty: stored
    } cases[] = {
        {"P;a;b;12;1;COCA;" + fits + ";" + fits + ";bor;" + fits + ";0x", {}},
        {"P;a;b;12;1;" + longer + ";Sem;sem;bor;JOAO;0x", "produto com 101 caracteres"},
        {"P;a;b;12;1;COCA;" + longer + ";sem;bor;JOAO;0x", "opcao com 101 caracteres"},
        {"P;a;b;12;1;COCA;Sem;" + longer + ";bor;JOAO;0x", "observacao com 101 caracteres"},
        {"P;a;b;12;1;COCA;Sem;sem;bor;" + longer + ";0x", "vendedor com 101 caracteres"},
        {"P;a;b;14;1;COCA;Sem;sem;" + longer + ";2;COCA;Sem;sem;bor;JOAO;0x", "comanda com 101 caracteres"},
        {"P;a;b;12;" + longer + ";COCA;Sem;sem;bor;JOAO;0x", "quantidade com 101 caracteres"},
        // what a cut order glued to the next one gives
        {"P;a;b;12;dois;COCA;Sem;sem;bor;JOAO;0x", "quantidade dois"},
        {"P;a;b;12;1.5;COCA;Sem;sem;bor;JOAO;0x", "quantidade 1.5"},
        {"P;a;b;12;;COCA;Sem;sem;bor;JOAO;0x", "quantidade vazia"},
        {"P;a;b;12;1;COCA;Sem;sem;14;2; ;Sem;sem;bor;JOAO;0x", "produto vazio"},
    };
    for (const auto &c : cases) {
        console().setDayLog({});
        const int before = count("consumo"), orders = count("pedidos");
        const QStringList replies = send(1, c.message);
        if (c.why.isEmpty()) {
            EXPECT_EQ(replies, QStringList("ok"));
            EXPECT_EQ(count("consumo"), before + 1);
            continue;
        }
        EXPECT_EQ(replies, QStringList("na")) << c.why.toStdString();
        EXPECT_EQ(count("consumo"), before) << c.why.toStdString();
        EXPECT_EQ(count("pedidos"), orders) << c.why.toStdString();
        ASSERT_EQ(console().dayLog().size(), 1) << c.why.toStdString();
        EXPECT_TRUE(console().dayLog().first().endsWith(";pedido recusado, " + c.why))
            << console().dayLog().first().toStdString();
        // One refused for its size is in the message log by its start and size, not whole.
        const QString logged = serverLists().list(1).last();
        if (c.why.contains("caracteres"))
            EXPECT_EQ(logged, "14:05:09;" + c.message.left(100) +
                                  QString("... (mensagem de %1 bytes)").arg(c.message.size()));
        else
            EXPECT_EQ(logged, "14:05:09;" + c.message);
    }
    EXPECT_EQ(terminalEchoes().fields(FieldList::Orders1And3).size(), 9);  // only the order that fits
}

// A quantity above the largest one or below zero is refused like any other slip, and so is a line
// whose value an amount cannot hold or that takes its comanda past its bound; up to them, and 0 as
// well, the line is stored and priced. The rows run in order on comanda 12.
TEST_F(DispatcherTest, AQuantityOrTotalBeyondTheBoundsIsRefused) {
    ASSERT_TRUE(
        db().exec("INSERT INTO produtos (produto, \"valor venda\", grupo) VALUES ('IATE', 1e14, '')"));
    ASSERT_TRUE(
        db().exec("INSERT INTO produtos (produto, \"valor venda\", grupo) VALUES ('BARCO', 9949949.99, '')"));
    const struct {
        QString quantity;
        QString why;  // empty: stored, as quantidade and valor
        QVariant stored, valor;
        QString product = "COCA";
    } cases[] = {
        {"0", {}, 0, 0},
        {"5000", {}, 5000, 25000},
        {"0005000", {}, 5000, 25000},
        {"5001", "quantidade 5001 acima de 5000", {}, {}},
        {"99999999999999999999", "quantidade 99999999999999999999 acima de 5000", {}, {}},
        {"-1", "quantidade -1", {}, {}},
        {"1", "total da comanda 12 acima do limite", {}, {}, "IATE"},
        {"10", "valor de 10 IATE fora do limite", {}, {}, "IATE"},
        // 50.050,00 stored: a price stored beyond its bound takes the comanda to its own, not past.
        {"1", {}, 1, 9949949.99, "BARCO"},
        {"1", "total da comanda 12 acima do limite", {}, {}},
        {"0", {}, 0, 0},
    };
    for (const auto &c : cases) {
        console().setDayLog({});
        const int before = count("consumo");
        const QStringList replies = send(1, "P;x;y;12;" + c.quantity + ";" + c.product + ";Sem;o;bom;Q4;0x");
        if (c.why.isEmpty()) {
            EXPECT_EQ(replies, QStringList("ok")) << c.quantity.toStdString();
            SqlQuery q(db(), "SELECT quantidade, valor FROM consumo ORDER BY codigo DESC LIMIT 1");
            ASSERT_TRUE(q.exec() && q.next());
            EXPECT_EQ(q.value(0).toDouble(), c.stored.toDouble()) << c.quantity.toStdString();
            EXPECT_EQ(q.value(1).toDouble(), c.valor.toDouble()) << c.quantity.toStdString();
            continue;
        }
        EXPECT_EQ(replies, QStringList("na")) << c.quantity.toStdString();
        EXPECT_EQ(count("consumo"), before) << c.quantity.toStdString();
        EXPECT_EQ(console().dayLog(), QStringList("14:05 T-1;C-12;pedido recusado, " + c.why));
    }
}

// Whatever the request, a message too long for a log, or with a field far beyond what a terminal
// writes, goes into every log it reaches by its start and size: the message log, the day log ("m"
// puts the request itself there) and the program log.
TEST_F(DispatcherTest, AMessageTooLongForALogIsLoggedByItsStartAndSize) {
    const QString blob(15000, '7');
    const QString fits(OrderRequest::kFieldMax, 'x');
    // head, then short fields up to `size` characters
    const auto shortFields = [](const QString &head, int size) {
        return (head + QString("x;").repeated(size)).left(size);
    };
    const int bound = TerminalText::kLoggedWhole;
    const struct {
        int terminal;
        QString message;
        bool whole;
    } cases[] = {
        {1, "C;" + blob, false},
        {1, "tenho" + blob, false},
        {2, "zz" + blob, false},
        {1, "T;" + blob, false},
        {1, "T;x;y;" + blob + ";ana;", false},
        {4, "m;" + blob, false},
        {1, "S;" + blob, false},  // the code stays masked
        {1, "B;" + fits + ";" + fits + ";" + fits, true},
        // many short fields: as long, and cut alike
        {1, shortFields("C;", 16 * 1024), false},
        {4, shortFields("m;14;", 5 + 2 * 5000), false},
        {4, shortFields("m;14;", bound), true},
        {4, shortFields("m;14;", bound + 1), false},
        {2, shortFields("S;1234;", bound + 1), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.left(10).toStdString() + " " + std::to_string(c.message.size()));
        console().setDayLog({});
        send(c.terminal, c.message);
        const QString logged = serverLists().list(c.terminal).last();
        const QString start = c.message.startsWith("S;") ? "S;***" : c.message.left(OrderRequest::kFieldMax);
        const QString cut = start + QString("... (mensagem de %1 bytes)").arg(c.message.size());
        EXPECT_EQ(logged, "14:05:09;" + (c.whole ? c.message : cut));
        EXPECT_EQ(TerminalText::forLog(c.message), c.whole ? c.message : cut);
        if (c.message.startsWith("m;")) {
            ASSERT_FALSE(console().dayLog().isEmpty());
            EXPECT_EQ(console().dayLog().first(), c.whole ? c.message : cut);
        }
    }
}

TEST_F(DispatcherTest, TicketsAreAddedOrChangedAndTheListsRebuilt) {
    QStringList desk;
    QObject listening;  // the connection ends with the test
    QObject::connect(&deskEvents(), &DeskEvents::ticketStoredElsewhere, &listening,
                     [&](const QString &p) { desk.append(p); });
    // persons before: 2+1+0, 3+0+1, 1+0+0 = 8
    EXPECT_EQ(send(1, "T;x;y;77;AGENCIA;ana;02;1;0;3;true;62,50;z;10,00;020;pag;extra"),
              QStringList("ok 11"));
    EXPECT_EQ(console().dayLog(), QStringList("14:05Ter.1 abriu com.: 20- 2 Pas:ana-"));
    SqlQuery q(db(),
               "SELECT numerodoticket, agente, nome, passageiros, meia, \"crianças\", cortesia, pago, "
               "\"Preço\", back1, back2, \"Passagens\", cartao, data, \"DataDoticket\" FROM passagens "
               "WHERE comanda = 20");
    ASSERT_TRUE(q.exec() && q.next());
    const QVariantList expected{77,     "AGENCIA", "ANA",        2,           1, 0, 3, "COBRAR", 62.5, 10, 0,
                                "pago", 0,         "2024-01-15", "15/01/2024"};
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(q.value(i).toString(), expected[i].toString()) << i;
    EXPECT_EQ(serverLists().replies().comandaList, "(co;; 12; 13; 14; 20;* 11)");
    EXPECT_EQ(desk, QStringList("11"));
    EXPECT_EQ(terminalEchoes().echo(1).sent, "ok 11");
    EXPECT_EQ(terminalEchoes().fields(FieldList::Terminal1).size(), 16);

    // Comanda 12 has a ticket: it is changed, its back2 and open flag kept; unknown flags store the
    // negative modes; an empty price stores 0.
    console().setDayLog({});
    EXPECT_EQ(send(2, "T;x;y;500;;bia;1;0;0;0;True;;z;;12;pago;"), QStringList("ok 9"));
    EXPECT_EQ(console().dayLog(), QStringList("14:05Ter.2 abriu com.: 12- 1 Pas:bia-"));
    EXPECT_EQ(count("passagens"), 4);
    SqlQuery c(
        db(), "SELECT nome, pago, \"Passagens\", \"Preço\", back2, cartao FROM passagens WHERE comanda = 12");
    ASSERT_TRUE(c.exec() && c.next());
    EXPECT_EQ(c.value(0).toString(), "BIA");
    EXPECT_EQ(c.value(1).toString(), "DEBITAR");
    EXPECT_EQ(c.value(2).toString(), "naopago");
    EXPECT_EQ(c.value(3).toDouble(), 0);
    EXPECT_EQ(c.value(4).toInt(), 7);
    EXPECT_EQ(c.value(5).toInt(), 0);
}

TEST_F(DispatcherTest, TicketsThatCannotBeStoredChangeNothing) {
    const QString before = serverLists().replies().comandaList;
    const struct {
        QString message;
        QString log;
    } cases[] = {
        {"T;x;y;600;;dani;1;0;0;0;true;;z;;13;pag;", "14:05Ter.1 recusou com.: 13 - comanda fechada"},
        {"T;x;y;600;;dani;dois;0;0;0;true;;z;;30;pag;", "14:05Ter.1 recusou com.: 30 - campo 7 nao numerico"},
        {"T;x;y;600;;dani;1;0;0;0;true;12.50;z;;30;pag;",
         "14:05Ter.1 recusou com.: 30 - campo 12 nao numerico"},
        {"T;x;y;600;;" + QString(51, 'n') + ";1;0;0;0;true;;z;;30;pag;",
         "14:05Ter.1 recusou com.: 30 - campo 6 muito longo"},
    };
    for (const auto &c : cases) {
        console().setDayLog({});
        EXPECT_EQ(send(1, c.message), QStringList("na")) << c.message.toStdString();
        EXPECT_EQ(console().dayLog(), QStringList(c.log));
    }
    EXPECT_EQ(count("passagens"), 3);
    EXPECT_EQ(db().scalar("SELECT nome FROM passagens WHERE comanda = 13").toString(), "BETO");
    EXPECT_EQ(serverLists().replies().comandaList, before);
}

TEST_F(DispatcherTest, AShortTicketWritesOnlyTheColumnsItCarries) {
    EXPECT_EQ(send(1, "T;a;b"), QStringList("ok 8"));  // fields T and a: a new ticket without comanda
    SqlQuery q(db(), "SELECT comanda, nome, back2, data FROM passagens ORDER BY codigo DESC LIMIT 1");
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toString(), "2024-01-15");
}

TEST_F(DispatcherTest, SalesCodesStoredInTheOlderSaltedFormStillFindTheirUser) {
    ASSERT_TRUE(exec("INSERT INTO usuarios (usuario, senhavenda) VALUES ('BIA', ?), ('CAIO', ?)",
                     {passwords::hash("456"), passwords::salesCode("789")}));
    EXPECT_EQ(send(1, "S;456"), QStringList{"usBIA"});
    EXPECT_EQ(send(1, "S;789"), QStringList{"usCAIO"});
    EXPECT_EQ(send(1, "S;123"), QStringList{"usANA"});
    EXPECT_EQ(send(1, "S;457"), QStringList{"na"});
}
