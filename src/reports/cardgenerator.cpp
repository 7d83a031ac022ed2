#include "reports/cardgenerator.h"

#include <QImageReader>

#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/parse.h"
#include "platform/printer.h"
#include "platform/textfile.h"
#include "reports/ean13.h"

QString CardSettings::fileName() {
    return DataRoot::file(QStringLiteral("ger_com.dll"));
}

CardSettings CardSettings::load() {
    const QStringList fields =
        TextFile::readLines(fileName()).join(QLatin1Char('\n')).split(QLatin1Char(';'));
    return {fields.value(0), fields.value(1), fields.value(2), fields.value(3)};
}

bool CardSettings::save() const {
    for (const QString *f : {&header, &info, &logoPath, &menuPath})
        if (f->contains(QLatin1Char(';'))) return false;
    QString text = QStringList{header, info, logoPath, menuPath}.join(QLatin1Char(';'));
    text.remove(QLatin1Char('\r'));
    return TextFile::writeLines(fileName(), text.split(QLatin1Char('\n')));
}

QImage loadCardPicture(const QString &path) {
    if (path.isEmpty() || DataRoot::isDatabaseFile(path)) return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

std::variant<QString, CardRange> checkCardRange(const QString &first, const QString &last) {
    if (first.isEmpty()) return QStringLiteral("Comanda inicial em branco");
    if (last.isEmpty()) return QStringLiteral("Comanda final em branco");
    if (first == QStringLiteral("0")) return QStringLiteral("Comanda inicial nao pode ser 0");
    if (last == QStringLiteral("0")) return QStringLiteral("Comanda final nao pode ser 0");
    if (Parse::leadingNumber(first) > Parse::leadingNumber(last))
        return QStringLiteral("Comanda final menor que primeira");
    // The desk takes comandas as whole numbers from 1 to 32767.
    auto whole = [](const QString &text) -> std::optional<int> {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        return ok && n >= 1 && n <= 32767 ? std::optional<int>(n) : std::nullopt;
    };
    const std::optional<int> a = whole(first);
    if (!a) return QStringLiteral("Comanda inicial inválida");
    const std::optional<int> b = whole(last);
    if (!b) return QStringLiteral("Comanda final inválida");
    return CardRange{*a, *b};
}

namespace {
// The left rectangle, which holds the label, the number and the barcode.
constexpr double kNumberBoxRight = 1900;
constexpr double kNumberBoxInset = 20;

// The number's size after the label: 18 pt, or less where a wide face would carry it past the
// rectangle's right edge.
double numberSize(Printer &p, const QString &number) {
    const double room = kNumberBoxRight - kNumberBoxInset - p.currentX();
    double size = 18;
    for (; size > 4; size -= 0.5) {
        p.setFontSize(size);
        if (p.textWidth(number) <= room) break;
    }
    return size;
}
}  // namespace

bool printCard(Printer &p, int n, const QImage &logo, const QImage &menu, const QString &info) {
    const QString rule(62, QLatin1Char('-'));
    p.setPaper({PaperRole::Card, QStringLiteral("comanda-") + QString::number(n)});
    p.paintPicture(logo, 0, 0, 1100, 850);
    p.setFontBold(true);
    p.setFontSize(10);
    p.printLine(QStringLiteral("  "));
    p.printLine(QStringLiteral("  "));
    p.printLine(rule);
    p.setFontBold(true);
    p.printLine(QStringLiteral(" "));
    p.printLine(QStringLiteral(" "));
    p.box(200, 1500, 1900, 3000);
    p.box(2200, 1500, 3900, 3000);
    p.paintPicture(menu, 2220, 1520, 1600, 1050);
    p.setCurrentX(220);
    p.setCurrentY(1530);
    p.setFontSize(9);
    p.print(QStringLiteral("  Comanda:"));
    const QString number = QLatin1Char(' ') + QString::number(n);
    p.setFontSize(numberSize(p, number));
    if (const std::optional<Ean13> symbol = Ean13::forNumber(QString::number(n)))
        drawEan13(p, *symbol, QPointF(200, 1900));
    p.printLine(number);
    p.setFontBold(false);
    p.setFontSize(16);
    for (int i = 0; i < 3; ++i) p.printLine(QStringLiteral(" "));
    p.setFontSize(10);
    p.printLine(info);
    p.printLine(QStringLiteral("  "));
    p.printLine(rule);
    p.setFontSize(40);
    p.printLine(QStringLiteral(" "));
    p.setFontSize(10);
    p.printLine(rule);
    return p.endDoc();
}

int printCards(const CardRange &range, const QImage &logo, const QImage &menu, const QString &info) {
    Printer &p = printer();
    int printed = 0;
    for (int n = range.first; n <= range.last; ++n) {
        if (!printCard(p, n, logo, menu, info)) {
            qCWarning(lcPrinting) << "comanda card" << n << ":" << p.errorString();
            msgBox(QStringLiteral("Voce deve verificar sua impressora"));
            break;
        }
        ++printed;
    }
    return printed;
}
