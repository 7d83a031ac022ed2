#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include "orders/orders_fixture.h"
#include "platform/cp1252.h"
#include "platform/formats.h"
#include "platform/inisettings.h"
#include "server/terminalserver.h"
#include "state/terminalstates.h"
#include "stock/productregister.h"
#include "support/scripted_dialogs.h"
#include "support/wait.h"

namespace {
using State = ProductRegister::State;

class ProductRegisterTest : public OrdersTest {
  protected:
    void SetUp() override {
        OrdersTest::SetUp();
        terminalStates().reset();
    }
    void TearDown() override {
        terminalStates().reset();
        OrdersTest::TearDown();
    }
    static void product(const QString &name, const QVariant &number = {}, double price = 5,
                        const QString &group = QStringLiteral("BEBIDA")) {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO produtos (produto, bac1, \"valor venda\", grupo) "
                                        "VALUES (?, ?, ?, ?)"),
                         {name, number, price, group}));
    }
    static ProductRegister::Boxes typed(const QString &name, const QString &price = QStringLiteral("6,00"),
                                        const QString &group = QStringLiteral("BEBIDA")) {
        ProductRegister::Boxes b;
        b.name = name;
        b.price = price;
        b.group = group;
        return b;
    }
    static QString currentName(const ProductRegister &r) {
        return r.currentProduct() ? r.currentProduct()->produto : QStringLiteral("<none>");
    }
    static QStringList names(const ProductRegister &r) {
        QStringList out;
        for (const ProductRow &p : r.products()) out.append(p.produto);
        return out;
    }
};
}  // namespace

TEST_F(ProductRegisterTest, NewProductsAreNumberedFromTheNewestOnesNumber) {
    const struct {
        QList<QVariant> numbers;  // products added in this order
        qint64 next;
    } cases[] = {
        {{}, 1},
        {{1, 5, 2}, 3},
        {{1, 5, 4}, 6},        // 5 is taken
        {{3, QVariant()}, 1},  // the newest without a number counts 0
        {{1, QVariant()}, 2},
    };
    for (const auto &c : cases) {
        freshRoot();
        int i = 0;
        for (const QVariant &n : c.numbers) product(QStringLiteral("P%1").arg(i++), n);
        ProductRegister r(db());
        r.load();
        r.novo();
        EXPECT_EQ(r.newNumber(), c.next) << c.numbers.size();
        EXPECT_EQ(r.state(), State::New);
    }
}

TEST_F(ProductRegisterTest, RefusedSavesSayWhyAndStoreNothing) {
    product(QStringLiteral("COCA"), 1);
    const struct {
        ProductRegister::Boxes boxes;
        QString message;
    } cases[] = {
        {typed(""), "Campo NOME DO PRODUTO em branco"},
        {typed("SUCO", "6,00", ""), "Campo grupo em branco"},
        {typed("SUCO", ""), "Preço inválido"},
        {typed("SUCO", "6,0,0"), "Preço inválido"},
        {[] {
             auto b = typed("SUCO");
             b.crewPercentage = "dez";
             return b;
         }(),
         "Valor inválido em \"Porcentagem paga à tripulação\""},
        {[] {
             auto b = typed("SUCO");
             b.optionList = "11";
             return b;
         }(),
         "Lista de opções inválida"},
        {typed("COCA"), "Já existe um produto com este nome"},
    };
    for (const auto &c : cases) {
        ProductRegister r(db());
        r.load();
        r.novo();
        ScriptedDialogs dialogs;
        dialogs.expect(c.message, MsgResult::OK);
        EXPECT_FALSE(r.salvar(c.boxes)) << c.message.toStdString();
        dialogs.verifyDone();
        EXPECT_EQ(r.state(), State::New);
        EXPECT_EQ(count("produtos"), 1);
    }
}

