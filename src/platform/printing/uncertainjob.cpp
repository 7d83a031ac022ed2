#include "platform/printing/uncertainjob.h"

#include <cups/ipp.h>

#include <algorithm>

AttemptVerdict judgeAttempt(const UncertainAttempt &attempt, const QList<JobSeen> &seen, int boundSeconds) {
    using Fate = AttemptVerdict::Fate;
    AttemptVerdict verdict;
    if (attempt.jobId <= 0) {
        // No document is ever sent without a job id: whatever Create-Job made waits for one.
        for (const JobSeen &job : seen)
            if (job.name == attempt.title && job.createdAt >= attempt.attemptedAt - 2 && job.documents == 0 &&
                job.state < IPP_JSTATE_CANCELED)
                verdict.cancel.append(job.id);
        return verdict;
    }
    const auto it =
        std::find_if(seen.cbegin(), seen.cend(), [&](const JobSeen &j) { return j.id == attempt.jobId; });
    // Made after the attempt's bound, or under another name: a restarted server gave the number to
    // another job, and the paper's is forgotten.
    const bool ours = it != seen.cend() && it->name == attempt.title &&
                      it->createdAt <= attempt.attemptedAt + 2 * boundSeconds + 1;
    if (!ours) {
        verdict.fate = attempt.documentWritten ? Fate::Unconfirmed : Fate::Resend;
        return verdict;
    }
    if (it->documents > 0) {
        verdict.fate = Fate::Adopted;
        return verdict;
    }
    if (it->state < IPP_JSTATE_CANCELED) verdict.cancel.append(it->id);
    return verdict;
}
