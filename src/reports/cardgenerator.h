#pragma once
// The comanda card generator without its window: the settings file ger_com.dll (header text,
// information text, logo path, menu picture path), the checks of a run's first and last number,
// and the printing of one card per number, each its own document on the current printer.
#include <QImage>
#include <QString>
#include <optional>
#include <variant>

class Printer;

struct CardSettings {
    QString header;    // stored and edited, printed nowhere
    QString info;      // printed on every card; lines separated by "\n"
    QString logoPath;  // empty: no logo
    QString menuPath;  // empty: no menu picture

    // The four fields joined by ";" on one line ended by CR LF; the information text's line breaks
    // make the file several lines long. A missing file, and missing fields, read as empty.
    static QString fileName();  // ger_com.dll under the data root
    static CardSettings load();
    // False when a field holds ";" (it would shift the fields after it) or the file cannot be written.
    [[nodiscard]] bool save() const;
};

// A picture file as the cards use it: a null image when the path is empty, holds no picture or
// names one of the live database's files (which is not opened).
QImage loadCardPicture(const QString &path);

struct CardRange {
    int first = 0;
    int last = 0;
    int count() const { return last - first + 1; }
};

// The checks of "Imprimir" in their order; the message of the first that fails, or the range.
std::variant<QString, CardRange> checkCardRange(const QString &first, const QString &last);

// More cards than this ask before printing.
constexpr int kCardsWithoutQuestion = 100;

// One card of number n: logo, rules, rectangles, menu picture, "  Comanda:" with n at 18 pt and
// its EAN-13 bars, the information text; then the document is ended. False when the printer
// refused it.
bool printCard(Printer &printer, int n, const QImage &logo, const QImage &menu, const QString &info);

// Every card of the range on the current printer. A card the printer refuses stops the run with
// "Voce deve verificar sua impressora"; the cards before it stay printed. The number printed.
int printCards(const CardRange &range, const QImage &logo, const QImage &menu, const QString &info);
