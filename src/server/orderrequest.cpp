/*
 * Reads a terminal's "P" order message into fields and turns them into what the order intake
 * stores and routes. readOrderText walks the ";"-ended fields and counts them, so each item's
 * comanda, quantity, product, option and observation land in place, and it stops at a deck code
 * found in a comanda slot. parse and parseShortItems feed it the five-field and the three-field
 * form. The check functions each report the first overlong field, unsound item or out-of-bounds
 * quantity as text, and give empty text when there is none. prepare looks up tickets and products,
 * prices and routes each item, checks every comanda's total, and leaves a storeRows callback that
 * inserts the consumo rows under the order number the caller passes; logShortfalls runs after the
 * intake.
 */
#include "server/orderrequest.h"

#include <QHash>

#include "data/businessday.h"
#include "daylog/operatorlog.h"
#include "orders/linequantity.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/parse.h"
#include "server/terminalprofile.h"

namespace {
// One consumo row as prepare builds it and storeRows inserts it. ticketpas stays null when no
// ticket matches the comanda, and valor stays null for an unknown product or an out-of-limit
// value, while value is then 0 so comanda totals still add up.
struct ConsumoRow {
    QVariant ticketpas;
    QString comanda;
    QString product;
    double quantity = 0;
    QVariant valor;
    Money value;  // valor as an amount, 0 without a price
    QString sector;
    ParsedOrderItem item;
};

// A produtos row: the stored name, the sale price, and the group that decides routing in prepare.
struct Product {
    QString name;
    Money price;
    QString group;
};

// The first product, in table order, whose name is exactly the text (letter case counts).
std::optional<Product> product(const Database &db, const QString &name) {
    SqlQuery q(db, QStringLiteral("SELECT produto, \"valor venda\", grupo FROM produtos "
                                  "WHERE produto = ? COLLATE BINARY ORDER BY codigo LIMIT 1"));
    q.bind(name);
    // A failed query and a missing product both give nullopt, and prepare then treats the item as
    // unpriced.
    if (!q.exec() || !q.next()) return std::nullopt;
    return Product{q.value(0).toString(), Money::fromVariant(q.value(1)), q.value(2).toString()};
}

struct RequestTicket {
    QVariant number;
    QString name;
};

// The ticket the comanda field's number means: the open one that carries it, else the first in
// table order.
std::optional<RequestTicket> ticket(const Database &db, const QString &comanda) {
    // COALESCE(cartao, 0) <> 0 is false for a null or zero cartao, so those rows sort first; among
    // equal rows the lowest codigo wins.
    SqlQuery q(db, QStringLiteral("SELECT numerodoticket, nome FROM passagens WHERE comanda = ? "
                                  "ORDER BY COALESCE(cartao, 0) <> 0, codigo LIMIT 1"));
    q.bind(Parse::leadingNumber(comanda));
    // A failed query or no match gives nullopt: prepare then stores a null ticketpas and leaves
    // the order's name unchanged.
    if (!q.exec() || !q.next()) return std::nullopt;
    return RequestTicket{q.value(0), q.value(1).toString()};
}

// Empty text becomes a null value, so an empty deck or sector is stored as NULL rather than as "".
QVariant orNull(const QString &text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A whole quantity is stored as a whole number.
QVariant quantityValue(double q) {
    // For example 3.0 binds as the integer 3, while 2.5 stays a double.
    const std::optional<qint64> whole = exactInteger(q);
    return whole ? QVariant(*whole) : QVariant(q);
}
}  // namespace

const QStringList &OrderRequest::deckCodes() {
    // Built once, on the first call, and shared by every later call; readOrderText matches a field
    // against it exactly.
    static const QStringList codes{"bom", "bor", "pop", "pro", "dpr", "dpo", "dbb", "dbe"};
    return codes;
}

namespace OrderRequest {
// Items of five fields (with option and observation) or of three.
static ParsedOrder readOrderText(const QString &orderText, bool withDetails) {
    ParsedOrder p;
    p.withDetails = withDetails;
    p.orderText = orderText;
    // The last field number of an item. Fields 1 to 3 head the order, so a five-field item takes
    // fields 4 to 8 and a three-field item takes 4 to 6.
    const int itemEnd = withDetails ? 8 : 6;
    const QString &text = p.orderText;
    if (text.size() >= 2) {
        // Searching back from the second-to-last character skips the text's closing ";", so the
        // seller is the last ";"-ended field: "…;bor;JOAO;" gives "JOAO". Text shorter than two
        // characters leaves it empty.
        const qsizetype i = text.lastIndexOf(QLatin1Char(';'), text.size() - 2);
        if (i >= 0) p.seller = text.mid(i + 1, text.size() - 2 - i);
    }

    int fieldNo = 0;
    qsizetype start = 0;
    ParsedOrderItem item;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // This runs on the character after the item's last ";", so the next field is numbered 4
        // again and is either a new comanda or a deck code.
        if (fieldNo == itemEnd) fieldNo = 3;  // an item was completed: the next one begins
        // Only ";"-ended fields are read; characters after the last ";" never become a field.
        if (text.at(i) != QLatin1Char(';')) continue;
        const QString field = text.mid(start, i - start);
        start = i + 1;
        p.fieldsRead.append(field);
        ++fieldNo;
        switch (fieldNo) {
            case 4:
                // A code ends the items only in the comanda slot. Trace:
                // "P;a;b;12;1;COCA;Sem;sem;bor;JOAO;" reads 12, 1, COCA, Sem, sem as one item,
                // resets to 3, then "bor" ends reading with afterDeck "JOAO".
                if (deckCodes().contains(field)) {
                    p.deck = field;
                    // afterDeck is set only when the next field is itself ended by ";". Nothing
                    // after the code enters fieldsRead, comandas or logItems.
                    const qsizetype end = text.indexOf(QLatin1Char(';'), start);
                    if (end >= 0) p.afterDeck = text.mid(start, end - start);
                    return p;
                }
                // An item begun but never ended keeps its comanda in comandas and its fields in
                // logItems, but it never reaches items.
                item = {};
                item.comanda = field;
                p.comandas.append(field);
                break;
            case 5:
                item.quantity = field;
                p.logItems += field + QLatin1Char('-');
                break;
            case 6:
                item.product = field.trimmed();
                p.logItems += item.product + QLatin1Char(';');
                // In the three-field form the product completes the item.
                if (!withDetails) p.items.append(item);
                break;
            case 7:
                item.option = field.trimmed();
                p.logItems += item.option + QLatin1Char(';');
                break;
            case 8:
                item.observation = field.trimmed();
                p.logItems += item.observation + QLatin1Char(';');
                p.items.append(item);
                break;
            default:
                break;
        }
    }
    return p;
}
}  // namespace OrderRequest