TEST_F(ProductRegisterTest, ASaveStoresTheBoxesAndAnEmptyOptionListAsZero) {
    product(QStringLiteral("COCA"), 1);
    ProductRegister r(db());
    r.load();
    r.novo();
    ProductRegister::Boxes b = typed("SUCO", "R$1.234,50");
    b.available = true;
    b.noServiceCharge = true;
    b.crewPercentage = "2,5";
    b.obs = "gelado";
    ASSERT_TRUE(r.salvar(b));
    EXPECT_EQ(r.state(), State::Browse);
    EXPECT_EQ(r.sairCaption(), "Sair");
    EXPECT_EQ(names(r), (QStringList{"COCA", "SUCO"}));  // code order after Novo
    EXPECT_EQ(currentName(r), "COCA");                   // the first of the list
    const ProductRow &saved = r.products().at(1);
    EXPECT_EQ(saved.valorVenda, Money::fromCents(123450));
    EXPECT_EQ(saved.number, 2);
    EXPECT_EQ(saved.opcao, "0");
    EXPECT_EQ(saved.crewPercent, "2,5");
    EXPECT_TRUE(saved.disponivel && saved.restbar && !saved.imprimi && !saved.recibo);
    EXPECT_EQ(ProductRegister::boxesOf(saved).price, "R$1.234,50");
}

TEST_F(ProductRegisterTest, ASaveRepricesOnlyTheLinesOfOpenComandasThatNoCourtesyZeroed) {
    product(QStringLiteral("COCA"), 1, 5);
    product(QStringLiteral("COCA ZERO"), 2, 5);
    ASSERT_TRUE(exec("INSERT INTO passagens (comanda, cartao) VALUES (10, 0), (20, 1)"));
    const struct {
        QString comanda, produto;
        double quantidade, valor;
        bool courtesy;
        double after;
        QString time = "14:00:00";  // vendedor: the time the line was recorded
    } lines[] = {
        {"10", "COCA", 3, 15, false, 18},       // open comanda
        {"10", "COCA ZERO", 3, 15, false, 15},  // another product
        {"10", "coca", 1, 5, false, 5},         // not exactly the name
        {"20", "COCA", 3, 15, false, 15},       // closed comanda keeps what was paid
        {"10", "COCA", 2, 0, true, 0},          // zeroed by a courtesy
        // the courtesy's comanda, product, quantity and date, another time: not the courtesy's line
        {"10", "COCA", 2, 0, false, 12, "14:30:00"},
        {"10", "COCA", 1, 0, false, 6},    // unknown when ordered: priced now
        {"30", "COCA", 0.5, 0, false, 3},  // a comanda without a ticket counts as open
    };
    for (const auto &l : lines) {
        ASSERT_TRUE(
            exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, data, vendedor) "
                 "VALUES (?, ?, ?, ?, '2024-01-15', ?)",
                 {l.comanda, l.produto, l.quantidade, l.valor, l.time}));
        if (l.courtesy) {
            ASSERT_TRUE(
                exec("INSERT INTO cortesia (ticketconsumo, produto, quantidade, valor, data, vendedor, "
                     "motivo) VALUES (?, ?, ?, 10, '2024-01-15', '14:00:00', 'x')",
                     {l.comanda, l.produto, l.quantidade}));
        }
    }
    ProductRegister r(db());
    r.load();
    ASSERT_TRUE(r.search("COCA"));
    ASSERT_TRUE(r.modificar());
    ProductRegister::Boxes b = r.shownBoxes();
    b.price = "6,00";
    ASSERT_TRUE(r.salvar(b));
    SqlQuery q(db(), "SELECT valor FROM consumo ORDER BY codigo");
    ASSERT_TRUE(q.exec());
    for (const auto &l : lines) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(Format::plainNumber(Money::fromVariant(q.value(0))), Format::plainNumber(l.after))
            << l.comanda.toStdString() << " " << l.produto.toStdString() << " " << l.quantidade;
    }
}

