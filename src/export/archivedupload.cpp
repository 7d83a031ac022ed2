#include "export/archivedupload.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <memory>

#include "export/dayupload.h"
#include "export/remotemap.h"
#include "export/remoteschema.h"
#include "export/uploadthread.h"
#include "platform/database.h"
#include "platform/dialogs.h"

namespace {
// The one thread of the viewer's presses; owned by the application, whose end waits for it too.
UploadThread *pressThread(bool create) {
    static QPointer<UploadThread> thread;
    if (!thread && create) thread = new UploadThread(QCoreApplication::instance());
    return thread;
}
}  // namespace

namespace ArchivedDayUpload {
QStringList messages(const QString &dayFilePath, const RemoteSettings &settings) {
    if (dayFilePath.isEmpty()) return {QStringLiteral("Nenhum arquivo selecionado")};

    // Connected before the copy is read: without a server nothing is touched.
    RemoteConnection remote;
    if (const QString refused = RemoteSchema::openForUpload(remote, settings); !refused.isEmpty())
        return {refused};
    const QString notSent =
        QStringLiteral("Arquivo %1 não enviado: %2").arg(QFileInfo(dayFilePath).fileName());
    Database local;
    if (!local.open(dayFilePath, uniqueConnectionName(QStringLiteral("archived-upload")),
                    Database::Access::ReadOnly) ||
        !local.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).isValid())
        return {notSent.arg(QStringLiteral("o arquivo não pode ser aberto"))};
    const QString day = dayTextOf(local, QFileInfo(dayFilePath).fileName());
    if (day.isEmpty()) return {notSent.arg(QStringLiteral("o arquivo não informa o dia"))};

    // The viewer's orders: payment records and tickets by comanda, lines by comanda as text.
    const QList<TableSend> sends{
        {RemoteMap::table(QStringLiteral("caixa")), QStringLiteral("comanda")},
        {RemoteMap::table(QStringLiteral("passagens")), QStringLiteral("comanda")},
        {RemoteMap::table(QStringLiteral("consumo")), QStringLiteral("ticketconsumo"), true}};
    if (!remote.begin()) return {notSent.arg(remote.reason())};
    QStringList shown;
    int total = 0;
    for (const TableSend &send : sends) {
        int sent = 0;
        if (!sendTable(remote, local, day, send, {}, &sent)) {
            const QString reason = remote.reason();
            remote.rollback();
            return {notSent.arg(reason)};
        }
        total += sent;
        // The count stays empty, not 0, until a row has gone.
        shown.append(QStringLiteral("Arquivo exportado.  Total de %1arquivos.")
                         .arg(total == 0 ? QString() : QString::number(total)));
    }
    if (!remote.commit()) {
        const QString reason = remote.reason();
        remote.rollback();
        return {notSent.arg(reason)};
    }
    return shown;
}

void run(const QString &dayFilePath) {
    UploadThread *thread = pressThread(true);
    if (thread->running()) return;
    const RemoteSettings settings = RemoteSettings::current();  // read here, not on the run's thread
    auto shown = std::make_shared<QStringList>();
    thread->start([dayFilePath, settings, shown] { *shown = messages(dayFilePath, settings); },
                  [shown] {
                      for (const QString &m : *shown) msgBox(m);
                  });
}

bool running() {
    const UploadThread *thread = pressThread(false);
    return thread && thread->running();
}

void wait() {
    delete pressThread(false);  // waits for the job and drops its messages
}
}  // namespace ArchivedDayUpload
