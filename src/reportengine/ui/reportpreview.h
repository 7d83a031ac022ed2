#pragma once
// Reports to the screen: the rendered lines as A4 pages (reportengine/reportpages.h), from which the
// operator can print. A window of our own, with no print dialog of the toolkit: its print support
// asks the print server for the default printer on the window thread and waits as long as the
// server does not answer. "Imprimir" prints the way every report to the printer does.
#include <QDialog>
#include <QHash>
#include <QImage>

#include "reportengine/reportpages.h"

class QLabel;
class QPushButton;
class QScrollArea;

class ReportPreviewWindow : public QDialog {
    Q_OBJECT
  public:
    ReportPreviewWindow();

    // The report shown, titled by its title, at 100 %, from its first page.
    void setDocument(const ReportDocument &document);

    int pageCount() const { return layout_.pages.size(); }
    int zoomPercent() const;

    QScrollArea *pagesArea = nullptr;
    QPushButton *Imprimir = nullptr;
    QPushButton *Reduzir = nullptr;  // also "-"
    QPushButton *Ampliar = nullptr;  // also "+"
    QLabel *zoomLabel = nullptr;

  protected:
    // + and - zoom, PageUp and PageDown scroll from wherever the focus is; Escape closes.
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void Imprimir_Click();
    void zoomBy(int steps);

    ReportDocument document_;
    ReportSheet sheet_;
    ReportPages layout_;
    int zoomStep_ = 0;
};

class ReportPreview : public ReportViewer {
  public:
    // Shows the report modally and returns when the window is closed.
    void show(const ReportDocument &document) override;
};

// Called once from main(): from then on a report to the window opens the preview.
void installReportPreview();
