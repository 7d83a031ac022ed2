#pragma once
// The archived days: the day copies that the exit sequence leaves in backup/ (a self-contained copy
// of pdv.db named ddMMyyyyHHmmss.db, "-2", "-3" ... before the extension when the name was taken, and
// beside it the day log of that moment under the same name with .txt), listed and opened read-only
// on a connection of their own, as the archived-day viewer shows them.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/database.h"
#include "platform/money.h"

struct ArchivedDayFile {
    QString path;      // absolute path of the copy
    QString fileName;  // the name in the folder
    QDate modified;    // the file's last-modification date
    // The business day the copy holds; for a copy that keeps none, the date in its name, else the
    // file's date. A day closed after midnight, or a copy restored later, keeps its own day.
    QDate day;
    bool oldFormat = false;  // a copy of the earlier system (.mdb), listed but not opened

    // The date and time in the name; invalid when the name holds none.
    QDateTime closedAt() const;
    // The list entry: the copy's day as "dd / mm / yyyy".
    QString shownDate() const;
    // The day log twin: the same path with .txt.
    QString twinPath() const;
};

namespace DayArchive {
// The copies in the folder (backup/ of the data root by default), oldest first by the date and time
// in their names, a "-2" copy after the copy it shares its name with; names without a date and time
// come last, by name. Files of other kinds are left out; a missing folder lists nothing. Each copy's
// day is read from the copy.
QList<ArchivedDayFile> list(const QString &folder = {});
// The date and time a copy's name holds ("09032024140507-2.db" -> 9 March 2024 14:05:07).
QDateTime closedAtFromName(const QString &fileName);
}  // namespace DayArchive

// The settled comandas of the copy (table caixa), counted and summed.
struct ArchivedCaixaTotals {
    qint64 count = 0;
    Money passagem, consumo, taxaserv, courver, total, dinheiro, cartao;
    // Not shown by the viewer; the reprinted closing report prints them.
    Money bak1;  // tourist fee
    Money cedito, pix, vale;
};

// The tickets of the copy (table passagens): count, passengers by kind, prices.
struct ArchivedTicketTotals {
    qint64 count = 0;
    qint64 passageiros = 0;  // full fare
    qint64 meia = 0;
    qint64 criancas = 0;  // free
    qint64 cortesia = 0;
    Money preco;
};

// The day values of the copy's barco row 1.
struct ArchivedDayValues {
    Money caixaInicial;   // bac2: opening cash as typed
    Money valorPassagem;  // passagem
    Money valorCouver;    // couvert
};

// One copy opened read-only, with what the viewer shows of it. Opening is all or nothing: a copy that
// cannot be opened, lacks a table the viewer or its report reads, or was written by a newer version
// of the program is refused.
class ArchivedDay {
  public:
    // The opened copy; null with the reason in *error when it is refused.
    static std::unique_ptr<ArchivedDay> open(const ArchivedDayFile &file, QString *error);
    ~ArchivedDay();

    const ArchivedDayFile &file() const { return file_; }
    const Database &db() const { return db_; }
    // The copy's day: its business day; for a copy from before the business day was kept, the date in
    // its name (the file's date when the name holds none).
    QDate day() const;

    const ArchivedCaixaTotals &caixa() const { return caixa_; }
    const ArchivedTicketTotals &tickets() const { return tickets_; }
    const ArchivedDayValues &dayValues() const { return values_; }
    // The twin's lines in file order; empty without a twin.
    const QStringList &logLines() const { return log_; }

  private:
    ArchivedDay() = default;
    bool load(QString *error);

    ArchivedDayFile file_;
    Database db_;
    ArchivedCaixaTotals caixa_;
    ArchivedTicketTotals tickets_;
    ArchivedDayValues values_;
    QStringList log_;
};

// "Imprimi Log": the copy's day log on the reports printer at font size 8, lines cut as the live day
// log's printout cuts them (printOnReportsPrinter). False when no reports printer is set or the printer
// could not take it.
bool printArchivedDayLog(const QStringList &lines);
