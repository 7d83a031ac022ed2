#include "orders/orderpreview.h"

#include <QList>

#include "orders/orderprintout.h"
#include "platform/database.h"
#include "platform/formats.h"

namespace {
const QString kPreviewRule = QString(62, QLatin1Char('-'));
const QString kPreviewPedido = QStringLiteral("                          Pedido");  // 26 blanks

struct Line {
    QString comanda, seller, time, deck, product, sector;
    double quantity = 0, order = 0;
};

// The place codes the order intakes store, else the order screen's.
QString deckText(const QString &code) {
    const QString server = deckPositionText(OrderPaper::Kitchen, code);
    return server.isEmpty() ? deckPositionText(OrderPaper::ScreenKitchen, code) : server;
}

QString passengerName(const Database &db, const QString &comanda) {
    bool isNumber = false;
    const double number = comanda.trimmed().toDouble(&isNumber);
    if (!isNumber) return {};  // a comanda that is no number names no ticket
    SqlQuery q(db, QStringLiteral("SELECT nome FROM passagens WHERE comanda = ? ORDER BY codigo LIMIT 1"));
    q.bind(number);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

QStringList sectorPreview(const QList<Line> &lines, const QString &sector, const QString &name) {
    QStringList out;
    for (const Line &l : lines)
        if (l.sector == sector)
            out.append(QStringLiteral("    ") + Format::signBlank(l.quantity) + QStringLiteral(" - ") +
                       l.product);
    if (out.isEmpty()) return out;
    const Line &first = lines.first();
    out.prepend(kPreviewRule);
    out.prepend(kPreviewPedido);
    out.prepend(kPreviewRule);
    out.prepend(QStringLiteral("  Vendedor :") + first.seller + QLatin1Char(';') + deckText(first.deck));
    out.prepend(QStringLiteral("  Hora :") + first.time + QStringLiteral("  -  "));
    out.prepend(QStringLiteral("  Nome ..... :   ") + name);
    out.prepend(QStringLiteral("  Comanda .. :   ") + first.comanda + QStringLiteral("   Pedido num.:> ") +
                Format::signBlank(first.order));
    out.append(kPreviewRule);
    return out;
}
}  // namespace

OrderPreview previewOrder(const Database &db, const QString &orderNumber) {
    OrderPreview preview;
    bool isNumber = false;
    const double number = orderNumber.trimmed().toDouble(&isNumber);
    if (!isNumber) return preview;

    SqlQuery q(
        db, QStringLiteral("SELECT ticketconsumo, bac4, vendedor, local, quantidade, produto, bac3, pedido "
                           "FROM consumo WHERE pedido = ? ORDER BY codigo"));
    q.bind(number);
    if (!q.exec()) return preview;
    QList<Line> lines;
    while (q.next()) {
        Line l;
        l.comanda = q.value(0).toString();
        l.seller = q.value(1).toString();
        l.time = q.value(2).toString();
        l.deck = q.value(3).toString();
        l.quantity = q.value(4).toDouble();
        l.product = q.value(5).toString();
        l.sector = q.value(6).toString();
        l.order = q.value(7).toDouble();
        lines.append(l);
    }
    if (lines.isEmpty()) return preview;
    const QString name = passengerName(db, lines.first().comanda);
    preview.kitchen = sectorPreview(lines, QStringLiteral("RESTAURANTE"), name);
    preview.bar = sectorPreview(lines, QStringLiteral("BAR"), name);
    return preview;
}