ParsedOrder OrderRequest::parse(const QString &message) {
    // Cutting the last two characters keeps the lunch flag and its companion out of every field; a
    // message shorter than two characters gives no items at all.
    ParsedOrder p = readOrderText(message.size() >= 2 ? message.chopped(2) : QString(), true);
    // Only "1" marks lunch: "…JOAO;0x" is not a lunch order.
    p.lunch = message.size() >= 2 && message.at(message.size() - 2) == QLatin1Char('1');
    return p;
}

QString OrderRequest::overlongField(const ParsedOrder &parsed) {
    const auto over = [](const QString &name, const QString &field) {
        // Gives "name com N caracteres" for a field over kFieldMax, and empty text otherwise.
        return field.size() > kFieldMax ? name + QStringLiteral(" com %1 caracteres").arg(field.size())
                                        : QString();
    };
    QString found = over(QStringLiteral("vendedor"), parsed.seller);
    // afterDeck is reported under the seller's name, checked after the seller and before any item.
    if (found.isEmpty() && parsed.afterDeck) found = over(QStringLiteral("vendedor"), *parsed.afterDeck);
    for (const ParsedOrderItem &item : parsed.items) {
        if (!found.isEmpty()) break;
        // Items are checked in order and fields in the listed order. The loop keeps running, but
        // only the first overlong field is kept.
        for (const auto &[name, field] : {std::pair{QStringLiteral("comanda"), item.comanda},
                                          std::pair{QStringLiteral("quantidade"), item.quantity},
                                          std::pair{QStringLiteral("produto"), item.product},
                                          std::pair{QStringLiteral("opcao"), item.option},
                                          std::pair{QStringLiteral("observacao"), item.observation}})
            if (found.isEmpty()) found = over(name, field);
    }
    return found;
}

