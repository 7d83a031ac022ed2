/*
 * Tests for printing a comanda's bill in two layouts (manager and server), for reading the comanda
 * number out of terminal 4's message, for loading bills by comanda or by ticket, and for the
 * ask-then-print flow. The fixture prints a bill to a recording printer and checks the placement
 * of every right-aligned figure. It then turns the recorded lines into strings with "|" where a
 * figure was placed. Expected lines are built with lead, which pads a label with dots so that its
 * figure lands on a fixed cell.
 */
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <cmath>

#include "orders/comandabill.h"
#include "orders_fixture.h"
#include "platform/printer.h"
#include "support/scripted_dialogs.h"

namespace {
// The server bill's rule: three blanks then 73 dashes; its width at font size 8 is where the
// server bill's amounts must end.
const QString dashRule = "   " + QString(73, '-');
// The manager bill's rules are 47 cells wide, and the width of this rule is the manager bill's
// amount edge.
const QString dashes(47, '-');
const QString equals(47, '=');

class ComandaBillTest : public OrdersTest {
  protected:
    // The ticket number is the comanda plus 100, so comanda 15 prints ticket 115. cartao 0 is what
    // the lookup test later treats as an open ticket.
    void addTicket(int comanda, double price, int full = 3, int children = 1, int half = 2) {
        ASSERT_TRUE(
            exec("INSERT INTO passagens (numerodoticket, nome, \"Preço\", passageiros, \"crianças\", meia, "
                 "comanda, cartao) VALUES (?, 'MARIA', ?, ?, ?, ?, ?, 0)",
                 {comanda + 100, price, full, children, half, comanda}));
    }
    // ticketconsumo is bound as text, so a test can store a key that is not a plain number.
    void addLine(const QString &comanda, double quantity, const QString &product, double valor) {
        ASSERT_TRUE(
            exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor) VALUES (?, ?, ?, ?)",
                 {comanda, product, quantity, valor}));
    }
    // The manager's bill with "|" where a figure was placed. Every figure ends on its column's edge
    // (the end of the rules, or a column before it for the counts), one blank after its leader.
    QStringList managerBill(int comanda) {
        // endDoc must succeed before documents().last() holds this bill.
        printManagerBill(printer(), loadComandaBill(db(), comanda));
        EXPECT_TRUE(printer().endDoc());
        Printer &p = printer();
        p.setFontName(QString());
        // Counts end one "R$000,00" width to the left of the amount edge.
        const double edge = p.textWidth(dashes), count = edge - p.textWidth("R$000,00");
        const double blank = p.textWidth(" "), dot = p.textWidth(".");
        const QList<PrintItem> t = printers->documents().last().texts();
        for (qsizetype i = 0; i < t.size(); ++i) {
            // Only items placed at CurrentX are checked: each must end, within 1e-6, on either the
            // amount edge or the count edge.
            if (t[i].placement != PrintPlacement::CurrentX) continue;
            EXPECT_TRUE(std::abs(t[i].to.x() - edge) < 1e-6 || std::abs(t[i].to.x() - count) < 1e-6)
                << t[i].text.toStdString();
            // Every figure needs a leader item before it, so a figure at index 0 is reported and
            // skipped rather than reading t[-1].
            if (i == 0) {
                ADD_FAILURE() << "a figure starts the bill";
                continue;
            }
            // The figure starts at least one blank after its leader. When the leader ends in a
            // dot, the gap is below blank plus dot, so no room for another dot was left unused.
            const double gap = t[i].at.x() - t[i - 1].to.x();
            EXPECT_GE(gap, blank - 1e-6) << t[i].text.toStdString();
            if (t[i - 1].text.endsWith('.')) {
                EXPECT_LT(gap, blank + dot) << t[i].text.toStdString();
            }
        }
        QStringList lines = lastLines();
        // Each bracketed number in the recorded lines becomes "|", so expectations need not carry
        // it.
        for (QString &l : lines) l.replace(QRegularExpression("\\[\\d+\\]"), "|");
        return lines;
    }
    QStringList serverBill(int comanda) {
        printServerBill(printer(), loadComandaBill(db(), comanda));
        EXPECT_TRUE(printer().endDoc());
        // "|" where an amount was placed; every amount ends on its column's edge (the end of the rules,
        // or a column before it for the counts).
        Printer &p = printer();
        // Widths are measured at size 8; counts end one "R$ 000,00" width before the edge.
        p.setFontSize(8);
        const double edge = p.textWidth(dashRule), count = edge - p.textWidth("R$ 000,00");
        for (const PrintItem &t : printers->documents().last().texts()) {
            if (t.placement == PrintPlacement::CurrentX) {
                EXPECT_TRUE(std::abs(t.to.x() - edge) < 1e-6 || std::abs(t.to.x() - count) < 1e-6)
                    << t.text.toStdString();
            }
        }
        QStringList lines = lastLines();
        for (QString &l : lines) l.replace(QRegularExpression("\\[\\d+\\]"), "|");
        return lines;
    }
    static QString dots(int n) { return QString(n, '.'); }
    // A label, its leader and an amount ending on the 76th cell (the 67th for a count).
    static QString lead(const QString &label, const QString &amount, int cells = 76) {
        // For example, lead("Consumo total", "R$45,00", 47) gives 47-7-13-2 = 25 dots. That makes
        // 13+1+25+1+7 = 47 cells, counting the "|" marker as a cell.
        return label + " " + dots(cells - int(amount.size()) - int(label.size()) - 2) + "|" + amount;
    }
};
const QString equalsRule = "   " + QString(73, '=');
}  // namespace

