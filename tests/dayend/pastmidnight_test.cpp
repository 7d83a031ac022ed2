// One business day that goes on past midnight with a restart in between: every row of the day, stamped
// before or after midnight, belongs to the day in the close's payouts, the live report, the day copy's
// reprint and the ledger rows the upload sends.
#include <gtest/gtest.h>
#include <QRegularExpression>

#include "app/dayreset.h"
#include "app/passwordcheck.h"
#include "consumption/orderscreen.h"
#include "consumption/reversal.h"
#include "data/businessday.h"
#include "data/pdvdb.h"
#include "dayend/closingreport.h"
#include "dayend/closingsummary.h"
#include "dayend/dayarchive.h"
#include "dayend/endofday.h"
#include "platform/dataroot.h"
#include "settings/settingsreset.h"
#include "settlement/settlement_fixture.h"
#include "state/saledates.h"
#include "stock/stockmovement.h"

namespace {
const QDate kDay(2024, 3, 9);  // the fixture's day: the day reset gave it
const QDate kNext = kDay.addDays(1);

class PastMidnightTest : public CloseDbTest {
  protected:
    void SetUp() override {
        CloseDbTest::SetUp();
        ASSERT_TRUE(BusinessDay::store(db(), kDay));
        saleDates().opened = saleDates().venda = saleDates().venda1 = kDay;
        addPartner("POUSADA SOL", 10);
        ASSERT_TRUE(db().exec("UPDATE clientes SET paga = 1"));
        ASSERT_TRUE(
            db().exec("INSERT INTO produtos (produto, \"valor venda\", grupo, bac1) "
                      "VALUES ('SUCO', 7, 'BEBIDA', 5)"));
        ASSERT_TRUE(db().exec("INSERT INTO estoque (artigo, quantidade) VALUES ('GELO', 50)"));
    }
    void TearDown() override {
        saleDates() = SaleDates{};
        CloseDbTest::TearDown();
    }
    void at(const QDate &day, int hour, int minute) { clock.set(QDateTime(day, QTime(hour, minute))); }

    static void reverse(const QString &comanda, const QString &produto, ReversalKind kind,
                        const QString &motivo) {
        const qint64 key = db().scalar(
                                   "SELECT max(codigo) FROM consumo WHERE ticketconsumo = ? AND "
                                   "produto = ? AND valor <> 0",
                                   {comanda, produto})
                               .toLongLong();
        ASSERT_EQ(Reversal::apply(db(), key, comanda, {kind, {}, motivo}, "ANA"), Reversal::Outcome::Done);
    }
    void settle(const QString &comanda) {
        Payment p;
        p.activate(handOver(comanda));
        ASSERT_TRUE(p.fill(Payment::Box::Cash));
        ScriptedDialogs none;
        ASSERT_EQ(p.grava(db()), Payment::Outcome::Recorded);
    }
    // An order of `quantity` SUCO typed at the order screen for an open comanda.
    void order(const QString &comanda, const QString &quantity) {
        ScriptedDialogs dialogs;
        OrderScreen s(db());
        s.open();
        ASSERT_EQ(s.comandaEntered(comanda), OrderScreen::Pick::Picked);
        s.codeChanged("5");
        ASSERT_EQ(s.codeEntered("5", s.productName()), OrderScreen::CodeEnter::ToQuantity);
        ASSERT_EQ(s.quantityEntered("5", quantity, s.productName()), OrderScreen::Add::Added);
        dialogs.expect(" Finaliza Lançamentos ? ", MsgResult::Yes)
            .expect(" Este pedido é para almoço ? ", MsgResult::No);
        ASSERT_EQ(s.codeEntered("", ""), OrderScreen::CodeEnter::Committed);
    }
    static QString printed(const QStringList &lines) { return lines.join('\n'); }
    static void login(const QString &user) {
        PasswordCheck check;
        check.result = PasswordCheck::Result::Match;
        check.user = user;
        applyLogin(db(), check);
    }
    // The day's heading on the closing report: its day, its opening and who opened it.
    QStringList closingHeading() {
        EndOfDay close;
        close.load(db(), EndOfDay::closingDay(db()), "0", "0");
        close.handOver();
        printers->setPageSize({11906, 200000});
        relatoriofechamento(printer(), ClosingReportSource::live(Clock::now()));
        EXPECT_TRUE(printer().endDoc());
        const QStringList lines = lastLines();
        return lines.mid(lines.indexOf(QRegularExpression("^ Movimento do dia :.*")), 3);
    }
};
}  // namespace

