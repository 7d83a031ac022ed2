/*
 * Names printed papers. roleWord and isRoll sort the roles, and title joins the role word with a
 * cleaned document name. described adds the comanda for the operator, comandaOf reads it back out,
 * and pdfFileName puts a timestamp before the title.
 */
#include "platform/papername.h"

QString Paper::roleWord(PaperRole role) {
    switch (role) {
        case PaperRole::Kitchen:
            return QStringLiteral("cozinha");
        case PaperRole::Bar:
            return QStringLiteral("bar");
        case PaperRole::Receipt:
            return QStringLiteral("recibo");
        case PaperRole::Log:
            return QStringLiteral("log");
        case PaperRole::Card:
            return QStringLiteral("cartao");
        // Report falls through to the return after the switch, which also covers any value outside
        // the listed ones.
        case PaperRole::Report:
            break;
    }
    return QStringLiteral("relatorio");
}

bool Paper::isRoll(PaperRole role) {
    return role == PaperRole::Kitchen || role == PaperRole::Bar || role == PaperRole::Receipt ||
           role == PaperRole::Log;
}

QString Paper::title(const PaperName &paper) {
    QString document;
    for (const QChar c : paper.document) {
        // Only ASCII letters and digits are kept, so "pedido/118 ç" becomes "pedido-118--". The
        // title never holds a path separator or a comma.
        const bool kept =
            (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('-') || c == QLatin1Char('_');
        document += kept ? c : QLatin1Char('-');
    }
    QString name = roleWord(paper.role);
    // An empty document gives the bare role word, for example "relatorio".
    if (!document.isEmpty()) name += QLatin1Char('-') + document;
    return name;
}

namespace {
const QString kComandaMark = QStringLiteral(", comanda ");
}  // namespace

QString Paper::described(const PaperName &paper) {
    const QString comanda = paper.comanda.trimmed();
    return comanda.isEmpty() ? title(paper) : title(paper) + kComandaMark + comanda;
}

QString Paper::comandaOf(const QString &described) {
    // This works because a title has no comma, so the first ", comanda " found is the one
    // described added.
    const qsizetype at = described.indexOf(kComandaMark);
    return at < 0 ? QString() : described.mid(at + kComandaMark.size()).trimmed();
}

QString Paper::pdfFileName(const QDateTime &at, const PaperName &paper) {
    return at.toString(QStringLiteral("yyyyMMdd-HHmmss-")) + title(paper) + QStringLiteral(".pdf");
}