// Lines total 10+35 = 45, commission 10 % adds 4,50 for 49,50, and passages of 120 bring the total
// to 169,50. The line for comanda 16 must not appear.
TEST_F(ComandaBillTest, ManagerBillWithConsumptionAndPassages) {
    addTicket(15, 120);
    addLine("15", 2, "REFRIGE", 10);
    addLine("15", 1, "PORCAO DE PEIXE", 35);
    addLine("16", 1, "OUTRA COMANDA", 99);

    // The manager bill ends with ten lines holding one blank each.
    const QStringList blanks(10, " ");
    EXPECT_EQ(managerBill(15), QStringList({"         Comanda numero ... : 15  - MARIA",
                                            "         Ticket numero ... : 115 ",
                                            " ",
                                            dashes,
                                            "               Consumo",
                                            "",
                                            lead(" 2 REFRIGE", "R$10,00", 47),
                                            lead(" 1 PORCAO DE PEIXE", "R$35,00", 47),
                                            dashes,
                                            lead("Consumo total", "R$45,00", 47),
                                            lead("Comissão 10 %", "R$4,50", 47),
                                            lead("Consumo total", "R$49,50", 47),
                                            dashes,
                                            "               Passagens",
                                            lead("Passageiros", " 3 ", 39),
                                            lead("Crianças", " 1 ", 39),
                                            lead("Meia passagem", " 2 ", 39),
                                            dashes,
                                            lead("Passagens total", "R$120,00", 47),
                                            equals,
                                            lead("total", "R$169,50", 47),
                                            equals}) +
                                   blanks);
}

TEST_F(ComandaBillTest, ManagerBillEdges) {
    // Amounts of every length, and a product name that leaves room for one dot, end on the edge.
    addTicket(20, 0);
    // 45,5 + 12345,6 = 12391,10, a ten-character amount that still ends on the edge.
    addLine("20", 1, "A", 45.5);
    addLine("20", 12, "PRODUTO DE NOME MUITO COMPRIDO", 12345.6);
    QStringList lines = managerBill(20);
    EXPECT_TRUE(lines.contains(lead("Consumo total", "R$12391,10", 47)));
    // The label " 12 PRODUTO DE NOME MUITO COMPRIDO" is 34 cells, leaving 47-10-34-2 = 1 dot.
    EXPECT_TRUE(lines.contains(" 12 PRODUTO DE NOME MUITO COMPRIDO .|R$12345,60"));
    // Price 0: no passages and no grand total, the ten blank lines after the rule.
    EXPECT_EQ(lines.mid(lines.size() - 11), QStringList({dashes}) + QStringList(10, " "));

    // A price without consumption: the grand total is the price alone.
    addTicket(21, 80);
    // Ticket 21 has no consumption lines, so the bill goes from its header straight to its rule.
    lines = managerBill(21);
    EXPECT_EQ(lines.at(6), dashes);  // straight after the empty line
    EXPECT_TRUE(lines.contains(lead("total", "R$80,00", 47)));
    // A zero commission is not printed as an empty amount.
    EXPECT_FALSE(lines.contains(lead("Comissão 10 %", "R$,00", 47)));
}

