// The order screen's commit of an order of 10 lines (10 consumo rows, number and pedidos row in one
// transaction, 10 log lines, kitchen and bar papers on the recording printers) on a database that
// holds a busy day of 20,000 consumo rows, against a bare insert of 10 rows with its commit on the
// same database in the same run. Median and p99 per order.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "benchsupport.h"

#include "consumption/orderscreen.h"
#include "data/pdvdb.h"
#include "platform/database.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/recordingprinters.h"
#include "state/serverlists.h"

namespace {
constexpr int kDayRows = 20000;
constexpr int kLines = 10;

// Every order of the run is not for lunch.
class NotLunch : public DialogResponder {
  public:
    MsgResult msgBox(const MsgBoxRequest &) override { return MsgResult::No; }
    QString inputBox(const InputBoxRequest &) override { return {}; }
};

struct BusyDay {
    QTemporaryDir dir;
    Database &db = *new Database;  // never destroyed, as the live connection: it goes with the process
    NotLunch answers;
    bool ready = false;

    BusyDay() {
        DataRoot::use(dir.path());
        if (!PdvDb::open(db, dir.filePath(QStringLiteral("dia.db")), QStringLiteral("bench-screen")).ok())
            return;
        setDialogResponder(&answers);
        orderPrintersOn();

        Transaction t(db);
        bool filled = true;
        for (int i = 0; i < 200; ++i)
            filled &= db.exec(
                QStringLiteral(
                    "INSERT INTO passagens (numerodoticket, nome, cartao, comanda) VALUES (?, ?, 0, ?)"),
                {1000 + i, QStringLiteral("PASSAGEIRO %1").arg(i), i + 1});
        for (int i = 0; i < kLines; ++i)
            filled &= db.exec(
                QStringLiteral(
                    "INSERT INTO produtos (produto, \"valor venda\", grupo, bac1) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("ITEM%1").arg(i), 12.5,
                 i % 2 ? QStringLiteral("BEBIDA") : QStringLiteral("PORÇOES"), i + 1});
        for (int i = 0; i < kDayRows; ++i)
            filled &= db.exec(
                QStringLiteral(
                    "INSERT INTO consumo (ticketpas, ticketconsumo, produto, quantidade, valor, data, "
                    "vendedor, local, bac3, bac4, pedido, temp) "
                    "VALUES (?, ?, ?, 1, 12.5, '2024-01-15', '12:00:00', '00', 'BEBIDA', 'JOAO', ?, 0)"),
                {1000 + i % 200, QString::number(i % 200 + 1), QStringLiteral("ITEM%1").arg(i % kLines),
                 i / 5});
        ready = filled && t.commit();
    }
    static BusyDay &get() {
        static BusyDay d;
        return d;
    }
};

void BM_OrderScreenCommit10Lines(benchmark::State &state) {
    BusyDay &day = BusyDay::get();
    if (!day.ready) {
        state.SkipWithError("day not prepared");
        return;
    }
    OrderScreen screen(day.db);
    screen.open();
    std::vector<double> us;
    int comanda = 0;
    for (auto _ : state) {
        state.PauseTiming();
        screen.comandaEntered(QString::number(comanda++ % 200 + 1));
        for (int i = 1; i <= kLines; ++i) {
            screen.codeChanged(QString::number(i));
            screen.quantityEntered(QString::number(i), QStringLiteral("2"), screen.productName());
        }
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (!screen.commit()) state.SkipWithError("order not stored");
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    reportTimes(state, us);
}
BENCHMARK(BM_OrderScreenCommit10Lines)->Unit(benchmark::kMicrosecond);

void BM_Bare10RowInsertOnABusyDay(benchmark::State &state) {
    BusyDay &day = BusyDay::get();
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Transaction tx(day.db);
        for (int i = 0; i < kLines; ++i)
            if (!day.db.exec(
                    QStringLiteral("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, pedido) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {QStringLiteral("3"), QStringLiteral("ITEM%1").arg(i), 2, 25.0, 0}))
                state.SkipWithError("insert failed");
        if (!tx.commit()) state.SkipWithError("commit failed");
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    reportTimes(state, us);
}
BENCHMARK(BM_Bare10RowInsertOnABusyDay)->Unit(benchmark::kMicrosecond);
}  // namespace
