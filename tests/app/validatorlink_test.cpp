#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include "app/reservations.h"
#include "app/validatorlink.h"
#include "data/pdvdb.h"
#include "platform/inisettings.h"
#include "platform/tcpports.h"
#include "support/temp_root.h"
#include "support/wait.h"

namespace {
class ValidatorLinkTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        qunsetenv("PDV_PORT_OFFSET");
        IniSettings::setValue(servicePortKey(TcpService::Validator), 0);  // any free port
    }
    ReservationsBoard board;
    ValidatorLink link{board};
};
}  // namespace

TEST_F(ValidatorLinkTest, CheckShowsConnectionAndRearmsAfterHangUp) {
    link.listen();
    ASSERT_EQ(link.socket().state(), PortSocket::Listening) << link.listenError.toStdString();

    link.check();  // listening, nobody there
    EXPECT_EQ(link.status, "desconectado");
    EXPECT_EQ(link.statusColor, ValidatorLink::red);
    ASSERT_EQ(link.socket().state(), PortSocket::Listening);

    // The check leaves the listener alone: a validator connecting just as it runs is not cut off.
    QTcpSocket validator;
    validator.connectToHost(QStringLiteral("127.0.0.1"), quint16(link.socket().localPort()));
    link.check();
    ASSERT_TRUE(waitUntil([&] { return link.socket().state() == PortSocket::Connected; }));
    EXPECT_EQ(link.status, "Conectado");
    EXPECT_EQ(link.statusColor, ValidatorLink::red);  // the colour waits for the check

    link.check();
    EXPECT_EQ(link.status, "Conectado");
    EXPECT_EQ(link.statusColor, ValidatorLink::green);

    validator.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return link.socket().state() != PortSocket::Connected; }));
    link.check();
    EXPECT_EQ(link.status, "desconectado");
    EXPECT_EQ(link.statusColor, ValidatorLink::red);
    EXPECT_EQ(link.socket().state(), PortSocket::Listening);
}

TEST_F(ValidatorLinkTest, PortInUseShowsDisconnectedWithTheReason) {
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    IniSettings::setValue(servicePortKey(TcpService::Validator), other.serverPort());
    link.listen();
    EXPECT_NE(link.socket().state(), PortSocket::Listening);
    EXPECT_FALSE(link.listenError.isEmpty());
    EXPECT_EQ(link.status, "desconectado");
    EXPECT_EQ(link.statusColor, ValidatorLink::red);
}

namespace {
// A validator on a loopback connection to the link, with a fresh database and board.
class ValidatorProtocolTest : public ValidatorLinkTest {
  protected:
    void SetUp() override {
        ValidatorLinkTest::SetUp();
        ASSERT_TRUE(PdvDb::openLive().ok());
        link.listen();
        validator.connectToHost(QStringLiteral("127.0.0.1"), quint16(link.socket().localPort()));
        ASSERT_TRUE(waitUntil([&] { return link.socket().state() == PortSocket::Connected; }));
    }
    void TearDown() override {
        validator.abort();
        PdvDb::closeLive();
        ValidatorLinkTest::TearDown();
    }
    void addReservation(int code, const QString &name, const QString &extra = QStringLiteral("X")) {
        ASSERT_TRUE(PdvDb::live().exec(
            "INSERT INTO reservas (tic_cod, nome, adulto, meia, free, cod_age, telefone, status, extra) "
            "VALUES (?, ?, 2, 1, 0, 'AG1', '555', 'S', ?)",
            {code, name, extra}));
    }
    // Sends a request and gathers what arrives until `expected` characters are in, or a short
    // quiet spell after the link has read the request when nothing is expected.
    QString ask(const QString &request, int expected) {
        link.lastRequest.clear();
        validator.write(request.toLatin1());
        QByteArray got;
        if (expected == 0) {
            EXPECT_TRUE(waitUntil([&] { return link.lastRequest == request; }));
            // The link answers inside its read handler: anything it sent is on the wire already.
            waitUntil([&] { return validator.bytesAvailable() > 0; }, 200);
        } else {
            EXPECT_TRUE(waitUntil([&] {
                got += validator.readAll();
                return got.size() >= expected;
            }));
        }
        got += validator.readAll();
        return QString::fromLatin1(got);
    }
    QTcpSocket validator;
};
}  // namespace

TEST_F(ValidatorProtocolTest, ListsWaitForTheBoardThenComeInNameOrder) {
    addReservation(12, "BRUNO");
    addReservation(7, "ANA");

    // Before the board holds reservations only "%%" is answered.
    EXPECT_EQ(ask("vendidos", 0), "");
    EXPECT_EQ(ask("nomes", 0), "");
    EXPECT_EQ(ask(">>12", 0), "");
    EXPECT_EQ(ask("%%12/x", 26), "%% 12/BRUNO/2/1/0/AG1/S/X/");

    ASSERT_TRUE(board.refresh());
    EXPECT_EQ(ask("nomes", 42), "**" + QString("BRUNO").leftJustified(20) + QString("ANA").leftJustified(20));
    EXPECT_EQ(ask("vendidos", 70),
              "&&00000000007 - ANA" + QString(17, ' ') + "00000000012 - BRUNO" + QString(15, ' '));
    // The board now reads in name order too.
    ASSERT_TRUE(board.refresh());
    EXPECT_EQ(board.rows().at(0).at(2), "ANA");
    EXPECT_EQ(ask(">>12", 26), "%% 12/BRUNO/2/1/0/AG1/S/X/");
}

TEST_F(ValidatorProtocolTest, OnlyTheExactWordsAreRequests) {
    addReservation(7, "ANA");
    ASSERT_TRUE(board.refresh());
    for (const char *request : {"Vendidos", "NOMES", "vendidos ", "vendidos\r\n", "x", "%"})
        EXPECT_EQ(ask(request, 0), "") << request;
    EXPECT_EQ(ask("%%99", 0), "");  // no reservation of that code
}

TEST_F(ValidatorProtocolTest, RecordsOfOneCodeAndOddValues) {
    addReservation(5, "ZECA");
    addReservation(5, "ANA", QString());
    addReservation(6, "UM NOME BEM MAIS LONGO QUE VINTE");
    ASSERT_TRUE(board.refresh());

    // Two reservations of one code: one record each, in name order; an empty column is empty.
    const QStringList records = link.answer(">>5abc");
    EXPECT_EQ(records, (QStringList{"%% 5/ANA/2/1/0/AG1/S//", "%% 5/ZECA/2/1/0/AG1/S/X/"}));
    EXPECT_EQ(link.lastRequest, ">>5abc");
    // A name longer than the list's width goes whole.
    EXPECT_TRUE(link.answer("vendidos")
                    .value(0)
                    .contains("00000000006 - UM NOME BEM MAIS LONGO QUE VINTE00000000005"));
    // No number after the marker asks for code 0.
    EXPECT_TRUE(link.answer("%%").isEmpty());
}

TEST_F(ValidatorLinkTest, SupervisionRunsOnItsOwnTimer) {
    link.start();
    EXPECT_TRUE(link.supervision.isActive());
    EXPECT_EQ(link.supervision.interval(), 5000);
    // Nobody connected: the tick re-arms the listener.
    // Only the check paints the state green: a validator that connects is seen by the timer alone.
    link.supervision.setInterval(10);
    QTcpSocket validator;
    validator.connectToHost(QStringLiteral("127.0.0.1"), quint16(link.socket().localPort()));
    EXPECT_TRUE(waitUntil([&] { return link.statusColor == ValidatorLink::green; }));
}
