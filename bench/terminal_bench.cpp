// The terminal server over loopback: the reply time of "comandas" with 300 open tickets and of a
// 5-item "P" (printing on the recording printers) beside a bare loopback echo; and the load of
// terminals 1 and 2, then of all four terminals with the kitchen display asking for its list,
// sending 1,000 orders each as fast as their replies come; then four terminals sending 1,000
// five-item orders each on a day that already holds 16,000 orders, against the same four terminals
// answered by a server that only does a bare 5-row insert and commit per order, against a lone bare
// insert with nobody in line, and the first 1,000 replies against the last 1,000; then the same four
// terminals answered by the program's server window with the console and the server window shown,
// the log printout off and on the built-in PDF printer. Median and p99.
// Also "comandas" asked while a day file goes to the remote database.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include "app/ui/start.h"
#include "app/ui/wiring.h"
#include "benchsupport.h"
#include "data/barco.h"
#include "data/pdvdb.h"
#include "daylog/logpdf.h"
#include "export/uploadthread.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/inisettings.h"
#include "platform/printer.h"
#include "platform/printing/systemprinters.h"
#include "platform/recordingprinters.h"
#include "platform/textfile.h"
#include "platform/ui/forms.h"
#include "server/terminalserver.h"
#include "server/ui/servidor.h"
#include "settings/ui/configuracao.h"
#include "state/serverlists.h"
#include "state/serverstate.h"

