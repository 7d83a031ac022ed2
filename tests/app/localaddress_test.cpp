/*
 * Checks how the local IPv4 address is picked from the host-name lookup list and the interface
 * list, and how the lookup reports failure through an out-parameter message. The second test
 * passes host-name, name-lookup and interface functions as a three-member set, so each failure
 * path runs without a network.
 */
#include <gtest/gtest.h>

#include "app/localaddress.h"

TEST(LocalAddress, PicksFirstNonLoopbackIPv4) {
    // Builds a QHostAddress from a Latin-1 literal, to keep the case table short.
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

TEST(LocalAddress, FailuresGiveNoAddressAndTheOperatorsMessage) {
    // Writes error code 22 and returns no name; the expected message embeds that same number.
    const auto fails = [](int *error) -> std::optional<QString> {
        *error = 22;
        return std::nullopt;
    };
    const auto named = [](int *) -> std::optional<QString> { return QString("caixa"); };
    const auto unknown = [](const QString &) -> std::optional<QList<QHostAddress>> { return std::nullopt; };
    const auto none = [](const QString &) -> std::optional<QList<QHostAddress>> {
        return QList<QHostAddress>();
    };
    const auto loopback = [](const QString &name) -> std::optional<QList<QHostAddress>> {
        EXPECT_EQ(name, "caixa");
        return QList<QHostAddress>{QHostAddress("127.0.1.1")};
    };
    const auto interfaces = [] { return QList<QHostAddress>{QHostAddress("192.168.1.5")}; };

    QString message;
    EXPECT_EQ(ObtemIPLocal(&message, {fails, loopback, interfaces}), "");
    EXPECT_EQ(message, "Ocorre um erro de Socket :  22 , não é possivel obter nome do Host.");
    // A lookup that fails and one that returns an empty list must both give the same text.
    for (const auto &lookup : {std::function(unknown), std::function(none)}) {
        EXPECT_EQ(ObtemIPLocal(&message, {named, lookup, interfaces}), "");
        EXPECT_EQ(message, "Windows Sockets não esta respondendo. não é possivel obter nome do Host");
    }
    // A name that resolves only to loopback falls back to the interfaces, and success clears the
    // earlier message.
    EXPECT_EQ(ObtemIPLocal(&message, {named, loopback, interfaces}), "192.168.1.5");
    EXPECT_EQ(message, "");
}
