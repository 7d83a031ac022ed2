/*
 * Shows rendered reports in a preview dialog. installReportPreview makes a file-level
 * ReportPreview the engine's viewer. Its show loads the window form, gives it the document, runs
 * it modally and unloads the form afterwards. The window lays the document out once on an A4 sheet
 * at the screen's logical dpi. ReportPagesView draws page images as they come into view and scales
 * them by the zoom, using pointers to the window's layout_ and sheet_. The zoom moves through a
 * fixed list of steps and keeps the scroll position proportional; Imprimir sends the same document
 * through printReport.
 */
#include "reportengine/ui/reportpreview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "platform/dialogs.h"
#include "platform/ui/forms.h"

namespace {
// A single viewer that lives as long as the program; installReportPreview points the engine at it.
ReportPreview preview;

constexpr std::array<int, 6> kZoomPercents{50, 75, 100, 125, 150, 200};
// This is an index into kZoomPercents. At 100 % the page pixels equal the sheet pixels, which are
// laid out at the screen's dpi.
constexpr int kFirstZoomStep = 2;  // 100 %: the sheet at the screen's own resolution
constexpr int kPageGap = 12;

// The pages one under the other on a grey ground, each drawn when it comes into view; the last few
// drawn are kept.
class ReportPagesView : public QWidget {
  public:
    explicit ReportPagesView(QWidget *parent) : QWidget(parent) {
        setAutoFillBackground(true);
        QPalette ground = palette();
        ground.setColor(QPalette::Window, Qt::gray);
        setPalette(ground);
    }

    // The view does not own these pointers; they must stay valid while set. The cache is cleared
    // because its images belong to the old layout.
    void setPages(const ReportPages *layout, const ReportSheet *sheet) {
        layout_ = layout;
        sheet_ = sheet;
        drawn_.clear();
        fit();
    }
    void setZoom(qreal zoom) {
        zoom_ = zoom;
        fit();
    }

  protected:
    // Only pages that meet the exposed rectangle are drawn, so pages out of view are never
    // rendered.
    void paintEvent(QPaintEvent *event) override {
        if (!layout_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < layout_->pages.size(); ++i) {
            const QRect target = pageRect(i);
            if (target.intersects(event->rect())) painter.drawImage(target, page(i));
        }
    }

  private:
    // At 200 %, a 794 x 1123 sheet is shown as 1588 x 2246.
    QSize scaledPage() const { return (QSizeF(sheet_->page) * zoom_).toSize(); }
    QRect pageRect(int index) const {
        const QSize size = scaledPage();
        // The top of page i is gap + i × (page height + gap).
        return QRect(QPoint(kPageGap, kPageGap + index * (size.height() + kPageGap)), size);
    }
    void fit() {
        if (!layout_) return;
        const QSize size = scaledPage();
        // The fixed size gives the scroll area its extent. Three pages of 1123 px at 100 % make 12
        // + 3 × 1135 = 3417 px.
        setFixedSize(size.width() + 2 * kPageGap,
                     kPageGap + int(layout_->pages.size()) * (size.height() + kPageGap));
        update();
    }
    // Images are drawn at the sheet's size and scaled when painted, so a zoom change reuses them.
    // When 8 are held, the whole cache is emptied rather than one image dropped.
    const QImage &page(int index) {
        if (!drawn_.contains(index)) {
            if (drawn_.size() >= 8) drawn_.clear();
            drawn_.insert(index, drawReportPage(*layout_, *sheet_, index));
        }
        return drawn_[index];
    }

    const ReportPages *layout_ = nullptr;
    const ReportSheet *sheet_ = nullptr;
    qreal zoom_ = 1;
    QHash<int, QImage> drawn_;
};

// The area's widget is always the ReportPagesView set in the constructor, so the cast holds.
ReportPagesView *pagesView(QScrollArea *area) {
    return static_cast<ReportPagesView *>(area->widget());
}
}  // namespace