TEST_F(ProductRegisterTest, AFailedRepricingKeepsNothingAndTheTypedProduct) {
    ASSERT_TRUE(
        exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor) VALUES ('1', 'SUCO', 1, 0)"));
    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE UPDATE ON consumo BEGIN SELECT RAISE(ABORT, 'no'); END"));
    ProductRegister r(db());
    r.load();
    r.novo();
    ScriptedDialogs dialogs;
    dialogs.expect("Erro ao gravar o produto; nada foi gravado.", MsgResult::OK);
    EXPECT_FALSE(r.salvar(typed("SUCO")));
    EXPECT_EQ(r.state(), State::New);
    EXPECT_EQ(count("produtos"), 0);
    EXPECT_EQ(serverLists().replies().productList, "");  // the terminals were not touched
}

// A price is taken from 0 up to its bound, and only while repricing the product's open lines takes
// no comanda past its own bound; a refusal says why and changes nothing. The rows run in order on
// the stored SUCO, whose open line of 100 shares comanda 1 with a line of 1,00.
TEST_F(ProductRegisterTest, APriceIsTakenUpToItsBoundAndRepricesNoComandaPastItsOwn) {
    product(QStringLiteral("SUCO"), 1, 5);
    ASSERT_TRUE(
        exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor) VALUES "
             "('1', 'SUCO', 100, 500), ('1', 'AGUA', 1, 1)"));
    const QString beyond = "Preço acima do limite (no máximo R$ 99.999,99)";
    const struct {
        QString price;
        QString message;  // empty: stored, and the line repriced to `line`
        double line = 0;
    } cases[] = {
        {"-1", "Preço não pode ser negativo"},
        {"100.000,00", beyond},
        {"99999999999999", beyond},
        {"99999999999999999999", "Preço inválido"},
        {"99.999,99", "Total da comanda acima do limite (no máximo R$ 9.999.999,99): comanda 1"},
        {"99.999,98", {}, 9999998},
        {"0", {}, 0},
        {"12,50", {}, 1250},
    };
    ProductRegister r(db());
    r.load();
    for (const auto &c : cases) {
        const std::string what = c.price.toStdString();
        ASSERT_TRUE(r.search("SUCO")) << what;
        ASSERT_TRUE(r.modificar()) << what;
        ProductRegister::Boxes b = r.shownBoxes();
        const double before = db().scalar("SELECT valor FROM consumo ORDER BY codigo").toDouble();
        b.price = c.price;
        ScriptedDialogs dialogs;
        if (!c.message.isEmpty()) dialogs.expect(c.message, MsgResult::OK);
        EXPECT_EQ(r.salvar(b), c.message.isEmpty()) << what;
        dialogs.verifyDone();
        const double line = db().scalar("SELECT valor FROM consumo ORDER BY codigo").toDouble();
        EXPECT_EQ(line, c.message.isEmpty() ? c.line : before) << what;
        if (!c.message.isEmpty()) r.cancel();
    }
    // The repricing refuses on its own too, whatever the window checked.
    EXPECT_FALSE(ProductRows::reprice(db(), "SUCO", Money::fromCents(9999999)));
    EXPECT_EQ(db().scalar("SELECT valor FROM consumo ORDER BY codigo").toDouble(), 1250);
}

