#pragma once
// Collects the reports sent to the window while alive, in place of the preview.
#include "reportengine/reports.h"

struct RecordingViewer : ReportViewer {
    RecordingViewer() { previous = setReportViewer(this); }
    ~RecordingViewer() override { setReportViewer(previous); }
    RecordingViewer(const RecordingViewer &) = delete;
    RecordingViewer &operator=(const RecordingViewer &) = delete;
    void show(const ReportDocument &document) override { shown.append(document); }

    QList<ReportDocument> shown;
    ReportViewer *previous = nullptr;
};
