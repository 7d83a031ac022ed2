// What becomes of a paper whose request got no answer, from what the print server says afterwards:
// never printed twice, never lost without a word.
#include <cups/ipp.h>
#include <gtest/gtest.h>

#include "platform/printing/uncertainjob.h"

namespace {
using Fate = AttemptVerdict::Fate;

constexpr qint64 kAt = 1'700'000'000;  // when the attempt began
constexpr int kBound = 15;             // seconds a request may wait
const QString kTitle = QStringLiteral("cozinha-pedido-7");

JobSeen job(int id, qint64 createdAt, int documents, int state = IPP_JSTATE_PENDING,
            const QString &name = kTitle) {
    return {id, name, createdAt, documents, state};
}

struct Case {
    const char *what;
    int jobId;
    bool written;
    QList<JobSeen> seen;
    AttemptVerdict verdict;
};
}  // namespace

TEST(UncertainJob, EachAnswerOfTheServerDecidesOnce) {
    const Case cases[] = {
        // The server said which job it made (Send-Document's answer lost, or never sent).
        {"its job has the document: it may print", 42, true, {job(42, kAt, 1)}, {Fate::Adopted, {}}},
        {"its job has the document though the write broke",
         42,
         false,
         {job(42, kAt, 1)},
         {Fate::Adopted, {}}},
        {"its job printed already", 42, true, {job(42, kAt, 1, IPP_JSTATE_COMPLETED)}, {Fate::Adopted, {}}},
        {"its job without the document is cancelled", 42, true, {job(42, kAt + 1, 0)}, {Fate::Resend, {42}}},
        {"its job without the document, ended already",
         42,
         false,
         {job(42, kAt, 0, IPP_JSTATE_ABORTED)},
         {Fate::Resend, {}}},
        {"forgotten after the document went out", 42, true, {}, {Fate::Unconfirmed, {}}},
        {"forgotten before the document went out", 42, false, {}, {Fate::Resend, {}}},
        // Its job is the one made within both requests' bounds, a second's rounding aside: the last
        // second in, the first second out.
        {"its job made at the window's last second",
         42,
         true,
         {job(42, kAt + 2 * kBound + 1, 1)},
         {Fate::Adopted, {}}},
        {"its number given to a later job, document out",
         42,
         true,
         {job(42, kAt + 2 * kBound + 2, 1)},
         {Fate::Unconfirmed, {}}},
        {"its number given to a later job, no document",
         42,
         false,
         {job(42, kAt + 2 * kBound + 2, 1)},
         {Fate::Resend, {}}},
        {"its number given to another paper soon after",
         42,
         true,
         {job(42, kAt + 1, 1, IPP_JSTATE_PENDING, "cozinha-pedido-8")},
         {Fate::Unconfirmed, {}}},
        {"another paper's empty job under its number is left alone",
         42,
         false,
         {job(42, kAt + 1, 0, IPP_JSTATE_PENDING, "bar-pedido-8")},
         {Fate::Resend, {}}},
        // Create-Job never answered: at most a job waiting for a document it will never get.
        {"nothing made", 0, false, {}, {Fate::Resend, {}}},
        {"the empty jobs it made are cancelled, not the others",
         0,
         false,
         {job(5, kAt, 0), job(6, kAt + 3, 0), job(7, kAt, 1), job(8, kAt - 60, 0),
          job(9, kAt, 0, IPP_JSTATE_PENDING, "bar-pedido-7"), job(10, kAt, 0, IPP_JSTATE_CANCELED)},
         {Fate::Resend, {5, 6}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const AttemptVerdict v = judgeAttempt({kTitle, kAt, c.jobId, c.written}, c.seen, kBound);
        EXPECT_EQ(int(v.fate), int(c.verdict.fate));
        EXPECT_EQ(v.cancel, c.verdict.cancel);
    }
}
