#pragma once
// A fresh data root and a fresh recording printer list for one test: the system printers are none,
// so the current printer is "PDF". A test that needs named printers installs its own list:
//   printers = RecordingPrinters::install({"Bar", "Cozinha"}, "Bar");
#include "platform/printer.h"
#include "platform/recordingprinters.h"
#include "support/temp_root.h"

class RecordingPrinterTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        printers = RecordingPrinters::install();
    }
    void TearDown() override { RecordingPrinters::install(); }
    // The lines of the last document printed.
    QStringList lastLines() const {
        return printers->documents().isEmpty() ? QStringList() : printers->documents().last().lines();
    }

    RecordingPrinters *printers = nullptr;
};
