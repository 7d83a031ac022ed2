#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include "app/validatorlink.h"
#include "platform/inisettings.h"
#include "platform/tcpports.h"
#include "support/temp_root.h"

namespace {
template <class Pred>
bool waitUntil(Pred pred, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ValidatorLinkTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        qunsetenv("PDV_PORT_OFFSET");
        IniSettings::setValue(servicePortKey(TcpService::Validator), 0);  // any free port
    }
    ValidatorLink link;
};
}  // namespace

TEST_F(ValidatorLinkTest, CheckShowsConnectionAndRearmsAfterHangUp) {
    link.listen();
    ASSERT_EQ(link.socket().state(), PortSocket::Listening) << link.listenError.toStdString();

    link.Command2_Click();  // listening, nobody there
    EXPECT_EQ(link.Label55, "desconectado");
    EXPECT_EQ(link.Label55Color, ValidatorLink::red);
    ASSERT_EQ(link.socket().state(), PortSocket::Listening);

    QTcpSocket validator;
    validator.connectToHost(QStringLiteral("127.0.0.1"), quint16(link.socket().localPort()));
    ASSERT_TRUE(waitUntil([&] { return link.socket().state() == PortSocket::Connected; }));
    EXPECT_EQ(link.Label55, "Conectado");
    EXPECT_EQ(link.Label55Color, ValidatorLink::red);  // the colour waits for the check

    link.Command2_Click();
    EXPECT_EQ(link.Label55, "Conectado");
    EXPECT_EQ(link.Label55Color, ValidatorLink::green);

    validator.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return link.socket().state() != PortSocket::Connected; }));
    link.Command2_Click();
    EXPECT_EQ(link.Label55, "desconectado");
    EXPECT_EQ(link.Label55Color, ValidatorLink::red);
    EXPECT_EQ(link.socket().state(), PortSocket::Listening);
}

TEST_F(ValidatorLinkTest, PortInUseShowsDisconnectedWithTheReason) {
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    IniSettings::setValue(servicePortKey(TcpService::Validator), other.serverPort());
    link.listen();
    EXPECT_NE(link.socket().state(), PortSocket::Listening);
    EXPECT_FALSE(link.listenError.isEmpty());
    EXPECT_EQ(link.Label55, "desconectado");
    EXPECT_EQ(link.Label55Color, ValidatorLink::red);
}
