/*
 * Reads barco and the produtos, clientes, passagens, locais and pedidos tables into the settings
 * mirror and the reply strings that ServerLists hands to the terminals and the kitchen display.
 * Each list builder runs one ordered query and appends one piece per row, so an empty or failed
 * query still yields the reply's fixed frame. rebuild reads the mirror first because the partner
 * list ends with its fare. The entry points named *Changed rewrite a single cached list and leave
 * the rest of the state as it was.
 */
#include "state/serverstate.h"

#include "data/barco.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/parse.h"

namespace {
QString text(const Database &db, const BarcoField &f) {
    return Barco::field(db, f).toString();
}

// A check box takes the field's value: 0 or 1 (anything that is not a number other than 0 is 0).
int check(const Database &db, const BarcoField &f) {
    return Parse::leadingNumber(text(db, f)) != 0 ? 1 : 0;
}

QString number(const QVariant &v) {
    // Numbers go through signBlank, which by the header's examples gives a positive value a
    // leading blank, as in " 101".
    return Format::signBlank(v.toDouble());
}

// The terminal category of a product group; empty for a group of no known kind.
QString category(const QString &group) {
    // Lunch items fall into the portions category, so the terminals list both groups together.
    if (group == QStringLiteral("ALMOÇO") || group == QStringLiteral("PORÇOES"))
        return QStringLiteral("PORÇOES");
    if (group == QStringLiteral("BEBIDA")) return QStringLiteral("BEBIDA");
    if (group == QStringLiteral("ACESSORIOS") || group == QStringLiteral("DOCES"))
        return QStringLiteral("ACESSORIOS");
    return {};
}
}  // namespace

SettingsMirror ServerState::readMirror(const Database &db) {
    SettingsMirror m;
    // The fare in the system's plain number text ("60", "62,5").
    const QVariant fare = Barco::field(db, Barco::ticketPrice);
    // A null field leaves the fare empty, so the partner list then ends "passagem;;*".
    m.fare = fare.isNull() ? QString() : Format::plainNumber(Money::fromVariant(fare));
    const auto bar = Barco::role(PrinterRole::Bar);
    const auto kitchen = Barco::role(PrinterRole::Kitchen);
    const auto general = Barco::role(PrinterRole::General);
    m.barPrinter = text(db, bar.index);
    // Device names are trimmed so blanks around them in the field do not reach the printer name.
    m.barPrinterName = text(db, bar.deviceName).trimmed();
    m.barPrinting = text(db, bar.enabled);
    m.kitchenPrinter = text(db, kitchen.index);
    m.kitchenPrinterName = text(db, kitchen.deviceName).trimmed();
    m.kitchenPrinting = text(db, kitchen.enabled);
    m.generalPrinter = text(db, general.index);
    m.generalPrinterName = text(db, general.deviceName).trimmed();
    m.generalPrinting = text(db, general.enabled);
    using K = PassengerKind;
    m.coverFullFare = check(db, Barco::coverChargedFor(K::Adulto));
    m.coverOptionalLine = check(db, Barco::coverOptionalLine);
    m.coverHalfFare = check(db, Barco::coverChargedFor(K::Meia));
    m.coverFree = check(db, Barco::coverChargedFor(K::Free));
    m.coverCourtesy = check(db, Barco::coverChargedFor(K::Cortesia));
    m.averageFullFare = check(db, Barco::averageCounts(K::Adulto));
    m.averageHalfFare = check(db, Barco::averageCounts(K::Meia));
    m.averageFree = check(db, Barco::averageCounts(K::Free));
    m.averageCourtesy = check(db, Barco::averageCounts(K::Cortesia));
    m.touristFeeFullFare = check(db, Barco::touristFeeFor(K::Adulto));
    m.touristFeeHalfFare = check(db, Barco::touristFeeFor(K::Meia));
    m.touristFeeFree = check(db, Barco::touristFeeFor(K::Free));
    m.touristFeeCourtesy = check(db, Barco::touristFeeFor(K::Cortesia));
    m.touristFeePerVoucher = check(db, Barco::touristFeePerVoucher);
    return m;
}

QString ServerState::productList(const Database &db) {
    QString out;
    QString carried;  // a product of an unknown group takes the category of the one before it
    SqlQuery q(db, QStringLiteral("SELECT produto, \"valor venda\", grupo FROM produtos ORDER BY codigo"));
    if (q.exec()) {
        while (q.next()) {
            const QString c = category(q.value(2).toString());
            // Products before the first one of a known group get an empty category. After a BEBIDA
            // product, a product whose group is unknown is still listed as BEBIDA.
            if (!c.isEmpty()) carried = c;
            out += QLatin1Char(';') + q.value(0).toString() + QLatin1Char(';') +
                   Format::hash00(Money::fromVariant(q.value(1))) + QLatin1Char(';') + carried;
        }
    }
    // Every product brings its own leading ';', so an empty table or a failed query gives "(;)".
    return QLatin1Char('(') + out + QStringLiteral(";)");
}

