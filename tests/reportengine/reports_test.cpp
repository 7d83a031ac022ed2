/*
 * Tests runReport on a temporary database with a two-row table p. A report definition holds a file
 * name, a title, a query with named parameters and their types, fields with labels and kinds, and
 * a layout. runReport binds the typed parameters, formats each field by its kind and sends the
 * lines to a viewer window or to the current printer. Those outputs are captured by
 * RecordingViewer and the recording-printer fixture.
 */
#include <gtest/gtest.h>

#include "platform/database.h"
#include "reportengine/reports.h"
#include "support/recording_printer.h"
#include "support/recording_viewer.h"

namespace {
class ReportsTest : public RecordingPrinterTest {
  protected:
    void SetUp() override {
        RecordingPrinterTest::SetUp();
        ASSERT_TRUE(db.open(root() + "/r.db", "reports_test"));
        ASSERT_TRUE(db.exec(
            "CREATE TABLE p (id INTEGER PRIMARY KEY, nome TEXT, dia TEXT, taxa NUMERIC, ok INTEGER)"));
        ASSERT_TRUE(db.exec("INSERT INTO p (nome, dia, taxa, ok) VALUES ('ANA', '2024-03-09', 12.5, 1)"));
        // The doubled quote stores the name D'ÁVILA, and its date is NULL, so quoting, accents and
        // an empty date all get exercised.
        ASSERT_TRUE(db.exec("INSERT INTO p (nome, dia, taxa, ok) VALUES ('D''ÁVILA', NULL, 7, 0)"));
    }
    ReportDefinition sheet() const {
        using K = ReportField::Kind;
        return {
            "p.rpt",
            "PESSOA",
            "SELECT * FROM p WHERE id >= :from ORDER BY id",
            {{"from", QMetaType::LongLong}},
            {{"Nome", "nome"}, {"Dia", "dia", K::Date}, {"Taxa", "taxa", K::Number}, {"Ok", "ok", K::YesNo}},
            ReportDefinition::Layout::Sheet};
    }
    Database db;
};
}  // namespace

TEST_F(ReportsTest, ASheetShowsOneBlockPerRowSelectedByTheTypedParameter) {
    RecordingViewer viewer;
    ASSERT_TRUE(runReport(db, sheet(), {{"from", 1}}, ReportDestination::Window));
    ASSERT_EQ(viewer.shown.size(), 1);
    // A sheet gives the title and a blank line, then a block per row. Labels are padded to the
    // longest label, so "Dia" becomes "Dia  ". The date 2024-03-09 shows as 09/03/2024 and 12.5 as
    // "12,5", YesNo shows as Sim or Não, a NULL date shows empty, and a blank line follows each
    // block.
    EXPECT_EQ(viewer.shown[0].lines,
              QStringList({"PESSOA", "", "Nome : ANA", "Dia  : 09/03/2024", "Taxa : 12,5", "Ok   : Sim", "",
                           "Nome : D'ÁVILA", "Dia  : ", "Taxa : 7", "Ok   : Não", ""}));
    EXPECT_TRUE(printers->documents().isEmpty());
}

TEST_F(ReportsTest, AMissingOrUntypableParameterRunsNothing) {
    RecordingViewer viewer;
    QString error;
    EXPECT_FALSE(runReport(db, sheet(), {}, ReportDestination::Window, &error));
    EXPECT_TRUE(error.contains("from"));
    // The text "1 OR 1=1" cannot be read as a LongLong, so the report is refused before any query
    // runs.
    EXPECT_FALSE(runReport(db, sheet(), {{"from", "1 OR 1=1"}}, ReportDestination::Window, &error));
    EXPECT_TRUE(viewer.shown.isEmpty());
}

TEST_F(ReportsTest, ATableGoesToTheCurrentPrinter) {
    ReportDefinition table = sheet();
    table.layout = ReportDefinition::Layout::Table;
    table.fields = {{"Nome", "nome"}, {"Taxa", "taxa", ReportField::Kind::Number}};
    ASSERT_TRUE(runReport(db, table, {{"from", 2}}, ReportDestination::Printer));
    // A table gives the title, a blank line, a header of the labels joined by " | ", then one such
    // line per row. With from = 2, only the second row is printed.
    EXPECT_EQ(lastLines(), QStringList({"PESSOA", "", "Nome | Taxa", "D'ÁVILA | 7"}));
}
