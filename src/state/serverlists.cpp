/*
 * Keeps, for each terminal 1 to 5, the on-screen tail of its log file together with the path it
 * was read from, a change counter and a count of lines dropped from the front, beside the mirror,
 * reply lists, hand-over and kitchen display sender. ensureLoaded reads every file once. clear
 * empties a list and forgets its path, so the next logLine reads the whole file again. logLine
 * appends to the file and then either rereads it or only adds the line. Every mutator emits
 * changed(), and any replacement of a list moves its epoch so a view redraws instead of diffing.
 */
#include "state/serverlists.h"

#include "platform/dataroot.h"
#include "platform/linetail.h"
#include "platform/parse.h"
#include "platform/textfile.h"

ServerLists &ServerLists::instance() {
    static ServerLists lists;
    return lists;
}

QString ServerLists::fileName(int terminal) {
    return QStringLiteral("terminal%1.txt").arg(terminal);
}

void ServerLists::ensureLoaded() {
    if (loaded_) return;
    for (int t = 1; t <= kTerminals; ++t) {
        heldFile_[t - 1] = DataRoot::file(fileName(t));
        lists_[t - 1] = TextFile::readLastLines(heldFile_[t - 1], LineTail::kMaxLines);
        // Loading replaces each list outright, so views must start over.
        ++epochs_[t - 1];
    }
    loaded_ = true;
    Q_EMIT changed();
}

const QStringList &ServerLists::list(int terminal) const {
    static const QStringList none;
    // A terminal outside 1 to 5 reads as a shared empty list instead of indexing out of the array.
    return terminal >= 1 && terminal <= kTerminals ? lists_[terminal - 1] : none;
}

void ServerLists::clear(int terminal) {
    if (terminal < 1 || terminal > kTerminals) return;
    lists_[terminal - 1].clear();
    heldFile_[terminal - 1].clear();
    ++epochs_[terminal - 1];
    Q_EMIT changed();
}

bool ServerLists::logLine(int terminal, const QString &line) {
    if (terminal < 1 || terminal > kTerminals) return false;
    const QString path = DataRoot::file(fileName(terminal));
    QStringList &lines = lists_[terminal - 1];
    QString &held = heldFile_[terminal - 1];
    const bool written = TextFile::appendLine(path, line);
    // A failed write, or a path that is not the one the list was read from (never loaded, cleared,
    // or the path now differs), leaves the list out of step with the file, so the file is read
    // again whole.
    if (!written || held != path) {
        lines = TextFile::readLastLines(path, LineTail::kMaxLines);
        ++epochs_[terminal - 1];
    } else if (!TextFile::followAppend(lines, {line})) {
        ++epochs_[terminal - 1];
    }
    LineTail::trim(lines, dropped_[terminal - 1]);
    // Even after a failed write the list now holds the file's lines, so the path is recorded
    // either way.
    held = path;
    Q_EMIT changed();
    return written;
}

int ServerLists::listEpoch(int terminal) const {
    return terminal >= 1 && terminal <= kTerminals ? epochs_[terminal - 1] : 0;
}

qint64 ServerLists::listDropped(int terminal) const {
    return terminal >= 1 && terminal <= kTerminals ? dropped_[terminal - 1] : 0;
}

void ServerLists::reset() {
    for (QStringList &l : lists_) l.clear();
    for (QString &f : heldFile_) f.clear();
    // Epochs move forward instead of going back to zero, so a view that remembered an older epoch
    // still sees a change.
    for (int &e : epochs_) ++e;
    loaded_ = false;
    mirror_ = {};
    mirrorLoaded_ = false;
    replies_ = {};
    handOver_ = {};
    Q_EMIT changed();
}

RolePrinter SettingsMirror::printer(PrinterRole role) const {
    switch (role) {
        case PrinterRole::Kitchen:
            return {role, Parse::leadingNumber(kitchenPrinting) != 0, kitchenPrinter, kitchenPrinterName};
        case PrinterRole::Bar:
            return {role, Parse::leadingNumber(barPrinting) != 0, barPrinter, barPrinterName};
        case PrinterRole::General:
            // Only the trimmed text "1" turns the operator log on, so "2" leaves it off even
            // though "2" turns kitchen or bar printing on.
            return {role, generalPrinting.trimmed() == QStringLiteral("1"), generalPrinter,
                    generalPrinterName};
        case PrinterRole::Reports:
        case PrinterRole::Comandas:
            break;
    }
    // Roles that are not mirrored come back off with no printer.
    return {role, false, {}};
}

void ServerLists::setMirror(const SettingsMirror &m) {
    mirror_ = m;
    mirrorLoaded_ = true;
    Q_EMIT changed();
}

void ServerLists::setReplies(const ReplyLists &r) {
    replies_ = r;
    Q_EMIT changed();
}

void ServerLists::setProductList(const QString &productList) {
    replies_.productList = productList;
    Q_EMIT changed();
}

void ServerLists::setPartnerList(const QString &partnerList) {
    replies_.partnerList = partnerList;
    Q_EMIT changed();
}

void ServerLists::setComandaLists(const QString &comandaList, const QString &comandaNameList) {
    replies_.comandaList = comandaList;
    replies_.comandaNameList = comandaNameList;
    Q_EMIT changed();
}

bool ServerLists::pushToKitchenDisplay(const QString &message) const {
    // With no sender installed the answer is false.
    return kitchenDisplay_ && kitchenDisplay_(message);
}
