#include <gtest/gtest.h>
#include <QFile>

#include "daylog/operatorlog.h"
#include "platform/parse.h"
#include "settlement/payment.h"
#include "settlement/settlement_fixture.h"
#include "state/saledates.h"

namespace {
using PayBox = Payment::Box;
const QString kShort = "Valor recebido é menor do que o valor da comanda, continuar";
const QString kChange = "Valor do Troco ;";

// A dialog opened on an amount and a credit, without a comanda behind it (for the amounts only).
Payment opened(double amount, const QString &credit = "R$ 0,00", bool passagePaid = false) {
    Payment p;
    p.activate({Money::fromDouble(amount), *Parse::amount(credit), credit, passagePaid, {}});
    return p;
}

struct Shown {
    QString received, caption, difference;
    bool blue;
};
void expectShown(const Payment &p, const Shown &s) {
    EXPECT_EQ(p.receivedText(), s.received);
    EXPECT_EQ(p.differenceCaption(), s.caption);
    EXPECT_EQ(p.differenceText(), s.difference);
    EXPECT_EQ(p.differenceInBlue(), s.blue);
}

class PaymentTest : public CloseDbTest {
  protected:
    void SetUp() override {
        CloseDbTest::SetUp();
        saleDates().venda1 = QDate(2024, 3, 8);
    }
    void TearDown() override {
        saleDates().venda1 = QDate();
        CloseDbTest::TearDown();
    }
    // A comanda of 37,50 (passage 10, consumption 25 with 2,50 service), loaded and handed over.
    Payment comanda(double credito = 0, int number = 123) {
        addTicket({.comanda = number, .preco = 10, .credito = credito});
        addLine(QString::number(number), "PEIXE", 1, 25.0);
        Payment p;
        p.activate(handOver(QString::number(number)));
        return p;
    }
    static QList<double> caixaRow(int comanda = 123) {
        SqlQuery q(db(),
                   "SELECT dinheiro, cartao, cedito, pix, vale, total, bak2 FROM caixa WHERE comanda = ?");
        q.bind(comanda);
        QList<double> row;
        if (!q.exec() || !q.next()) return row;
        for (int i = 0; i < 7; ++i) row.append(q.value(i).toDouble());
        return row;
    }
    static QString dayLog() {
        QFile f(OperatorLog::dayLogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};
}  // namespace

TEST(Payment, ActivationReceivesOrPaysBack) {
    Payment p = opened(37.5, "R$ 0,00", true);
    EXPECT_EQ(p.caption(), "Receber");
    EXPECT_EQ(p.amountText(), "R$ 37,50");
    EXPECT_EQ(p.creditText(), "R$ 0,00");
    EXPECT_TRUE(p.enabled(PayBox::Debit));
    EXPECT_TRUE(p.reminderVisible());
    EXPECT_EQ(p.result(), "nao");
    expectShown(p, {"R$ 0,00", "FALTAM", "R$ 37,50", true});
    for (int b = 0; b < Payment::kBoxes; ++b) EXPECT_EQ(p.text(PayBox(b)), "");

    // More credit than comanda: the difference, positive, is paid back; no debit card.
    p = opened(30, "R$ 50,00");
    EXPECT_EQ(p.caption(), "Reembousar");
    EXPECT_EQ(p.amountText(), "R$ 20,00");
    EXPECT_FALSE(p.enabled(PayBox::Debit));
    EXPECT_TRUE(p.refund());
    EXPECT_FALSE(p.reminderVisible());
    EXPECT_EQ(p.next(PayBox::Cash), PayBox::CreditCard);

    p = opened(50, "R$ 50,00");
    EXPECT_EQ(p.caption(), "Receber");
    EXPECT_EQ(p.amountText(), "R$ 0,00");
    EXPECT_EQ(p.next(PayBox::Cash), PayBox::Debit);
    EXPECT_EQ(p.next(PayBox::Voucher), PayBox::Cash);
}

TEST(Payment, EveryBoxCountsInWhatIsReceivedAndMissing) {
    struct Case {
        PayBox box;
        const char *typed;
        Shown after;
    };
    // Amount 100,00: each row types into a fresh dialog and leaves the box.
    for (const Case &c : {
             Case{PayBox::Cash, "60", {"R$ 60,00", "FALTAM", "-R$ 40,00", false}},
             Case{PayBox::Debit, "110", {"R$ 100,00", "TROCO", "R$ 10,00", true}},
             Case{PayBox::CreditCard, "100", {"R$ 100,00", "TROCO", "R$ 0,00", true}},
             Case{PayBox::Pix, "99,99", {"R$ 99,99", "FALTAM", "-R$ 0,01", false}},
             Case{PayBox::Voucher, "0,005", {"R$ 0,01", "FALTAM", "-R$ 99,99", false}},
         }) {
        Payment p = opened(100);
        p.type(c.box, c.typed);
        const bool complete = p.leave(c.box);
        SCOPED_TRACE(c.typed);
        expectShown(p, c.after);
        EXPECT_EQ(complete, c.after.received == "R$ 100,00");
        for (int b = 0; b < Payment::kBoxes; ++b)
            if (PayBox(b) != c.box) {
                EXPECT_EQ(p.text(PayBox(b)), "R$ 0,00");
            }
    }

    // Enter recomputes without rewriting the typed amount; leaving writes it as currency.
    Payment p = opened(100);
    p.type(PayBox::Debit, "60");
    EXPECT_FALSE(p.enter(PayBox::Debit));
    EXPECT_EQ(p.text(PayBox::Debit), "60");
    expectShown(p, {"R$ 60,00", "FALTAM", "-R$ 40,00", false});
    p.leave(PayBox::Debit);
    EXPECT_EQ(p.text(PayBox::Debit), "R$ 60,00");
    p.type(PayBox::CreditCard, "");
    p.leave(PayBox::CreditCard);
    EXPECT_EQ(p.text(PayBox::CreditCard), "R$ 0,00");
}

TEST(Payment, TheFillKeyEntersWhatCompletesThePayment) {
    // In an empty box: the whole amount, the payment complete, "TROCO" with nothing due.
    Payment p = opened(37.5);
    EXPECT_TRUE(p.fill(PayBox::Cash));
    EXPECT_EQ(p.text(PayBox::Cash), "37,5");
    expectShown(p, {"R$ 37,50", "TROCO", "R$ 0,00", true});

    // Split: what is missing after the other boxes.
    p = opened(100);
    p.type(PayBox::Debit, "60");
    p.enter(PayBox::Debit);
    EXPECT_TRUE(p.fill(PayBox::CreditCard));
    EXPECT_EQ(p.text(PayBox::CreditCard), "40");

    // A box that holds an amount is completed, not replaced by what was missing beside it.
    p = opened(100);
    p.type(PayBox::Cash, "30");
    EXPECT_TRUE(p.fill(PayBox::Cash));
    EXPECT_EQ(p.text(PayBox::Cash), "100");

    // Nothing missing: the box adds nothing to the change.
    p = opened(37.5);
    p.type(PayBox::Cash, "50");
    p.leave(PayBox::Cash);
    EXPECT_TRUE(p.fill(PayBox::Pix));
    EXPECT_EQ(p.text(PayBox::Pix), "R$ 0,00");
    expectShown(p, {"R$ 37,50", "TROCO", "R$ 12,50", true});

    for (QChar c : QString("1234567890,*")) EXPECT_TRUE(Payment::keyAccepted(c)) << c.toLatin1();
    for (QChar c : {QChar(8), QChar(13), QChar(231)}) EXPECT_TRUE(Payment::keyAccepted(c));
    for (QChar c : QString("a.-+ /R$")) EXPECT_FALSE(Payment::keyAccepted(c)) << c.toLatin1();
    EXPECT_TRUE(Payment::isFillKey(QChar(231)));
    EXPECT_FALSE(Payment::isFillKey(QLatin1Char(',')));
}

TEST_F(PaymentTest, GravaRecordsTheChangeOffTheCashAndFilesTheLineAfterTheClose) {
    Payment p = comanda();
    EXPECT_EQ(p.amountText(), "R$ 37,50");
    p.type(PayBox::Cash, "50");
    p.leave(PayBox::Cash);
    ScriptedDialogs dialogs;
    dialogs.expectInput(kChange, "12,50");
    clock.set(QDateTime(today(), QTime(14, 32, 10)));
    EXPECT_EQ(p.grava(db()), Payment::Outcome::Recorded);
    ASSERT_EQ(dialogs.inputs().size(), 1);
    EXPECT_EQ(dialogs.inputs()[0].title, "Confirmação de Troco");
    EXPECT_EQ(dialogs.inputs()[0].defaultText, "R$ 12,50");
    EXPECT_EQ(p.result(), "sim");
    EXPECT_EQ(caixaRow(), (QList<double>{37.5, 0, 0, 0, 0, 37.5, 0}));
    EXPECT_EQ(db().scalar("SELECT data FROM caixa").toString(), "2024-03-08");
    EXPECT_TRUE(dayLog().contains("14:32 Fecha C- 123 T: 37.5 D: 37.5 C: 0\r\n"));
    EXPECT_EQ(console().dayLog().last(), "14:32 Fecha C- 123 T: 37.5 D: 37.5 C: 0");
}

// Cash texts on a comanda of 37,50, typed and Enter, then GRAVA: a text past the bound or no amount is
// refused at Enter (the text stays as typed, nothing is counted) and again at GRAVA, and never stored
// as another amount; the change offered is the change shown, and a change typed over it is asked about
// or refused before anything is stored.
TEST_F(PaymentTest, CashTextsAgainstWhatGravaAsksAndStores) {
    const QString kBeyond = "Valor fora do limite em \"DINHEIRO\" (no máximo R$ 99.999.999,99)";
    const QString kInvalid = "Valor inválido em \"DINHEIRO\"";
    const QString kOverCash = "Troco maior do que o dinheiro recebido; nada foi gravado.";
    struct Case {
        const char *cash;
        QString refused;                 // at Enter and at GRAVA; empty: taken
        const char *proposed;            // the change GRAVA offers; nullptr: none
        const char *change;              // the change confirmed
        QString asked;                   // then ("Sim" to the short payment's question)
        std::optional<double> dinheiro;  // stored; none: nothing written
    } cases[] = {
        {"999999999999", kBeyond, nullptr, nullptr, {}, std::nullopt},          // 12 nines
        {"9999999999999999", kBeyond, nullptr, nullptr, {}, std::nullopt},      // 16 nines
        {"7891234567890", kBeyond, nullptr, nullptr, {}, std::nullopt},         // a barcode in the cash box
        {"99999999,99", {}, "R$ 99.999.962,49", "R$ 99.999.962,49", {}, 37.5},  // the bound
        {"100000000", kBeyond, nullptr, nullptr, {}, std::nullopt},             // one cent more
        {"99999999,995", kBeyond, nullptr, nullptr, {}, std::nullopt},          // rounds past it
        {"50", {}, "R$ 12,50", "20", kShort, 30},               // a change typed over leaves 30 of 37,50
        {"50", {}, "R$ 12,50", "60", kOverCash, std::nullopt},  // more change than the cash
        {"50", {}, "R$ 12,50", "-5", "Valor do troco inválido; nada foi gravado.", std::nullopt},
        {"35,5", {}, nullptr, nullptr, kShort, 35.5},
        {",,5", kInvalid, nullptr, nullptr, {}, std::nullopt},
        {"-1", kInvalid, nullptr, nullptr, {}, std::nullopt},  // pasted: no key types it
    };
    int number = 200;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cash);
        Payment p = comanda(0, ++number);
        ScriptedDialogs dialogs;
        if (!c.refused.isEmpty()) dialogs.expect(c.refused, MsgResult::OK);
        p.type(PayBox::Cash, c.cash);
        if (p.checked(PayBox::Cash)) p.enter(PayBox::Cash);
        dialogs.verifyDone();
        if (!c.refused.isEmpty()) {
            EXPECT_EQ(p.text(PayBox::Cash), c.cash);
            EXPECT_FALSE(p.leave(PayBox::Cash));
            EXPECT_EQ(p.text(PayBox::Cash), c.cash);
            expectShown(p, {"R$ 0,00", "FALTAM", "R$ 37,50", true});
            EXPECT_EQ(p.refused(), PayBox::Cash);
            dialogs.expect(c.refused, MsgResult::OK);
        }
        if (c.proposed) dialogs.expectInput(kChange, c.change);
        if (!c.asked.isEmpty()) dialogs.expect(c.asked, c.asked == kShort ? MsgResult::Yes : MsgResult::OK);
        const Payment::Outcome outcome = p.grava(db());
        dialogs.verifyDone();
        if (c.proposed) {
            ASSERT_EQ(dialogs.inputs().size(), 1);
            EXPECT_EQ(dialogs.inputs()[0].defaultText, c.proposed);
            EXPECT_EQ(p.differenceText(), c.proposed);  // offered as shown
        }
        EXPECT_EQ(outcome, c.dinheiro ? Payment::Outcome::Recorded : Payment::Outcome::Open);
        const QList<double> stored = caixaRow(number);
        if (!c.dinheiro) {
            EXPECT_TRUE(stored.isEmpty());
            continue;
        }
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_DOUBLE_EQ(stored[0], *c.dinheiro);
        EXPECT_DOUBLE_EQ(stored[5], 37.5);
    }