namespace {
struct Root {
    QTemporaryDir dir;
    TerminalServer *server = nullptr;
    Root() {
        DataRoot::use(dir.path());
        PdvDb::openLive();
        for (TcpService s : {TcpService::Terminal1, TcpService::Terminal2, TcpService::Terminal3,
                             TcpService::Terminal4, TcpService::KitchenDisplay, TcpService::Validator,
                             TcpService::SocketReset, TcpService::PassengerCount})
            IniSettings::setValue(servicePortKey(s), 0);
        // The clients below keep their connections across benchmarks, silent in between: a limit
        // that is there, as in the program, but never reached.
        IniSettings::setValue(QStringLiteral("tcp/idle_limit"), 24 * 3600);
        RecordingPrinters::install({QStringLiteral("Bar"), QStringLiteral("Cozinha")});
        const Database &db = PdvDb::live();
        bool filled = db.exec(
            QStringLiteral("INSERT INTO produtos (produto, \"valor venda\", grupo, disponivel) VALUES "
                           "('BATATA', 20, 'PORÇOES', 1), ('PF', 30, 'ALMOÇO', 1), "
                           "('COCA', 5, 'BEBIDA', 1), ('SUCO', 6, 'BEBIDA', 1)"));
        for (int c = 1; c <= 300; ++c)
            filled = filled && db.exec(QStringLiteral("INSERT INTO passagens (numerodoticket, nome, comanda, "
                                                      "passageiros) VALUES (?, 'PASSAGEIRO', ?, 2)"),
                                       {c, c});
        if (!filled) qFatal("the benchmark tickets could not be stored");
        ServerState::rebuild(db);
        SettingsMirror m = serverLists().mirror();
        m.barPrinter = QStringLiteral("0");
        m.barPrinting = QStringLiteral("1");
        m.kitchenPrinter = QStringLiteral("1");
        m.kitchenPrinting = QStringLiteral("1");
        serverLists().setMirror(m);
        server = new TerminalServer;
        server->start();
    }
    static Root &get() {
        static Root r;
        return r;
    }
};

bool waitUntil(const std::function<bool()> &done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Client {
    QTcpSocket socket;
    QByteArray received;
    explicit Client(int port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool ask(const QByteArray &message, const QByteArray &until) {
        received.clear();
        socket.write(message);
        return waitUntil([&] { return received.endsWith(until); });
    }
};

template <class Step>
void timed(benchmark::State &state, Step step) {
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer e;
        e.start();
        if (!step()) state.SkipWithError("no reply");
        us.push_back(double(e.nsecsElapsed()) / 1000.0);
    }
    reportTimes(state, us);
}

void BM_LoopbackEcho(benchmark::State &state) {
    QTcpServer echo;
    echo.listen(QHostAddress::LocalHost, 0);
    QTcpSocket *peer = nullptr;
    QObject::connect(&echo, &QTcpServer::newConnection, [&] {
        peer = echo.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, [&] { peer->write(peer->readAll()); });
    });
    Client c(echo.serverPort());
    timed(state, [&] { return c.ask("comandas", "comandas"); });
}
BENCHMARK(BM_LoopbackEcho)->Unit(benchmark::kMicrosecond);

// One connection per terminal (5: the kitchen display) for every run: a port listens again only
// at the next tick.
Client &terminal(int t) {
    static std::array<std::unique_ptr<Client>, 5> clients;
    std::unique_ptr<Client> &c = clients.at(t - 1);
    if (!c) c = std::make_unique<Client>(Root::get().server->socket(t).localPort());
    return *c;
}

void BM_Comandas300Tickets(benchmark::State &state) {
    Client &c = terminal(1);
    timed(state, [&] { return c.ask("comandas", ")"); });
}
BENCHMARK(BM_Comandas300Tickets)->Unit(benchmark::kMicrosecond);

// Terminal 1 asks "comandas" again and again, each as soon as its reply came, while a day file of
// 150,000 consumo lines goes to the private MariaDB on the upload's own thread: the reply beside
// BM_Comandas300Tickets, the same request with no upload.
void BM_ComandasDuringAnUpload(benchmark::State &state) {
    Client &c = terminal(1);
    RemoteSettings settings;
    DayFile file;
    QString error;
    if (!benchUpload(150000, &settings, &file, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    std::vector<double> us;
    for (auto _ : state) {
        UploadThread upload;
        auto result = std::make_shared<UploadResult>();
        QElapsedTimer run;
        run.start();
        upload.start([settings, file, result] { *result = DayUpload(settings, QString()).run({file}, 0); });
        while (upload.running()) {
            QElapsedTimer e;
            e.start();
            if (!c.ask("comandas", ")")) state.SkipWithError("no reply");
            us.push_back(double(e.nsecsElapsed()) / 1000.0);
        }
        if (result->kind != UploadResult::Kind::Complete) state.SkipWithError("the upload failed");
        state.counters["upload_s"] = double(run.elapsed()) / 1000.0;
        state.counters["replies"] = double(us.size());
    }
    reportTimes(state, us);
}
BENCHMARK(BM_ComandasDuringAnUpload)->Unit(benchmark::kMillisecond)->Iterations(1);

// The five-item order of the order benchmarks.
const QByteArray kFiveItemOrder =
    "P;a;b;12;1;BATATA;Sem;sem;12;1;PF;Sem;sem;12;2;COCA;Sem;gelo;12;1;SUCO;Sem;sem;"
    "12;1;BATATA;Sem;sem;bor;JOAO;0x";

// The order with the next comanda in its items. The orders go round the 300 open comandas, as a
// service's do: by the end of a day a comanda holds some hundreds of lines, never the whole day's
// (an order reads the lines of its comanda, to keep it within its bound).
QByteArray onNextComanda(const QByteArray &order) {
    static int next = 0;
    const QByteArray comanda = QByteArray::number(1 + next++ % 300);
    QList<QByteArray> fields = order.split(';');
    // Three fields of header, five an item (the comanda first), three of trailer.
    for (qsizetype i = 3; i + 3 < fields.size(); i += 5) fields[i] = comanda;
    return fields.join(';');
}

void BM_Order5Items(benchmark::State &state) {
    Client &c = terminal(2);
    timed(state, [&] { return c.ask(onNextComanda(kFiveItemOrder), "ok"); });
}
BENCHMARK(BM_Order5Items)->Unit(benchmark::kMicrosecond);

// Whether the orders since firstNumber are `orders` one-line orders: as many rows, as many order
// numbers, unique and without gaps.
bool ordersIntact(const Database &db, int firstNumber, int rowsBefore, int orders) {
    const int numbers =
        db.scalar(QStringLiteral("SELECT count(DISTINCT pedido_numero) FROM pedidos WHERE pedido_numero > ?"),
                  {firstNumber})
            .toInt();
    const int last = db.scalar(QStringLiteral("SELECT MAX(pedido_numero) FROM pedidos")).toInt();
    const int rows = db.scalar(QStringLiteral("SELECT count(*) FROM consumo")).toInt() - rowsBefore;
    return numbers == orders && last == firstNumber + orders && rows == orders;
}

// Terminals 1 and 2 each send 1,000 orders, each as soon as its previous reply came.
void BM_TwoTerminals1000OrdersEach(benchmark::State &state) {
    Root::get();
    const Database &db = PdvDb::live();
    for (auto _ : state) {
        const int firstNumber =
            db.scalar(QStringLiteral("SELECT COALESCE(MAX(pedido_numero), 0) FROM pedidos")).toInt();
        const int rowsBefore = db.scalar(QStringLiteral("SELECT count(*) FROM consumo")).toInt();
        Client &a = terminal(1);
        Client &b = terminal(2);
        a.received.clear();
        b.received.clear();
        int sentA = 0, sentB = 0, okA = 0, okB = 0;
        const QByteArray order = "P;a;b;7;1;COCA;Sem;sem;bom;ANA;0x";
        QObject scope;  // the two senders below end with this run
        QObject::connect(&a.socket, &QTcpSocket::readyRead, &scope, [&] {
            if (a.received.endsWith("ok")) {
                a.received.clear();
                if (++okA < 1000) a.socket.write(onNextComanda(order)), ++sentA;
            }
        });
        QObject::connect(&b.socket, &QTcpSocket::readyRead, &scope, [&] {
            if (b.received.endsWith("ok")) {
                b.received.clear();
                if (++okB < 1000) b.socket.write(onNextComanda(order)), ++sentB;
            }
        });
        a.socket.write(onNextComanda(order)), ++sentA;
        b.socket.write(onNextComanda(order)), ++sentB;
        if (!waitUntil([&] { return okA == 1000 && okB == 1000; }, 600000))
            state.SkipWithError("orders unanswered");
        if (!ordersIntact(db, firstNumber, rowsBefore, 2000))
            state.SkipWithError("orders lost, doubled or numbered with gaps");
        state.counters["orders"] = okA + okB;
    }
}
BENCHMARK(BM_TwoTerminals1000OrdersEach)->Unit(benchmark::kMillisecond)->Iterations(1);

// Terminals 1 to 4 each send 1,000 kitchen orders, each as soon as its previous reply came, while
// the kitchen display takes the pushes and asks for its list after each read.
void BM_FourTerminals1000OrdersEachAndTheDisplay(benchmark::State &state) {
    Root::get();
    const Database &db = PdvDb::live();
    constexpr int kOrders = 1000;
    for (auto _ : state) {
        const int firstNumber =
            db.scalar(QStringLiteral("SELECT COALESCE(MAX(pedido_numero), 0) FROM pedidos")).toInt();
        const int rowsBefore = db.scalar(QStringLiteral("SELECT count(*) FROM consumo")).toInt();
        const QByteArray order = "P;a;b;7;1;BATATA;Sem;sem;bom;ANA;0x";
        QObject scope;  // the senders below end with this run
        std::array<int, 4> ok{};
        for (int t = 1; t <= 4; ++t) {
            Client &c = terminal(t);
            c.received.clear();
            QObject::connect(&c.socket, &QTcpSocket::readyRead, &scope, [&c, &ok, t, &order] {
                if (!c.received.endsWith("ok")) return;
                c.received.clear();
                if (++ok[t - 1] < kOrders) c.socket.write(onNextComanda(order));
            });
        }
        Client &display = terminal(5);
        qint64 displayBytes = 0;
        QObject::connect(&display.socket, &QTcpSocket::readyRead, &scope, [&] {
            displayBytes += display.received.size();
            display.received.clear();
            display.socket.write("pedidos");
        });
        display.socket.write("pedidos");
        for (int t = 1; t <= 4; ++t) terminal(t).socket.write(onNextComanda(order));
        const auto allAnswered = [&] {
            return std::all_of(ok.begin(), ok.end(), [](int n) { return n == kOrders; });
        };
        if (!waitUntil(allAnswered, 1200000)) state.SkipWithError("orders unanswered");
        if (!ordersIntact(db, firstNumber, rowsBefore, 4 * kOrders))
            state.SkipWithError("orders lost, doubled or numbered with gaps");
        if (displayBytes == 0) state.SkipWithError("the kitchen display heard nothing");
        state.counters["orders"] = ok[0] + ok[1] + ok[2] + ok[3];
        state.counters["display_kB"] = double(displayBytes) / 1000.0;
    }
}
BENCHMARK(BM_FourTerminals1000OrdersEachAndTheDisplay)->Unit(benchmark::kMillisecond)->Iterations(1);

// A day already holding 16,000 orders of one line each.
bool fillTheDay(const Database &db, int orders) {
    Transaction t(db);
    const int first =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(pedido_numero), 0) FROM pedidos")).toInt();
    for (int n = first + 1; n <= first + orders; ++n) {
        if (!db.exec(QStringLiteral("INSERT INTO pedidos (pedido_numero, comanda, vendedor, data, hora, bac) "
                                    "VALUES (?, ?, 'ANA', '2024-01-15', '10:00:00', 0)"),
                     {n, 1 + n % 300}))
            return false;
        if (!db.exec(QStringLiteral("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, pedido) "
                                    "VALUES (?, 'COCA', 1, 5, ?)"),
                     {QString::number(1 + n % 300), n}))
            return false;
    }
    return t.commit();
}

// Four terminals each send `orders` copies of the order, each as soon as its previous reply came.
// The reply times (microseconds) in the order the replies came; empty when some never came.
std::vector<double> fourTerminalsInLine(const std::array<Client *, 4> &terminals, const QByteArray &order,
                                        int orders) {
    QObject scope;  // the senders below end with this run
    std::array<int, 4> ok{};
    std::array<QElapsedTimer, 4> sent;
    std::vector<std::pair<qint64, double>> replies;  // (answered at, reply time)
    QElapsedTimer run;
    run.start();
    for (int t = 0; t < 4; ++t) {
        Client &c = *terminals.at(t);
        c.received.clear();
        QObject::connect(&c.socket, &QTcpSocket::readyRead, &scope, [&, t] {
            Client &me = *terminals.at(t);
            if (!me.received.endsWith("ok")) return;
            me.received.clear();
            replies.emplace_back(run.nsecsElapsed(), double(sent.at(t).nsecsElapsed()) / 1000.0);
            if (++ok.at(t) < orders) {
                const QByteArray next = onNextComanda(order);
                sent.at(t).start();
                me.socket.write(next);
            }
        });
    }
    for (int t = 0; t < 4; ++t) {
        const QByteArray next = onNextComanda(order);
        sent.at(t).start();
        terminals.at(t)->socket.write(next);
    }
    const auto allAnswered = [&] {
        return std::all_of(ok.begin(), ok.end(), [&](int n) { return n == orders; });
    };
    if (!waitUntil(allAnswered, 1200000)) return {};
    std::sort(replies.begin(), replies.end());
    std::vector<double> us;
    for (const auto &r : replies) us.push_back(r.second);
    return us;
}

// A server that does nothing but the bare 5-row insert and commit for each whole order it reads
// ("...x") and answers "ok": what four terminals in line would wait for with no order work at all.
class BareInsertServer {
  public:
    BareInsertServer() {
        listener_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&listener_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *peer = listener_.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(peer, &QTcpSocket::readyRead, [peer, buffer] {
                    *buffer += peer->readAll();
                    if (!buffer->endsWith('x')) return;
                    buffer->clear();
                    peer->write(insertFiveRows() ? "ok" : "no");
                });
            }
        });
    }
    ~BareInsertServer() {
        (void)PdvDb::live().exec(QStringLiteral("DELETE FROM consumo WHERE ticketconsumo = '98'"));
    }
    int port() const { return listener_.serverPort(); }

  private:
    static bool insertFiveRows() {
        const Database &db = PdvDb::live();
        Transaction tx(db);
        for (int r = 0; r < 5; ++r)
            if (!db.exec(QStringLiteral("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor) "
                                        "VALUES ('98', 'COCA', 1, 5)")))
                return false;
        return tx.commit();
    }
    QTcpServer listener_;
};

