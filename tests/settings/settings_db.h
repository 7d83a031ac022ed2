#pragma once
// A fresh data root with the live pdv.db (13 neutral settings rows), a recording printer list, and
// the console and connection values back at their design state.
#include "data/barco.h"
#include "data/pdvdb.h"
#include "state/connectionsettings.h"
#include "state/consolestate.h"
#include "support/recording_printer.h"

class SettingsDbTest : public RecordingPrinterTest {
  protected:
    void SetUp() override {
        RecordingPrinterTest::SetUp();
        ASSERT_TRUE(PdvDb::openLive().ok());
        console().reset();
        connectionSettings() = ConnectionSettings();
    }
    void TearDown() override {
        PdvDb::closeLive();
        RecordingPrinterTest::TearDown();
    }
    static Database &db() { return PdvDb::live(); }
};
