/*
 * Test fixture for the ticket desk built on a live database. Each test starts with a ticket price
 * of 45, two partners (AVULSO with a commission of 10 and MARINA TUR with none), and no first sale
 * date. The clock is fixed at 14:05:30 on 9 March 2024. Helpers insert tickets described by
 * StoredTicket and read rows back by key. openDesk loads and activates the desk and hands it the
 * fixture's hooks. Those hooks already collect duplicate notices into `notices`.
 */
#pragma once
// A live database with partners and stored tickets, a fixed clock and a desk on it, for the ticket
// desk's tests.
#include <QDate>

#include "platform/clock.h"
#include "state/saledates.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"
#include "tickets/ticketdesk.h"

// Describes one stored ticket. The defaults are an open, unpaid ticket 500 of comanda 1 for AVULSO
// on the fixture's day, and tests change single fields with designated initializers.
struct StoredTicket {
    int comanda = 1;
    int ticket = 500;
    QString agente = QStringLiteral("AVULSO");
    QString date = QStringLiteral("09/03/2024");
    double preco = 90;
    int adultos = 2, meia = 0, criancas = 0, cortesia = 0;
    QString nome = QStringLiteral("ANA");
    QString pago = QStringLiteral("COBRAR");
    // A QVariant, so that a test can store a null as well as a number.
    QVariant back1 = 0.0;
    QVariant back2 = 0.0;
    QString passagens = QStringLiteral("naopago");
    // Written to the cartao column as 1 or 0.
    bool closed = false;
};

class DeskDbTest : public LiveDbTest {
  protected:
    static QDate today() { return {2024, 3, 9}; }

    void SetUp() override {
        LiveDbTest::SetUp();
        // saleDates() is shared state, so it is cleared here and again in TearDown. That stops a
        // value left by one test from reaching the next.
        saleDates().venda1 = QDate();
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::ticketPrice, 45.0}}));
        addPartner("AVULSO", 10);
        addPartner("MARINA TUR", QVariant());
        // Captures this, so each notice the desk raises lands in the fixture's `notices` list.
        hooks.duplicateNotice = [this](const TicketDesk::Notice &n) { notices.append(n); };
    }
    void TearDown() override {
        saleDates().venda1 = QDate();
        LiveDbTest::TearDown();
    }

    static void addPartner(const QString &name, const QVariant &commission) {
        EXPECT_TRUE(db().exec("INSERT INTO clientes (Nome, comissao) VALUES (?, ?)", {name, commission}));
    }
    static qint64 addTicket(const StoredTicket &t) {
        // The same date is stored twice: DataDoticket gets the typed text and `data` gets the ISO
        // form. For example, "09/03/2024" becomes "2024-03-09". Text that does not parse gives an
        // invalid date, and its ISO form is empty.
        const QDate d = QDate::fromString(t.date, "dd/MM/yyyy");
        EXPECT_TRUE(
            db().exec("INSERT INTO passagens (numerodoticket, agente, DataDoticket, \"Preço\", passageiros, "
                      "\"crianças\", "
                      "nome, pago, meia, data, cortesia, cartao, comanda, back1, back2, \"Passagens\") "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {t.ticket, t.agente, t.date, t.preco, t.adultos, t.criancas, t.nome, t.pago, t.meia,
                       d.toString(Qt::ISODate), t.cortesia, t.closed ? 1 : 0, t.comanda, t.back1, t.back2,
                       t.passagens}));
        // The key of the new row is taken as the largest codigo in the table.
        return db().scalar("SELECT max(codigo) FROM passagens").toLongLong();
    }
    // Every column of one row as text, in table order ("" for no value).
    static QStringList row(qint64 key) {
        SqlQuery q(db(), "SELECT * FROM passagens WHERE codigo = ?");
        q.bind(key);
        EXPECT_TRUE(q.exec());
        QStringList out;
        if (!q.next()) return out;
        // Reads a fixed count of 17 columns by position.
        for (int i = 0; i < 17; ++i) out.append(q.value(i).toString());
        return out;
    }
    static qint64 lastKey() { return db().scalar("SELECT max(codigo) FROM passagens").toLongLong(); }

    // A desk loaded and activated, as the console opens it.
    TicketDesk &openDesk() {
        desk.load();
        desk.activate();
        desk.setHooks(hooks);
        return desk;
    }
    // Types the boxes of a new ticket as the operator does, Enter after Enter.
    void typeTicket(const QString &nome, const QString &ticket, const QString &agent, const QString &full,
                    const QString &half, const QString &free, const QString &courtesy) {
        using C = TicketDesk::Control;
        desk.type(C::Name, nome);
        desk.type(C::TicketNumber, ticket);
        desk.type(C::Agent, agent);
        desk.agentLeft();
        desk.type(C::FullFares, full);
        desk.type(C::HalfFares, half);
        desk.type(C::FreeFares, free);
        desk.type(C::CourtesyFares, courtesy);
        desk.key(C::CourtesyFares, TicketDesk::Key::Enter);  // the fare, then "Total"
    }

    // The deletion tests expect day-log entries stamped "14:05" from this time.
    FixedClock clock{QDateTime(today(), QTime(14, 5, 30))};
    // Built on the shared database. It holds nothing until openDesk loads it.
    TicketDesk desk{db()};
    TicketDesk::Hooks hooks;
    QList<TicketDesk::Notice> notices;
};