void ServerState::productListChanged(const Database &db) {
    ServerLists &s = serverLists();
    s.setProductList(productList(db));
    // Each call puts one more 'C' in front of the cached comanda list: "(co;;* 0)" becomes
    // "C(co;;* 0)", then "CC(co;;* 0)". The named list is passed back unchanged.
    s.setComandaLists(QLatin1Char('C') + s.replies().comandaList, s.replies().comandaNameList);
}

QString ServerState::partnerList(const Database &db, const QString &fare) {
    // The blank partner entry comes first even when the table is empty or the query fails.
    QString out = QStringLiteral("*Em branco;0;");
    // Ordering by name and then by code keeps partners of the same name in a fixed order.
    SqlQuery q(db, QStringLiteral("SELECT Nome, comissao FROM clientes ORDER BY Nome, \"CódigoCliente\""));
    if (q.exec())
        while (q.next())
            out += q.value(0).toString() + QLatin1Char(';') + number(q.value(1)) + QLatin1Char(';');
    return out + QStringLiteral("passagem;") + fare + QStringLiteral(";*");
}

void ServerState::partnerListChanged(const Database &db) {
    // The whole mirror is read only for its fare; the stored mirror is not touched.
    serverLists().setPartnerList(partnerList(db, readMirror(db).fare));
}

std::pair<QString, QString> ServerState::comandaLists(const Database &db) {
    QString plain = QStringLiteral("co;");
    QString named = QStringLiteral("co;");
    double total = 0;
    // COALESCE makes a missing count add 0, where a plain sum with a null would make the row's
    // total null.
    SqlQuery q(db,
               QStringLiteral("SELECT comanda, nome, COALESCE(passageiros, 0) + COALESCE(\"crianças\", 0) + "
                              "COALESCE(meia, 0) FROM passagens ORDER BY codigo"));
    if (q.exec()) {
        while (q.next()) {
            const double persons = q.value(2).toDouble();
            const QString comanda = number(q.value(0));
            // Each plain entry starts with ';' after the "co;" head, so the list begins "co;;".
            // Each named entry ends with ';' instead.
            plain += QLatin1Char(';') + comanda;
            named += comanda + QStringLiteral(" - ") + q.value(1).toString() + QStringLiteral(" - ") +
                     Format::signBlank(persons) + QLatin1Char(';');
            total += persons;
        }
    }
    // Tickets 101 with 2 persons and 102 with 3 give "(co;; 101; 102;* 5)", and no tickets give
    // "(co;;* 0)".
    return {QLatin1Char('(') + plain + QStringLiteral(";*") + Format::signBlank(total) + QLatin1Char(')'),
            QLatin1Char('(') + named + QLatin1Char('*') + Format::signBlank(total) + QLatin1Char(')')};
}

QString ServerState::placeList(const Database &db) {
    QString out;
    SqlQuery q(db, QStringLiteral("SELECT local FROM locais ORDER BY codigo"));
    if (q.exec())
        while (q.next()) out += QLatin1Char(',') + q.value(0).toString();
    // With no rows the reply is empty rather than "%%". Otherwise the first place keeps its
    // leading comma, as in "%,PROA%".
    return out.isEmpty() ? QString() : QLatin1Char('%') + out + QLatin1Char('%');
}

QString ServerState::kitchenOrderList(const Database &db) {
    QString out = QStringLiteral("LC;");
    SqlQuery q(db,
               QStringLiteral(
                   "SELECT pedido_numero, comanda, vendedor, hora, bac FROM pedidos ORDER BY \"Código\""));
    // Rows follow the order of the pedidos table's code, and each of the five fields ends with
    // ';'.
    if (q.exec())
        while (q.next())
            out += number(q.value(0)) + QLatin1Char(';') + number(q.value(1)) + QLatin1Char(';') +
                   q.value(2).toString() + QLatin1Char(';') + q.value(3).toString() + QLatin1Char(';') +
                   number(q.value(4)) + QLatin1Char(';');
    // With no orders the reply is "LC;)".
    return out + QLatin1Char(')');
}

void ServerState::rebuild(const Database &db) {
    // The mirror comes first because the partner list takes its fare.
    const SettingsMirror m = readMirror(db);
    ReplyLists r;
    r.partnerList = partnerList(db, m.fare);
    r.kitchenOrderList = kitchenOrderList(db);
    r.productList = productList(db);
    std::tie(r.comandaList, r.comandaNameList) = comandaLists(db);
    r.placeList = placeList(db);
    ServerLists &s = serverLists();
    // The mirror is stored before the replies, and each setter emits changed(), so listeners see
    // two changes per rebuild.
    s.setMirror(m);
    s.setReplies(r);
}
