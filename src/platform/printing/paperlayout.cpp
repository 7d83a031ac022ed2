/*
 * Builds the paper a document is laid out on and the printable area in twips that follows from it.
 * forQueue and forPdf choose between roll() and a4(), and a4() goes through sheet(). Each path
 * fills in margins where none are given.
 */
#include "platform/printing/paperlayout.h"

namespace {
// The margins of a sheet that gives none, as the "PDF" printer's A4 has always had them.
constexpr double kSheetMarginMm = 10;

// Any layout passed in comes out as a sheet; all-zero margins become 10 mm on every side.
PaperLayout sheet(PaperLayout media) {
    if (media.marginsMm.isNull()) {
        const double m = kSheetMarginMm;
        media.marginsMm = QMarginsF(m, m, m, m);
    }
    media.roll = false;
    return media;
}
}  // namespace

QSizeF PaperLayout::printableTwips() const {
    // For example, A4 with 10 mm margins gives 190 mm × 1440/25.4 ≈ 10772 twips wide.
    const double width = (widthMm - marginsMm.left() - marginsMm.right()) * twipsPerMm;
    if (roll) return {width, 1e9};
    return {width, (lengthMm - marginsMm.top() - marginsMm.bottom()) * twipsPerMm};
}

PaperLayout PaperLayouts::roll(double widthMm, QMarginsF margins) {
    // Only the side margins decide: a top margin with zero sides still gets all four replaced.
    if (margins.left() <= 0 && margins.right() <= 0) {
        const double m = Paper::rollMarginMm;
        margins = QMarginsF(m, m, m, m);
    }
    return PaperLayout{true, widthMm, 0, margins};
}

PaperLayout PaperLayouts::a4() {
    return sheet(PaperLayout{false, 210, 297, {}});
}

PaperLayout PaperLayouts::forPdf(const PaperName &paper) {
    return Paper::isRoll(paper.role) ? roll(Paper::rollWidthMm) : a4();
}

PaperLayout PaperLayouts::forQueue(const std::optional<PaperLayout> &media, const PaperName &paper) {
    if (!media) return forPdf(paper);
    // A queue paper no wider than Paper::widestRollMm is treated as a roll and keeps the queue's
    // margins.
    if (media->widthMm <= Paper::widestRollMm) return roll(media->widthMm, media->marginsMm);
    return sheet(*media);
}
