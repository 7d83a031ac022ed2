/*
 * Tests the forms() registry, which builds one window of each type on first touch, reports which
 * are loaded, unloads them and signals when one of them becomes active. It also tests
 * showFromMenu, showModal and twipsToPixels. FormsTest resets Sample's creation count before each
 * test. After each test it unloads every form and runs deferred deletions, so no window outlives
 * its test. Loops over ways a window can go end each pass the same way, so the next touch starts
 * from a fresh window.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "platform/ui/forms.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {

// A window with one box holding its initial value.
class Sample : public QWidget {
  public:
    // created counts constructions and is reset in SetUp, so a test can tell a reused window from
    // a new one.
    Sample() : box(new QLineEdit(QStringLiteral("inicial"), this)) { ++created; }
    QLineEdit *box;
    static inline int created = 0;
};

// Gives the registry a second type, to show that loading one type leaves another unloaded.
class Other : public QWidget {};

// The console: one box that holds the focus.
class Console : public QWidget {
  public:
    // The field takes focus at construction, so tests can check that the focus returns to it once
    // the console is enabled again.
    Console() : field(new QLineEdit(this)), button(new QPushButton(this)) { field->setFocus(); }
    QLineEdit *field;
    QPushButton *button;
};

class FormsTest : public ::testing::Test {
  protected:
    void SetUp() override { Sample::created = 0; }
    // Unload leaves the window waiting for deferred deletion; flushDeletes runs those deletions
    // before the next test.
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
    }
};

}  // namespace

TEST_F(FormsTest, FirstTouchCreatesOnceAndUnloadGivesInitialValuesAgain) {
    EXPECT_FALSE(forms().isLoaded<Sample>());
    Sample &first = forms().form<Sample>();
    EXPECT_TRUE(forms().isLoaded<Sample>());
    EXPECT_FALSE(forms().isLoaded<Other>());
    EXPECT_EQ(&forms().form<Sample>(), &first);
    EXPECT_EQ(Sample::created, 1);
    EXPECT_TRUE(first.isWindow());

    first.box->setText("alterado");
    // The QPointer turns null only once the window is deleted, showing that unload hides the
    // window at once but deletes it only at flushDeletes.
    QPointer<Sample> old(&first);
    forms().unload<Sample>();
    EXPECT_FALSE(forms().isLoaded<Sample>());
    EXPECT_FALSE(old->isVisible());
    flushDeletes();
    EXPECT_TRUE(old.isNull());
    // The next touch builds a new Sample, so the box has its constructor's text again and created
    // reaches 2.
    EXPECT_EQ(forms().form<Sample>().box->text(), "inicial");
    EXPECT_EQ(Sample::created, 2);
}

TEST_F(FormsTest, WindowDeletedElsewhereIsCreatedAfreshOnNextTouch) {
    Sample &first = forms().form<Sample>();
    // With WA_DeleteOnClose, close deletes the window outside the registry, which must then report
    // it unloaded and build a new one.
    first.setAttribute(Qt::WA_DeleteOnClose);
    first.show();
    first.close();
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<Sample>());
    EXPECT_EQ(forms().form<Sample>().box->text(), "inicial");
}

TEST_F(FormsTest, WindowMayUnloadItselfFromItsOwnHandler) {
    Sample &sample = forms().form<Sample>();
    auto *sair = new QPushButton(&sample);
    // Unloading from within the window's own click handler must leave the click to finish; the
    // flush at the end runs the deferred deletion.
    QObject::connect(sair, &QPushButton::clicked, &sample, [] { forms().unload<Sample>(); });
    sample.show();
    QTest::mouseClick(sair, Qt::LeftButton);
    EXPECT_FALSE(forms().isLoaded<Sample>());
    flushDeletes();
}

TEST_F(FormsTest, MenuWindowEnablesTheConsoleAgainHoweverItGoes) {
    const std::pair<const char *, std::function<void(QWidget *)>> ways[] = {
        {"close", [](QWidget *w) { w->close(); }},
        {"hide", [](QWidget *w) { w->hide(); }},
        {"delete", [](QWidget *w) { delete w; }},
        {"unload", [](QWidget *) { forms().unload<Sample>(); }},
    };
    // Each way is tried on a fresh console; after each one the console must be enabled and active
    // again, with the focus on its field.
    for (const auto &[name, goAway] : ways) {
        SCOPED_TRACE(name);
        Console console;
        ASSERT_TRUE(activate(&console));
        Sample &window = forms().form<Sample>();
        showFromMenu(&console, &window);
        EXPECT_FALSE(console.isEnabled());
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isEnabled());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kMustHappenMs));

        goAway(&window);
        EXPECT_TRUE(console.isEnabled());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&console, kMustHappenMs));
        EXPECT_EQ(QApplication::focusWidget(), console.field);
        flushDeletes();
        // A later close of a window opened another way does not touch the console.
        console.setEnabled(false);
        forms().form<Sample>().show();
        forms().form<Sample>().close();
        EXPECT_FALSE(console.isEnabled());
        forms().unloadAll();
        flushDeletes();
    }
}

TEST_F(FormsTest, MenuWindowThatRefusesToCloseKeepsTheConsoleDisabled) {
    // A window whose close is refused is still open.
    class Stubborn : public QWidget {
      protected:
        // Ignoring the close event keeps the window visible, so the console stays disabled until
        // the hide below, which enables it.
        void closeEvent(QCloseEvent *event) override { event->ignore(); }
    };
    Console console;
    console.show();
    Stubborn &window = forms().form<Stubborn>();
    showFromMenu(&console, &window);
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(console.isEnabled());
    window.hide();
    EXPECT_TRUE(console.isEnabled());
}

TEST_F(FormsTest, ModalMenuWindowReturnsWhenClosedWithTheConsoleEnabled) {
    Console console;
    ASSERT_TRUE(activate(&console));
    Sample &window = forms().form<Sample>();
    bool consoleDisabledMeanwhile = false, wasModal = false;
    // The timer fires inside the modal wait of showFromMenu below, so it records the console's
    // state and the modal widget before closing the window.
    QTimer::singleShot(0, &window, [&] {
        consoleDisabledMeanwhile = !console.isEnabled();
        wasModal = QApplication::activeModalWidget() == &window;
        window.close();
    });
    showFromMenu(&console, &window, Modality::Modal);
    EXPECT_TRUE(consoleDisabledMeanwhile);
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(console.isEnabled());
    EXPECT_FALSE(window.isVisible());
    // After the modal call returns, the window is shown as modeless again.
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

TEST_F(FormsTest, ShowModalReturnsWhenTheWindowGoes) {
    const std::pair<const char *, std::function<void(QWidget *)>> ways[] = {
        {"close", [](QWidget *w) { w->close(); }},
        {"hide", [](QWidget *w) { w->hide(); }},
        {"unload", [](QWidget *) { forms().unload<Sample>(); }},
        {"delete later", [](QWidget *w) { w->deleteLater(); }},
    };
    for (const auto &[name, goAway] : ways) {
        SCOPED_TRACE(name);
        Sample &window = forms().form<Sample>();
        bool wasModal = false;
        // The timer runs inside showModal's wait, so showModal must return whichever way the
        // window goes, a deferred delete included.
        QTimer::singleShot(0, &window, [&window, &wasModal, goAway = goAway] {
            wasModal = QApplication::activeModalWidget() == &window;
            goAway(&window);
        });
        showModal(&window);
        EXPECT_TRUE(wasModal);
        forms().unloadAll();
        flushDeletes();
    }
}

TEST_F(FormsTest, ShowModalOfADialogGivesItsResult) {
    QDialog dialog;
    // The same dialog is shown twice: accept gives Accepted, and a close without accept gives
    // Rejected.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    EXPECT_EQ(showModal(&dialog), QDialog::Accepted);
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
    EXPECT_EQ(showModal(&dialog), QDialog::Rejected);
}

TEST_F(FormsTest, ActivationCountsOnlyOurWindowsBecomingActive) {
    QSignalSpy spy(&forms(), &Forms::activated);
    Sample &a = forms().form<Sample>();
    Other &b = forms().form<Other>();
    ASSERT_TRUE(activate(&a));
    ASSERT_TRUE(activate(&b));
    ASSERT_TRUE(activate(&a));
    // Three activations among registry windows; leaving and returning to the same window, or going
    // to a window outside the registry and back, adds none.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].value<QWidget *>(), &a);
    EXPECT_EQ(spy[1][0].value<QWidget *>(), &b);
    EXPECT_EQ(spy[2][0].value<QWidget *>(), &a);
    EXPECT_EQ(forms().activeForm(), &a);

    // Leaving the program and coming back to the same window.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&a);
    // A window outside the registry (a box, a preview) and back.
    QWidget outside;
    ASSERT_TRUE(activate(&outside));
    ASSERT_TRUE(activate(&a));
    EXPECT_EQ(spy.count(), 3);
}

// The console is disabled while its window is open: a click on it (which the window manager may
// still turn into an activation) does not count, and coming back to the window is no activation.
TEST_F(FormsTest, ADisabledWindowNeverBecomesTheActiveOne) {
    // The window system's focus, asked for directly: a window kept above the one with the focus
    // already counts as active.
    const auto focusOn = [](QWidget *w) {
        w->windowHandle()->requestActivate();
        return QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); },
                               kMustHappenMs);
    };
    QSignalSpy spy(&forms(), &Forms::activated);
    Console &console = forms().form<Console>();
    ASSERT_TRUE(activate(&console));
    Sample &window = forms().form<Sample>();
    showFromMenu(&console, &window);
    ASSERT_TRUE(focusOn(&window));
    // Two activations so far: the console, then the window shown from it.
    ASSERT_EQ(spy.count(), 2);

    // Focusing the disabled console and returning to the window adds no activation, and the window
    // stays the active form.
    ASSERT_TRUE(focusOn(&console));
    ASSERT_TRUE(focusOn(&window));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(forms().activeForm(), &window);

    // Enabled again while it holds the focus, the console is the active one.
    ASSERT_TRUE(focusOn(&console));
    // Hiding the window enables the console while it holds the focus, which counts as its
    // activation, the third.
    window.hide();
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[2][0].value<QWidget *>(), &console);
    EXPECT_EQ(QApplication::focusWidget(), console.field);
}

// Every window the console opens stays above it: the window manager keeps a dialog above the window
// it is transient for, and a dialog of no window in particular above the program's other windows.
TEST_F(FormsTest, AMenuWindowIsKeptAboveTheConsole) {
    // The timer reads the transient parent and type while the window is shown. A modeless
    // showFromMenu returns at once, so qWait lets the timer run before the checks. A modal one
    // runs it within its own wait.
    for (Modality modality : {Modality::Modeless, Modality::Modal}) {
        Console console;
        ASSERT_TRUE(activate(&console));
        Sample &window = forms().form<Sample>();
        QWindow *above = nullptr;
        Qt::WindowType type = Qt::Widget;
        QTimer::singleShot(0, &window, [&] {
            above = window.windowHandle()->transientParent();
            type = window.windowType();
            window.close();
        });
        showFromMenu(&console, &window, modality);
        if (modality == Modality::Modeless) QTest::qWait(20);
        EXPECT_EQ(above, modality == Modality::Modeless ? console.windowHandle() : nullptr);
        EXPECT_EQ(type, Qt::Dialog);
        EXPECT_TRUE(console.isEnabled());
        forms().unloadAll();
        flushDeletes();
    }
}

TEST(Twips, FifteenToAPixelRounded) {
    // Fifteen twips to a pixel, rounded: 7 gives 0 and 8 gives 1, 7260 gives 484 exactly, and -15
    // gives -1. The two-argument form turns width and height into a QSize.
    const std::pair<int, int> cases[] = {{0, 0},      {15, 1},     {7, 0},   {8, 1},
                                         {7260, 484}, {3015, 201}, {-15, -1}};
    for (const auto &[twips, pixels] : cases) EXPECT_EQ(twipsToPixels(twips), pixels) << twips;
    EXPECT_EQ(twipsToPixels(7260, 3015), QSize(484, 201));
}
