/*
 * Keeps the console's reservations board. The switch starts or stops the synchronisation program
 * and the board timer. The board timer's first tick comes after 1 ms and later ones every 15 s.
 * Each tick counts tickCount up from "0" to "5", and the tick after "5" refreshes the grid from
 * reservas and resets the count. A failed refresh shows a message and turns the switch off. The
 * 5-second timer moves the day log's cursor forward one entry per tick while the switch is on.
 * Every change to the state is announced through changed.
 */
#include "app/reservations.h"

#include <QLoggingCategory>
#include <QSqlError>

#include "data/pdvdb.h"
#include "data/schema.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "state/consolestate.h"

namespace {
Q_LOGGING_CATEGORY(lcBoard, "pdv.board")

const char *const kColumns[] = {"tic_cod", "nome", "adulto", "meia", "free", "cod_age", "telefone", "status"};
}  // namespace

const QStringList &ReservationsBoard::headers() {
    static const QStringList h{QString(),
                               QStringLiteral("Ticket"),
                               QStringLiteral("Nome"),
                               QStringLiteral("Ad"),
                               QStringLiteral("Me"),
                               QStringLiteral("Fr"),
                               QStringLiteral("Agente"),
                               QStringLiteral("Telefone"),
                               QStringLiteral("Status")};
    return h;
}

const QList<int> &ReservationsBoard::grid1Widths() {
    static const QList<int> w{300, 1100, 2100, 250, 250, 250, 1800, 800, 900};
    return w;
}

const QList<int> &ReservationsBoard::grid2Widths() {
    static const QList<int> w{300, 1300, 2400, 300, 300, 300, 2000, 900, 900};
    return w;
}

ReservationsBoard::ReservationsBoard(QObject *parent)
    : QObject(parent), sync_(QString::fromLatin1(OutsideProgram::syncKey())) {
    // This interval is overwritten by internetSwitched before the timer ever starts.
    boardTimer.setInterval(100);
    dayLogTimer.setInterval(5000);
    connect(&boardTimer, &QTimer::timeout, this, &ReservationsBoard::boardTick);
    connect(&dayLogTimer, &QTimer::timeout, this, &ReservationsBoard::stepDayLog);
}

void ReservationsBoard::setInternet(bool ticked) {
    // Setting the value already held does nothing and emits no signal.
    if (ticked == internet_) return;
    internet_ = ticked;
    internetSwitched();
    Q_EMIT changed();
}

void ReservationsBoard::internetSwitched() {
    if (internet_) {
        if (!sync_.start()) {
            // The switch reads off when the program cannot run; the board has nothing to wait for.
            qCWarning(lcBoard) << "synchronisation not started:" << sync_.errorString();
            // The flag is cleared directly, not through setInternet, so the switch reads off after
            // the single changed that setInternet emits.
            internet_ = false;
            boardTimer.stop();
            return;
        }
        // A 1 ms interval makes the first tick come at once; boardTick then sets 15 s. From "0",
        // five ticks reach "5" and the sixth refreshes, about 75 s after switching on, then every
        // 90 s.
        boardTimer.setInterval(1);
        boardTimer.start();
    } else {
        sync_.stop();
        boardTimer.stop();
    }
}

void ReservationsBoard::boardTick() {
    boardTimer.setInterval(15000);
    const int count = tickCount.toInt();
    if (count < 5) {
        tickCount = QString::number(count + 1);
        Q_EMIT changed();
        return;
    }
    // The day log stops stepping while the grid reloads and restarts afterwards.
    dayLogTimer.stop();
    refreshCountGreen = true;
    // A failed refresh has already turned the switch off and stopped the board timer; the count is
    // still reset below.
    refresh();
    ticketsLabelBlack = true;
    dayLogTimer.start();
    tickCount = QStringLiteral("0");
    Q_EMIT changed();
}

bool ReservationsBoard::refresh() {
    dayLogTimer.stop();
    refreshCountGreen = true;

    // The board is emptied first, so that reservations gone from the table leave it.
    rows_.clear();
    bool ok = false;
    int found = 0;
    SqlQuery q(PdvDb::live(), querySql());
    if (q.exec()) {
        ok = true;
        while (q.next()) {
            // The empty first cell fills the fixed column 0, giving columnCount cells with the
            // eight columns read by name.
            QStringList row{QString()};
            for (const char *column : kColumns) row.append(q.value(QString::fromLatin1(column)).toString());
            rows_.append(row);
            ++found;
        }
        // A read that breaks off half way is a failure too; the rows read so far stay.
        ok = q.raw().lastError().type() == QSqlError::NoError;
    }

    if (!ok) {
        // The emptied or partly read grid is announced before the modal message, so it is visible
        // while the message is up.
        Q_EMIT changed();
        msgBox(QStringLiteral("Verifique a conexao com a internet !!"), MsgButtons::OK);
        // Turning the switch off also stops the synchronisation program.
        setInternet(false);
        boardTimer.stop();
        ticketsLabelBlack = true;
        dayLogTimer.start();
        Q_EMIT changed();
        return false;
    }

    reservationsFound = QString::number(found);
    spareCountA.clear();
    spareCountB.clear();
    spareCountC.clear();
    ticketsLabelBlack = true;
    dayLogTimer.start();
    // A count that is not a number restarts at 1.
    refreshCount = QString::number(refreshCount.toInt() + 1);
    lastRefreshTime = Format::longTime(Clock::time());
    Q_EMIT changed();
    return true;
}

void ReservationsBoard::stepDayLog() {
    if (!internet_) return;
    bool isNumber = false;
    int cursor = console().dayLogCursor().trimmed().toInt(&isNumber);
    // A cursor that holds no number yet (the design text) starts from the first entry.
    if (!isNumber) cursor = -1;
    // The cursor stops at the last entry and does not wrap: with three entries, a cursor of "2"
    // stays put. An empty day log is never stepped.
    if (cursor < console().dayLog().size() - 1) {
        ++cursor;
        console().setDayLogCursor(QString::number(cursor));
        Q_EMIT dayLogSelected(cursor);
    }
}

QString ReservationsBoard::querySql() const {
    const QString walk = Schema::table(TableId::reservas).selectOrderedSql();
    // Only the clause after the last " ORDER BY " is replaced; rowid keeps reservations with the
    // same name in table order.
    if (!nameOrder_) return walk;
    // Same columns; name order, reservations of one name in table order.
    return walk.left(walk.lastIndexOf(QStringLiteral(" ORDER BY "))) +
           QStringLiteral(" ORDER BY \"nome\", rowid");
}

void ReservationsBoard::consoleActivated() {
    setInternet(false);
}

void ReservationsBoard::consoleDeactivated() {
    // The switch and the synchronisation program keep running; only the board's own timers stop.
    boardTimer.stop();
    dayLogTimer.stop();
}