// The four terminals' orders answered by the bare insert server: the reply times as
// fourTerminalsInLine() gives them.
std::vector<double> bareServerInLine(int orders) {
    BareInsertServer server;
    std::array<std::unique_ptr<Client>, 4> clients;
    for (auto &c : clients) c = std::make_unique<Client>(server.port());
    return fourTerminalsInLine({clients[0].get(), clients[1].get(), clients[2].get(), clients[3].get()},
                               kFiveItemOrder, orders);
}

// Terminals 1 to 4 each send 1,000 five-item orders, each as soon as its previous reply came, on a
// day already holding 16,000 orders. In the same run, as baselines: the same four terminals' orders
// answered by the bare insert server above, and 200 bare 5-row inserts and commits with nobody
// waiting in line.
void BM_FourTerminalsOnAFullDay(benchmark::State &state) {
    Root::get();
    const Database &db = PdvDb::live();
    constexpr int kOrders = 1000;
    if (!fillTheDay(db, 16000)) {
        state.SkipWithError("the day could not be filled");
        return;
    }
    for (auto _ : state) {
        std::vector<double> bare;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer t;
            t.start();
            Transaction tx(db);
            bool ok = true;
            for (int r = 0; r < 5 && ok; ++r)
                ok =
                    db.exec(QStringLiteral("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor) "
                                           "VALUES ('99', 'COCA', 1, 5)"));
            if (!ok || !tx.commit()) state.SkipWithError("bare insert failed");
            bare.push_back(double(t.nsecsElapsed()) / 1000.0);
        }
        (void)db.exec(QStringLiteral("DELETE FROM consumo WHERE ticketconsumo = '99'"));

        const std::vector<double> bareServer = bareServerInLine(kOrders);
        const std::vector<double> all = fourTerminalsInLine(
            {&terminal(1), &terminal(2), &terminal(3), &terminal(4)}, kFiveItemOrder, kOrders);
        if (all.empty() || bareServer.empty()) {
            state.SkipWithError("orders unanswered");
            continue;
        }
        const std::vector<double> first(all.begin(), all.begin() + 1000), last(all.end() - 1000, all.end());
        state.counters["orders"] = double(all.size());
        state.counters["median_us"] = medianOf(all);
        state.counters["p99_us"] = p99Of(all);
        state.counters["bare_server_median_us"] = medianOf(bareServer);
        state.counters["bare_server_p99_us"] = p99Of(bareServer);
        state.counters["median_x_bare_server"] = medianOf(all) / medianOf(bareServer);
        state.counters["p99_x_bare_server"] = p99Of(all) / medianOf(bareServer);
        state.counters["bare_median_us"] = medianOf(bare);
        state.counters["bare_p99_us"] = p99Of(bare);
        state.counters["median_x_bare"] = medianOf(all) / medianOf(bare);
        state.counters["p99_x_bare"] = p99Of(all) / medianOf(bare);
        state.counters["last_x_first"] = medianOf(last) / medianOf(first);
    }
}
BENCHMARK(BM_FourTerminalsOnAFullDay)->Unit(benchmark::kMillisecond)->Iterations(1);

