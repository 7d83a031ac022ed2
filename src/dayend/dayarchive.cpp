#include "dayend/dayarchive.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

#include "data/barco.h"
#include "data/pdvdb.h"
#include "data/roleprinting.h"
#include "data/schema.h"
#include "dayend/daylogprint.h"
#include "platform/dataroot.h"
#include "platform/parse.h"
#include "platform/printer.h"
#include "platform/textfile.h"

namespace {
// ddMMyyyyHHmmss, then the "-N" a taken name gets, then the extension.
const QRegularExpression kCopyName(QStringLiteral("^(\\d{14})(?:-(\\d+))?\\.(db|mdb)$"),
                                   QRegularExpression::CaseInsensitiveOption);

int copyNumber(const QString &fileName) {
    const QRegularExpressionMatch m = kCopyName.match(fileName);
    return m.hasMatch() && m.hasCaptured(2) ? m.captured(2).toInt() : 1;
}

// The tables the viewer and the archived closing report read from a copy.
const QList<TableId> kReadTables = {TableId::caixa,     TableId::passagens, TableId::consumo,
                                    TableId::devolvido, TableId::cortesia,  TableId::retirado,
                                    TableId::entradas,  TableId::saida,     TableId::barco,
                                    TableId::grupo,     TableId::produtos,  TableId::despesas};
}  // namespace

QString ArchivedDayFile::shownDate() const {
    return modified.toString(QStringLiteral("dd / MM / yyyy"));
}

QString ArchivedDayFile::twinPath() const {
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".txt"));
}

QDateTime DayArchive::closedAtFromName(const QString &fileName) {
    const QRegularExpressionMatch m = kCopyName.match(fileName);
    if (!m.hasMatch()) return {};
    return QDateTime::fromString(m.captured(1), QStringLiteral("ddMMyyyyHHmmss"));
}

QList<ArchivedDayFile> DayArchive::list(const QString &folder) {
    const QDir dir(folder.isEmpty() ? DataRoot::file(QStringLiteral("backup")) : folder);
    QList<ArchivedDayFile> files;
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.db"), QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : entries) {
        ArchivedDayFile f;
        f.path = info.absoluteFilePath();
        f.fileName = info.fileName();
        f.closedAt = closedAtFromName(f.fileName);
        f.modified = info.lastModified().date();
        f.oldFormat = info.suffix().compare(QStringLiteral("mdb"), Qt::CaseInsensitive) == 0;
        files.append(f);
    }
    // By the moment in the name (the name starts with the day of the month, so name order would put
    // 1 March before 28 February); names without one last.
    std::stable_sort(files.begin(), files.end(), [](const ArchivedDayFile &a, const ArchivedDayFile &b) {
        if (a.closedAt.isValid() != b.closedAt.isValid()) return a.closedAt.isValid();
        if (!a.closedAt.isValid()) return a.fileName < b.fileName;
        if (a.closedAt != b.closedAt) return a.closedAt < b.closedAt;
        if (copyNumber(a.fileName) != copyNumber(b.fileName))
            return copyNumber(a.fileName) < copyNumber(b.fileName);
        return a.fileName < b.fileName;
    });
    return files;
}

ArchivedDay::~ArchivedDay() {
    db_.close();
}

QDate ArchivedDay::day() const {
    return file_.closedAt.isValid() ? file_.closedAt.date() : file_.modified;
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
    for (TableId id : kReadTables) {
        const QString name = Schema::table(id).name;
        if (db_.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? "
                                      "COLLATE NOCASE"),
                       {name})
                .toInt() != 1) {
            *error = QStringLiteral("A cópia %1 não tem a tabela %2 e não pode ser aberta.")
                         .arg(file_.fileName, name);
            return false;
        }
    }

    SqlQuery c(db_,
               QStringLiteral("SELECT passagem, consumo, taxaserv, courver, total, dinheiro, cartao, bak1, "
                              "cedito, pix, vale FROM caixa ORDER BY comanda"));
    if (!c.exec()) {
        *error = QStringLiteral("A cópia %1 não pode ser lida: %2").arg(file_.fileName, c.lastError());
        return false;
    }
    while (c.next()) {
        ++caixa_.count;
        caixa_.passagem += Money::fromVariant(c.value(0));
        caixa_.consumo += Money::fromVariant(c.value(1));
        caixa_.taxaserv += Money::fromVariant(c.value(2));
        caixa_.courver += Money::fromVariant(c.value(3));
        caixa_.total += Money::fromVariant(c.value(4));
        caixa_.dinheiro += Money::fromVariant(c.value(5));
        caixa_.cartao += Money::fromVariant(c.value(6));
        caixa_.bak1 += Money::fromVariant(c.value(7));
        caixa_.cedito += Money::fromVariant(c.value(8));
        caixa_.pix += Money::fromVariant(c.value(9));
        caixa_.vale += Money::fromVariant(c.value(10));
    }

    SqlQuery t(db_,
               QStringLiteral("SELECT passageiros, meia, \"crianças\", cortesia, \"Preço\" FROM passagens "
                              "ORDER BY comanda"));
    if (!t.exec()) {
        *error = QStringLiteral("A cópia %1 não pode ser lida: %2").arg(file_.fileName, t.lastError());
        return false;
    }
    while (t.next()) {
        ++tickets_.count;
        tickets_.passageiros += t.value(0).toLongLong();
        tickets_.meia += t.value(1).toLongLong();
        tickets_.criancas += t.value(2).toLongLong();
        tickets_.cortesia += t.value(3).toLongLong();
        tickets_.preco += Money::fromVariant(t.value(4));
    }

    // An empty value counts 0; the opening cash is kept as typed ("100,00").
    values_.caixaInicial = Parse::amount(Barco::field(db_, Barco::openingCash).toString()).value_or(Money());
    values_.valorPassagem = Money::fromVariant(Barco::field(db_, Barco::ticketPrice));
    values_.valorCouver = Money::fromVariant(Barco::field(db_, Barco::coverCharge));

    log_ = TextFile::readLines(file_.twinPath());
    return true;
}

bool printArchivedDayLog(const QStringList &lines) {
    // The operator asked for it: the reports printer prints it whatever its switch.
    RolePrinter role = RolePrinter::stored(PdvDb::live(), PrinterRole::Reports);
    role.enabled = true;
    return printOnRole(role, [&](Printer &p) { drawDayLog(p, lines); }) == RolePrint::Printed;
}