TEST_F(PastMidnightTest, EveryRowOfTheDayIsInThePayoutsTheReportsAndTheLedgers) {
    // Before midnight: a loss, a courtesy, goods out, an expense and a comanda settled with the
    // partner's commission charged.
    at(kDay, 23, 50);
    addTicket({.comanda = 20, .preco = 80, .agente = "POUSADA SOL", .ticket = 701});
    addLine("20", "PEIXE", 1, 40.0);
    addTicket({.comanda = 21, .preco = 50, .ticket = 702});  // open over midnight
    addLine("21", "COCA", 1, 6.0);
    addLine("21", "AGUA", 1, 4.0);
    reverse("21", "COCA", ReversalKind::Loss, "quebrou");
    reverse("21", "AGUA", ReversalKind::Courtesy, "cliente fiel");
    StockMovement out(db(), StockDirection::goodsOut);
    ASSERT_TRUE(out.choose(0));
    ASSERT_TRUE(out.incluir("2", BusinessDay::forStamps(db()), "BAR"));  // as the goods-out window
    ASSERT_TRUE(out.finaliza("ANA"));
    ASSERT_TRUE(
        db().exec("INSERT INTO despesas (fornecedor, \"TipoDeDespesa\", \"QuantiaGasta\", "
                  "\"Descrição\", \"DataDaCompra\", \"situação\") VALUES ('POSTO', 'MANUTENÇÃO', "
                  "300, 'diesel', ?, 'PAGO')",
                  {kDay.toString(Qt::ISODate)}));
    settle("20");

    // 00:40: the program starts again; a comanda is open, so the day is not reset, and the start-up
    // window's date is the new calendar day.
    at(kNext, 0, 40);
    saleDates().opened = saleDates().venda = saleDates().venda1 = kNext;
    {
        ScriptedDialogs none;
        EXPECT_EQ(DayReset::run(true, kNext), DayReset::Outcome::NoReset);
    }
    EXPECT_EQ(BusinessDay::stored(db()), kDay);

    // After midnight: an order, its return to stock, and a comanda settled with the commission paid at
    // the partner's inn.
    at(kNext, 0, 45);
    order("21", "2");
    at(kNext, 0, 50);
    reverse("21", "SUCO", ReversalKind::Return, "trocou");
    addTicket({.comanda = 22, .preco = 60, .agente = "POUSADA SOL", .pago = "DEBITAR", .ticket = 703});
    ASSERT_TRUE(db().exec("UPDATE passagens SET back1 = 35.5 WHERE comanda = 22"));
    addLine("22", "PEIXE", 1, 40.0);
    settle("22");

    // Every row the program dated by itself carries the business day.
    for (const char *table : {"retirado", "cortesia", "devolvido", "saida", "credito", "debito", "pedidos"})
        EXPECT_EQ(db().scalar(QString("SELECT count(*) FROM %1 WHERE data IS NOT ?").arg(table),
                              {kDay.toString(Qt::ISODate)})
                      .toInt(),
                  0)
            << table;
    EXPECT_EQ(count("credito") + count("debito"), 2);

    // 01:10: the close.
    at(kNext, 1, 10);
    EndOfDay close;
    close.load(db(), EndOfDay::closingDay(db()), "0", "0");
    QStringList payouts;
    for (const PayoutRow &r : close.rows()) payouts.append(r.quantity + "|" + r.description);
    EXPECT_EQ(payouts, (QStringList{"POSTO|diesel", "2|Tickets"}));
    close.handOver();

    printers->setPageSize({11906, 200000});
    relatoriofechamento(printer(), ClosingReportSource::live(Clock::now()));
    ASSERT_TRUE(printer().endDoc());
    const QString live = printed(lastLines());
    for (const char *listed : {"COCA (21)", "AGUA (21)", "SUCO (21)", "(GELO) - BAR", "diesel", "Tickets"})
        EXPECT_TRUE(live.contains(listed)) << listed;

    // The day copy the exit makes, named by the closing moment, reprints the same day.
    const QString path = DataRoot::folder("backup") + "/10032024011000.db";
    ASSERT_TRUE(db().copyTo(path));
    ASSERT_TRUE(BusinessDay::store(db(), kNext));  // the next day begins; the copy keeps its own
    const QList<ArchivedDayFile> files = DayArchive::list();
    ASSERT_EQ(files.size(), 1);
    QString error;
    const auto archived = ArchivedDay::open(files.first(), &error);
    ASSERT_TRUE(archived) << error.toStdString();
    EXPECT_EQ(archived->day(), kDay);
    relatoriofechamento(printer(), ClosingReportSource::archived(*archived));
    ASSERT_TRUE(printer().endDoc());
    const QString reprint = printed(lastLines());
    for (const char *listed : {"01 - COCA", "AGUA (21)", "SUCO (21)", "(GELO) - BAR", "MANUTENÇÃO (POSTO)"})
        EXPECT_TRUE(reprint.contains(listed)) << listed;
    EXPECT_TRUE(reprint.contains(" Fechamento :10/03/2024-01:10:00"));
}

