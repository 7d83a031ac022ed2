#pragma once
// The upload of the day files waiting in enviar/ to the remote database (the export window's
// "todos"), and what the archived-day upload shares with it. Each day file is one remote
// transaction that replaces the rows of its day in every table it sends, so a file sent twice, or a
// later copy of the same day, leaves each row once. The master tables are replaced from the live
// database once every file has gone. The run reports through callbacks and returns its closing
// message; it shows no window, so it may run on a thread of its own (export/uploadthread.h).
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "export/remoteconnection.h"
#include "export/remotemap.h"

class Database;

struct DayFile {
    QString path;
    QString name;
    QDateTime when;  // from the name (ddMMyyyyHHmmss); invalid when the name does not give it
};

namespace DayFiles {
// The date and time a day file's name gives ("09032024143015.db", also "-2" before the extension).
QDateTime nameTime(const QString &name);
// The "*.db" files of a folder in the order of the date and time in their names; names that give
// none go last, by name.
QList<DayFile> list(const QString &folder);
// The send folder, enviar/ under the data root, and where the files sent go.
QString sendFolder();
QString sentFolder();
}  // namespace DayFiles

// What the export window shows while a run goes on; every member may be left empty.
struct UploadEvents {
    std::function<void(int index, const DayFile &file)> fileBegun;  // the file counter and list
    std::function<void(const QString &path)> path;                  // the path being sent
    std::function<void(const QString &day)> day;                    // the file's day text
    std::function<void(const QString &phase)> phase;                // a table begins
    std::function<void(const QString &line)> log;                   // a line of the progress log
    std::function<void(int rows)> counted;                          // the local table's rows
    std::function<void(int sent)> sent;                             // rows sent so far
    std::function<void()> finished;  // the last file and the masters are done, before the message
};

// One table of a day on the open remote transaction: the day's remote rows removed (day tables),
// then the local rows inserted in batches of bound values. False with the reason on the connection.
struct TableSend {
    const RemoteTable *table;
    QString order;        // local column the rows are read in the order of; empty = the map's
    bool asText = false;  // compare that column as text
};
bool sendTable(RemoteConnection &remote, const Database &local, const QString &day, const TableSend &send,
               const UploadEvents &events, int *sent);

// The day text of a day file: its business day; for a file from before the business day was kept,
// barco row 1's login date, else the date of the file's name; empty when none gives one.
QString dayTextOf(const Database &dayFile, const QString &fileName);

struct UploadResult {
    enum class Kind { NothingListed, NoConnection, Complete, Incomplete };
    Kind kind = Kind::NothingListed;
    int sent = 0;     // files sent
    int notSent = 0;  // files left waiting
    int seconds = 0;
    QString message;  // the closing message, for the operator
};

// A run opens every connection it uses on the thread it runs on, each under a name of its own: the
// remote link, each day file read-only, and the live database (mastersPath; empty: no masters)
// read-only, so that nothing of the run ever writes there.
class DayUpload {
  public:
    DayUpload(const RemoteSettings &settings, const QString &mastersPath);

    // The tables ticked in the window, by name; all when never set.
    void setTables(const QSet<QString> &names) { tables_ = names; }
    UploadEvents events;

    // Sends files[first..] in order and then the masters; the closing message is the result's.
    UploadResult run(const QList<DayFile> &files, int first);

  private:
    bool ticked(const RemoteTable &t) const { return !tables_ || tables_->contains(t.name); }
    bool sendFile(RemoteConnection &remote, const DayFile &file, int index);
    bool sendMasters(RemoteConnection &remote);
    void log(const QString &line) const;

    RemoteSettings settings_;
    QString mastersPath_;
    std::optional<QSet<QString>> tables_;
    QString reason_;
};

// Seconds between two times of day, across midnight (23:59:50 to 00:00:20 is 30).
int secondsBetween(const QTime &start, const QTime &end);
