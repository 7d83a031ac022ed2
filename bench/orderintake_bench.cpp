// One order of 5 items through the order intake (number, consumo rows, pedidos row, log line,
// kitchen and bar papers on the recording printers) against a bare insert of 5 rows with its
// commit, both on the live database with its synchronous=FULL. Median and p99 per order.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "benchsupport.h"

#include "data/pdvdb.h"
#include "daylog/operatorlog.h"
#include "orders/orderintake.h"
#include "platform/dataroot.h"
#include "platform/recordingprinters.h"
#include "state/serverlists.h"

namespace {
struct LiveRoot {
    QTemporaryDir dir;
    LiveRoot() {
        DataRoot::use(dir.path());
        PdvDb::openLive();
        orderPrintersOn();
    }
    static LiveRoot &get() {
        static LiveRoot r;
        return r;
    }
};

bool insertItems(const Database &db, int number) {
    for (int i = 0; i < 5; ++i)
        if (!db.exec(QStringLiteral("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, pedido) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {QStringLiteral("3"), QStringLiteral("ITEM%1").arg(i), 1, 12.5, number}))
            return false;
    return true;
}

void BM_OrderIntake5Items(benchmark::State &state) {
    LiveRoot::get();
    const Database &db = PdvDb::live();
    IncomingOrder o;
    o.comanda = QStringLiteral("3");
    o.seller = QStringLiteral("JOAO");
    o.deck = QStringLiteral("bor");
    o.kitchen = {{"1", "BATATA"}, {"1", "PEIXE"}, {"2", "PF"}};
    o.bar = {{"1", "COCA"}, {"1", "SUCO"}};
    o.kitchenTexts = {OrderIntake::routingText(o.comanda, {{1, "BATATA"}, {1, "PEIXE"}, {2, "PF"}})};
    o.barText = OrderIntake::routingText(o.comanda, {{1, "COCA"}, {1, "SUCO"}});
    o.logLine = OperatorLog::stamped(LogToken::terminalOrder(1) + "3;1-BATATA;Sem;sem;;JOAO;bor");
    o.storeRows = insertItems;
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!OrderIntake::take(db, o).stored) state.SkipWithError("order not stored");
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    reportTimes(state, us);
}
BENCHMARK(BM_OrderIntake5Items)->Unit(benchmark::kMicrosecond);

void BM_Bare5RowInsert(benchmark::State &state) {
    LiveRoot::get();
    const Database &db = PdvDb::live();
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Transaction tx(db);
        if (!insertItems(db, 0) || !tx.commit()) state.SkipWithError("insert failed");
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    reportTimes(state, us);
}
BENCHMARK(BM_Bare5RowInsert)->Unit(benchmark::kMicrosecond);
}  // namespace
