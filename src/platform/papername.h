#pragma once
// What a printed document is, as the built-in "PDF" printer names its file and sizes its page. Each
// printout says it before it draws (Printer::setPaper):
//
//     p.setPaper({PaperRole::Kitchen, QStringLiteral("pedido-118")});
//
// gives impressoes/20261213-143015-cozinha-pedido-118.pdf, on a page of the roll's width.
#include <QDateTime>
#include <QString>

// The printer a paper is made for. The kitchen, bar, receipt and log printers print on an 80 mm
// roll; reports and cards on sheets (A4).
enum class PaperRole { Report, Kitchen, Bar, Receipt, Log, Card };

struct PaperName {
    PaperRole role = PaperRole::Report;
    QString document;   // what it is: "pedido-118", "comanda-12", "fechamento"; may be empty
    QString comanda{};  // the comanda an order paper is for, named where the paper is told of
    // The printer role whose printer it was printed on ("bar", "kitchen" ...), as the role printing
    // chose that printer; empty when no role chose it. A role set to another printer takes its own
    // papers that wait for its gone one, and no other role's.
    QString printerRole{};
};

namespace Paper {
constexpr double rollWidthMm = 80;
constexpr double rollMarginMm = 4;  // each side: an 80 mm roll prints 72 mm wide
// A system printer whose paper is at most this wide prints from a roll.
constexpr double widestRollMm = 112;

// "cozinha", "bar", "recibo", "log", "relatorio", "cartao".
QString roleWord(PaperRole role);
bool isRoll(PaperRole role);
// "cozinha-pedido-118": the role and the document, which keeps letters, digits, "-" and "_" only
// (anything else becomes "-"). A system printer's job carries it as its title.
QString title(const PaperName &paper);
// The paper as the operator is told of it: its title, and its comanda where it has one
// ("cozinha-pedido-1, comanda 22"). A title has no comma.
QString described(const PaperName &paper);
// The comanda a paper so described names; empty when it names none.
QString comandaOf(const QString &described);
// "20261213-143015-cozinha-pedido-118.pdf": the time and the title, which names no other folder.
QString pdfFileName(const QDateTime &at, const PaperName &paper);
}  // namespace Paper
