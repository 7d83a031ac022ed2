/*
 * Tests the partner register against a live database, with the clock fixed at 10:00 on 9 March
 * 2024. A rename carries the new name into the agente column of passagens, credito and debito, all
 * or nothing. The tests also cover save validation, the defaults of a new partner, prefix search,
 * and deletion in the Full and Quick kinds. The printed sheet, phone formatting and the terminals'
 * partner list rebuilt on save are covered too. Each test drives the register through activate,
 * then novo or search plus modificar to reach an editing state, then salvar, apagar or cancel.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "state/serverlists.h"
#include "support/live_db.h"
#include "support/recording_viewer.h"
#include "support/scripted_dialogs.h"
#include "tickets/partners.h"

namespace {
using State = PartnerRegister::State;
using Field = PartnerRegister::Field;

class PartnersTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        // A new partner's registration date comes from this clock, shown as 09/03/2024.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
    }
    qint64 addPartner(const QString &nome, const QVariant &comissao = 10) {
        EXPECT_TRUE(
            db().exec("INSERT INTO clientes (Nome, comissao, paga) VALUES (?, ?, 1)", {nome, comissao}));
        // The new partner's key is taken as the largest CódigoCliente.
        return db().scalar("SELECT max(\"CódigoCliente\") FROM clientes").toLongLong();
    }
    // Gives one agent four rows: an open (cartao 0) and a closed (cartao 1) ticket, one credito
    // row and one debito row. agentRows therefore reports 4 when the name holds all of them.
    void addAgentRows(const QString &agente) {
        EXPECT_TRUE(db().exec("INSERT INTO passagens (agente, comanda, cartao) VALUES (?, 1, 0)", {agente}));
        EXPECT_TRUE(db().exec("INSERT INTO passagens (agente, comanda, cartao) VALUES (?, 2, 1)", {agente}));
        EXPECT_TRUE(db().exec("INSERT INTO credito (agente, ticketpas) VALUES (?, 1)", {agente}));
        EXPECT_TRUE(db().exec("INSERT INTO debito (agente, ticketpas) VALUES (?, 2)", {agente}));
    }
    static int agentRows(const QString &agente) {
        int n = 0;
        // COLLATE BINARY makes the match exact and case-sensitive whatever collation the column
        // declares. So "Pousada Sol" and "POUSADA SOL " are not counted as "POUSADA SOL".
        for (const char *table : {"passagens", "credito", "debito"})
            n += db().scalar(
                         QStringLiteral("SELECT count(*) FROM %1 WHERE agente = ? COLLATE BINARY").arg(table),
                         {agente})
                     .toInt();
        return n;
    }
    // Only the name is filled. Every other box keeps its default.
    static PartnerRegister::Boxes named(const QString &nome) {
        PartnerRegister::Boxes b;
        b.name = nome;
        return b;
    }
    // Opens the register at the partner of that name, in edit.
    static void editAt(PartnerRegister &r, const QString &nome) {
        // An ASSERT inside a void helper returns from the helper only, so the calling test carries
        // on after a failure here.
        ASSERT_TRUE(r.search(nome));
        ASSERT_TRUE(r.modificar());
    }
    std::unique_ptr<FixedClock> clock;
};
}  // namespace

TEST_F(PartnersTest, RenameRewritesExactlyTheOldNameInTicketsAndLedger) {
    addPartner("POUSADA SOL");
    addPartner("POUSADA MAR");
    addAgentRows("POUSADA SOL");
    // Distractors: other case, extra blank, another partner, a prefix.
    for (const char *other : {"Pousada Sol", "POUSADA SOL ", "POUSADA MAR", "POUSADA"}) addAgentRows(other);

    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    editAt(r, "POUSADA SOL");
    EXPECT_EQ(r.nameBeforeEdit(), "POUSADA SOL");
    PartnerRegister::Boxes b = r.shownBoxes();
    b.name = "POUSADA SOL NASCENTE";
    // salvar renames the partner and rewrites the agent name in tickets and ledger, closed
    // comandas included.
    ASSERT_TRUE(r.salvar(b));

    EXPECT_EQ(agentRows("POUSADA SOL"), 0);
    EXPECT_EQ(agentRows("POUSADA SOL NASCENTE"), 4);  // open and closed comandas alike
    for (const char *other : {"Pousada Sol", "POUSADA SOL ", "POUSADA MAR", "POUSADA"})
        EXPECT_EQ(agentRows(other), 4) << other;
    EXPECT_EQ(r.state(), State::Browse);
    ASSERT_NE(r.currentPartner(), nullptr);
    EXPECT_EQ(r.currentPartner()->nome, "POUSADA MAR");  // the first in name order, not the one saved
}

TEST_F(PartnersTest, ARenameThatFailsPartWayChangesNothing) {
    addPartner("ZECA");
    addAgentRows("ZECA");
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON debito BEGIN SELECT RAISE(ABORT, 'no'); END"));
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    editAt(r, "ZECA");
    ScriptedDialogs dialogs;
    dialogs.expect("Erro ao gravar o cliente no banco de dados !!", MsgResult::OK);
    EXPECT_FALSE(r.salvar(named("JOSE")));
    EXPECT_EQ(agentRows("ZECA"), 4);
    EXPECT_EQ(db().scalar("SELECT Nome FROM clientes").toString(), "ZECA");
    // The register stays in Edit after the failure, so the operator can try the save again.
    EXPECT_EQ(r.state(), State::Edit);
}

TEST_F(PartnersTest, SaveRefusesAnEmptyNameATakenNameABadCommissionAndABadDate) {
    addPartner("ANA");
    addPartner("BIA");
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    struct Case {
        PartnerRegister::Boxes boxes;
        const char *message;
    };
    const auto commission = [](const QString &typed) {
        PartnerRegister::Boxes b = named("CAIO");
        b.commission = typed;
        return b;
    };
    PartnerRegister::Boxes badDate = named("CAIO");
    badDate.registrationDate = "31/02/2020";
    // A commission is a percentage of the fare from 0 to 100.
    const char *invalid = "Valor inválido em \"Comissão\"";
    const char *beyond = "Comissão acima do limite (no máximo 100 %)";
    // Names made only of blanks count as empty. A commission takes a comma as its decimal mark, so
    // "50.00" is invalid. A negative value is invalid rather than beyond the limit. Anything over
    // 100, even 100,01 or a huge integer, gets the "limit" message.
    const QList<Case> cases{{named(""), "Campo NOME DO CLIENTE em branco"},
                            {named("   "), "Campo NOME DO CLIENTE em branco"},
                            {named("BIA"), "Já existe um parceiro com este nome"},
                            {commission("dez"), invalid},
                            {commission("50.00"), invalid},
                            {commission("50 reais"), invalid},
                            {commission("-5"), invalid},
                            {commission("99999999999999"), beyond},
                            {commission("100,5"), beyond},
                            {commission("100,01"), beyond},
                            {badDate, "Data inválida"}};
    for (const Case &c : cases) {
        // Each case starts from a fresh novo and ends with cancel, so a refused save never leaks
        // into the next case.
        r.novo();
        ScriptedDialogs dialogs;
        dialogs.expect(c.message, MsgResult::OK);
        EXPECT_FALSE(r.salvar(c.boxes)) << c.message;
        EXPECT_EQ(r.state(), State::New);
        // Validation messages carry an empty title, unlike the delete question, which carries
        // applicationTitle().
        EXPECT_EQ(dialogs.messages().value(0).title, "");
        r.cancel();
    }
    // Renaming ANA to BIA is refused too; keeping her own name is not.
    editAt(r, "ANA");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Já existe um parceiro com este nome", MsgResult::OK);
        EXPECT_FALSE(r.salvar(named("BIA")));
    }
    // Keeping one's own name is allowed, so the duplicate check leaves out the partner being
    // edited.
    EXPECT_TRUE(r.salvar(named("ANA")));
    EXPECT_EQ(count("clientes"), 2);
}

TEST_F(PartnersTest, ANewPartnerGetsTheHomeAddressTodayAndZeroCommissionWhereEmpty) {
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    EXPECT_EQ(r.sairCaption(), "&Sair");
    r.novo();
    EXPECT_EQ(r.sairCaption(), "&Cancelar");
    // novo shows a Boxes equal to a default-built one, with every box empty.
    EXPECT_EQ(r.shownBoxes(), PartnerRegister::Boxes{});
    PartnerRegister::Boxes b = named("AGÊNCIA AZUL");
    // A commission box holding only underscores is taken as empty and stored as 0.
    b.commission = "__";
    b.paidOnBoard = true;
    ASSERT_TRUE(r.salvar(b));
    // After the save the caption returns to "Sair", without the ampersand it had right after
    // activate.
    EXPECT_EQ(r.sairCaption(), "Sair");
    const Partner p = Partners::all(db()).value(0);
    EXPECT_EQ(p.nome, "AGÊNCIA AZUL");
    // The city and state were left empty, so the save fills them from the home constants and takes
    // the date from the clock.
    EXPECT_EQ(p.cidade, Partners::kHomeCity);
    EXPECT_EQ(p.estado, Partners::kHomeState);
    EXPECT_EQ(p.datacadastro, QDate(2024, 3, 9));
    EXPECT_EQ(p.comissao.toDouble(), 0);
    EXPECT_TRUE(p.paga);
    EXPECT_EQ(r.savedCommission(), "0");

    // A typed date and a decimal commission are kept; a stored city is not replaced.
    r.search("AGÊNCIA");
    ASSERT_TRUE(r.modificar());
    b = r.shownBoxes();
    // A stored date is shown back as dd/MM/yyyy.
    EXPECT_EQ(b.registrationDate, "09/03/2024");
    b.cidade = "ITAJAI";
    b.registrationDate = "05/11/1980";
    // "12,5" is stored as 12.5 and boxesOf shows it back with the comma.
    b.commission = "12,5";
    ASSERT_TRUE(r.salvar(b));
    const Partner q = Partners::all(db()).value(0);
    EXPECT_EQ(q.cidade, "ITAJAI");
    EXPECT_EQ(q.datacadastro, QDate(1980, 11, 5));
    EXPECT_DOUBLE_EQ(q.comissao.toDouble(), 12.5);
    EXPECT_EQ(PartnerRegister::boxesOf(q).commission, "12,5");
    // The whole fare is the most a commission takes.
    r.search("AGÊNCIA");
    ASSERT_TRUE(r.modificar());
    b = r.shownBoxes();
    // 100 itself is accepted, while 100,01 above is refused as beyond the limit.
    b.commission = "100";
    ASSERT_TRUE(r.salvar(b));
    EXPECT_DOUBLE_EQ(Partners::all(db()).value(0).comissao.toDouble(), 100);
}

TEST_F(PartnersTest, FocusDefaultsFillOnlyEmptyBoxesOfANewPartner) {
    addPartner("ANA");
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    // In Browse, focusDefault hands back the box text unchanged. Only an empty box of a new
    // partner is filled, so a typed city stays and Edit fills nothing.
    EXPECT_EQ(r.focusDefault(Field::Cidade, ""), "");  // browse
    r.novo();
    EXPECT_EQ(r.focusDefault(Field::Cidade, ""), Partners::kHomeCity);
    EXPECT_EQ(r.focusDefault(Field::Estado, ""), Partners::kHomeState);
    EXPECT_EQ(r.focusDefault(Field::Cep, ""), Partners::kHomePostalCode);
    EXPECT_EQ(r.focusDefault(Field::Cidade, "ITAJAI"), "ITAJAI");
    r.cancel();
    ASSERT_TRUE(r.modificar());
    EXPECT_EQ(r.focusDefault(Field::Cidade, ""), "");
}

TEST_F(PartnersTest, SearchMakesTheFirstNameThatBeginsWithTheTextCurrent) {
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    // With no partners, even the empty text finds nothing, and the list stays hidden.
    EXPECT_FALSE(r.search(""));  // an empty register matches nothing
    EXPECT_FALSE(r.listVisible());
    for (const char *n : {"MARINA", "MAR AZUL", "ANA", "ana paula", "MARIA"}) addPartner(n);
    // Activated again so the register picks up the partners inserted after the first activate.
    r.activate();
    struct Case {
        const char *text;
        const char *current;  // nullptr: no match
    };
    // The empty text matches the first name, ANA. Matching is case-sensitive, so "an" finds "ana
    // paula", not ANA. "MAR" finds "MAR AZUL" because the blank sorts before "I". Trailing blanks
    // are not trimmed, so "MAR  " finds nothing, and "MARINAS" is longer than every name.
    const QList<Case> cases{{"", "ANA"},          {"MAR", "MAR AZUL"}, {"MARI", "MARIA"},
                            {"MARIN", "MARINA"},  {"an", "ana paula"}, {"MAR  ", nullptr},
                            {"MARINAS", nullptr}, {"X", nullptr}};
    for (const Case &c : cases) {
        const bool found = r.search(c.text);
        EXPECT_EQ(found, c.current != nullptr) << c.text;
        EXPECT_EQ(r.listVisible(), found) << c.text;
        if (c.current)
            EXPECT_EQ(r.currentPartner()->nome, c.current) << c.text;
        else
            EXPECT_EQ(r.currentPartner(), nullptr) << c.text;
    }
    EXPECT_FALSE(r.modificar());  // no partner current
}

// A search during an edit moves the list, never the partner the save and the delete act on.
TEST_F(PartnersTest, TheSaveActsOnThePartnerModificarTookNotOneASearchMovedTo) {
    addPartner("ANA");
    addPartner("BRUNO");
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    editAt(r, "ANA");
    PartnerRegister::Boxes b = r.shownBoxes();
    b.name = "ANA MARIA";
    // The search moves the current partner to BRUNO, yet the save below still renames ANA, the
    // partner taken by modificar.
    ASSERT_TRUE(r.search("BRU"));
    EXPECT_EQ(r.currentPartner()->nome, "BRUNO");
    ASSERT_TRUE(r.salvar(b));
    QStringList names;
    for (const Partner &p : Partners::all(db())) names.append(p.nome);
    EXPECT_EQ(names, QStringList({"ANA MARIA", "BRUNO"}));
}

TEST_F(PartnersTest, ApagarAsksInTheFullRegisterOnlyAndLeavesTicketsAlone) {
    addPartner("ANA");
    addPartner("BIA");
    addAgentRows("BIA");
    PartnerRegister full(db(), PartnerRegister::Kind::Full);
    full.activate();
    // Outside Edit, apagar returns false without asking anything.
    EXPECT_FALSE(full.apagar());  // only in edit
    editAt(full, "BIA");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Quer realmente apagar este cliente?", MsgResult::Cancel);
        EXPECT_FALSE(full.apagar());
        EXPECT_EQ(dialogs.messages().value(0).title, applicationTitle());
    }
    EXPECT_EQ(full.state(), State::Edit);
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Quer realmente apagar este cliente?", MsgResult::OK);
        EXPECT_TRUE(full.apagar());
    }
    EXPECT_EQ(full.state(), State::Browse);
    EXPECT_EQ(Partners::namesInStoredOrder(db()), QStringList{"ANA"});
    // Deleting a partner leaves every ticket and ledger row under its name in place.
    EXPECT_EQ(agentRows("BIA"), 4);

    PartnerRegister quick(db(), PartnerRegister::Kind::Quick);
    // The quick register activated with a name opens straight in New, with that name in the box.
    quick.activate("NOVA");
    EXPECT_EQ(quick.state(), State::New);
    EXPECT_EQ(quick.shownBoxes().name, "NOVA");
    quick.cancel();
    editAt(quick, "ANA");
    // The quick kind deletes without asking. The count drops to 0 because BIA was already deleted
    // above.
    EXPECT_TRUE(quick.apagar());  // no question
    EXPECT_EQ(count("clientes"), 0);
}

TEST_F(PartnersTest, TheQuickRegisterKeepsTheStoredOnBoardPaymentAndHandsBackTheCommission) {
    addPartner("ANA");  // paga = 1
    PartnerRegister quick(db(), PartnerRegister::Kind::Quick);
    quick.activate("ZÉ");
    PartnerRegister::Boxes b = quick.shownBoxes();
    b.commission = "7";
    // The quick register stores the new partner with paga false, as checked at the end.
    ASSERT_TRUE(quick.salvar(b));
    EXPECT_EQ(quick.savedName(), "ZÉ");
    EXPECT_EQ(quick.savedCommission(), "7");
    EXPECT_EQ(Partners::namesInStoredOrder(db()), QStringList({"ANA", "ZÉ"}));
    editAt(quick, "ANA");
    // Saving ANA's shown boxes through the quick register keeps her stored paga = 1.
    ASSERT_TRUE(quick.salvar(quick.shownBoxes()));
    EXPECT_TRUE(Partners::all(db()).value(0).paga);
    EXPECT_FALSE(Partners::all(db()).value(1).paga);
}

TEST_F(PartnersTest, ARenameLeavesTicketsThatAnotherPartnerOfTheSameNameStillNames) {
    // An older register may already hold two partners of one name.
    addPartner("DUPLO");
    addPartner("DUPLO");
    addAgentRows("DUPLO");
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    editAt(r, "DUPLO");
    // Another partner still carries the name DUPLO, so its tickets and ledger rows keep the old
    // name.
    ASSERT_TRUE(r.salvar(named("DUPLO II")));
    EXPECT_EQ(agentRows("DUPLO"), 4);
    EXPECT_EQ(agentRows("DUPLO II"), 0);
}

TEST_F(PartnersTest, CancelDropsTheEditAndANewPartner) {
    addPartner("ANA");
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    r.novo();
    r.cancel();
    EXPECT_EQ(r.state(), State::Browse);
    EXPECT_EQ(r.shownBoxes().name, "ANA");
    ASSERT_TRUE(r.modificar());
    r.cancel();
    EXPECT_EQ(count("clientes"), 1);
    // A rename after a cancelled Novo still runs the cascade.
    addAgentRows("ANA");
    editAt(r, "ANA");
    ASSERT_TRUE(r.salvar(named("ANNA")));
    EXPECT_EQ(agentRows("ANNA"), 4);
}

// The sheet is chosen by the name in the name box, in every state: during Novo by the typed name.
TEST_F(PartnersTest, TheSheetIsThatOfTheNameInTheNameBox) {
    // The two names share a prefix and hold an apostrophe. The sheet matches the whole name, not a
    // prefix.
    addPartner("D'ÁVILA TUR", 15);
    addPartner("D'ÁVILA");
    RecordingViewer viewer;
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    // The sheet goes to cliente.rpt as text lines, with each label padded to a common width.
    r.imprimir("D'ÁVILA TUR");
    ASSERT_EQ(viewer.shown.size(), 1);
    EXPECT_EQ(viewer.shown[0].file, "cliente.rpt");
    EXPECT_TRUE(viewer.shown[0].lines.contains("Cliente           : D'ÁVILA TUR"));
    EXPECT_TRUE(viewer.shown[0].lines.contains("Comissão          : 15"));
    EXPECT_FALSE(viewer.shown[0].lines.contains("Cliente           : D'ÁVILA"));
    r.novo();
    r.imprimir("D'ÁVILA");
    ASSERT_EQ(viewer.shown.size(), 2);
    EXPECT_TRUE(viewer.shown[1].lines.contains("Cliente           : D'ÁVILA"));
    r.imprimir("NINGUEM");  // no partner of that name: the sheet holds none
    ASSERT_EQ(viewer.shown.size(), 3);
    // An unknown name yields only the heading line and an empty line.
    EXPECT_EQ(viewer.shown[2].lines, QStringList({"CLIENTE", ""}));
}

TEST(PartnerPhones, TenOrElevenDigitsTakeTheirForm) {
    // Ten digits become (DD) NNNN-NNNN and eleven become (DD) NNNNN-NNNN, so 24999887766 becomes
    // (24) 99988-7766. Text already in that form and every other length are kept as typed.
    const std::pair<const char *, const char *> cases[] = {
        {"4833334444", "(48) 3333-4444"},
        {"24999887766", "(24) 99988-7766"},
        {"(24) 99988-7766", "(24) 99988-7766"},
        {"(48) 3333-4444", "(48) 3333-4444"},
        {"333344", "333344"},
        {"", ""},
        {"249998877661", "249998877661"},
    };
    for (const auto &[typed, shown] : cases) EXPECT_EQ(Partners::phoneText(typed), shown) << typed;
}

TEST_F(PartnersTest, ASavedPartnerIsInTheTerminalsListAtOnce) {
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    // Clearing the cached lists first shows that the save itself rebuilt the partner list.
    serverLists().reset();
    r.novo();
    ASSERT_TRUE(r.salvar(named("AGÊNCIA AZUL")));
    // Names sit between semicolons in the list, so ";NAME;" matches a whole entry.
    EXPECT_TRUE(serverLists().replies().partnerList.contains(";AGÊNCIA AZUL;"))
        << serverLists().replies().partnerList.toStdString();

    serverLists().reset();
    editAt(r, "AGÊNCIA AZUL");
    PartnerRegister::Boxes b = r.shownBoxes();
    b.name = "AGÊNCIA VERDE";
    ASSERT_TRUE(r.salvar(b));
    EXPECT_TRUE(serverLists().replies().partnerList.contains(";AGÊNCIA VERDE;"));
    // The rename replaces the old name in the list rather than adding the new one beside it.
    EXPECT_FALSE(serverLists().replies().partnerList.contains("AZUL"));
}

// A partner save or delete rebuilds the partner list alone: the "C" marks that product saves put on
// the cached comanda list and the product list stay as they were.
TEST_F(PartnersTest, APartnerChangeLeavesTheOtherTerminalListsAlone) {
    addPartner("ANA");
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    // Cached lists as the product saves leave them, with the "C" marks, so the test can check they
    // stay untouched.
    serverLists().setComandaLists("CC(co;; 101;* 2)", "(co; 101 - MARIA -  2;* 2)");
    serverLists().setProductList("(;COCA;5,00;BEBIDA;)");
    r.novo();
    ASSERT_TRUE(r.salvar(named("BETO")));
    editAt(r, "ANA");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Quer realmente apagar este cliente?", MsgResult::OK);
        ASSERT_TRUE(r.apagar());
    }
    // After the add and the delete, the list begins with its fixed "*Em branco;0;" entry followed
    // by BETO, since ANA is gone.
    EXPECT_TRUE(serverLists().replies().partnerList.startsWith("*Em branco;0;BETO;"))
        << serverLists().replies().partnerList.toStdString();
    EXPECT_EQ(serverLists().replies().comandaList, "CC(co;; 101;* 2)");
    EXPECT_EQ(serverLists().replies().comandaNameList, "(co; 101 - MARIA -  2;* 2)");
    EXPECT_EQ(serverLists().replies().productList, "(;COCA;5,00;BEBIDA;)");
}

TEST_F(PartnersTest, AnEmptyBoxIsStoredAsTheEmptyText) {
    PartnerRegister r(db(), PartnerRegister::Kind::Full);
    r.activate();
    ASSERT_TRUE(r.novo());
    PartnerRegister::Boxes b = named("ANA");
    b.endereco = QStringLiteral("");  // typed and cleared
    ASSERT_TRUE(r.salvar(b));
    // An empty box is stored as an empty text, not as NULL, so typeof reports "text".
    EXPECT_EQ(db().scalar("SELECT typeof(\"Endereço\") FROM clientes").toString(), "text");
}
