#pragma once
// What became of each paper handed to a printer, by its ticket (Printer::lastPaper()): still
// waiting, taken by its printer (a CUPS job the server accepted, a "PDF" file written), not
// printed, or not confirmed (it may have printed). A paper is shown as printed only once it is
// taken, and offered again only when it was not printed:
//
//     const quint64 paper = printer().lastPaper();
//     PaperOutcomes::whenSettled(paper, window, [](const PaperOutcome &o) { ... });
//     if (PaperOutcomes::await(paper, 5000).kind == PaperOutcome::NotPrinted) ...
//
// A job that fails after it was taken (cancelled at the device) is told through printEvents().
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

struct PaperOutcome {
    // Unconfirmed: its request went out and no answer came, and the print server then no longer
    // knew its job. It may have printed: a reprint could print it twice, so the operator checks.
    enum Kind { Waiting, Taken, NotPrinted, Unconfirmed };
    Kind kind = Waiting;
    QString reason;  // NotPrinted: why, in the operator's words; Unconfirmed: "impressão não confirmada"
};

namespace PaperOutcomes {
// A new ticket; 0 is "no paper" and counts as taken.
quint64 newTicket();
// From any thread. The first outcome that is not Waiting is the ticket's; later ones are ignored.
void settle(quint64 ticket, const PaperOutcome &outcome);
// The ticket's outcome now (Waiting for one settled so long ago that it is forgotten).
PaperOutcome outcome(quint64 ticket);
// On the application's thread: then runs once with the outcome, at once when the ticket is settled,
// else when it is (on the application's thread), unless context is gone by then.
void whenSettled(quint64 ticket, QObject *context, std::function<void(const PaperOutcome &)> then);
// The same for papers that go together (an order's kitchen and bar papers): then runs once every
// one is settled, with what became of them together: NotPrinted when one was not printed, else
// Unconfirmed when one is not confirmed, else Taken; at once (Taken) for none.
void whenAllSettled(const QList<quint64> &tickets, QObject *context,
                    std::function<void(PaperOutcome::Kind together)> then);
// On the application's thread: waits up to ms for the outcome, serving events meanwhile; Waiting
// when none came.
PaperOutcome await(quint64 ticket, int ms);
// How long the operator waits for a printer's answer where the next question depends on it (the
// final report's "print again?", the settings window's test).
constexpr int kAnswerWaitMs = 5000;
// The operator's message for a paper the print server has not answered for within that wait: it
// stays in line and prints when the server answers.
QString noAnswerText();
// The outcome of a paper whose printing is not confirmed, as the printers settle and report it.
PaperOutcome unconfirmed();
}  // namespace PaperOutcomes