    // The boxes together hold to the bound too: the box typed last is told.
    Payment p = comanda(0, ++number);
    p.type(PayBox::Cash, "99999999,99");
    p.enter(PayBox::Cash);
    p.type(PayBox::Pix, "0,01");
    ScriptedDialogs dialogs;
    dialogs.expect("Total recebido fora do limite (no máximo R$ 99.999.999,99)", MsgResult::OK);
    EXPECT_FALSE(p.checked(PayBox::Pix));
    EXPECT_EQ(p.refused(), PayBox::Pix);
    EXPECT_EQ(p.differenceText(), "R$ 99.999.962,49");
}

TEST_F(PaymentTest, TheChangeBoxProposesTheChangeInTheMoneyFormat) {
    // A comanda of 37,50; the change box is cancelled each time, so nothing is written.
    Payment p = comanda();
    const std::pair<const char *, const char *> cases[] = {
        {"53,50", "R$ 16,00"}, {"1053,50", "R$ 1.016,00"}, {"38", "R$ 0,50"}, {"37,51", "R$ 0,01"}};
    for (const auto &[cash, proposed] : cases) {
        p.type(PayBox::Cash, cash);
        p.leave(PayBox::Cash);
        ScriptedDialogs dialogs;
        dialogs.expectInput(kChange, "");
        EXPECT_EQ(p.grava(db()), Payment::Outcome::Open) << cash;
        ASSERT_EQ(dialogs.inputs().size(), 1);
        EXPECT_EQ(dialogs.inputs()[0].defaultText, proposed) << cash;
    }
    EXPECT_TRUE(caixaRow().isEmpty());
}

