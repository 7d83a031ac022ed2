#pragma once
// The business day: the date the day's tables were last emptied with (the day reset at start-up takes
// the start-up window's date). It is kept in the database (table diacomercial), so a restart, with
// comandas still open or the reset declined, goes on with the same day, and every day copy carries
// its own. Whatever the program dates by itself (consumption lines, orders, reversals, goods out,
// the close's credit and debit rows) takes this day, while times stay the clock's; the close, its
// reports and the upload read their day here.
//
// A database from before the day was kept has none: each reader then takes what it took before
// (the opening date, the login date, the date in a copy's name) and says so in pdv.log.
//
// The day's opening, its first login, is kept with it: a restart's login overwrites the last login
// (barco row 1), not the opening the day's papers print. The start-up logs in before its reset, so
// that login opens the day the reset stores; a day stored before any login of its own (the settings
// window's reset, a new database) is opened by the next login, not by the last day's.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class Database;

class BusinessDay {
  public:
    // A login as barco row 1 keeps it: the date and time as text, and the user.
    struct Opening {
        QString time;
        QString user;
    };

    // Which login opens a day being stored.
    enum class OpenedBy {
        LoginBefore,  // the last login: the start-up's, made just before its reset
        NextLogin,    // the first login after this, as when no login belongs to the day yet
    };

    // The stored day; none when the database keeps none or it cannot be read.
    static std::optional<QDate> stored(const Database &db);
    // Keeps day as the business day, replacing the one before, opened as openedBy says. Inside the
    // caller's transaction where there is one, so it is written together with the emptied tables.
    [[nodiscard]] static bool store(const Database &db, const QDate &day,
                                    OpenedBy openedBy = OpenedBy::LoginBefore);
    // The day's rows were re-dated to day (the sale-date adjustment): the stored day follows them,
    // keeping its opening and who closed it. A database that keeps none gets day, opened as it reads
    // now (the last login). Inside the caller's transaction, so the day moves with its rows.
    [[nodiscard]] static bool moveTo(const Database &db, const QDate &day);
    // The stored day, else fallback; the first time a database file falls back to a kind of date,
    // pdv.log says which date it took ("what": "data de abertura", "data do login", ...).
    static QDate orElse(const Database &db, const QDate &fallback, const QString &what);
    // The stored day, else the system date: the date of whatever the program stamps by itself.
    static QDate forStamps(const Database &db);

    // After a login is written to barco: the first login of a day stored without one becomes its
    // opening; later ones change nothing.
    [[nodiscard]] static bool keepOpening(const Database &db);
    // The day's opening; a day stored before openings were kept, and one that no login opened yet,
    // give the last login.
    static Opening opening(const Database &db);

    // The user whose closing password ended the day, and the closing moment (the name of the day's
    // copies), kept before the day is copied. From then on the day owes its two copies, backup/
    // and enviar/, until each is kept as made; a new closing owes them anew. A database that keeps
    // no day yet gets a row for the closing alone.
    [[nodiscard]] static bool keepClosing(const Database &db, const QString &user, const QDateTime &closedAt);
    // Empty for a day not closed yet, and for a copy from before it was kept.
    static QString closer(const Database &db);

    // The closed day's copies.
    enum class Copy { Backup, Send };
    struct Copies {
        std::optional<QDate> day;  // the business day closed, when the database keeps it
        QDateTime closedAt;        // invalid: not closed, or closed before the copies were kept
        QString backup, send;      // the copies made (file names); empty: not made
        bool told = false;         // a start-up said they are missing
        const QString &made(Copy copy) const { return copy == Copy::Backup ? backup : send; }
        bool owed() const { return closedAt.isValid() && (backup.isEmpty() || send.isEmpty()); }
    };
    static Copies copies(const Database &db);
    [[nodiscard]] static bool keepCopyMade(const Database &db, Copy copy, const QString &fileName);
    [[nodiscard]] static bool keepCopiesTold(const Database &db);
};
