#include "platform/printing/jobfollower.h"

#include <QSet>
#include <algorithm>

#include "platform/paperoutcomes.h"
#include "platform/printer.h"
#include "platform/printevents.h"
#include "platform/printing/cupsqueues.h"
#include "platform/printing/cupswords.h"

namespace {
// What the server says of one job now.
struct JobNow {
    bool answered = false;
    bool known = true;  // false: the server has no such job
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QStringList reasons;
    QString message;  // job-printer-state-message: the device's or the driver's words
    qint64 createdAt = 0;
};

JobNow jobNow(CupsConnection &cups, int id) {
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 CupsConnection::jobUri(id).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message",
                                         "time-at-creation"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    const CupsReply reply = cups.request(request);
    JobNow now;
    if (reply.trouble == CupsReply::Trouble::NoServer || reply.trouble == CupsReply::Trouble::NoAnswer)
        return now;
    now.answered = true;
    if (!reply.ok()) {
        now.known = reply.status != IPP_STATUS_ERROR_NOT_FOUND;
        return now;
    }
    ipp_t *response = reply.response.get();
    if (ipp_attribute_t *a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        now.state = ipp_jstate_t(ippGetInteger(a, 0));
    if (ipp_attribute_t *a = ippFindAttribute(response, "time-at-creation", IPP_TAG_INTEGER))
        now.createdAt = ippGetInteger(a, 0);
    if (ipp_attribute_t *a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
        now.message = QString::fromUtf8(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t *a = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i)
            now.reasons << QString::fromUtf8(ippGetString(a, i, nullptr));
    now.reasons.removeAll(QStringLiteral("none"));
    return now;
}

// The ids of the queue's jobs not yet ended, in one request. A queue that is gone has none.
enum class Listing { NoAnswer, Listed, QueueGone };
Listing activeJobs(CupsConnection &cups, const QString &queue, QSet<int> *ids) {
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 CupsConnection::printerUri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-id");
    const CupsReply reply = cups.request(request);
    if (reply.trouble == CupsReply::Trouble::NoServer || reply.trouble == CupsReply::Trouble::NoAnswer)
        return Listing::NoAnswer;
    ids->clear();
    if (!reply.ok()) return reply.status == IPP_STATUS_ERROR_NOT_FOUND ? Listing::QueueGone : Listing::Listed;
    ipp_t *response = reply.response.get();
    for (ipp_attribute_t *a = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER); a;
         a = ippFindNextAttribute(response, "job-id", IPP_TAG_INTEGER))
        ids->insert(ippGetInteger(a, 0));
    return Listing::Listed;
}

void failed(const SentJob &job, const PaperOutcome &outcome, const QString &detail, QList<JobFailed> *told) {
    qCWarning(lcPrinting).noquote() << "printer" << job.queue << ":" << Paper::title(job.paper) << "job"
                                    << job.id
                                    << (outcome.kind == PaperOutcome::Unconfirmed ? "not confirmed:"
                                                                                  : "not printed:")
                                    << detail;
    printEvents().reportJobFailed(job.paper, job.queue, outcome);
    told->append({job.paper, outcome.kind});
}
}  // namespace

QStringList JobFollower::papersOut() const {
    QStringList out;
    for (const SentJob &j : sent_) out << Paper::described(j.paper);
    return out;
}

bool JobFollower::printing() const {
    return std::any_of(sent_.cbegin(), sent_.cend(),
                       [this](const SentJob &j) { return !troubled_.contains(j.queue); });
}

void JobFollower::look(CupsConnection &cups, QList<JobFailed> *told) {
    QSet<QString> watched(troubled_.keyBegin(), troubled_.keyEnd());
    QHash<QString, QString> jobTrouble;
    // The queues' active jobs in one request a queue; a job of ours no longer active is asked its
    // end once, and the first active job of a queue (the one printing or retried) whether it waits
    // for its device.
    QHash<QString, QSet<int>> active;
    QSet<QString> gone;  // queues deleted: their jobs went with them
    for (const SentJob &j : sent_) {
        if (active.contains(j.queue)) continue;
        QSet<int> ids;
        const Listing listing = activeJobs(cups, j.queue, &ids);
        if (listing == Listing::NoAnswer) return;
        if (listing == Listing::QueueGone) gone.insert(j.queue);
        active.insert(j.queue, ids);
    }
    QSet<QString> asked;
    for (qsizetype i = 0; i < sent_.size();) {
        SentJob &job = sent_[i];
        // A server that may have restarted since it took the job may have given its number to a job
        // of its own since: such a job is asked for itself, and known by when it was made.
        const bool sameServer = job.epoch == cups.epoch();
        const bool out = active.value(job.queue).contains(job.id);
        if (out && sameServer && asked.contains(job.queue)) {
            watched.insert(job.queue);
            ++i;
            continue;
        }
        asked.insert(job.queue);
        JobNow now = jobNow(cups, job.id);
        if (!now.answered) return;
        if (!sameServer && now.known) {
            if (now.createdAt > job.takenAt + 1)
                now.known = false;  // a later job under its number
            else
                job.epoch = cups.epoch();  // the same job, kept by the server
        }
        if (!now.known) {
            if (!sameServer || gone.contains(job.queue)) {
                // Taken, then forgotten by a server that went down before it kept the job, or gone with
                // its queue: it may have printed, so it is not sent again; the operator decides.
                failed(job, PaperOutcomes::unconfirmed(),
                       QStringLiteral("the print server no longer knows the job"), told);
            } else {
                // Let go from the server's bounded history once it completed.
                printEvents().reportPrinted(job.queue);
            }
            sent_.removeAt(i);
            continue;
        }
        // A job the queue retries for want of its device says so; the queue itself looks idle.
        if (now.state < IPP_JSTATE_CANCELED &&
            now.reasons.contains(QStringLiteral("resources-are-not-ready")))
            jobTrouble.insert(job.queue, CupsWords::deviceMissing(now.message));
        // Deleting a queue ends its jobs: one that ended after the listing above asks again whether
        // its queue is still there.
        if ((now.state == IPP_JSTATE_CANCELED || now.state == IPP_JSTATE_ABORTED) &&
            !gone.contains(job.queue)) {
            QueueInfo q;
            const CupsReply reply = readQueue(cups, job.queue, &q);
            if (reply.trouble == CupsReply::Trouble::NoServer ||
                reply.trouble == CupsReply::Trouble::NoAnswer)
                return;
            if (reply.status == IPP_STATUS_ERROR_NOT_FOUND) gone.insert(job.queue);
        }
        // A job its queue's deletion ended may have printed, all or part: the operator decides.
        if ((now.state == IPP_JSTATE_CANCELED || now.state == IPP_JSTATE_ABORTED) && gone.contains(job.queue))
            failed(job, PaperOutcomes::unconfirmed(), QStringLiteral("its queue was deleted"), told);
        else if (now.state == IPP_JSTATE_CANCELED || now.state == IPP_JSTATE_ABORTED)
            failed(job, {PaperOutcome::NotPrinted, CupsWords::jobEnded(now.state, now.reasons, now.message)},
                   (now.reasons + QStringList(now.message)).join(QStringLiteral(", ")), told);
        if (now.state == IPP_JSTATE_COMPLETED) printEvents().reportPrinted(job.queue);
        if (now.state >= IPP_JSTATE_CANCELED) {
            sent_.removeAt(i);
        } else {
            watched.insert(job.queue);
            ++i;
        }
    }
    for (const QString &name : watched) {
        QString trouble = jobTrouble.value(name);
        if (trouble.isEmpty()) {
            QueueInfo q;
            const CupsReply reply = readQueue(cups, name, &q);
            if (reply.trouble == CupsReply::Trouble::NoServer ||
                reply.trouble == CupsReply::Trouble::NoAnswer)
                return;
            if (reply.ok()) trouble = CupsWords::queueTrouble(q);
        }
        if (!trouble.isEmpty() && troubled_.value(name) != trouble) {
            qCInfo(lcPrinting).noquote() << "printer" << name << "holds its jobs:" << trouble;
            printEvents().reportQueueTrouble(name, trouble);
            troubled_.insert(name, trouble);
        } else if (trouble.isEmpty() && troubled_.remove(name)) {
            qCInfo(lcPrinting).noquote() << "printer" << name << "prints again";
            printEvents().reportQueueFine(name);
        }
    }
}
