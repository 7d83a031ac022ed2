#include "support/global_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "data/pdvdb.h"
#include "daylog/logpdf.h"
#include "export/archivedupload.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/portsocket.h"
#include "platform/printing/systemprinters.h"
#include "platform/programend.h"
#include "platform/recordingprinters.h"
#include "reportengine/reports.h"
#include "server/lograte.h"
#include "server/salescodelockout.h"
#include "server/terminalechoes.h"
#include "settings/daycopies.h"
#include "state/connectionsettings.h"
#include "state/consolestate.h"
#include "state/deskevents.h"
#include "state/saledates.h"
#include "state/serverlists.h"
#include "state/session.h"
#include "state/terminalstates.h"

namespace {
// A box nobody scripted: the test fails and the box is answered as a dismissed one.
class UnscriptedBoxesFail : public DialogResponder {
  public:
    MsgResult msgBox(const MsgBoxRequest &request) override {
        ADD_FAILURE() << "message box nobody scripted: \"" << request.text.toStdString() << "\"";
        return dismissedResult(request.buttons);
    }
    QString inputBox(const InputBoxRequest &request) override {
        ADD_FAILURE() << "input box nobody scripted: \"" << request.prompt.toStdString() << "\"";
        return QString();
    }
};

UnscriptedBoxesFail unscripted;

class ResetAroundEachTest : public ::testing::EmptyTestEventListener {
  public:
    explicit ResetAroundEachTest(std::function<void()> reset) : reset_(std::move(reset)) {}
    void OnTestStart(const ::testing::TestInfo &) override { reset_(); }
    void OnTestEnd(const ::testing::TestInfo &) override { reset_(); }

  private:
    std::function<void()> reset_;
};

// After the last test: the print threads stop as at the program's end, within its bound, and are
// gone before the test main returns and the statics go (libcups, the fonts, the print events).
class PrintThreadsStop : public ::testing::Environment {
  public:
    void TearDown() override {
        if (!printThreadsStarted()) return;  // a program that never printed starts none to stop it
        restartExitPrintingDeadline();
        EXPECT_TRUE(stopPrinting()) << "a print thread has not stopped within the exit's bound";
    }
};
}  // namespace

void resetGlobalState() {
    ProgramEnd::reset();
    setDialogResponder(&unscripted);
    ArchivedDayUpload::wait();  // a press still sending ends here, its messages dropped
    // Windows are gone by now; what is still connected is a test's own lambda, which must not run in
    // the next test.
    for (QObject *state : std::initializer_list<QObject *>{&console(), &serverLists(), &deskEvents(),
                                                           &terminalStates(), &terminalEchoes()})
        QObject::disconnect(state, nullptr, nullptr, nullptr);
    PdvDb::closeLive();
    Clock::fix(QDateTime());
    LogPdf::shared().reset();
    DayCopies::forget();  // a closing of the run, and the copies' failures it has told
    // The system's printers of a test may still be writing into its data root.
    (void)printer().waitForPrinting(20000);
    RecordingPrinters::install();
    setReportPrinterChoice({});
    console().reset();
    session() = Session();
    saleDates() = SaleDates();
    connectionSettings() = ConnectionSettings();
    serverLists().reset();
    serverLists().setKitchenDisplay({});
    terminalStates().reset();
    terminalEchoes().reset();
    SalesCodeLockout::shared().reset();
    LogRate::listRequests().reset();
    PortSocket::resetRefusals();  // a refused address is logged once a minute
}

void installTestGuards(std::function<void()> resetAll) {
    if (!resetAll) resetAll = resetGlobalState;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAroundEachTest(std::move(resetAll)));
    ::testing::AddGlobalTestEnvironment(new PrintThreadsStop);
}

int leaveTests(int rc) {
    // A print thread still at work would meet the statics gone: the run ends here, its failure said.
    if (printThreadsLeftRunning()) {
        std::fflush(nullptr);
        ::_exit(rc);
    }
    return rc;
}
