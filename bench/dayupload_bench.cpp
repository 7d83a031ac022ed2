// The upload of a day file of 20,000 consumo, 300 caixa and 300 passagens rows to the private
// MariaDB of scripts/test-mariadb (its PDV_TEST_MYSQL_* variables), first into empty tables and
// then again over the same day, beside a bare batched insert of the same 20,000 rows into the same
// server. Each run is one whole upload.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <vector>

#include "benchsupport.h"
#include "data/barco.h"
#include "data/pdvdb.h"
#include "export/dayupload.h"
#include "platform/database.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"

namespace {
constexpr int kLines = 20000;
constexpr int kPayments = 300;
constexpr int kTickets = 300;

struct Quiet : DialogResponder {
    MsgResult msgBox(const MsgBoxRequest &) override { return MsgResult::OK; }
    QString inputBox(const InputBoxRequest &) override { return {}; }
};

struct UploadFixture {
    QTemporaryDir dir;
    QString file;
    RemoteSettings settings;
    QString error;
    Quiet quiet;

    UploadFixture() {
        setDialogResponder(&quiet);
        settings.host = qEnvironmentVariable("PDV_TEST_MYSQL_HOST");
        settings.port = qEnvironmentVariableIntValue("PDV_TEST_MYSQL_PORT");
        settings.user = qEnvironmentVariable("PDV_TEST_MYSQL_USER");
        settings.password = qEnvironmentVariable("PDV_TEST_MYSQL_PASSWORD");
        settings.database = QStringLiteral("pdv_bench_upload");
        if (settings.host.isEmpty()) {
            error = "no test server: eval \"$(scripts/test-mariadb start)\" first";
            return;
        }
        DataRoot::use(dir.path());
        if (!makeDatabase()) return;
        file = makeDayFile(kLines);
    }
    // The database stays on the throwaway server; the next run starts it afresh.
    ~UploadFixture() { setDialogResponder(nullptr); }

