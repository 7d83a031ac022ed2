#include "app/validatorlink.h"

#include "app/reservations.h"
#include "data/pdvdb.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/tcpports.h"

namespace {
constexpr int kNameWidth = 20;

// A name padded with blanks to the list's width; a longer name goes whole.
QString padded(const QString &name) {
    return name.leftJustified(kNameWidth, QLatin1Char(' '));
}

// The columns of a record, in the order they are sent.
const char *const kRecordColumns[] = {"nome", "adulto", "meia", "free", "cod_age", "status", "extra"};
}  // namespace

const QColor ValidatorLink::green(0, 255, 0);
const QColor ValidatorLink::red(255, 0, 0);

ValidatorLink::ValidatorLink(ReservationsBoard &board, QObject *parent) : QObject(parent), board_(board) {
    supervision.setInterval(supervisionMs);
    connect(&supervision, &QTimer::timeout, this, &ValidatorLink::check);
    // The connection request shows the state at once; the colour follows at the next check.
    connect(&socket_, &PortSocket::connected, this, [this] {
        status = QStringLiteral("Conectado");
        Q_EMIT changed();
    });
    connect(&socket_, &PortSocket::dataArrival, this, &ValidatorLink::requestArrived);
}

void ValidatorLink::start() {
    listen();
    supervision.start();
}

void ValidatorLink::listen() {
    socket_.close();
    if (socket_.listenAgain(servicePort(TcpService::Validator))) {
        listenError.clear();
    } else {
        listenError = socket_.errorString();
        status = QStringLiteral("desconectado");
        statusColor = red;
    }
    Q_EMIT changed();
}

void ValidatorLink::check() {
    if (socket_.state() == PortSocket::Connected) {
        status = QStringLiteral("Conectado");
        statusColor = green;
        Q_EMIT changed();
        return;
    }
    status = QStringLiteral("desconectado");
    statusColor = red;
    // A listener is left open; only a port that neither listens nor serves is opened again.
    if (socket_.state() == PortSocket::Listening) {
        Q_EMIT changed();
        return;
    }
    listen();
}

void ValidatorLink::requestArrived(const QString &request) {
    for (const QString &message : answer(request)) socket_.send(message);
}

QStringList ValidatorLink::answer(const QString &request) {
    lastRequest = request;
    lastReplyBody.clear();
    const bool boardFilled = !board_.rows().isEmpty();
    const QString marker = request.left(2);
    QStringList replies;

    if (request == QStringLiteral("vendidos")) {
        if (!boardFilled) return replies;
        board_.setNameOrder();
        SqlQuery q(PdvDb::live(), board_.querySql());
        if (!q.exec()) return replies;
        while (q.next()) {
            // A reservation without a code is sent with code 0, as the table reads it.
            lastReplyBody += Format::zeroPadded(q.value(QStringLiteral("tic_cod")).toLongLong(), 11) +
                             QStringLiteral(" - ") + padded(q.value(QStringLiteral("nome")).toString());
        }
        replies.append(QStringLiteral("&&") + lastReplyBody);
    } else if (request == QStringLiteral("nomes")) {
        if (!boardFilled) return replies;
        for (const QStringList &row : board_.rows()) lastReplyBody += padded(row.value(2));
        replies.append(QStringLiteral("**") + lastReplyBody);
    } else if (marker == QStringLiteral(">>")) {
        if (!boardFilled) return replies;
        board_.setNameOrder();
        replies = reservationRecords(Parse::leadingNumber(request.mid(2)));
    } else if (marker == QStringLiteral("%%")) {
        replies = reservationRecords(Parse::leadingNumber(request.mid(2)));
    }
    return replies;
}

// One record per reservation of the code, in the board's order.
QStringList ValidatorLink::reservationRecords(double code) {
    QStringList records;
    QString sql = board_.querySql();
    const qsizetype orderBy = sql.lastIndexOf(QStringLiteral(" ORDER BY "));
    sql.insert(orderBy, QStringLiteral(" WHERE \"tic_cod\" = ?"));
    SqlQuery q(PdvDb::live(), sql);
    q.bind(code);
    if (!q.exec()) return records;
    while (q.next()) {
        QString record = QStringLiteral("%%") +
                         Format::signBlank(double(q.value(QStringLiteral("tic_cod")).toLongLong())) +
                         QLatin1Char('/');
        for (const char *column : kRecordColumns)
            record += q.value(QString::fromLatin1(column)).toString() + QLatin1Char('/');
        lastReplyBody = record;
        records.append(record);
    }
    return records;
}
