#pragma once
// The exit sequence behind the console's "&Sair <F7>": end-of-day totals, the questions, the closing
// password, the crew, the final report, the two copies of the day's database (backup/ and enviar/)
// with their log lines, the upload question. The windows it shows are reached through ExitSteps, so
// the sequence itself needs no widget; the caller ends the program when it returns End.
#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/paperoutcomes.h"
#include "settings/daycopies.h"

struct ExitSteps {
    std::function<void()> finaliza;  // end-of-day window, modal; may set console().dayUnfinished()
    // The closing password prompt, modal; writes console().closingOperator(). The moment a password
    // is accepted, before the prompt closes, it calls given(), which closes the day (a prompt that
    // does not: the sequence closes it after the crew window, once).
    std::function<void(const std::function<void()> &given)> senhasfechamento;
    std::function<void()> autorizado;  // crew of the day, modal; fills console().crew()
    // The final report of the day closed at closedAt, printed before returning, and what became of
    // its paper: NotPrinted when it could not be printed or the printer refused it, Unconfirmed when
    // it may have printed, Waiting when the printer did not answer within PaperOutcomes::kAnswerWaitMs.
    std::function<PaperOutcome::Kind(const QDateTime &closedAt)> closingReport;
    // The copy window, modal: the live database to destination and the day log beside it; made()
    // runs once both are whole, before the window tells the operator the outcome. Once the
    // program's end has begun (no window opens) the copy is made straight.
    DayCopies::Copier copy;
    std::function<void(const QString &line)> logimp;  // the operator log channel
    std::function<void()> exporta2;                   // remote export window, modal
};

enum class ExitOutcome {
    Stay,  // the sequence stopped; the console goes on
    End,   // the program is to end now
};

ExitOutcome runExitSequence(const ExitSteps &steps);

// The end's step for a day closed and not yet copied (a quit at the report question, or while a copy
// window is open), or a copy the exit's window could not make: made straight, with their log lines.
void endDayCopies();

// The quiet end of the program: every step of the program's end that asks nothing, run on every way
// out, the operator's "&Sair" and a logout or shutdown (SIGTERM, SIGHUP) alike, before the windows
// close and the database does. In order: the terminals' connections end (endTerminalConnections), the
// day's copies still owed are made (endDayCopies), an archived day being sent ends, the pending
// day-log PDF is rendered. A step that waits on something outside waits a bounded time.
void quietEndSteps();

// The terminals' step of the quiet end, before any other: nothing more is read from the terminals,
// and every reply already written reaches its terminal (within a bounded time) before the
// connections close, so that an order stored before the end is always answered.
void endTerminalConnections();