// The console and the server window shown as the program shows them (offscreen), the server
// window's terminals answering: the order list filled from the day, the logs from every order.
struct ShownWindows {
    ShownWindows() {
        static const bool wired = (wireWindows(), true);
        (void)wired;
        forms().form<servidor>().show();
        forms().form<start>().show();
        QCoreApplication::processEvents();
    }
    ~ShownWindows() {
        forms().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int port(int terminal) { return forms().form<servidor>().terminals().socket(terminal).localPort(); }
};

// Only the day's first `orders` orders kept, with their lines.
bool trimTheDay(const Database &db, int orders) {
    Transaction t(db);
    return db.exec(QStringLiteral("DELETE FROM consumo WHERE pedido > ?"), {orders}) &&
           db.exec(QStringLiteral("DELETE FROM pedidos WHERE pedido_numero > ?"), {orders}) && t.commit();
}

// Terminals 1 to 4 each send range(1) five-item orders (1,000 in the program's own figure), each
// as soon as its previous reply came, on a day holding 16,000 orders, answered by the server
// window's terminals while the console and the server window are shown. range(0): the log
// printout off (0) or on the built-in PDF printer (1). In the same run, as a baseline, the same
// orders answered by the bare insert server.
void BM_FourTerminalsWithWindows(benchmark::State &state) {
    Root::get();
    const Database &db = PdvDb::live();
    const bool logOnPdf = state.range(0) == 1;
    const int orders = int(state.range(1));
    const int dayOrders = db.scalar(QStringLiteral("SELECT count(*) FROM pedidos")).toInt();
    if ((dayOrders < 16000 && !fillTheDay(db, 16000 - dayOrders)) || !trimTheDay(db, 16000)) {
        state.SkipWithError("the day could not be filled");
        return;
    }
    // The printer roles as the server window's mirror reads them: bar on Bar, kitchen on Cozinha,
    // the log on "PDF" (third in the list) or off.
    if (!Barco::setFields(db, {{Barco::role(PrinterRole::Bar).enabled, 1},
                               {Barco::role(PrinterRole::Bar).index, QStringLiteral("0")},
                               {Barco::role(PrinterRole::Kitchen).enabled, 1},
                               {Barco::role(PrinterRole::Kitchen).index, QStringLiteral("1")},
                               {Barco::role(PrinterRole::General).enabled, logOnPdf ? 1 : 0},
                               {Barco::role(PrinterRole::General).index, QStringLiteral("2")}})) {
        state.SkipWithError("the printer roles could not be stored");
        return;
    }
    for (auto _ : state) {
        const std::vector<double> bareServer = bareServerInLine(orders);
        std::vector<double> all;
        {
            ShownWindows windows;
            std::array<std::unique_ptr<Client>, 4> clients;
            for (int t = 0; t < 4; ++t) clients.at(t) = std::make_unique<Client>(windows.port(t + 1));
            all =
                fourTerminalsInLine({clients[0].get(), clients[1].get(), clients[2].get(), clients[3].get()},
                                    kFiveItemOrder, orders);
        }
        if (all.empty() || bareServer.empty()) {
            state.SkipWithError("orders unanswered");
            continue;
        }
        const qsizetype share = qMin<qsizetype>(1000, qsizetype(all.size()) / 4);
        const std::vector<double> first(all.begin(), all.begin() + share), last(all.end() - share, all.end());
        state.counters["orders"] = double(all.size());
        state.counters["median_us"] = medianOf(all);
        state.counters["p99_us"] = p99Of(all);
        state.counters["bare_server_median_us"] = medianOf(bareServer);
        state.counters["median_x_bare_server"] = medianOf(all) / medianOf(bareServer);
        state.counters["p99_x_bare_server"] = p99Of(all) / medianOf(bareServer);
        state.counters["last_x_first"] = medianOf(last) / medianOf(first);
    }
}
BENCHMARK(BM_FourTerminalsWithWindows)
    ->ArgsProduct({{0, 1}, {250, 1000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A queue of the private CUPS of scripts/test-cups (scripts/bench starts one): an 80 mm roll whose
// device writes each job to a file. Empty when there is no such CUPS.
QString benchQueue() {
    static QString name;
    const QString dir = qEnvironmentVariable("PDV_TEST_CUPS_DIR");
    if (!name.isEmpty() || dir.isEmpty() || qEnvironmentVariableIsEmpty("CUPS_SERVER")) return name;
    const int made = QProcess::execute(
        QStringLiteral("lpadmin"),
        {"-p", "bancada", "-E", "-v", "capture:" + dir + "/out/bancada", "-P", dir + "/ppd/roll80.ppd"});
    if (made == 0) name = QStringLiteral("bancada");
    return name;
}

// The bar and kitchen roles (and the log's, when log is set) on the system printer named, or off.
bool rolesOn(const QString &printerName, bool log = false) {
    const int index = int(printer().printerNames().indexOf(printerName));
    const bool on = index >= 0;
    const QString at = QString::number(index);
    return Barco::setFields(PdvDb::live(), {{Barco::role(PrinterRole::Bar).enabled, on ? 1 : 0},
                                            {Barco::role(PrinterRole::Bar).index, at},
                                            {Barco::role(PrinterRole::Kitchen).enabled, on ? 1 : 0},
                                            {Barco::role(PrinterRole::Kitchen).index, at},
                                            {Barco::role(PrinterRole::General).enabled, log ? 1 : 0},
                                            {Barco::role(PrinterRole::General).index, at}});
}

// The four terminals' reply times with the windows shown, and the slowest reply as a counter.
std::vector<double> fourTerminalsShown(int orders) {
    ShownWindows windows;
    std::array<std::unique_ptr<Client>, 4> clients;
    for (int t = 0; t < 4; ++t) clients.at(t) = std::make_unique<Client>(windows.port(t + 1));
    return fourTerminalsInLine({clients[0].get(), clients[1].get(), clients[2].get(), clients[3].get()},
                               kFiveItemOrder, orders);
}

void reportReplies(benchmark::State &state, const std::vector<double> &all) {
    const qsizetype share = qsizetype(all.size()) / 4;
    const std::vector<double> first(all.begin(), all.begin() + share), last(all.end() - share, all.end());
    state.counters["orders"] = double(all.size());
    state.counters["median_us"] = medianOf(all);
    state.counters["p99_us"] = p99Of(all);
    state.counters["max_us"] = *std::max_element(all.begin(), all.end());
    state.counters["last_x_first"] = medianOf(last) / medianOf(first);
}

// The four terminals' reply times, with the windows shown, each terminal sending one order every
// 250 ms when its previous reply has come (16 orders a second in all), for `seconds`; at(ms) runs
// when that many milliseconds of the run have passed. The first second warms up: its replies are
// not counted. The event loop sleeps between events, as the program's does.
std::vector<double> fourTerminalsPaced(int seconds,
                                       const std::vector<std::pair<int, std::function<void()>>> &at = {}) {
    constexpr qint64 kWarmUpMs = 1000;
    ShownWindows windows;
    std::array<std::unique_ptr<Client>, 4> clients;
    for (int t = 0; t < 4; ++t) clients.at(t) = std::make_unique<Client>(windows.port(t + 1));
    QObject scope;
    std::array<bool, 4> waiting{};
    std::array<bool, 4> counted{};  // the order out was sent after the warm-up
    std::array<QElapsedTimer, 4> sent;
    std::vector<double> replies;
    QElapsedTimer run;
    run.start();
    for (int t = 0; t < 4; ++t) {
        Client &c = *clients.at(t);
        c.received.clear();
        QObject::connect(&c.socket, &QTcpSocket::readyRead, &scope, [&, t] {
            Client &me = *clients.at(t);
            if (!me.received.endsWith("ok")) return;
            me.received.clear();
            if (counted.at(t)) replies.push_back(double(sent.at(t).nsecsElapsed()) / 1000.0);
            waiting.at(t) = false;
        });
    }
    // Terminal t sends at t x 62.5 ms within each 250 ms: sixteen evenly spaced orders a second.
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    int tick = 0;
    QObject::connect(&pace, &QTimer::timeout, &scope, [&] {
        const int t = tick++ % 4;
        if (waiting.at(t) || run.elapsed() >= seconds * 1000) return;
        waiting.at(t) = true;
        counted.at(t) = run.elapsed() >= kWarmUpMs;
        const QByteArray next = onNextComanda(kFiveItemOrder);
        sent.at(t).start();
        clients.at(t)->socket.write(next);
    });
    pace.start(62);
    for (const auto &[ms, step] : at) QTimer::singleShot(ms, &scope, step);
    const auto done = [&] {
        return run.elapsed() >= seconds * 1000 &&
               std::none_of(waiting.begin(), waiting.end(), [](bool w) { return w; });
    };
    const QDeadlineTimer deadline((seconds + 120) * 1000);
    QTimer wake;
    wake.start(5);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    pace.stop();
    if (!done()) return {};
    return replies;
}

// The four terminals of fourTerminalsPaced() for 15 s (25 s with the scheduler stopped) with the
// console and the server window shown. range(0): 0, the bar and kitchen printers off; 1, both on a
// queue of the private CUPS; 2, the same with the scheduler stopped (SIGSTOP) for 20 s from the
// second second, longer than a request's bound; 3, the scheduler stopped from the start, the system
// printers installed then (as the program starts), the settings window opened at 2 s and again at
// 6 s, the scheduler going on at 12 s. papers_drain_s: how long the worker took, after the last
// reply, to hand over what it held.
void BM_FourTerminalsPaced(benchmark::State &state) {
    Root::get();
    const int mode = int(state.range(0));
    const QString queue = benchQueue();
    if (queue.isEmpty()) {
        state.SkipWithError("no private CUPS (scripts/bench starts one)");
        return;
    }
    struct Answered : DialogResponder {
        MsgResult msgBox(const MsgBoxRequest &) override { return MsgResult::OK; }
        QString inputBox(const InputBoxRequest &) override { return {}; }
    } answered;
    setDialogResponder(&answered);  // the settings window says what it cannot read
    const int pid = [] {
        QFile f(qEnvironmentVariable("PDV_TEST_CUPS_DIR") + QStringLiteral("/server.pid"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
    }();
    installSystemPrinters();
    if (!rolesOn(mode == 0 ? QString() : queue)) state.SkipWithError("the printer roles could not be stored");
    for (auto _ : state) {
        std::vector<std::pair<int, std::function<void()>>> at;
        if (mode == 2) {
            at.emplace_back(1000, [pid] { ::kill(pid, SIGSTOP); });
            at.emplace_back(21000, [pid] { ::kill(pid, SIGCONT); });
        }
        if (mode == 3) {
            ::kill(pid, SIGSTOP);
            installSystemPrinters();
            const auto settings = [] {
                forms().form<Configuracao>().show();
                QCoreApplication::processEvents();
                forms().unload<Configuracao>();
            };
            at.emplace_back(2000, settings);
            at.emplace_back(6000, settings);
            at.emplace_back(12000, [pid] { ::kill(pid, SIGCONT); });
        }
        const std::vector<double> all = fourTerminalsPaced(mode == 2 ? 25 : mode == 3 ? 15 : 30, at);
        ::kill(pid, SIGCONT);
        QElapsedTimer drain;
        drain.start();
        if (!printer().waitForPrinting(600000)) state.SkipWithError("papers left unsent");
        state.counters["papers_drain_s"] = double(drain.elapsed()) / 1000.0;
        if (all.empty()) {
            state.SkipWithError("orders unanswered");
            continue;
        }
        reportReplies(state, all);
    }
    setDialogResponder(nullptr);
    (void)rolesOn(QString());
    RecordingPrinters::install({QStringLiteral("Bar"), QStringLiteral("Cozinha")});
}
BENCHMARK(BM_FourTerminalsPaced)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The operator log on the built-in "PDF" printer over a day log of 80,000 lines: four terminals send
// 250 five-item orders each while the day's PDF is drawn again and again (a wait of 0.5 s); the
// slowest reply beside the limit.
void BM_LogPdfOverALongDay(benchmark::State &state) {
    Root::get();
    installSystemPrinters();
    const QString day = LogPdf::today();
    QStringList lines;
    for (int i = 0; i < 80000; ++i)
        lines << QStringLiteral("%1:%2 T-%3;C-%4 BATATA 1")
                     .arg(8 + i / 6000)
                     .arg(i / 100 % 60)
                     .arg(1 + i % 4)
                     .arg(i % 300);
    QFile::remove(LogPdf::textFile(day));
    QDir().mkpath(QFileInfo(LogPdf::textFile(day)).absolutePath());
    if (!TextFile::appendLines(LogPdf::textFile(day), lines, LeadingEmptyLines::Drop) ||
        !rolesOn(Printer::pdfPrinterName, true)) {
        state.SkipWithError("the day log could not be written");
        return;
    }
    LogPdf::shared().setWait(500);
    for (auto _ : state) {
        LogPdf::shared().render();  // the first render starts with the first orders
        const std::vector<double> all = fourTerminalsShown(250);
        LogPdf::shared().render();
        QElapsedTimer drain;
        drain.start();
        if (!printer().waitForPrinting(600000)) state.SkipWithError("the log was not drawn");
        state.counters["log_drain_s"] = double(drain.elapsed()) / 1000.0;
        if (all.empty()) {
            state.SkipWithError("orders unanswered");
            continue;
        }
        reportReplies(state, all);
    }
    LogPdf::shared().reset();
    (void)rolesOn(QString());
    RecordingPrinters::install({QStringLiteral("Bar"), QStringLiteral("Cozinha")});
}
BENCHMARK(BM_LogPdfOverALongDay)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
