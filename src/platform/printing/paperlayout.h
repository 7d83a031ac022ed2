#pragma once
// The paper a document is drawn on: a roll (as wide as the roll, as long as what is printed) or a
// sheet, with its margins. The "PDF" printer prints the roll papers (platform/papername.h) on an
// 80 mm roll and the rest on A4; a CUPS queue prints every paper on its own default paper, and a
// queue whose paper is at most 112 mm wide is a roll whatever the paper (a report on the kitchen
// roll included): the render fits it to the roll's printing width, never cuts it.
#include <QMarginsF>
#include <QSizeF>
#include <optional>

#include "platform/papername.h"

struct PaperLayout {
    static constexpr double twipsPerMm = 1440 / 25.4;

    bool roll = false;  // as wide as widthMm, as long as the paper
    double widthMm = 210, lengthMm = 297;
    QMarginsF marginsMm;  // left, top, right, bottom

    // In twips; a roll has no page to break, its height is unbounded.
    QSizeF printableTwips() const;
};

namespace PaperLayouts {
// A roll of that width. Margins of zero (a queue that gives none) become the "PDF" roll's 4 mm.
PaperLayout roll(double widthMm, QMarginsF marginsMm = {});
PaperLayout a4();
// The paper where the document is printed: "PDF" by the paper's role; a queue by its default
// paper, none (a raw queue, a queue not read yet) counting as "PDF".
PaperLayout forPdf(const PaperName &paper);
PaperLayout forQueue(const std::optional<PaperLayout> &media, const PaperName &paper);
}  // namespace PaperLayouts