    bool admin(const QString &sql) {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("bench-admin")));
        if (q.exec(sql)) return true;
        error = sql + ": " + q.lastError().text();
        return false;
    }

    bool makeDatabase() {
        QSqlDatabase a = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("bench-admin"));
        a.setHostName(settings.host);
        a.setPort(settings.port);
        a.setUserName(settings.user);
        a.setPassword(settings.password);
        if (!a.open()) {
            error = a.lastError().text();
            return false;
        }
        QFile schema(QStringLiteral(PDV_SOURCE_DIR "/src/export/remote-schema.sql"));
        if (!schema.open(QIODevice::ReadOnly)) {
            error = "remote-schema.sql not found";
            return false;
        }
        if (!admin(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(settings.database)) ||
            !admin(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(settings.database)) ||
            !admin(QStringLiteral("USE `%1`").arg(settings.database)))
            return false;
        QStringList lines;
        for (const QString &l : QString::fromUtf8(schema.readAll()).split('\n'))
            if (!l.trimmed().startsWith(QLatin1String("--"))) lines.append(l);
        for (const QString &s : lines.join('\n').split(';'))
            if (!s.trimmed().isEmpty() && !admin(s)) return false;
        // The bare insert's own table, shaped as consumo.
        return admin(QStringLiteral("CREATE TABLE bare LIKE consumo"));
    }

    // A day file of `lines` consumo lines; empty with the error set when it could not be made.
    QString makeDayFile(int lines) {
        Database db;
        const QString live = dir.filePath(QStringLiteral("live-%1.db").arg(lines));
        if (!PdvDb::open(db, live, QStringLiteral("bench-day")).ok()) return {};
        bool ok = Barco::writeLogin(db, QStringLiteral("ANA"), QDateTime(QDate(2024, 3, 9), QTime(8, 0)));
        Transaction tx(db);
        for (int i = 0; ok && i < lines; ++i)
            ok = db.exec(
                QStringLiteral("INSERT INTO consumo (ticketpas, ticketconsumo, produto, quantidade, valor, "
                               "data, vendedor, local, bac3, bac4, pedido) VALUES (?, ?, 'CERVEJA', 2, "
                               "13.5, '2024-03-09', '14:05:00', 'XX', 'BAR', 'ANA', ?)"),
                {i, QString::number(i % 300), i / 3});
        for (int i = 0; ok && i < kPayments; ++i)
            ok = db.exec(
                QStringLiteral("INSERT INTO caixa (passagem, consumo, taxaserv, total, dinheiro, comanda, "
                               "data, cedito, pix) VALUES (80, 200, 20, 300, 300, ?, '2024-03-09', 0, 0)"),
                {i});
        for (int i = 0; ok && i < kTickets; ++i)
            ok = db.exec(
                QStringLiteral("INSERT INTO passagens (numerodoticket, agente, DataDoticket, \"Preço\", "
                               "passageiros, nome, pago, data, cartao, comanda) VALUES (?, 'AGENTE', "
                               "'09/03/2024', 80, 2, 'NOME', 'COBRAR', '2024-03-09', 1, ?)"),
                {i, i});
        ok = ok && tx.commit();
        db.close();
        // Outside enviar/, so the upload leaves it in place.
        const QString made = dir.filePath(QStringLiteral("%1/09032024200000.db").arg(lines));
        if (!ok || !QDir().mkpath(dir.filePath(QString::number(lines))) || !Database::copyFile(live, made)) {
            error = "the day file could not be made";
            return {};
        }
        return made;
    }

    bool upload() {
        DayUpload up(settings, QString());
        const UploadResult r = up.run({{file, QStringLiteral("09032024200000.db"), {}}}, 0);
        return r.kind == UploadResult::Kind::Complete;
    }

    bool bareInsert() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("bench-bare"));
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        db.setDatabaseName(settings.database);
        bool ok = db.open() && db.transaction();
        const QString one = QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        QStringList rows;
        for (int r = 0; r < 200; ++r) rows.append(one);
        QSqlQuery q(db);
        ok = ok && q.prepare(QStringLiteral(
                                 "INSERT INTO bare (dia, ticketpas, ticketconsumo, produto, quantidade, "
                                 "valor, data, bac1, bac2, vendedor, local, bac3, bac4, pedido) VALUES ") +
                             rows.join(','));
        for (int b = 0; ok && b < kLines / 200; ++b) {
            int p = 0;
            for (int r = 0; r < 200; ++r) {
                const int i = b * 200 + r;
                for (const QVariant &v :
                     QVariantList{QStringLiteral("09/03/2024"), i, QString::number(i % 300),
                                  QStringLiteral("CERVEJA"), 2, QStringLiteral("13.5000"), QDate(2024, 3, 9),
                                  0, QVariant(), QStringLiteral("14:05:00"), QStringLiteral("XX"),
                                  QStringLiteral("BAR"), QStringLiteral("ANA"), i / 3})
                    q.bindValue(p++, v);
            }
            ok = q.exec();
        }
        ok = ok && db.commit();
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench-bare"));
        return ok;
    }

    static UploadFixture &get() {
        static UploadFixture f;
        return f;
    }
};

void run(benchmark::State &state, bool fresh, bool bare) {
    UploadFixture &f = UploadFixture::get();
    if (!f.error.isEmpty()) {
        state.SkipWithError(f.error.toStdString().c_str());
        return;
    }
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh || bare)
            for (const char *t : {"consumo", "caixa", "passagens", "bare"})
                f.admin(QStringLiteral("TRUNCATE %1").arg(t));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (!(bare ? f.bareInsert() : f.upload())) {
            state.SkipWithError("the upload failed");
            return;
        }
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    reportTimes(state, us);
}

void BM_DayUploadFirst(benchmark::State &state) {
    run(state, true, false);
}
void BM_DayUploadAgain(benchmark::State &state) {
    run(state, false, false);
}
void BM_BareBatchedInsert20000(benchmark::State &state) {
    run(state, false, true);
}
}  // namespace

bool benchUpload(int lines, RemoteSettings *settings, DayFile *file, QString *error) {
    UploadFixture &f = UploadFixture::get();
    static QHash<int, QString> files;
    if (f.error.isEmpty() && !files.contains(lines)) files.insert(lines, f.makeDayFile(lines));
    *error = f.error;
    if (!error->isEmpty()) return false;
    *settings = f.settings;
    *file = {files.value(lines), QStringLiteral("09032024200000.db"), {}};
    return f.admin(QStringLiteral("TRUNCATE consumo"));
}

BENCHMARK(BM_BareBatchedInsert20000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DayUploadFirst)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DayUploadAgain)->Unit(benchmark::kMillisecond)->Iterations(10);
