#pragma once
// A live database, a fixed clock, an empty server window state and two recording printers
// ("Bar" at index 0, "Cozinha" at index 1) that the mirror switches on.
#include "platform/clock.h"
#include "state/serverlists.h"
#include "support/live_db.h"

class OrdersTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        serverLists().reset();
        serverLists().setKitchenDisplay({});
    }
    void TearDown() override {
        serverLists().reset();
        serverLists().setKitchenDisplay({});
        LiveDbTest::TearDown();
    }
    // Kitchen and bar switched on in the mirror, each on its own recording printer.
    void printersOn(bool kitchen = true, bool bar = true) {
        printers = RecordingPrinters::install({QStringLiteral("Bar"), QStringLiteral("Cozinha")},
                                              QStringLiteral("Bar"));
        SettingsMirror m = serverLists().mirror();
        m.barPrinter = QStringLiteral("0");
        m.barPrinting = bar ? QStringLiteral("1") : QStringLiteral("0");
        m.kitchenPrinter = QStringLiteral("1");
        m.kitchenPrinting = kitchen ? QStringLiteral("1") : QStringLiteral("0");
        serverLists().setMirror(m);
    }
    static bool exec(const QString &sql, const QVariantList &values = {}) { return db().exec(sql, values); }

    FixedClock clock{QDateTime(QDate(2024, 1, 15), QTime(14, 5, 9))};
};