// The crew's share is a percentage from 0 to 100: the box, the product and the payouts hold the
// same one; anything else is refused and nothing is stored.
TEST_F(ProductRegisterTest, ACrewPercentageIsTakenFromZeroUpToAHundred) {
    product(QStringLiteral("SUCO"), 1, 5);
    const QString invalid = "Valor inválido em \"Porcentagem paga à tripulação\"";
    const QString beyond = "Porcentagem paga à tripulação acima do limite (no máximo 100 %)";
    const struct {
        QString typed;
        QString message;  // empty: stored, and shown again as `shown`
        QString shown = {};
    } cases[] = {
        {"-5", invalid},    {"50.00", invalid}, {"50 reais", invalid}, {"99999999999999", beyond},
        {"100,01", beyond}, {"100", {}, "100"}, {"12,5", {}, "12,5"},  {"", {}, ""},
    };
    ProductRegister r(db());
    r.load();
    for (const auto &c : cases) {
        const std::string what = c.typed.toStdString();
        ASSERT_TRUE(r.search("SUCO")) << what;
        ASSERT_TRUE(r.modificar()) << what;
        const QString before = r.shownBoxes().crewPercentage;
        ProductRegister::Boxes b = r.shownBoxes();
        b.crewPercentage = c.typed;
        ScriptedDialogs dialogs;
        if (!c.message.isEmpty()) dialogs.expect(c.message, MsgResult::OK);
        EXPECT_EQ(r.salvar(b), c.message.isEmpty()) << what;
        dialogs.verifyDone();
        if (!c.message.isEmpty()) {
            r.cancel();
            EXPECT_EQ(r.shownBoxes().crewPercentage, before) << what;
            continue;
        }
        ASSERT_TRUE(r.search("SUCO")) << what;
        EXPECT_EQ(r.shownBoxes().crewPercentage, c.shown) << what;
    }
}

TEST_F(ProductRegisterTest, SearchFindsTheFirstNameBeginningWithTheText) {
    for (const char *n : {"COCADA", "ACAI", "COCA"}) product(n);
    ProductRegister r(db());
    r.load();
    const struct {
        QString text, current;
    } cases[] = {{"CO", "COCA"}, {"", "ACAI"}, {"COCAD", "COCADA"}, {"ZZ", "<none>"}, {"co", "<none>"}};
    for (const auto &c : cases) {
        r.search(c.text);
        EXPECT_EQ(currentName(r), c.current) << c.text.toStdString();
    }
    EXPECT_FALSE(r.modificar());  // none current
    EXPECT_EQ(r.state(), State::Browse);
}

TEST_F(ProductRegisterTest, ASearchWhileEditingMovesTheListOnlyAndCancelKeepsTheProduct) {
    for (const char *n : {"COCA", "ACAI"}) product(n);
    ProductRegister r(db());
    r.load();
    EXPECT_EQ(r.sairCaption(), "&Sair");
    ASSERT_TRUE(r.search("COCA"));
    ASSERT_TRUE(r.modificar());
    EXPECT_EQ(r.sairCaption(), "Cancelar");
    r.search("ACAI");
    EXPECT_EQ(r.shownBoxes().name, "COCA");
    ProductRegister::Boxes b = r.shownBoxes();
    b.price = "7";
    ASSERT_TRUE(r.salvar(b));
    EXPECT_EQ(db().scalar("SELECT \"valor venda\" FROM produtos WHERE produto = 'COCA'").toDouble(), 7);
    EXPECT_EQ(db().scalar("SELECT \"valor venda\" FROM produtos WHERE produto = 'ACAI'").toDouble(), 5);

    ASSERT_TRUE(r.search("COCA"));
    ASSERT_TRUE(r.modificar());
    r.search("ACAI");
    r.cancel();
    EXPECT_EQ(currentName(r), "COCA");
    r.search("ACAI");
    r.novo();
    r.cancel();
    EXPECT_EQ(currentName(r), "ACAI");  // found again in code order
    EXPECT_TRUE(r.codeOrder());
}

