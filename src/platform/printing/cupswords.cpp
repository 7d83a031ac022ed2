/*
 * Puts the server's statuses and the states of its queues and jobs into the operator's words, in
 * Portuguese. refused reads an IPP status, jobEnded a finished job's state and reasons,
 * queueTrouble a queue's state and reasons. withReason adds the server's own text, where there is
 * any, to the message for refused, jobEnded, queueTrouble and deviceMissing. has matches a state
 * reason with or without its severity suffix.
 */
#include "platform/printing/cupswords.h"

#include <algorithm>

#include "platform/printing/cupsqueues.h"

namespace {
// Adds the reason only when it holds more than blanks; simplified folds every run of whitespace
// into one space, so "  sem\n  papel " becomes " (motivo: sem papel)" on one line.
QString withReason(QString text, const QString &reason) {
    const QString r = reason.simplified();
    if (!r.isEmpty()) text += QStringLiteral(" (motivo: ") + r + QLatin1Char(')');
    return text;
}

// A reason may carry a severity suffix: "media-jam" matches "media-jam", "media-jam-error",
// "media-jam-report" and "media-jam-warning", and nothing else that begins with it.
bool has(const QStringList &reasons, const char *word) {
    const QString w = QString::fromLatin1(word);
    return std::any_of(reasons.cbegin(), reasons.cend(), [&](const QString &r) {
        return r == w || r == w + QStringLiteral("-error") || r == w + QStringLiteral("-report") ||
               r == w + QStringLiteral("-warning");
    });
}
}  // namespace

QString CupsWords::notRunning() {
    return QStringLiteral("servidor de impressão não está em execução");
}

QString CupsWords::notAnswering() {
    return QStringLiteral("servidor de impressão não responde");
}

QString CupsWords::refused(ipp_status_t status, const QString &reason) {
    QString text;
    // Statuses that mean the same to the operator share one message.
    switch (status) {
        case IPP_STATUS_ERROR_NOT_FOUND:
        case IPP_STATUS_ERROR_GONE:
            text = QStringLiteral("impressora não existe no servidor de impressão");
            break;
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            text = QStringLiteral("impressora não aceita trabalhos");
            break;
        case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        case IPP_STATUS_ERROR_DOCUMENT_UNPRINTABLE:
        case IPP_STATUS_ERROR_DOCUMENT_FORMAT_ERROR:
            text = QStringLiteral("o driver da impressora não aceita o papel");
            break;
        case IPP_STATUS_ERROR_TOO_MANY_JOBS:
        case IPP_STATUS_ERROR_TOO_MANY_DOCUMENTS:
            text = QStringLiteral("servidor de impressão com trabalhos demais");
            break;
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
            text = QStringLiteral("sem permissão para imprimir nesta impressora");
            break;
        case IPP_STATUS_ERROR_BUSY:
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
            text = QStringLiteral("servidor de impressão ocupado");
            break;
        case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
            text = QStringLiteral("impressora desativada");
            break;
        default:
            // Any status not named above keeps libcups's own name for it, so the message still
            // tells which one it was.
            text = QStringLiteral("o servidor de impressão recusou o papel (%1)")
                       .arg(QString::fromUtf8(ippErrorString(status)));
            break;
    }
    return withReason(text, reason);
}

QString CupsWords::jobEnded(ipp_jstate_t state, const QStringList &reasons, const QString &message) {
    QString text;
    if (state == IPP_JSTATE_CANCELED) {
        // When both reasons are given, the device's cancelling is the one told.
        if (has(reasons, "job-canceled-at-device"))
            text = QStringLiteral("trabalho cancelado pela impressora");
        else if (has(reasons, "job-canceled-by-operator"))
            text = QStringLiteral("trabalho cancelado pelo administrador");
        else
            text = QStringLiteral("trabalho cancelado");
    } else if (has(reasons, "document-format") || has(reasons, "document-unprintable") ||
               has(reasons, "job-aborted-by-filter")) {
        text = QStringLiteral("o driver da impressora não conseguiu imprimir o papel");
    } else if (has(reasons, "job-aborted-by-system")) {
        text = QStringLiteral("trabalho abortado pelo servidor de impressão");
    } else {
        // Any other state without one of the reasons above, an aborted job most of all, is laid to
        // the printer.
        text = QStringLiteral("trabalho abortado pela impressora");
    }
    return withReason(text, message);
}

QString CupsWords::queueTrouble(const QueueInfo &q) {
    QStringList why;
    // Every trouble found is told, joined by ", ": a queue offline and out of paper gives
    // "desligada, sem papel".
    if (q.state == IPP_PSTATE_STOPPED || has(q.reasons, "paused")) why << QStringLiteral("pausada");
    if (has(q.reasons, "offline")) why << QStringLiteral("desligada");
    if (has(q.reasons, "connecting-to-device")) why << QStringLiteral("sem conexão com o dispositivo");
    if (has(q.reasons, "media-empty") || has(q.reasons, "media-needed")) why << QStringLiteral("sem papel");
    if (has(q.reasons, "media-jam")) why << QStringLiteral("papel preso");
    if (has(q.reasons, "door-open") || has(q.reasons, "cover-open")) why << QStringLiteral("tampa aberta");
    // Empty means nothing holds the jobs; the queue's message is then left out even when it has
    // one.
    if (why.isEmpty()) return {};
    return withReason(why.join(QStringLiteral(", ")), q.message);
}

QString CupsWords::deviceMissing(const QString &message) {
    return withReason(QStringLiteral("dispositivo indisponível"), message);
}

// The count is shown in parentheses: 12 waiting gives "(12)".
QString CupsWords::tooManyWaiting(int waiting) {
    return QStringLiteral("papéis demais aguardando a impressão (%1)").arg(waiting);
}

QString CupsWords::printingStopped() {
    return QStringLiteral("impressão encerrada: o programa está terminando");
}
