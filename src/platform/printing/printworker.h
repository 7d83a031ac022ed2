#pragma once
// The print worker: one thread ("pdv-impressao", running below the terminals' thread) that takes
// the papers in the order they were handed over, renders each to PDF and writes it to its file
// ("PDF") or sends it to its queue as one job titled by its paper ("cozinha-pedido-118"), then
// follows the job (platform/printing/jobfollower.h). Each paper's ticket is settled once its
// printer took it or did not (platform/paperoutcomes.h).
//
// No paper is lost without a word and none prints twice:
// - a server that cannot be reached, or does not answer, keeps the paper first in line; it goes out
//   when the server answers again. After about 15 s of that, the operator is told how many papers
//   wait (printEvents().serverSilent), and told again when the server answers;
// - a request whose answer never came may have been carried out: before the paper is sent again,
//   the server is asked for the job it made, if it said so: a job that has its document is taken
//   as the paper's (the server that forgot it may have printed it: told, not sent again), one that
//   has none is cancelled. A job made without the paper's knowing its id never got its document:
//   it is cancelled, found by its title and time, and the paper sent again;
// - a queue the server no longer has keeps its papers in line, in order, passed over while the
//   papers of other printers go on: they go out once the printer list has a queue of that name
//   again (the list is read every few seconds meanwhile), or, a role's papers, go where redirect()
//   sends that role's, also when the role moved before the queue was known gone; how many wait is
//   told (printEvents().absentWaiting);
// - any other refusal (not accepting, the driver not taking PDF) is the paper's end: told, and a
//   job made for it is cancelled;
// - at most kMaxWaiting papers wait: past that, a paper is refused at once, so its caller says so.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/printing/pdfrender.h"

struct PaperJob {
    quint64 ticket = 0;
    QString queue;     // a CUPS queue; empty: a "PDF" file
    QString file;      // the "PDF" file written
    QString replaces;  // the file it takes the place of once written (the day's log)
    PrintDocument doc;
    std::function<void()> task;  // instead of a paper: run in its turn (Printer::drawLater)

    QString printerName() const;
};

class PrintWorker {
  public:
    static PrintWorker &get();
    // Whether get() has made it (and so started its thread).
    static bool made();

    // Takes the paper in its turn; false, with *error, when kMaxWaiting papers wait already, or
    // once park() was asked (CupsWords::printingStopped): such a paper is kept among the papers
    // left (left()), not printed, so that the end names it with them.
    bool hand(PaperJob job, QString *error);
    // Waits up to ms until every paper handed over is done with; false when some are left.
    bool waitIdle(int ms);
    // The end's wait: up to ms until every paper handed over is done with and every job taken has
    // ended, but for the jobs on a queue told holding them (paused, device missing ...), which may
    // wait there for hours. A job taken may yet be cancelled by its printer: it is looked at more
    // often once the program's end has begun. False when some are left.
    bool waitSettled(int ms);
    // At the program's end: takes nothing more and stops, so that it is not inside CUPS or Qt
    // while the program's statics go (CupsConnection::endAll ends a request it waits for, and a
    // drawing gives up at its next line: drawingStops). Waits up to ms for it to stop; false when
    // it has not. Once it has, its thread has ended when this returns. The paper it was drawing
    // stays waiting.
    bool park(int ms);
    // Asked by a long drawing on the worker (the day's log laid out, a paper rendered) at each line
    // or item: true once park() was asked.
    bool drawingStops() const;
    // Whether park() was asked: from then on hand() refuses every paper.
    bool parkAsked() const;
    // Tests: run at each drawingStops(), to make a drawing slow step by step; null: none.
    static void setDrawingStep(void (*step)());
    // The papers handed over and not yet known printed, as Paper::described() names them, apart by
    // what is known of them (PapersLeft): unconfirmed, those whose job the server took and has not
    // ended (oldest first, as the last look at the jobs found them), the one in the worker's hands
    // (being drawn or sent: it may yet be taken) and those whose request went out and got no answer
    // (cut off by the program's end too); not printed, the rest of the line and those refused after
    // park(). Apart: the papers whose end was told (a refusal, a job cancelled or forgotten: not
    // printed, not confirmed) once the program's end had begun (ProgramEnd::begun()).
    PapersLeft left() const;
    // The printer role (PaperName::printerRole) set from the queue from to the queue to (empty: a
    // "PDF" file each, named by pdfFile). Its papers waiting for from go to to, keeping their places
    // in line, once from is gone (found gone by a paper, or lacking from the list): at once, or
    // whenever that turns out while they wait; until then they go to from, which may still be there.
    // Papers of the role made before the move are thus ahead of those made after it, on whichever
    // queue takes them. A move kept for from goes on to the role's later printer when the role moves
    // again. The other roles' papers keep waiting for from.
    void redirect(const QString &from, const QString &to, const QString &printerRole,
                  const std::function<QString(const PaperName &, QString *error)> &pdfFile);
    // The papers waiting for the gone queue, oldest first; none when it is not gone.
    QList<PaperName> absentPapers(const QString &queue) const;
    // Waits up to ms until every paper is done with and every job taken has ended (tests: before
    // they point the worker at another scheduler).
    bool waitFollowed(int ms);

    static constexpr int kMaxWaiting = 2000;
    static void setMaxWaiting(int papers);  // tests
    // How long papers wait for a silent server before the operator is told. Tests make it short.
    static void setSilentAfterMs(int ms);

  private:
    PrintWorker();
    struct State;
    State *s_;
};
