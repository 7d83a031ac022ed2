#pragma once
// A connection of the program's own to the print server (CUPS_SERVER, else the local scheduler),
// on which every request waits a bounded time: a print server that stops answering holds the
// thread that asked for at most timeoutMs(), never for good. One connection per thread that asks.
// At the program's end (endAll) every wait ends at once (its socket is shut) and nothing more is
// asked, so that no thread is left inside libcups while the program's statics go.
//
// What went wrong is told apart by what it means for a job that may have been made:
//   NoServer  nothing reached the server (no connection could be made): nothing was made;
//   NoAnswer  the request went out and no answer came (timed out, connection lost): it may have
//             been carried out;
//   Refused   the server answered with an error: nothing was made.
// A request the program's end cut short (not asked, or left unanswered: endAll) says so apart
// (cutByEnd): it says nothing of the server.
#include <cups/cups.h>

#include <QByteArray>
#include <QString>
#include <memory>

struct IppDeleter {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using IppResponse = std::unique_ptr<ipp_t, IppDeleter>;

struct CupsReply {
    enum class Trouble { None, NoServer, NoAnswer, Refused };
    Trouble trouble = Trouble::None;
    ipp_status_t status = IPP_STATUS_OK;  // the server's status, where it answered
    QString message;                      // the server's or the library's own words (pdv.log)
    bool cutByEnd = false;                // not asked, or its wait ended, because the program is ending
    IppResponse response;

    bool ok() const { return trouble == Trouble::None; }
};

class CupsConnection {
  public:
    CupsConnection() = default;
    ~CupsConnection();
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    // Sends the request (taken) and returns the answer. An IPP error status is Refused.
    CupsReply request(ipp_t *request, const char *resource = "/");
    // Create-Job on the queue with the title; the job's id in *id.
    CupsReply createJob(const QString &queue, const QString &title, int *id);
    // Send-Document: the whole PDF, the job's only document. *written tells whether every byte went
    // out before the trouble, if any.
    CupsReply sendPdf(const QString &queue, int id, const QString &title, const QByteArray &pdf,
                      bool *written);

    // Closes the connection: after an answer that did not come, what the stream holds is unknown.
    void drop();

    // Counts the times the server may have restarted: a request it did not answer, a connection it
    // could not take, a connection in use that it closed. A job the server no longer knows was
    // forgotten by a restart if this moved since the job was made; else the server let it go after
    // it completed (its history is bounded).
    int epoch() const { return epoch_; }

    // How long a request may wait for the server. Tests make it short.
    static int timeoutMs();
    static void setTimeoutMs(int ms);
    // The program ends: every request waiting ends now, unanswered (NoAnswer), and every later one
    // at once, unsent (NoServer). For good.
    static void endAll();
    // Tests: the next `times` answers to requests of op are lost on the way: the server carried the
    // request out, and the caller sees an answer that never came.
    static void loseAnswers(ipp_op_t op, int times);
    // Tests: how many requests, on every connection, are on their way or waiting for their answer.
    static int requestsUnderway();
    // The server: CUPS_SERVER (or the local scheduler) unless set here (a test's own scheduler);
    // connections made to another one are made anew.
    static void setServer(const QString &server);

    // "ipp://localhost/printers/<queue>", "ipp://localhost/jobs/<id>".
    static QByteArray printerUri(const QString &queue);
    static QByteArray jobUri(int id);

  private:
    bool connect(CupsReply *reply);
    CupsReply answer(ipp_t *response, ipp_op_t op);
    // libcups asks, each time a wait took the request's bound, whether to go on waiting.
    static int goOnWaiting(http_t *http, void *self);

    http_t *http_ = nullptr;
    QByteArray server_;  // the server http_ is connected to
    qint64 lastUsedMs_ = 0;
    qint64 deadlineMs_ = 0;  // the request's bound
    int epoch_ = 0;
};