ReportPreviewWindow::ReportPreviewWindow() {
    setObjectName(QStringLiteral("ReportPreviewWindow"));
    Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    Imprimir->setObjectName(QStringLiteral("Imprimir"));
    Reduzir = new QPushButton(QStringLiteral("Reduzir (-)"), this);
    Reduzir->setObjectName(QStringLiteral("Reduzir"));
    Ampliar = new QPushButton(QStringLiteral("Ampliar (+)"), this);
    Ampliar->setObjectName(QStringLiteral("Ampliar"));
    // Enter prints only from the focused button, never as the window's default.
    for (QPushButton *b : {Imprimir, Reduzir, Ampliar}) b->setAutoDefault(false);
    zoomLabel = new QLabel(this);
    zoomLabel->setObjectName(QStringLiteral("zoomLabel"));

    pagesArea = new QScrollArea(this);
    pagesArea->setObjectName(QStringLiteral("pagesArea"));
    pagesArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pagesArea->setBackgroundRole(QPalette::Dark);
    pagesArea->setWidget(new ReportPagesView(pagesArea));
    pagesArea->setFocusPolicy(Qt::StrongFocus);

    auto *bar = new QHBoxLayout;
    bar->addWidget(Imprimir);
    bar->addSpacing(16);
    bar->addWidget(Reduzir);
    bar->addWidget(Ampliar);
    bar->addWidget(zoomLabel);
    bar->addStretch();
    auto *all = new QVBoxLayout(this);
    all->addLayout(bar);
    all->addWidget(pagesArea, 1);

    setTabOrder(pagesArea, Imprimir);
    setTabOrder(Imprimir, Reduzir);
    setTabOrder(Reduzir, Ampliar);
    // The pages area starts with the focus so that keys scroll it.
    pagesArea->setFocus();

    connect(Imprimir, &QPushButton::clicked, this, &ReportPreviewWindow::Imprimir_Click);
    connect(Reduzir, &QPushButton::clicked, this, [this] { zoomBy(-1); });
    connect(Ampliar, &QPushButton::clicked, this, [this] { zoomBy(1); });

    // The sheet takes the screen's logical dpi, or 96 when there is no screen yet, so at 100 % a
    // page shows at about paper size.
    sheet_ = ReportSheet::a4(screen() ? qRound(screen()->logicalDotsPerInch()) : 96);
    // A sheet's width with its ground and a scroll bar; as tall as the screen lets it be.
    resize(sheet_.page.width() + 2 * kPageGap + 60, sheet_.page.height());
    // An empty document sets up layout_ and the view before any real show; its layout has one
    // empty page.
    setDocument(ReportDocument{});
}

void ReportPreviewWindow::setDocument(const ReportDocument &document) {
    document_ = document;
    setWindowTitle(document.title);
    // The layout is made once per document; zoom changes only rescale the images.
    layout_ = layoutReportPages(document, sheet_);
    zoomStep_ = kFirstZoomStep;
    pagesView(pagesArea)->setPages(&layout_, &sheet_);
    // zoomBy(0) applies the zoom, the label and the buttons' state without changing the step.
    zoomBy(0);
    // A new document starts at the top, not at the place zoomBy kept from the previous one.
    pagesArea->verticalScrollBar()->setValue(0);
}

int ReportPreviewWindow::zoomPercent() const {
    return kZoomPercents[size_t(zoomStep_)];
}

void ReportPreviewWindow::zoomBy(int steps) {
    QScrollBar *scroll = pagesArea->verticalScrollBar();
    // The same place of the report stays in view.
    const qreal at = scroll->maximum() > 0 ? qreal(scroll->value()) / scroll->maximum() : 0;
    // The step is clamped to 0..5, so keys past either end leave the zoom as it is.
    zoomStep_ = std::clamp(zoomStep_ + steps, 0, int(kZoomPercents.size()) - 1);
    pagesView(pagesArea)->setZoom(zoomPercent() / 100.0);
    zoomLabel->setText(QStringLiteral("%1 %").arg(zoomPercent()));
    Reduzir->setEnabled(zoomStep_ > 0);
    Ampliar->setEnabled(zoomStep_ < int(kZoomPercents.size()) - 1);
    scroll->setValue(qRound(at * scroll->maximum()));
}

void ReportPreviewWindow::keyPressEvent(QKeyEvent *event) {
    QScrollBar *scroll = pagesArea->verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:  // "+" without Shift
            zoomBy(1);
            return;
        case Qt::Key_Minus:
            zoomBy(-1);
            return;
        case Qt::Key_PageUp:
            scroll->triggerAction(QAbstractSlider::SliderPageStepSub);
            return;
        case Qt::Key_PageDown:
            scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
            return;
        default:
            // Other keys, Escape among them, get the dialog's own handling.
            QDialog::keyPressEvent(event);
    }
}

void ReportPreviewWindow::Imprimir_Click() {
    // As a report sent to the printer: the reports printer, through its print worker. Once handed
    // over the preview has done its work, as the toolkit's preview did.
    QString error;
    if (printReport(document_, &error)) {
        accept();
        return;
    }
    qCWarning(lcReports) << "the preview's report was not printed:" << error;
    // On failure the preview stays open, so printing can be tried again.
    msgBox(QStringLiteral("Voce deve verificar sua impressora"));
}

void ReportPreview::show(const ReportDocument &document) {
    ReportPreviewWindow &window = forms().form<ReportPreviewWindow>();
    // The document is set before the window is shown.
    window.setDocument(document);
    keepAboveProgram(&window);
    showModal(&window);
    forms().unload<ReportPreviewWindow>();
}

void installReportPreview() {
    setReportViewer(&preview);
}