// The papers of a day closed after midnight, after a restart, say which day they are of and when it
// was opened: its first login, not the restart's.
TEST_F(PastMidnightTest, ThePapersOfTheDaySayItsDayAndItsFirstLogin) {
    at(kDay, 18, 30);
    login("ANA");
    ASSERT_TRUE(PdvDb::emptyDayTables(
        db(), kDay, BusinessDay::OpenedBy::LoginBefore));  // the start-up's day reset follows the login
    at(kDay, 21, 0);
    login("CAIO");  // a restart the same evening
    at(kNext, 0, 40);
    login("BIA");  // and one after midnight, without a reset
    EXPECT_EQ(Barco::field(db(), Barco::lastLoginTime).toString(), "10/03/2024 00:40:00");

    at(kNext, 0, 48);
    EndOfDay close;
    close.load(db(), EndOfDay::closingDay(db()), "0", "0");
    close.handOver();
    printers->setPageSize({11906, 200000});
    const QStringList heading{" Movimento do dia :09/03/2024", " ABERTURA   :09/03/2024 18:30:00",
                              " Operador abertura :ANA"};
    relatoriofechamento(printer(), ClosingReportSource::live(Clock::now()));
    ASSERT_TRUE(printer().endDoc());
    QStringList live = lastLines();
    EXPECT_EQ(live.mid(live.indexOf(heading.first()), 3), heading) << printed(live).toStdString();
    EXPECT_TRUE(live.contains(" Fechamento :10/03/2024-00:48:00"));

    ASSERT_TRUE(ClosingSummary::print(db(), close, "ESCUNA"));
    const QStringList summary = lastLines();
    EXPECT_EQ(summary.mid(summary.indexOf(heading.first()), 2), heading.mid(0, 2))
        << printed(summary).toStdString();

    // The day copy keeps its opening: the reprint says the same, once the next day has begun.
    ASSERT_TRUE(db().copyTo(DataRoot::folder("backup") + "/10032024004800.db"));
    at(kNext, 9, 0);
    login("DITO");
    ASSERT_TRUE(PdvDb::emptyDayTables(db(), kNext, BusinessDay::OpenedBy::LoginBefore));
    const BusinessDay::Opening next = BusinessDay::opening(db());
    EXPECT_EQ(next.time + " " + next.user, "10/03/2024 09:00:00 DITO");
    QString error;
    const auto archived = ArchivedDay::open(DayArchive::list().first(), &error);
    ASSERT_TRUE(archived) << error.toStdString();
    relatoriofechamento(printer(), ClosingReportSource::archived(*archived));
    ASSERT_TRUE(printer().endDoc());
    const QStringList reprint = lastLines();
    EXPECT_EQ(reprint.mid(reprint.indexOf(heading.first()), 3), heading) << printed(reprint).toStdString();
}

// A day emptied from the settings window after midnight has no login of its own: the start-up that
// follows opens it with its login, whether its own reset is then not confirmed, declined or done, and
// a login the next morning changes nothing. The evening's login never opens it.
TEST_F(PastMidnightTest, ADayEmptiedFromTheSettingsWindowIsOpenedByTheNextLogin) {
    at(kDay, 18, 30);
    login("ANA");
    ASSERT_TRUE(PdvDb::emptyDayTables(db(), kDay, BusinessDay::OpenedBy::LoginBefore));
    struct Case {
        const char *user;
        int minute;
        MsgResult firstAnswer;   // to "Zerar banco de dados?"
        MsgResult secondAnswer;  // to "esta açao é irreversivel, continuar?", after OK
        DayReset::Outcome outcome;
    };
    DayReset::Hooks copied;
    copied.copy = [](const QString &) { return true; };
    for (const Case &c : {Case{"BIA", 35, MsgResult::Cancel, MsgResult::No, DayReset::Outcome::NoReset},
                          Case{"CAIO", 45, MsgResult::OK, MsgResult::No, DayReset::Outcome::Declined},
                          Case{"EVA", 55, MsgResult::OK, MsgResult::Yes, DayReset::Outcome::Done}}) {
        SCOPED_TRACE(c.user);
        at(kNext, 0, c.minute - 5);
        {
            ScriptedDialogs dialogs;
            dialogs.expect("esta açao é irreversivel, continuar?", MsgResult::Yes)
                .expectContaining("copiado com sucesso", MsgResult::OK);
            ASSERT_EQ(SettingsReset::run("ANA"), SettingsReset::Outcome::Done);
        }
        at(kNext, 0, c.minute);  // the start-up: its login, then its day check asks for a reset
        login(c.user);
        {
            ScriptedDialogs dialogs;
            dialogs.expect("Zerar banco de dados?", c.firstAnswer);
            if (c.firstAnswer == MsgResult::OK)
                dialogs.expect("esta açao é irreversivel, continuar?", c.secondAnswer);
            ASSERT_EQ(DayReset::run(false, kNext, copied), c.outcome);
        }
        at(kNext, 9, 0);
        login("DITO");
        EXPECT_EQ(closingHeading(), (QStringList{" Movimento do dia :10/03/2024",
                                                 QString(" ABERTURA   :10/03/2024 00:%1:00").arg(c.minute),
                                                 QString(" Operador abertura :") + c.user}));
    }
}