TEST_F(ProductRegisterTest, SavesAndDeletesRebuildTheProductListAndMarkTheComandaList) {
    product(QStringLiteral("COCA"), 1, 5.5, QStringLiteral("BEBIDA"));
    serverLists().setComandaLists("(co;;* 0)", "x");
    QList<int> dropped;
    QObject::connect(&terminalStates(), &TerminalStates::dropRequested, [&](int t) { dropped.append(t); });
    ProductRegister r(db());
    r.load();
    r.novo();
    ASSERT_TRUE(r.salvar(typed("PASTEL", "12", "ALMOÇO")));
    EXPECT_EQ(serverLists().replies().productList, "(;COCA;5,50;BEBIDA;PASTEL;12,00;PORÇOES;)");
    EXPECT_EQ(dropped, (QList<int>{1, 2, 3, 4}));
    r.novo();
    ASSERT_TRUE(r.salvar(typed("SUCO")));
    EXPECT_EQ(serverLists().replies().comandaList, "CC(co;;* 0)");

    ASSERT_TRUE(r.search("PASTEL"));
    ASSERT_TRUE(r.modificar());
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Quer realmente apagar este produto?", MsgResult::Cancel);
        EXPECT_FALSE(r.apagar());
        EXPECT_EQ(r.state(), State::Edit);
        dialogs.expect("Quer realmente apagar este produto?", MsgResult::OK);
        EXPECT_TRUE(r.apagar());
    }
    EXPECT_EQ(r.state(), State::Browse);
    EXPECT_EQ(currentName(r), "COCA");
    EXPECT_EQ(serverLists().replies().productList, "(;COCA;5,50;BEBIDA;SUCO;6,00;BEBIDA;)");
    EXPECT_EQ(dropped.size(), 12);
}

TEST_F(ProductRegisterTest, PicturesResolveUnderTheImageFolderOnly) {
    const QString folder = DataRoot::folder("imagens");
    const auto touch = [&](const QString &name) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(ProductRegister::picturePath("coca.jpg"), "");  // neither the file nor the default
    touch("Sem Imagem.jpg");
    touch("coca.jpg");
    const QString none = DataRoot::file("imagens/Sem Imagem.jpg");
    EXPECT_EQ(ProductRegister::picturePath("coca.jpg"), DataRoot::file("imagens/coca.jpg"));
    // A picture name that is a link to the live database shows the default: the file is not opened.
    ASSERT_TRUE(QFile::link(DataRoot::file("pdv.db"), folder + "/banco.jpg"));
    for (const char *name :
         {"", "falta.jpg", "../pdv.ini", "sub/coca.jpg", "..\\coca.jpg", "..", "banco.jpg"})
        EXPECT_EQ(ProductRegister::picturePath(name), none) << name;
}

namespace {
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
}  // namespace

TEST_F(ProductRegisterTest, ASaveDropsTheTerminalWhichReconnectsAndFetchesTheNewList) {
    product(QStringLiteral("COCA"), 1, 5, QStringLiteral("BEBIDA"));
    IniSettings::setValue(servicePortKey(TcpService::Terminal1), freePort());
    for (TcpService s : {TcpService::Terminal2, TcpService::Terminal3, TcpService::Terminal4,
                         TcpService::KitchenDisplay, TcpService::SocketReset, TcpService::PassengerCount})
        IniSettings::setValue(servicePortKey(s), 0);
    TerminalServer server;
    server.start();
    const int port = server.socket(1).localPort();

    QTcpSocket terminal;
    terminal.connectToHost(QHostAddress::LocalHost, quint16(port));
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Connected; }));

    ProductRegister r(db());
    r.load();
    r.novo();
    ASSERT_TRUE(r.salvar(typed("SUCO")));
    EXPECT_EQ(server.socket(1).state(), PortSocket::Listening);
    EXPECT_EQ(server.socket(1).localPort(), port);
    EXPECT_TRUE(waitUntil([&] { return terminal.state() == QAbstractSocket::UnconnectedState; }));

    QTcpSocket again;
    QByteArray received;
    QObject::connect(&again, &QTcpSocket::readyRead, [&] { received += again.readAll(); });
    again.connectToHost(QHostAddress::LocalHost, quint16(port));
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Connected; }));
    again.write("produtos");
    const QByteArray list = Cp1252::encode(QStringLiteral("(;COCA;5,00;BEBIDA;SUCO;6,00;BEBIDA;)"));
    EXPECT_TRUE(waitUntil([&] { return received.size() >= list.size(); }));
    EXPECT_EQ(received, list);
}