bool OrderRequest::isWholeQuantity(const QString &field) {
    if (field.isEmpty()) return false;
    // Only ASCII digits count: "12" is whole, while "1.5", "-1", " 3" and "" are not.
    for (QChar c : field)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString OrderRequest::unsoundItem(const ParsedOrder &parsed) {
    for (const ParsedOrderItem &item : parsed.items) {
        // An empty quantity gets its own message before the digit test, which would also reject
        // it.
        if (item.quantity.isEmpty()) return QStringLiteral("quantidade vazia");
        if (!isWholeQuantity(item.quantity)) return QStringLiteral("quantidade ") + item.quantity;
        // The product was trimmed, so a product of blanks only counts as empty.
        if (item.product.isEmpty()) return QStringLiteral("produto vazio");
    }
    return QString();
}

QString OrderRequest::quantityOutOfBounds(const ParsedOrder &parsed) {
    for (const ParsedOrderItem &item : parsed.items) {
        // The bounds are judged on the field's leading number, the same value prepare stores.
        const double quantity = Parse::leadingNumber(item.quantity);
        if (LineQuantity::acceptable(quantity)) continue;
        // Any quantity that is not acceptable and not negative is reported as above kMax.
        if (quantity < 0) return QStringLiteral("quantidade %1 abaixo de zero").arg(item.quantity);
        return QStringLiteral("quantidade %1 acima de %2").arg(item.quantity).arg(LineQuantity::kMax);
    }
    return QString();
}

ParsedOrder OrderRequest::parseShortItems(const QString &orderText) {
    // Nothing is cut, so the text must end with the seller's ";"; lunch stays false.
    return readOrderText(orderText, false);
}

OrderRequest::PreparedOrder OrderRequest::prepare(const Database &db, const TerminalProfile &profile,
                                                  const ParsedOrder &parsed) {
    PreparedOrder out;
    IncomingOrder &o = out.order;
    o.source = IncomingOrder::Source::Server;
    // The comanda of the last complete item: an order whose items are not ended by a deck code
    // ends with the seller, which must not be taken for a comanda.
    QStringList comandas;
    for (const ParsedOrderItem &item : parsed.items) comandas.append(item.comanda);
    // Empty when no item was completed.
    o.comanda = comandas.isEmpty() ? QString() : comandas.last();
    o.seller = parsed.seller;
    // Set only on profiles with sellerAfterDeck, and only when a field followed the deck code.
    if (profile.sellerAfterDeck && parsed.afterDeck) o.printedSeller = *parsed.afterDeck;
    o.lunch = parsed.lunch;
    o.deck = parsed.deck;
    // Items of one order mostly name one comanda, and often a product twice: each is looked up once.
    QHash<QString, std::optional<RequestTicket>> tickets;
    // The cache holds misses too, so a comanda without a ticket is queried only once.
    const auto ticketOf = [&](const QString &comanda) {
        auto it = tickets.constFind(comanda);
        if (it == tickets.cend()) it = tickets.insert(comanda, ticket(db, comanda));
        return *it;
    };
    QHash<QString, std::optional<Product>> products;
    const auto productOf = [&](const QString &name) {
        auto it = products.constFind(name);
        if (it == products.cend()) it = products.insert(name, product(db, name));
        return *it;
    };
    // The name comes from the last comanda that has a ticket; later ones overwrite earlier ones.
    for (const QString &comanda : comandas)
        if (const std::optional<RequestTicket> t = ticketOf(comanda)) o.name = t->name;

    QList<std::pair<double, QString>> portions, lunches, drinks;
    QList<ConsumoRow> rows;
    for (const ParsedOrderItem &item : parsed.items) {
        ConsumoRow row;
        row.item = item;
        row.comanda = item.comanda;
        row.product = item.product;
        row.quantity = Parse::leadingNumber(item.quantity);
        if (const std::optional<RequestTicket> t = ticketOf(item.comanda)) row.ticketpas = t->number;
        const std::optional<Product> p = productOf(item.product);
        // An unknown product still gets a row, with no price, value 0 and no sector, and it
        // appears on no kitchen or bar paper.
        if (!p) {
            out.unpriced.append({item.comanda, item.product});
            rows.append(row);
            continue;
        }
        // Rounded half to even. nullopt means the amount cannot hold the value: the first such
        // item is named and its row kept.
        const std::optional<Money> valor = LineQuantity::value(p->price, row.quantity, Rounding::HalfEven);
        if (!valor && out.valueBeyond.isEmpty())
            out.valueBeyond =
                QStringLiteral("valor de %1 %2 fora do limite").arg(item.quantity, item.product);
        row.valor = valor ? valor->toVariant() : QVariant();
        row.value = valor.value_or(Money());
        OrderItem listed{Format::plainNumber(row.quantity), p->name};
        if (parsed.withDetails) {
            listed.option = item.option;
            listed.observation = item.observation;
        }
        const std::pair<double, QString> routed{row.quantity, p->name};
        // Groups match exactly, accents included. Other groups get no sector and no paper.
        if (p->group == QStringLiteral("PORÇOES") || p->group == QStringLiteral("ALMOÇO")) {
            row.sector = QStringLiteral("RESTAURANTE");
            (p->group == QStringLiteral("PORÇOES") ? portions : lunches).append(routed);
            o.kitchen.append(listed);
        } else if (p->group == QStringLiteral("BEBIDA")) {
            row.sector = QStringLiteral("BAR");
            drinks.append(routed);
            o.bar.append(listed);
        } else if (p->group == QStringLiteral("ACESSORIOS") ||
                   (p->group == QStringLiteral("DOCES") && profile.sweetsHaveSector)) {
            row.sector = p->group;
        }
        rows.append(row);
    }
    // Each comanda as stored now with this order's lines for it stays within its bound.
    QStringList added;
    for (const ConsumoRow &row : rows) {
        // Once valueBeyond is set, checking stops, so only the first comanda over its bound is
        // named; an out-of-limit item value skips these checks entirely.
        if (!out.valueBeyond.isEmpty()) break;
        if (added.contains(row.comanda)) continue;
        added.append(row.comanda);
        QList<Money> values;
        // The rows of one comanda are summed, unpriced ones adding 0: lines of 5 and 7 on comanda
        // 12 give 12, which comandaTakes then judges. A failed sum counts as beyond the limit.
        for (const ConsumoRow &r : rows)
            if (r.comanda == row.comanda) values.append(r.value);
        const std::optional<Money> order = LineQuantity::sum(values);
        if (!order || !LineQuantity::comandaTakes(db, row.comanda, *order))
            out.valueBeyond = QStringLiteral("total da comanda %1 acima do limite").arg(row.comanda);
    }
    // Every routing text is headed by o.comanda, the last complete item's comanda, even for lines
    // of other comandas; portions and lunches make two separate kitchen texts.
    if (!portions.isEmpty()) o.kitchenTexts.append(OrderIntake::routingText(o.comanda, portions));
    if (!lunches.isEmpty()) o.kitchenTexts.append(OrderIntake::routingText(o.comanda, lunches));
    if (!drinks.isEmpty()) o.barText = OrderIntake::routingText(o.comanda, drinks);

    // The log line names the first comanda read, complete item or not.
    const QString items = parsed.comandas.isEmpty()
                              ? QString()
                              : OperatorLog::stamped(LogToken::terminalOrder(profile.terminal) +
                                                     parsed.comandas.first() + QLatin1Char(';')) +
                                    parsed.logItems;
    // Without sellerAfterDeck the line ends with the seller and the deck; with it, the line ends
    // with afterDeck and ";", or with nothing when there is none.
    if (!profile.sellerAfterDeck)
        o.logLine = items + profile.beforeSeller + parsed.seller + QLatin1Char(';') + parsed.deck;
    else
        o.logLine = items + (parsed.afterDeck ? *parsed.afterDeck + QLatin1Char(';') : QString());

    // Taken when the order is prepared, and every row shares it, whenever storeRows runs.
    const QString date = BusinessDay::forStamps(db).toString(Qt::ISODate);
    const QString time = Format::longTime(Clock::time());
    const QString seller = parsed.seller;
    const QVariant deck = orNull(parsed.deck);
    const int lunch = parsed.lunch ? 1 : 0;
    const bool details = parsed.withDetails;
    // The captures are by value, so the callback does not depend on parsed or profile and may run
    // after prepare returns.
    o.storeRows = [rows, date, time, seller, deck, lunch, details](const Database &d, int number) {
        for (const ConsumoRow &r : rows) {
            SqlQuery q(d, QStringLiteral(
                              "INSERT INTO consumo (ticketpas, ticketconsumo, produto, quantidade, valor, "
                              "data, vendedor, local, bac3, bac4, pedido, alm, sabor, obs) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            // Bound in the column list's order: comanda into ticketconsumo, time into vendedor,
            // deck into local, sector into bac3, seller into bac4, and the caller's number into
            // pedido. Three-field items leave sabor and obs null.
            q.bind(r.ticketpas)
                .bind(r.comanda)
                .bind(r.product)
                .bind(quantityValue(r.quantity))
                .bind(r.valor)
                .bind(date)
                .bind(time)
                .bind(deck)
                .bind(orNull(r.sector))
                .bind(seller)
                .bind(number)
                .bind(lunch)
                .bind(details ? QVariant(r.item.option) : QVariant())
                .bind(details ? QVariant(r.item.observation) : QVariant());
            // Stops at the first failed insert; rows already inserted are not removed here.
            if (!q.exec()) return false;
        }
        return true;
    };
    return out;
}

void OrderRequest::logShortfalls(int terminal, const PreparedOrder &prepared, const IntakeResult &taken) {
    const QString token = LogToken::terminalOrder(terminal);
    // An order that was not stored gets this single line, and its unpriced items are not reported.
    if (!taken.stored) {
        OperatorLog::logimp(
            OperatorLog::stamped(token + prepared.order.comanda + QStringLiteral(";pedido nao gravado")));
        return;
    }
    // One line per unpriced item, in item order.
    for (const Unpriced &u : prepared.unpriced)
        OperatorLog::logimp(OperatorLog::stamped(token + u.comanda + QLatin1Char(';') + u.product +
                                                 QStringLiteral(";produto nao cadastrado, sem valor")));
}