TEST_F(PaymentTest, AnOverpaymentByCardTakesTheChangeOffTheCash) {
    Payment p = comanda();
    p.type(PayBox::Debit, "47,50");
    p.leave(PayBox::Debit);
    ScriptedDialogs dialogs;
    dialogs.expectInput(kChange, "R$ 10,00");
    EXPECT_EQ(p.grava(db()), Payment::Outcome::Recorded);
    EXPECT_EQ(caixaRow(), (QList<double>{-10, 47.5, 0, 0, 0, 37.5, 0}));
}

TEST_F(PaymentTest, AShortPaymentIsAskedAboutAndNoWritesNothing) {
    Payment p = comanda();
    p.type(PayBox::Pix, "30");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(kShort, MsgResult::No);
        EXPECT_EQ(p.grava(db()), Payment::Outcome::Open);
        EXPECT_EQ(dialogs.messages()[0].title, "");
        EXPECT_EQ(dialogs.messages()[0].buttons, MsgButtons::YesNo);
    }
    EXPECT_EQ(count("caixa"), 0);
    EXPECT_EQ(p.result(), "nao");
    EXPECT_FALSE(dayLog().contains("Fecha C-"));
    EXPECT_EQ(p.text(PayBox::Pix), "30");  // the dialog stays as it was

    // A cancelled change writes nothing either.
    p.type(PayBox::Pix, "40");
    {
        ScriptedDialogs dialogs;
        dialogs.expectInput(kChange, "");
        EXPECT_EQ(p.grava(db()), Payment::Outcome::Open);
    }
    EXPECT_EQ(count("caixa"), 0);

    p.type(PayBox::Pix, "30");
    ScriptedDialogs dialogs;
    dialogs.expect(kShort, MsgResult::Yes);
    EXPECT_EQ(p.grava(db()), Payment::Outcome::Recorded);
    EXPECT_EQ(caixaRow(), (QList<double>{0, 0, 0, 30, 0, 37.5, 0}));
}

