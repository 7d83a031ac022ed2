#pragma once
// A document as the caller drew it (platform/printer.h items, in twips) rendered as PDF on its
// paper (platform/printing/paperlayout.h).
//
// On a roll the page is as wide as the roll and as long as the document, and the items are drawn
// smaller where the text passes the roll's printing width. A rule (a text of one repeated mark,
// such as the papers' line of 62 dashes, or a horizontal line) never sets that scale: it is drawn
// up to the printing width and no further, so a galley reads its orders at the size they were
// written in wherever the text itself fits.
#include <QIODevice>
#include <QList>
#include <QString>
#include <functional>

#include "platform/papername.h"
#include "platform/printer.h"
#include "platform/printing/paperlayout.h"

struct PrintDocument {
    PaperName paper;
    PaperLayout layout;
    QList<QList<PrintItem>> pages;
};

// False, with *error, when the PDF could not be made, or when stops(), asked before each item, said
// so (a long document at the program's end).
bool renderPdf(const PrintDocument &doc, QIODevice *out, QString *error,
               const std::function<bool()> &stops = {});

// A text that only draws a line across: three or more of one mark that is neither a letter nor a
// digit, blanks around it aside ("-----", "  ======").
bool isRuleText(const QString &text);