// valor is the line's amount, not a unit price: 2 PEIXE prints R$ 33,00, and 12+33 = 45.
// Commission makes 49,50 and passages make 169,50. Counts end on the 67th cell, amounts on the
// 76th.
TEST_F(ComandaBillTest, ServerBillPutsAmountsAndCountsOnTheirEdges) {
    addTicket(15, 120);
    addLine("15", 1, "SUCO", 12);
    addLine("15", 2, "PEIXE", 33);

    const QStringList lines = serverBill(15);
    EXPECT_EQ(lines.mid(0, 10),
              QStringList({"        Ruzudo Quelix", " ", "      Comanda ... : 15 ",
                           "      Nome ......... :MARIA", "      Ticket ......... : 115 ", " ", dashRule,
                           "                                   Consumo", dashRule, ""}));
    // The couvert line is printed even when zero, as "R$ ,00". The lower block repeats comanda,
    // name, passengers, ticket and total for the stub.
    EXPECT_EQ(lines.mid(10), QStringList({"       1   SUCO|R$ 12,00",
                                          "       2   PEIXE|R$ 33,00",
                                          dashRule,
                                          lead("          Consumo", "R$ 45,00"),
                                          lead("          Comissão 10 %", "R$ 4,50"),
                                          lead("          Consumo total", "R$ 49,50"),
                                          dashRule,
                                          "                                 Passagens",
                                          dashRule,
                                          lead("            Passageiros", " 3 ", 67),
                                          lead("            Crianças", " 1 ", 67),
                                          lead("            Meia passagem", " 2 ", 67),
                                          dashRule,
                                          lead("        Passagens total", "R$ 120,00"),
                                          equalsRule,
                                          lead("       Couvert Artistico", "R$ ,00"),
                                          equalsRule,
                                          lead("        Total", "R$ 169,50"),
                                          equalsRule,
                                          " ",
                                          " ",
                                          " ",
                                          "         A equipe do Quelix agradece a preferencia ! ",
                                          " ",
                                          " ",
                                          QString(92, '.'),
                                          " ",
                                          " ",
                                          "      Comanda ... : 15 ",
                                          "      Nome ......... :MARIA",
                                          "      Passageiros... : 3 ",
                                          "      Ticket ......... : 115 ",
                                          "      Total ........... R$ 169,50",
                                          "  ",
                                          " Cartao :________              Dinheiro :__________",
                                          " ",
                                          " ",
                                          " ",
                                          QString(92, '.')}));
}

TEST_F(ComandaBillTest, ServerBillBoldRunsAndLongAmounts) {
    // Long amounts end on the edge too; no lines or price: bold only from Total.
    addTicket(30, 0, 12);
    addTicket(31, 0);
    addLine("30", 1, "X", 12345.6);
    QStringList lines = serverBill(30);
    EXPECT_TRUE(lines.contains(lead("          Consumo", "R$ 12345,60")));
    EXPECT_TRUE(lines.contains("      Passageiros... : 12 "));

    // Ticket 31 has no lines and no price. From "        Total" on every item is bold, and none
    // between the Consumo heading and Total is.
    serverBill(31);
    bool afterConsumo = false, sawTotal = false;
    for (const PrintItem &item : printers->documents().last().texts()) {
        if (item.text == "        Total") sawTotal = true;
        if (sawTotal) {
            EXPECT_TRUE(item.font.bold()) << item.text.toStdString();
        } else if (afterConsumo) {
            EXPECT_FALSE(item.font.bold()) << item.text.toStdString();
        }
        if (item.text == "                                   Consumo") afterConsumo = true;
    }
    EXPECT_TRUE(sawTotal);
}

TEST_F(ComandaBillTest, TerminalFourMessageNamesTheWholeComanda) {
    // The comanda is the second ";" field and needs a ";" after it: "c;7" gives 0. Leading blanks
    // ("  56") still read as 56, and a non-numeric field or an empty message gives 0.
    const std::pair<const char *, double> cases[] = {
        {"c;1234;x", 1234}, {"c;12;", 12}, {"c;7", 0}, {"", 0}, {"c;abc;", 0}, {"k;  56;9;", 56}};
    for (const auto &[message, comanda] : cases)
        EXPECT_EQ(comandaOfTerminal4Message(message), comanda) << message;
}