TEST_F(PaymentTest, ARefundStoresEveryPaymentColumnAsMoneyOut) {
    Payment p = comanda(57.5);  // 37,50 against a credit of 57,50
    EXPECT_EQ(p.caption(), "Reembousar");
    EXPECT_EQ(p.amountText(), "R$ 20,00");
    p.type(PayBox::Cash, "15");
    p.type(PayBox::Pix, "5");
    ScriptedDialogs none;
    EXPECT_EQ(p.grava(db()), Payment::Outcome::Recorded);
    EXPECT_EQ(caixaRow(), (QList<double>{-15, 0, 0, -5, 0, 37.5, 57.5}));
    EXPECT_TRUE(dayLog().contains(" Fecha C- 123 T: 37.5 D:-15 C: 0\r\n"));
}

TEST_F(PaymentTest, ChangedLinesOrAFailedCloseGiveNoSimAndNoLogLine) {
    Payment p = comanda();
    p.type(PayBox::Cash, "37,50");
    addLine("123", "CERVEJA", 1, 10.0);
    {
        ScriptedDialogs dialogs;
        dialogs.expectContaining("Nada foi gravado", MsgResult::OK);
        EXPECT_EQ(p.grava(db()), Payment::Outcome::LinesChanged);
    }
    EXPECT_EQ(p.result(), "nao");

    p = Payment();
    p.activate(handOver("123"));
    p.type(PayBox::Cash, "48,50");
    ASSERT_TRUE(db().exec("CREATE TRIGGER falha BEFORE INSERT ON caixa BEGIN SELECT RAISE(ABORT, 'x'); END"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectContaining("Não foi possível gravar", MsgResult::OK);
        EXPECT_EQ(p.grava(db()), Payment::Outcome::Open);
    }
    EXPECT_EQ(p.result(), "nao");
    EXPECT_EQ(count("caixa"), 0);
    EXPECT_FALSE(dayLog().contains("Fecha C-"));
    EXPECT_TRUE(console().dayLog().isEmpty());

    // The dialog is still open: once the fault is gone GRAVA records.
    ASSERT_TRUE(db().exec("DROP TRIGGER falha"));
    ScriptedDialogs none;
    EXPECT_EQ(p.grava(db()), Payment::Outcome::Recorded);
    EXPECT_EQ(count("caixa"), 1);
}
