#include "dayend/dayarchive.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>

#include "data/barco.h"
#include "data/businessday.h"
#include "data/pdvdb.h"
#include "data/roleprinting.h"
#include "data/schema.h"
#include "dayend/daylogprint.h"
#include "platform/dataroot.h"
#include "platform/parse.h"
#include "platform/printer.h"
#include "platform/textfile.h"

namespace {
// A copy's name: ddMMyyyyHHmmss, then the "-N" a taken name gets, then ".db" or ".mdb". Read by
// hand, as is the moment below: regular expressions, the date format parser and local-time moments
// are slow enough to show in a folder of a thousand copies, so the list sorts on the digits.
struct CopyName {
    QString digits;  // the 14 digits; empty when the name is not a copy's
    int copy = 1;
};

CopyName copyName(const QString &fileName) {
    CopyName n;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString ext = fileName.mid(dot + 1).toLower();
    if (dot < 14 || (ext != QLatin1String("db") && ext != QLatin1String("mdb"))) return n;
    for (int i = 0; i < 14; ++i)
        if (!fileName.at(i).isDigit()) return n;
    if (dot > 14) {
        bool ok = false;
        const int copy = fileName.mid(15, dot - 15).toInt(&ok);
        if (fileName.at(14) != QLatin1Char('-') || !ok || copy < 1) return n;
        n.copy = copy;
    }
    n.digits = fileName.left(14);
    return n;
}

QDate dateOf(const QString &digits) {
    return QDate(digits.mid(4, 4).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
}
QTime timeOf(const QString &digits) {
    return QTime(digits.mid(8, 2).toInt(), digits.mid(10, 2).toInt(), digits.mid(12, 2).toInt());
}
bool isMoment(const QString &digits) {
    return dateOf(digits).isValid() && timeOf(digits).isValid();
}

// The business day a copy keeps (yyyy-MM-dd in table diacomercial); invalid when it keeps none.
QDate storedDay(const QString &path) {
    const std::optional<QString> text =
        Database::peekText(path, "SELECT dia FROM diacomercial ORDER BY codigo DESC LIMIT 1");
    if (!text || text->size() != 10) return {};
    return QDate(text->left(4).toInt(), text->mid(5, 2).toInt(), text->mid(8, 2).toInt());
}

// The exact sum of each currency column: every value rounded to whole ten-thousandths (Money's unit)
// and added as an integer; an empty value counts 0.
QString moneySums(const QStringList &columns) {
    QStringList sums;
    for (const QString &c : columns)
        sums.append(QStringLiteral("coalesce(sum(CAST(round(coalesce(%1, 0) * %2) AS INTEGER)), 0)")
                        .arg(Schema::quote(c))
                        .arg(Money::Scale));
    return sums.join(QStringLiteral(", "));
}

// The tables the viewer and the archived closing report read from a copy.
const QList<TableId> kReadTables = {TableId::caixa,     TableId::passagens, TableId::consumo,
                                    TableId::devolvido, TableId::cortesia,  TableId::retirado,
                                    TableId::entradas,  TableId::saida,     TableId::barco,
                                    TableId::grupo,     TableId::produtos,  TableId::despesas};
}  // namespace

QString ArchivedDayFile::shownDate() const {
    return day.toString(QStringLiteral("dd / MM / yyyy"));
}

QString ArchivedDayFile::twinPath() const {
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".txt"));
}

QDateTime DayArchive::closedAtFromName(const QString &fileName) {
    const QString digits = copyName(fileName).digits;
    if (digits.isEmpty() || !isMoment(digits)) return {};
    return QDateTime(dateOf(digits), timeOf(digits));
}

QDateTime ArchivedDayFile::closedAt() const {
    return DayArchive::closedAtFromName(fileName);
}

QList<ArchivedDayFile> DayArchive::list(const QString &folder) {
    const QDir dir(folder.isEmpty() ? DataRoot::file(QStringLiteral("backup")) : folder);
    struct Entry {
        ArchivedDayFile file;
        qint64 stamp = -1;  // yyyyMMddHHmmss as a number; -1 when the name holds no moment
        int copy = 1;       // the "-N" of a taken name
    };
    QList<Entry> entries;
    const QFileInfoList infos =
        dir.entryInfoList({QStringLiteral("*.db"), QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    entries.reserve(infos.size());
    for (const QFileInfo &info : infos) {
        Entry e;
        e.file.path = info.absoluteFilePath();
        e.file.fileName = info.fileName();
        e.file.modified = info.lastModified().date();
        e.file.oldFormat = info.suffix().compare(QStringLiteral("mdb"), Qt::CaseInsensitive) == 0;
        const CopyName name = copyName(e.file.fileName);
        const QString &d = name.digits;
        if (!d.isEmpty() && isMoment(d))
            e.stamp = (d.mid(4, 4) + d.mid(2, 2) + d.left(2) + d.mid(8, 6)).toLongLong();
        e.copy = name.copy;
        if (!e.file.oldFormat) e.file.day = storedDay(e.file.path);
        if (!e.file.day.isValid()) e.file.day = e.stamp >= 0 ? dateOf(d) : e.file.modified;
        entries.append(e);
    }
    // By the moment in the name (the name starts with the day of the month, so name order would put
    // 1 March before 28 February); names without one last.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if ((a.stamp < 0) != (b.stamp < 0)) return b.stamp < 0;
        if (a.stamp != b.stamp) return a.stamp < b.stamp;
        if (a.copy != b.copy) return a.copy < b.copy;
        return a.file.fileName < b.file.fileName;
    });
    QList<ArchivedDayFile> files;
    files.reserve(entries.size());
    for (const Entry &e : entries) files.append(e.file);
    return files;
}