TEST_F(ComandaBillTest, ComandaLookupsUseBoundValues) {
    addTicket(40, 10);
    // This key would match every line if it were spliced into the query text. Bound, it matches no
    // ticket, so comanda 40 bills only AGUA.
    addLine("40\" OR \"1\" = \"1", 1, "INJETADO", 5);
    addLine("40", 1, "AGUA", 3);
    const ComandaBill bill = loadComandaBill(db(), 40);
    EXPECT_TRUE(bill.found);
    ASSERT_EQ(bill.lines.size(), 1);
    EXPECT_EQ(bill.lines[0].product, "AGUA");
    EXPECT_FALSE(loadComandaBill(db(), 41).found);

    // A settled ticket and an open one of the same number: the bill is that of the ticket asked for.
    ASSERT_TRUE(exec("UPDATE passagens SET cartao = 1"));
    ASSERT_TRUE(
        exec("INSERT INTO passagens (numerodoticket, nome, comanda, cartao) VALUES (777, 'JOSE', 40, 0)"));
    // The newest codigo is JOSE's ticket; loading by ticket key returns its comanda, name and
    // number.
    const ComandaBill open =
        loadTicketBill(db(), db().scalar("SELECT max(codigo) FROM passagens").toLongLong());
    EXPECT_TRUE(open.found);
    EXPECT_EQ(open.name, "JOSE");
    EXPECT_EQ(open.ticket, 777);
    EXPECT_EQ(open.comanda, 40);
    EXPECT_EQ(open.lines.size(), 1);
    EXPECT_FALSE(loadTicketBill(db(), 9999).found);
    // Looking up by comanda number resolves to the open ticket, not the settled one.
    EXPECT_EQ(loadComandaBill(db(), 40).name, "JOSE");  // the number means its open ticket
}

// A number sold again: each ticket's bill lists its own lines only.
TEST_F(ComandaBillTest, EachTicketOfAReusedNumberBillsItsOwnLines) {
    // The open ticket of comanda 12 has one AGUA line worth 6; the settled ticket's bill holds its
    // own two lines, worth 29.
    const ReusedComanda r = reusedComanda();
    const ComandaBill open = loadComandaBill(db(), 12);
    ASSERT_EQ(open.lines.size(), 1);
    EXPECT_EQ(open.lines[0].product, "AGUA");
    EXPECT_EQ(open.sum(), Money::fromReais(6));
    const ComandaBill settled = loadTicketBill(db(), r.settledTicket);
    ASSERT_EQ(settled.lines.size(), 2);
    EXPECT_EQ(settled.sum(), Money::fromReais(29));
}

TEST_F(ComandaBillTest, TheQuestionComesFirstAndAnUnknownComandaPrintsNothing) {
    addTicket(15, 0);
    ScriptedDialogs dialogs;
    dialogs.expect("Imprime comanada agora ?", MsgResult::No);
    // askManagerBill takes the ticket's codigo, here that of the ticket just added.
    const qint64 key = db().scalar("SELECT max(codigo) FROM passagens").toLongLong();
    // Answering No prints nothing and returns false.
    EXPECT_FALSE(askManagerBill(db(), key));
    EXPECT_TRUE(printers->documents().isEmpty());

    dialogs.expect("Imprime comanada agora ?", MsgResult::Yes);
    EXPECT_TRUE(askManagerBill(db(), key));
    // Answering Yes prints one ended receipt whose document name carries the comanda number.
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_TRUE(printers->documents().last().ended);
    EXPECT_EQ(printers->documents().last().paper.role, PaperRole::Receipt);
    EXPECT_EQ(printers->documents().last().paper.document, "conta-comanda-15");

    // Terminal 4's last message names comanda 1234, which no ticket carries.
    dialogs.expect("Imprime comanda agora ?", MsgResult::Yes).expect("Comanda Inexistente", MsgResult::OK);
    // askServerBill reads the comanda from terminal 4's message. An unknown number is reported
    // after the question and prints nothing.
    EXPECT_FALSE(askServerBill(db(), "c;1234;x"));
    dialogs.expect("Imprime comanda agora ?", MsgResult::Yes);
    EXPECT_TRUE(askServerBill(db(), "c;15;x"));
    EXPECT_EQ(printers->documents().size(), 2);
    dialogs.verifyDone();
}
