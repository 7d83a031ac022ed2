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
    // Switches the general printer role on, at the index of the first printer of a one-printer list.
    void generalPrinterOn() {
        printers = RecordingPrinters::install({QStringLiteral("Geral")}, QStringLiteral("Geral"));
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::General).enabled, 1},
                                            {Barco::role(PrinterRole::General).index, QStringLiteral("0")}}));
    }
};
