/*
 * Tests the day-values form, which loads the ticket price, cover charge and opening cash from the
 * Barco fields, lets the operator edit them as comma-decimal text, asks a Yes/No question for each
 * changed box on "Ok", then logs the summary line, prints it when the general printer is on, and
 * stores the values. The fixture seeds the three fields with 25.0, 12.5 and "100" before each test
 * and can read back the day log file. Calls follow the window's order: load, activate, edit boxes,
 * then ok or leave, with store writing to the database. The pure rules (key filter, zero rule,
 * display format, refusal) are tested without a database.
 */
#include <gtest/gtest.h>
#include <QFile>

#include "platform/dataroot.h"
#include "settings/dayvalues.h"
#include "state/serverlists.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"

namespace {
using Form = DayValuesForm;

class DayValuesTest : public LiveDbTest {
  protected:
    void SetUp() override {
        // The base SetUp runs first so db() is open before the fields are written; ASSERT stops
        // the test if seeding fails.
        LiveDbTest::SetUp();
        ASSERT_TRUE(Barco::setFields(
            db(), {{Barco::ticketPrice, 25.0}, {Barco::coverCharge, 12.5}, {Barco::openingCash, "100"}}));
    }
    QByteArray dayLog() const {
        QFile f(DataRoot::file("logdiario.txt"));
        // An unopenable or absent log yields an empty array, so a missing file fails the
        // comparison instead of the helper.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
}  // namespace

TEST(DayValuesRules, KeyFilterAndZeroRule) {
    for (QChar c : QString("0123456789,")) EXPECT_TRUE(Form::keyAccepted(c)) << c.toLatin1();
    // Codes 8, 10 and 13 are backspace, line feed and carriage return, which must pass the filter
    // for editing and confirming.
    for (int code : {8, 10, 13}) EXPECT_TRUE(Form::keyAccepted(QChar(code))) << code;
    // The point, minus, letters, blank and currency sign are refused, so a typed amount can only
    // hold digits and commas.
    for (QChar c : QString("a.- R$")) EXPECT_FALSE(Form::keyAccepted(c)) << c.toLatin1();

    // Any zero amount, including an empty box, collapses to "0"; other text, even malformed, is
    // kept as typed, e.g. "0,50" stays "0,50".
    const struct {
        const char *in, *out;
    } cases[] = {{"", "0"},          {"0", "0"},         {"0,00", "0"}, {"0,50", "0,50"},
                 {"12,50", "12,50"}, {"1,2,3", "1,2,3"}, {",", ","}};  // no amount: left for "Ok" to refuse
    for (const auto &c : cases) EXPECT_EQ(Form::zeroRule(c.in), c.out) << c.in;

    // Display pads to two decimals and adds thousands points, e.g. "1500" becomes "1.500,00";
    // malformed or empty text is shown unchanged.
    const struct {
        const char *in, *out;
    } shown[] = {{"12,5", "12,50"}, {"1500", "1.500,00"}, {"0", "0,00"}, {"1,2,3", "1,2,3"}, {"", ""}};
    for (const auto &c : shown) EXPECT_EQ(Form::displayed(c.in), c.out) << c.in;
}

TEST_F(DayValuesTest, ComingBackToTheWindowStillAsksAboutEveryChange) {
    Form form(Form::Kind::Escuna);
    form.load(db());
    // Activation takes the held values that "Ok" compares against and that a No restores.
    form.activate();
    form.box(Form::TicketPrice) = "30,00";
    form.activate();  // the operator went to the console and came back
    ScriptedDialogs dialogs;
    dialogs.expect("Confirma alteração no preço da passagem ?", MsgResult::No);
    // Because the second activate did not take "30,00" as held, the change is still asked about,
    // and No restores the loaded "25,00".
    form.ok("ANA");
    EXPECT_EQ(form.box(Form::TicketPrice), "25,00");
}

TEST_F(DayValuesTest, OpeningStartsFromStoredValuesAndLogsAtOnce) {
    Form form(Form::Kind::Escuna);
    form.load(db());
    // Load shows the stored values in display form, 25.0 as "25,00".
    EXPECT_EQ(form.box(Form::TicketPrice), "25,00");
    EXPECT_EQ(form.box(Form::CoverCharge), "12,50");
    // Set before activate, "0" becomes the held value, so "Ok" sees no change and asks nothing.
    form.box(Form::OpeningCash) = "0";  // the day reset presets the opening cash
    form.activate();
    generalPrinterOn();
    console().setOperatorPanel("BIA");
    ScriptedDialogs none;  // nothing changed: no question
    form.ok("BIA");
    // The Escuna line joins operator and cash with "-" and puts no currency sign before the
    // amounts.
    const QString line = "BIA-Caixa :0,00    Pas. :25,00    Cou. :12,50";
    ASSERT_EQ(printers->documents().size(), 1);
    // The printout is the summary line followed by a rule of 48 dashes.
    EXPECT_EQ(printers->documents()[0].lines(), QStringList({line, QString(48, '-')}));
    EXPECT_EQ(console().dayLog().last(), line);
    EXPECT_EQ(dayLog(), "\r\n" + line.toUtf8() + "\r\n");  // a new file begins with an empty line
    // The opening cash is stored as the box text "0", not as a number.
    ASSERT_TRUE(form.store(db()));
    EXPECT_EQ(Barco::field(db(), Barco::openingCash).toString(), "0");
    EXPECT_DOUBLE_EQ(Barco::field(db(), Barco::ticketPrice).toDouble(), 25.0);
}

TEST_F(DayValuesTest, ChangesAreConfirmedOneByOne) {
    Form form(Form::Kind::Escuna);
    form.load(db());
    form.activate();
    form.box(Form::TicketPrice) = "30";
    form.box(Form::OpeningCash) = "0,50";
    form.box(Form::CoverCharge) = "9";
    ScriptedDialogs dialogs;
    // The questions come in the order fare, opening cash, cover charge, not in the order the boxes
    // were edited.
    dialogs.expect("Confirma alteração no preço da passagem ?", MsgResult::Yes)
        .expect("Confirma alteração no caixa inicial ?", MsgResult::Yes)
        .expect("Confirma alteração no couveur ?", MsgResult::No);
    form.ok("ANA");
    EXPECT_EQ(dialogs.messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(form.box(Form::CoverCharge), "12,50");  // No puts the held value back
    EXPECT_EQ(console().dayLog().last(), "ANA-Caixa :0,50    Pas. :30,00    Cou. :12,50");
    EXPECT_TRUE(printers->documents().isEmpty());  // general printer off
    ASSERT_TRUE(form.store(db()));
    EXPECT_DOUBLE_EQ(Barco::field(db(), Barco::ticketPrice).toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(Barco::field(db(), Barco::coverCharge).toDouble(), 12.5);
    // The fare is stored parsed as 30.0 while the opening cash keeps the typed text "0,50".
    EXPECT_EQ(Barco::field(db(), Barco::openingCash).toString(), "0,50");
}

TEST_F(DayValuesTest, AcertoPrintsCurrencyAndSairDiscards) {
    Form form(Form::Kind::Acerto);
    form.load(db());
    form.activate();
    generalPrinterOn();
    // With true the operator is set off by " - ", with false by "-"; Acerto lines put "R$ " before
    // each amount.
    EXPECT_EQ(form.line("ANA", true), "ANA - Caixa :R$ 100,00    Pas. :R$ 25,00    Cou. :R$ 12,50");
    EXPECT_EQ(form.line("ANA", false), "ANA-Caixa :R$ 100,00    Pas. :R$ 25,00    Cou. :R$ 12,50");
    {
        ScriptedDialogs dialogs;
        form.box(Form::OpeningCash) = "50";
        dialogs.expect("Confirma alteração no caixa inicial ?", MsgResult::Yes);
        form.ok("ANA");
        // The confirmation for Acerto carries an empty title.
        EXPECT_EQ(dialogs.messages()[0].title, "");
    }
    // Acerto prints the spaced form of the line.
    EXPECT_EQ(printers->documents()[0].lines().first(),
              "ANA - Caixa :R$ 50,00    Pas. :R$ 25,00    Cou. :R$ 12,50");

    // "Sair" discards what was typed: the stored values stay.
    Form again(Form::Kind::Acerto);
    again.load(db());
    again.activate();
    again.box(Form::TicketPrice) = "99";
    // Leaving restores the values held at activation instead of storing the typed ones.
    again.leave();
    EXPECT_EQ(again.box(Form::TicketPrice), "25,00");
}

TEST_F(DayValuesTest, TheStoredFareIsInForceForTheTerminalsAtOnce) {
    for (Form::Kind kind : {Form::Kind::Escuna, Form::Kind::Acerto}) {
        // Each kind starts from a fresh terminal mirror so the second pass cannot see the first
        // one's fare.
        serverLists().reset();
        Form form(kind);
        form.load(db());
        form.box(Form::TicketPrice) = kind == Form::Kind::Escuna ? "30,00" : "32,50";
        ASSERT_TRUE(form.store(db()));
        // The fare reaches the terminals without trailing zeros: "30,00" as "30", "32,50" as
        // "32,5".
        const QString fare = kind == Form::Kind::Escuna ? "30" : "32,5";
        EXPECT_EQ(serverLists().mirror().fare, fare);
        EXPECT_TRUE(serverLists().replies().partnerList.endsWith("passagem;" + fare + ";*"))
            << serverLists().replies().partnerList.toStdString();
    }
}

// A price, or an opening cash, beyond the bound of a unit price never reaches barco, whatever came
// before the store.
TEST_F(DayValuesTest, APriceBeyondItsBoundKeepsTheStoredValue) {
    Form form(Form::Kind::Escuna);
    form.load(db());
    // The fare is one cent past the bound and is dropped; the cover charge sits exactly on the
    // bound and is stored as 99999.99.
    form.box(Form::TicketPrice) = "100.000,00";
    form.box(Form::CoverCharge) = "99.999,99";
    form.box(Form::OpeningCash) = "99.999.999.999.999,00";
    ASSERT_TRUE(form.store(db()));
    EXPECT_DOUBLE_EQ(Barco::field(db(), Barco::ticketPrice).toDouble(), 25.0);
    EXPECT_DOUBLE_EQ(Barco::field(db(), Barco::coverCharge).toDouble(), 99999.99);
    EXPECT_EQ(Barco::field(db(), Barco::openingCash).toString(), "100");
    form.box(Form::OpeningCash) = "99.999,99";
    // Within the bound the opening cash is stored as its typed text.
    ASSERT_TRUE(form.store(db()));
    EXPECT_EQ(Barco::field(db(), Barco::openingCash).toString(), "99.999,99");
}

// "Ok" refuses the first box in the window's order that holds no amount or one past the bound of
// a unit price, naming it; the opening cash as well as the fare and the cover charge.
TEST(DayValuesRules, OkNamesTheFirstRefusedBoxInTheWindowsOrder) {
    const struct {
        QString cash, fare, cover;
        Form::Box box;
        // An empty message marks a case the form accepts, with no refused box.
        QString message = {};  // empty: taken
    } cases[] = {
        {"100.000,00", "25", "12,5", Form::OpeningCash,
         "Caixa Inicial acima do limite (no máximo R$ 99.999,99)"},
        {"99999999999999", "25", "12,5", Form::OpeningCash,
         "Caixa Inicial acima do limite (no máximo R$ 99.999,99)"},
        {"(5,00)", "25", "12,5", Form::OpeningCash, "Valor inválido em \"Caixa Inicial\""},
        {"50.00", "25", "12,5", Form::OpeningCash, "Valor inválido em \"Caixa Inicial\""},
        {"100", "(5,00)", "12,5", Form::TicketPrice, "Valor inválido em \"Valor da Passagem\""},
        {"100", "25", "100.000,00", Form::CoverCharge,
         "Couvert Artístico acima do limite (no máximo R$ 99.999,99)"},
        {"100", "100.000,00", "1,2,3", Form::TicketPrice,
         "Valor da Passagem acima do limite (no máximo R$ 99.999,99)"},
        {"99.999,994", "", "0", Form::OpeningCash, {}},  // counted to the cent, as the box shows it
    };
    for (const auto &c : cases) {
        Form form(Form::Kind::Escuna);
        form.box(Form::OpeningCash) = c.cash;
        form.box(Form::TicketPrice) = c.fare;
        form.box(Form::CoverCharge) = c.cover;
        // Refusal checks opening cash, then fare, then cover charge and reports only the first
        // failure, as in the case where the fare's bound is named before the cover's malformed
        // "1,2,3".
        const auto refused = form.refusal();
        EXPECT_EQ(refused.has_value(), !c.message.isEmpty()) << c.cash.toStdString();
        // Accepted cases have no box or message to compare.
        if (!refused) continue;
        EXPECT_EQ(refused->box, c.box) << c.cash.toStdString();
        EXPECT_EQ(refused->message, c.message) << c.cash.toStdString();
    }
}
