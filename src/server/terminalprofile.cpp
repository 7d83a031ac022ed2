#include "server/terminalprofile.h"

const TerminalProfile &TerminalProfile::terminal1() {
    using S = TerminalStep;
    static const TerminalProfile p{
        1,
        TcpService::Terminal1,
        {S::Conecta,   S::Comandas, S::Comandas2,   S::Locais,       S::Produtos,     S::Clientes,
         S::Tenho,     S::Opcao,    S::Reservation, S::Ask,          S::SalesCode,    S::PointOfSale,
         S::KeepAlive, S::Ticket,   S::Order,       S::RefreshA,     S::ComandaFirst, S::Listing,
         S::Bill,      S::Values,   S::RefreshB,    S::ComandaSecond},
        true,
        true,
        QStringLiteral(";"),
        true,
        FieldList::List1,
        FieldList::List1,
        FieldList::List5,
    };
    return p;
}

const TerminalProfile &TerminalProfile::terminal2() {
    using S = TerminalStep;
    // Fewer requests, the first "C" test just before the second, "X" going on to the end.
    static const TerminalProfile p{
        2,
        TcpService::Terminal2,
        {S::Comandas, S::Comandas2, S::Produtos, S::Clientes, S::Tenho, S::SalesCode, S::PointOfSale,
         S::KeepAlive, S::Ticket, S::Order, S::RefreshA, S::Listing, S::Bill, S::Values, S::RefreshB,
         S::ComandaFirst, S::ComandaSecond},
        false,
        false,
        QStringLiteral(";;"),
        false,
        FieldList::List2,
        FieldList::List2,
        FieldList::List2,
    };
    return p;
}

const TerminalProfile *TerminalProfile::of(int terminal) {
    if (terminal == 1) return &terminal1();
    if (terminal == 2) return &terminal2();
    return nullptr;
}

QStringList TerminalText::fields(const QString &text) {
    QStringList out = text.split(QLatin1Char(';'));
    out.removeLast();  // the text after the last ";" (all of it when there is none)
    return out;
}

bool TerminalText::isSalesCode(const QString &message) {
    return message.startsWith(QLatin1Char('S'));
}

QString TerminalText::shown(const QString &message) {
    if (!isSalesCode(message) || message.size() <= 2) return message;
    return message.left(2) + QStringLiteral("***");
}
