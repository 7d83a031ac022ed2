#pragma once
// Reports to the screen: a print preview of the rendered lines, from which the operator can print.
#include "reportengine/reports.h"

class ReportPreview : public ReportViewer {
  public:
    void show(const ReportDocument &document) override;
};

// Called once from main(): from then on a report to the window opens the preview.
void installReportPreview();
