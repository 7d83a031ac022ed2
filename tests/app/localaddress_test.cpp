#include <gtest/gtest.h>
#include <QRegularExpression>

#include "app/localaddress.h"

TEST(LocalAddress, PicksFirstNonLoopbackIPv4) {
    const auto a = [](const char *s) { return QHostAddress(QString::fromLatin1(s)); };
    struct Case {
        QList<QHostAddress> byName, byInterface;
        QString expected;
    };
    const Case cases[] = {
        {{a("192.168.0.10"), a("10.0.0.2")}, {a("10.0.0.2")}, "192.168.0.10"},
        {{a("127.0.1.1")}, {a("127.0.0.1"), a("::1"), a("fe80::1"), a("10.0.0.7")}, "10.0.0.7"},
        {{a("2001:db8::5"), a("::ffff:172.16.0.3")}, {}, "172.16.0.3"},
        {{a("10.0.0.1")}, {}, "10.0.0.1"},
        {{a("0.0.0.0"), a("100.0.9.200")}, {}, "100.0.9.200"},
        {{a("127.0.1.1")}, {a("127.0.0.1"), a("::1")}, ""},
    };
    for (const Case &c : cases) EXPECT_EQ(pickLocalIPv4(c.byName, c.byInterface), c.expected);
}

TEST(LocalAddress, FailureMessagesKeepTheirWording) {
    EXPECT_EQ(hostNameErrorMessage(22),
              "Ocorre um erro de Socket :  22 , não é possivel obter nome do Host.");
    EXPECT_EQ(hostLookupErrorMessage(),
              "Windows Sockets não esta respondendo. não é possivel obter nome do Host");
}

TEST(LocalAddress, ThisHostGivesDottedIPv4OrEmpty) {
    QString message;
    const QString ip = ObtemIPLocal(&message);
    if (ip.isEmpty()) return;  // a host without a network address
    EXPECT_TRUE(message.isEmpty());
    static const QRegularExpression dotted(
        "^(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)(\\.(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)){3}$");
    EXPECT_TRUE(dotted.match(ip).hasMatch()) << ip.toStdString();
    EXPECT_FALSE(ip.startsWith("127.")) << ip.toStdString();
}
