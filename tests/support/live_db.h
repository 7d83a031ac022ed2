#pragma once
// A fresh data root with the live pdv.db opened on it (created with its settings rows), a recording
// printer list, and the shared console state back at its design values.
#include <memory>

#include "data/barco.h"
#include "data/pdvdb.h"
#include "data/schema.h"
#include "state/consolestate.h"
#include "support/qt_print.h"
#include "support/recording_printer.h"

class LiveDbTest : public RecordingPrinterTest {
  protected:
    void SetUp() override {
        RecordingPrinterTest::SetUp();
        ASSERT_TRUE(PdvDb::openLive().ok());
        console().reset();
    }
    void TearDown() override {
        PdvDb::closeLive();
        RecordingPrinterTest::TearDown();
    }
    std::unique_ptr<QTemporaryDir> caseRoot;
    // A new, empty data root and database within the same test (for tables of cases).
    void freshRoot() {
        PdvDb::closeLive();
        caseRoot = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(caseRoot->isValid());
        ASSERT_TRUE(DataRoot::use(caseRoot->path()));
        ASSERT_TRUE(PdvDb::openLive().ok());
        printers = RecordingPrinters::install();
        console().reset();
    }
    static Database &db() { return PdvDb::live(); }
    static int count(const QString &table) {
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Schema::quote(table))).toInt();
    }
    // Comanda 12 sold twice: ticket 100, settled, with two paid lines (COCA 1 x 5,00 and CERVEJA
    // 3 x 8,00, as the terminals store them, with the ticket's number), then ticket 200, open, with
    // one line (AGUA 2 x 3,00). Lines of another comanda stand between them.
    struct ReusedComanda {
        qint64 settledTicket = 0, openTicket = 0;
        qint64 paidLine = 0, openLine = 0;
    };
    static ReusedComanda reusedComanda() {
        ReusedComanda r;
        const auto ticket = [](int number, bool settled) {
            EXPECT_TRUE(db().exec(
                "INSERT INTO passagens (numerodoticket, DataDoticket, \"Preço\", passageiros, nome, pago, "
                "cartao, comanda) VALUES (?, '09/03/2024', 50, 1, 'ANA', 'COBRAR', ?, 12)",
                {number, settled ? 1 : 0}));
            return db().scalar("SELECT max(codigo) FROM passagens").toLongLong();
        };
        const auto line = [](const char *comanda, int ticket, const char *product, int quantity, int value) {
            EXPECT_TRUE(
                db().exec("INSERT INTO consumo (ticketpas, ticketconsumo, produto, quantidade, valor, "
                          "data) VALUES (?, ?, ?, ?, ?, '2024-03-09')",
                          {ticket, comanda, product, quantity, value}));
            return db().scalar("SELECT max(codigo) FROM consumo").toLongLong();
        };
        r.settledTicket = ticket(100, true);
        r.paidLine = line("12", 100, "COCA", 1, 5);
        line("12", 100, "CERVEJA", 3, 24);
        line("7", 70, "COCA", 1, 5);
        r.openTicket = ticket(200, false);
        r.openLine = line("12", 200, "AGUA", 2, 6);
        return r;
    }
    // Switches the general printer role on, at the index of the first printer of a one-printer list.
    void generalPrinterOn() {
        printers = RecordingPrinters::install({QStringLiteral("Geral")}, QStringLiteral("Geral"));
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::General).enabled, 1},
                                            {Barco::role(PrinterRole::General).index, QStringLiteral("0")}}));
    }
};