ArchivedDay::~ArchivedDay() {
    db_.close();
}

QDate ArchivedDay::day() const {
    const QDateTime closed = file_.closedAt();
    if (closed.isValid()) return BusinessDay::orElse(db_, closed.date(), QStringLiteral("data do nome"));
    return BusinessDay::orElse(db_, file_.modified, QStringLiteral("data do arquivo"));
}

std::unique_ptr<ArchivedDay> ArchivedDay::open(const ArchivedDayFile &file, QString *error) {
    std::unique_ptr<ArchivedDay> day(new ArchivedDay());
    day->file_ = file;
    QString why;
    if (!day->load(&why)) {
        if (error) *error = why;
        return nullptr;
    }
    return day;
}

bool ArchivedDay::load(QString *error) {
    if (file_.oldFormat) {
        *error =
            QStringLiteral("Esta cópia está no formato do sistema anterior (.mdb) e não pode ser aberta.");
        return false;
    }
    const QString connection =
        QStringLiteral("archived-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!db_.open(file_.path, connection, Database::Access::ReadOnly)) {
        *error = QStringLiteral("A cópia %1 não pode ser aberta: %2").arg(file_.fileName, db_.lastError());
        return false;
    }
    const int version = db_.userVersion();
    if (version < 0) {
        *error = QStringLiteral("A cópia %1 não pode ser aberta: %2").arg(file_.fileName, db_.lastError());
        return false;
    }
    if (version > Schema::kVersion) {
        *error = QStringLiteral(
                     "A cópia %1 foi gravada por uma versão mais nova do programa e não pode ser "
                     "aberta.")
                     .arg(file_.fileName);
        return false;
    }
    QStringList present;
    SqlQuery tables(db_, QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table'"));
    if (tables.exec())
        while (tables.next()) present.append(tables.value(0).toString());
    for (TableId id : kReadTables) {
        const QString name = Schema::table(id).name;
        if (!present.contains(name.toLower())) {
            *error = QStringLiteral("A cópia %1 não tem a tabela %2 e não pode ser aberta.")
                         .arg(file_.fileName, name);
            return false;
        }
    }

    // Each amount becomes whole ten-thousandths before it is added, so the sums are exact, as Money's.
    SqlQuery c(db_, QStringLiteral("SELECT count(*), %1 FROM caixa")
                        .arg(moneySums({"passagem", "consumo", "taxaserv", "courver", "total", "dinheiro",
                                        "cartao", "bak1", "cedito", "pix", "vale"})));
    if (!c.exec() || !c.next()) {
        *error = QStringLiteral("A cópia %1 não pode ser lida: %2").arg(file_.fileName, c.lastError());
        return false;
    }
    caixa_.count = c.value(0).toLongLong();
    Money *sums[] = {&caixa_.passagem, &caixa_.consumo,  &caixa_.taxaserv, &caixa_.courver,
                     &caixa_.total,    &caixa_.dinheiro, &caixa_.cartao,   &caixa_.bak1,
                     &caixa_.cedito,   &caixa_.pix,      &caixa_.vale};
    for (int i = 0; i < 11; ++i) *sums[i] = Money::fromUnits(c.value(i + 1).toLongLong());

    SqlQuery t(db_, QStringLiteral("SELECT count(*), total(passageiros), total(meia), total(\"crianças\"), "
                                   "total(cortesia), %1 FROM passagens")
                        .arg(moneySums({"Preço"})));
    if (!t.exec() || !t.next()) {
        *error = QStringLiteral("A cópia %1 não pode ser lida: %2").arg(file_.fileName, t.lastError());
        return false;
    }
    tickets_.count = t.value(0).toLongLong();
    tickets_.passageiros = qint64(t.value(1).toDouble());
    tickets_.meia = qint64(t.value(2).toDouble());
    tickets_.criancas = qint64(t.value(3).toDouble());
    tickets_.cortesia = qint64(t.value(4).toDouble());
    tickets_.preco = Money::fromUnits(t.value(5).toLongLong());

    // An empty value counts 0; the opening cash is kept as typed ("100,00").
    values_.caixaInicial = Parse::amount(Barco::field(db_, Barco::openingCash).toString()).value_or(Money());
    values_.valorPassagem = Money::fromVariant(Barco::field(db_, Barco::ticketPrice));
    values_.valorCouver = Money::fromVariant(Barco::field(db_, Barco::coverCharge));

    log_ = TextFile::readLines(file_.twinPath());
    return true;
}

bool printArchivedDayLog(const QStringList &lines) {
    return printOnReportsPrinter(PdvDb::live(), [&](Printer &p) { drawDayLog(p, lines); }) ==
           RolePrint::Printed;
}
