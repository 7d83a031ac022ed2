#pragma once
// What became of each paper handed to a printer, by its ticket (Printer::lastPaper()): still
// waiting, taken by its printer (a CUPS job the server accepted, a "PDF" file written), or not
// printed. A paper is shown as printed only once it is taken:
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
    enum Kind { Waiting, Taken, NotPrinted };
    Kind kind = Waiting;
    QString reason;  // NotPrinted: why, in the operator's words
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
// one is settled, with whether every one was taken; at once for none.
void whenAllSettled(const QList<quint64> &tickets, QObject *context, std::function<void(bool allTaken)> then);
// On the application's thread: waits up to ms for the outcome, serving events meanwhile; Waiting
// when none came.
PaperOutcome await(quint64 ticket, int ms);
// How long the operator waits for a printer's answer where the next question depends on it (the
// final report's "print again?", the settings window's test).
constexpr int kAnswerWaitMs = 5000;
// The operator's message for a paper the print server has not answered for within that wait: it
// stays in line and prints when the server answers.
QString noAnswerText();
}  // namespace PaperOutcomes
