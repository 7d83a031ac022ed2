/*
 * Drives the Configuracao settings window, and the Textos window, through their named child
 * widgets against the settings test database. Each test opens a window through forms(), clicks
 * buttons by object name and answers the expected message boxes in order with ScriptedDialogs. It
 * then checks what reached the stored fields (Barco::field), the console's state and the settings
 * file. SetUp installs three recorded printers before any window opens, because showing the window
 * fills its role lists from them. TearDown unloads every form and runs the deferred deletions
 * while the database still exists.
 */
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QApplication>
#include <QFile>
#include <QTimer>

#include "app/ui/inicio.h"
#include "app/ui/senhaszerar.h"
#include "data/roleprinting.h"
#include "data/schema.h"
#include "daylog/printernotices.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/passwords.h"
#include "platform/printevents.h"
#include "platform/textfile.h"
#include "platform/ui/forms.h"
#include "settings/databasecopy.h"
#include "settings/settings_db.h"
#include "settings/settingsfile.h"
#include "settings/settingswindow.h"
#include "settings/ui/configuracao.h"
#include "settings/ui/locais.h"
#include "settings/ui/textos.h"
#include "state/session.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {
// Said after a successful save by Command1 or Command14; where an absent-printer notice also
// comes, the tests expect this one first.
const QString Written = QStringLiteral("Arquivo de configuração gerado com sucesso !!");

class ConfiguracaoTest : public SettingsDbTest {
  protected:
    // The base setup comes first so db() exists; the master login is on by default so that
    // master-only controls are enabled, and one test turns it off on purpose.
    void SetUp() override {
        SettingsDbTest::SetUp();
        printers = RecordingPrinters::install({"Bar", "Cozinha", "Caixa"}, "Bar");
        session().loginmestre = true;
    }
    // Forms are unloaded and their deferred deletions run before the base teardown, so no window
    // outlives the database it reads; the login flag is reset so the next test starts from the
    // default.
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        session().loginmestre = false;
        SettingsDbTest::TearDown();
    }
    // The window as the console opens it: loaded, shown and active.
    Configuracao &open() {
        // EXPECT rather than ASSERT, so a failed activation is recorded while the caller still
        // gets the window to check.
        Configuracao &w = forms().form<Configuracao>();
        EXPECT_TRUE(activate(&w));
        return w;
    }
    template <class W>
    static W *child(QWidget &w, const char *name) {
        W *c = w.findChild<W *>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // QTest::mouseClick delivers the click synchronously, so the button's handler, including any
    // modal box it opens, has run by the time this returns.
    static void click(QWidget &w, const char *button) {
        QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
    }
};
}  // namespace

// Each binding names a control; the test fails by that name if the control is missing, or if being
// a QCheckBox disagrees with what isCheckBox says of the name.
TEST_F(ConfiguracaoTest, EveryBoundControlExistsWithTheKindTheTableExpects) {
    Configuracao &w = open();
    for (const SettingsBinding &b : SettingsWindowRows::bindings()) {
        const QString name = QLatin1String(b.control);
        QWidget *control = w.findChild<QWidget *>(name);
        ASSERT_NE(control, nullptr) << b.control;
        EXPECT_EQ(qobject_cast<QCheckBox *>(control) != nullptr, SettingsWindowRows::isCheckBox(name))
            << b.control;
    }
}

TEST_F(ConfiguracaoTest, ShowingLoadsEveryControlFromTheRows) {
    // The kitchen role is stored enabled, on "Cozinha" at index 1; the values below mix ints, a
    // double and strings, so loading must convert each kind to the control's text or check state.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).enabled, 1},
                                        {Barco::role(PrinterRole::Kitchen).deviceName, "Cozinha"},
                                        {Barco::role(PrinterRole::Kitchen).index, "1"}}));
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::touristFeeSwitch, 1},
                                        {Barco::touristFee, 2.5},
                                        {Barco::serviceDiscount, 10},
                                        {Barco::coverDiscount, "5"},
                                        {Barco::exitStubSwitch, "1"}}));
    ASSERT_TRUE(Barco::setFields(
        db(), {{Barco::touristFeeFor(PassengerKind::Free), "1"}, {Barco::touristFeePerVoucher, 1}}));
    Configuracao &w = open();

    // Every role list holds the three installed printers in install order, then "PDF": 4 entries,
    // "Caixa" at index 2, and the list stays disabled until its "Alterar" is pressed.
    for (const char *list : {"Combo1", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6"}) {
        QComboBox *c = child<QComboBox>(w, list);
        EXPECT_EQ(c->count(), 4) << list;  // the three printers, then "PDF"
        EXPECT_EQ(c->itemText(2), "Caixa");
        EXPECT_FALSE(c->isEnabled()) << list;
    }
    EXPECT_TRUE(child<QCheckBox>(w, "Check2")->isChecked());
    EXPECT_EQ(child<QComboBox>(w, "Combo2")->currentText(), "Cozinha");
    EXPECT_EQ(child<QLineEdit>(w, "coz")->text(), "1");
    // A role stored as enabled gets its button; the others do not.
    EXPECT_TRUE(child<QPushButton>(w, "Command4")->isEnabled());
    // The bar role was not stored as enabled here, so its button stays off.
    EXPECT_FALSE(child<QPushButton>(w, "Command3")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(w, "Check8")->isChecked());
    // The stored double 2.5 is shown with a comma as the decimal separator.
    EXPECT_EQ(child<QLineEdit>(w, "Text5")->text(), "2,5");
    EXPECT_EQ(child<QLineEdit>(w, "Text2")->text(), "10");
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), "5");
    EXPECT_TRUE(child<QCheckBox>(w, "Check19")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, "Check22")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "Check18")->isChecked());
    EXPECT_TRUE(console().printExitStub());  // the exit-stub switch reaches the console on showing
    EXPECT_EQ(child<QLineEdit>(w, "pw")->echoMode(), QLineEdit::Password);
}

TEST_F(ConfiguracaoTest, ARoleWhosePrinterIsGoneIsSaidOnOpeningShownAbsentAndNotTested) {
    // The absent-printer memory and the notices are cleared before and after the test, so whether
    // a notice has already been given does not carry over between tests.
    forgetAbsentPrinters();
    PrinterNotices::instance().reset();
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Bar).enabled, 1},
                                        {Barco::role(PrinterRole::Bar).deviceName, "bar-velho"},
                                        {Barco::role(PrinterRole::Bar).index, "1"}}));
    ScriptedDialogs dialogs;
    dialogs.expect("Impressora Bar ausente: bar-velho\nVoce deve verificar sua impressora", MsgResult::OK);
    Configuracao &w = open();
    // The stored name, which no installed printer has, is kept in the list with "(ausente)" added.
    EXPECT_EQ(child<QComboBox>(w, "Combo1")->currentText(), "bar-velho (ausente)");
    EXPECT_EQ(console().printerStatus(), "Impressora Bar ausente: bar-velho");
    // "Teste" does not print on "Cozinha", at the stored index.
    dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
    click(w, "Command9");
    EXPECT_TRUE(printers->documents().isEmpty());
    // Activated again (back from the service places): not said again. Leaving keeps the name.
    w.Form_Activate();
    // "Sair" leaves without storing, so the stored device name is the one from before the window
    // opened.
    click(w, "Command2");
    EXPECT_EQ(Barco::field(db(), Barco::role(PrinterRole::Bar).deviceName).toString(), "bar-velho");
    PrinterNotices::instance().reset();
    forgetAbsentPrinters();
}

TEST_F(ConfiguracaoTest, ChoosingAPrinterAndSavingReachesRowsConsoleAndFile) {
    Configuracao &w = open();
    // Check3 enables the reports role; Command5 then switches between "Alterar" and "Grava".
    QTest::mouseClick(child<QCheckBox>(w, "Check3"), Qt::LeftButton);
    click(w, "Command5");  // "Alterar" of the reports role
    EXPECT_EQ(child<QPushButton>(w, "Command5")->text(), "Grava");
    EXPECT_TRUE(child<QComboBox>(w, "Combo3")->isEnabled());
    // While one role is being changed, every other role's button is disabled, so only one list is
    // edited at a time.
    for (const char *other : {"Command3", "Command4", "Command6", "Command7"})
        EXPECT_FALSE(child<QPushButton>(w, other)->isEnabled()) << other;
    // Index 2 is "Caixa"; "Grava" writes that position into the "rel" box as text.
    child<QComboBox>(w, "Combo3")->setCurrentIndex(2);
    click(w, "Command5");  // "Grava"
    EXPECT_EQ(child<QLineEdit>(w, "rel")->text(), "2");
    EXPECT_EQ(child<QPushButton>(w, "Command5")->text(), "Alterar");
    for (const char *other : {"Command3", "Command4", "Command6", "Command7"})
        EXPECT_TRUE(child<QPushButton>(w, other)->isEnabled()) << other;

    QTest::mouseClick(child<QCheckBox>(w, "Check6"), Qt::LeftButton);
    child<QLineEdit>(w, "ip")->setText("10.0.0.9");
    child<QLineEdit>(w, "Text1")->setText("5");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(Written, MsgResult::OK);
        // "Salvar" stores the rows, updates the console, writes the file and closes the window;
        // the window is deleted later, hence the flushDeletes before isLoaded is checked.
        click(w, "Command1");
    }
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<Configuracao>());
    EXPECT_EQ(Barco::field(db(), Barco::role(PrinterRole::Reports).enabled).toInt(), 1);
    EXPECT_EQ(Barco::field(db(), Barco::role(PrinterRole::Reports).deviceName).toString(), "Caixa");
    EXPECT_EQ(Barco::field(db(), Barco::role(PrinterRole::Reports).index).toString(), "2");
    EXPECT_EQ(Barco::field(db(), Barco::serviceSwitch).toInt(), 1);
    EXPECT_EQ(Barco::field(db(), Barco::serviceSwitchCopy).toInt(), 1);
    EXPECT_EQ(console().reportsPrinterIndex(), "2");
    EXPECT_EQ(console().coverDiscount(), "5");
    // As the GeraArquivo test below shows, the first four fields are the ip, us, pw and db boxes;
    // here only ip was typed, and the cover discount 5 follows the empty connection fields.
    EXPECT_EQ(SettingsFile::read(), "10.0.0.9;;;;5;0;Text3;Text4;");
}

TEST_F(ConfiguracaoTest, APrinterPickedFromTheDropDownIsStoredWhenTheFocusMovesOn) {
    Configuracao &w = open();
    QTest::mouseClick(child<QCheckBox>(w, "Check3"), Qt::LeftButton);
    click(w, "Command5");  // "Alterar" of the reports role
    auto *list = child<QComboBox>(w, "Combo3");
    list->setFocus();
    list->showPopup();
    QAbstractItemView *view = list->view();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->isVisible());
    // Opening the popup moves focus into it, yet the choice is still in progress and the list
    // stays enabled.
    EXPECT_TRUE(list->isEnabled());  // opening the drop-down is no leaving
    const QRect entry = view->visualRect(view->model()->index(2, 0));
    // Clicks the centre of row 2 ("Caixa") inside the popup's viewport, as a mouse user would.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_TRUE(list->isEnabled());
    // Moving focus on with Tab ends the choice: the list disables itself and the position reaches
    // "rel".
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(child<QLineEdit>(w, "rel")->text(), "2");
}

// Printers chosen by keyboard while the printer list is read (a queue gone during service: every few
// seconds): a read leaves a list the operator is choosing in alone, and reaches it once the choice
// ends; each role stores the name chosen for it.
TEST_F(ConfiguracaoTest, AListReadWhilePrintersAreChosenByKeyboardLeavesEachChoiceAlone) {
    Configuracao &w = open();
    // Replaces the installed printers and sends the same signal a periodic read of the list sends.
    const auto listRead = [&](const QStringList &names) {
        printers = RecordingPrinters::install(names, "Bar");
        emit printEvents().listRead(true, {});
    };
    QTest::mouseClick(child<QCheckBox>(w, "Check1"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(w, "Check2"), Qt::LeftButton);
    auto *bar = child<QComboBox>(w, "Combo1");
    auto *kitchen = child<QComboBox>(w, "Combo2");
    click(w, "Command3");  // "Alterar" of the bar
    bar->setFocus();
    // F4 opens the popup; it becomes visible asynchronously, hence the wait.
    QTest::keyClick(bar, Qt::Key_F4);
    QAbstractItemView *view = bar->view();
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    // Keyboard search in the popup moves to "Caixa".
    QTest::keyClicks(view, "Cai");
    // A printer added ahead of the others: the open list keeps its entries, the others take it.
    listRead({"Adega", "Bar", "Cozinha", "Caixa"});
    // The open bar list keeps its 3 printers plus PDF; the kitchen list takes the new read: 4
    // printers plus PDF.
    EXPECT_EQ(bar->count(), 4);
    EXPECT_EQ(kitchen->count(), 5);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_FALSE(view->isVisible());
    EXPECT_EQ(bar->currentText(), "Caixa");
    click(w, "Command3");  // "Grava": the list as read now, the choice at its place there
    // After "Grava" the bar list is rebuilt from the new read (Adega, Bar, Cozinha, Caixa, PDF),
    // so "Caixa" is now at index 3 and "bar" holds "3".
    EXPECT_EQ(bar->count(), 5);
    EXPECT_EQ(bar->currentText(), "Caixa");
    EXPECT_EQ(child<QLineEdit>(w, "bar")->text(), "3");
    EXPECT_EQ(child<QPushButton>(w, "Command3")->text(), "Alterar");

    click(w, "Command4");  // "Alterar" of the kitchen, a name typed into its box, completed as typed
    kitchen->setFocus();
    QTest::keyClicks(kitchen, "Coz");
    // A read arrives midway through typing, dropping "Adega"; the typed text continues and
    // "Cozinha" ends at index 1 of the new list.
    listRead({"Bar", "Cozinha", "Caixa"});
    QTest::keyClicks(kitchen, "inha");
    QTest::keyClick(kitchen, Qt::Key_Tab);
    click(w, "Command4");  // "Grava"
    EXPECT_EQ(kitchen->currentText(), "Cozinha");
    EXPECT_EQ(child<QLineEdit>(w, "coz")->text(), "1");
    EXPECT_EQ(bar->currentText(), "Caixa");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(Written, MsgResult::OK);
        click(w, "Command1");
    }
    EXPECT_EQ(Barco::field(db(), Barco::role(PrinterRole::Bar).deviceName).toString(), "Caixa");
    EXPECT_EQ(Barco::field(db(), Barco::role(PrinterRole::Kitchen).deviceName).toString(), "Cozinha");
}

// A name no printer has (typed, or completed wrong) shows gone once the choice ends; "Salvar" stores
// it and says so, as the opening does.
TEST_F(ConfiguracaoTest, ANameNoPrinterHasIsMarkedGoneAndToldAfterSalvar) {
    forgetAbsentPrinters();
    PrinterNotices::instance().reset();
    Configuracao &w = open();
    QTest::mouseClick(child<QCheckBox>(w, "Check1"), Qt::LeftButton);
    click(w, "Command3");  // "Alterar" of the bar
    auto *list = child<QComboBox>(w, "Combo1");
    list->setFocus();
    // A name that no installed printer has; after Tab it shows "(ausente)" and its position is -1.
    QTest::keyClicks(list, "barnovo");
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(list->currentText(), "barnovo (ausente)");
    EXPECT_EQ(child<QLineEdit>(w, "bar")->text(), "-1");
    {
        ScriptedDialogs dialogs;
        // Both boxes come in this order: first the save confirmation, then the absence notice,
        // which is the last message.
        dialogs.expect(Written, MsgResult::OK)
            .expect("Impressora Bar ausente: barnovo\nVoce deve verificar sua impressora", MsgResult::OK);
        click(w, "Command1");
        EXPECT_EQ(dialogs.messages().last().icon, MsgIcon::Exclamation);
    }
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<Configuracao>());
    EXPECT_EQ(Barco::field(db(), Barco::role(PrinterRole::Bar).deviceName).toString(), "barnovo");
    EXPECT_EQ(console().printerStatus(), "Impressora Bar ausente: barnovo");
    PrinterNotices::instance().reset();
    forgetAbsentPrinters();
}

TEST_F(ConfiguracaoTest, NumberBoxesDropLettersTypedOrPasted) {
    Configuracao &w = open();
    for (const char *name : {"Text1", "Text2", "Text5"}) {
        QLineEdit *box = child<QLineEdit>(w, name);
        box->clear();
        // Typed "1a,5" keeps the digits and the comma, giving "1,5"; the inserted "x2" loses the
        // x, giving "1,52".
        QTest::keyClicks(box, "1a,5");
        box->insert("x2");  // what a paste does
        EXPECT_EQ(box->text(), "1,52") << name;
    }
}

// The tourist fee the box refuses is told when the box is left for another box, keeping the text
// and the focus, and again at "Salvar", which stores nothing and gives the box the focus. A pasted
// "50.00" keeps its "." and is refused, never taken as 5000; the keys take no sign.
TEST_F(ConfiguracaoTest, ARefusedTouristFeeIsToldWhereItIsTypedAndAtSalvar) {
    Configuracao &w = open();
    QLineEdit *fee = child<QLineEdit>(w, "Text5");
    const double stored = Barco::field(db(), Barco::touristFee).toDouble();
    const QString invalid = "Valor inválido em \"Sustentabilidade\"";
    // "50.00" is shown as pasted but refused as invalid; the 14-digit value is refused as over the
    // limit with its own message.
    const struct {
        QString typed, shown, message;
    } cases[] = {
        {"50.00", "50.00", invalid},
        {"99999999999999", "99999999999999", "Sustentabilidade acima do limite (no máximo R$ 99.999,99)"},
    };
    for (const auto &c : cases) {
        const std::string what = c.typed.toStdString();
        fee->setFocus();
        fee->selectAll();
        fee->insert(c.typed);  // what a paste does
        // Marks the box as edited by the user, as typing would leave it, before the leave check
        // runs.
        fee->setModified(true);
        EXPECT_EQ(fee->text(), c.shown) << what;
        ScriptedDialogs dialogs;
        dialogs.expect(c.message, MsgResult::OK);
        // Moving to Text1 with a tab reason triggers the check; processPendingEvents lets the
        // message and the refocus run before the focus is checked.
        child<QLineEdit>(w, "Text1")->setFocus(Qt::TabFocusReason);
        processPendingEvents();
        EXPECT_TRUE(fee->hasFocus()) << what;
        dialogs.expect(c.message, MsgResult::OK);
        // "Salvar" repeats the same message, keeps the window loaded, selects the whole text and
        // leaves the stored fee as it was before the test.
        click(w, "Command1");
        dialogs.verifyDone();
        EXPECT_TRUE(fee->hasFocus()) << what;
        EXPECT_EQ(fee->selectedText(), c.shown) << what;  // typing replaces it
        EXPECT_TRUE(forms().isLoaded<Configuracao>()) << what;
        EXPECT_EQ(Barco::field(db(), Barco::touristFee).toDouble(), stored) << what;
    }
    fee->selectAll();
    // The minus sign is dropped by the keys, leaving "5".
    QTest::keyClicks(fee, "-5");
    EXPECT_EQ(fee->text(), "5");
}

TEST_F(ConfiguracaoTest, LeavingTheServicePlacesGivesTheWindowBackItsFocusAndTheStoredValues) {
    Configuracao &w = open();
    QTest::mouseClick(child<QCheckBox>(w, "Check14"), Qt::LeftButton);
    // The zero-delay timer runs on the next pass of an event loop after the click has opened
    // locais; closing locais there lets the click return.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(forms().isLoaded<locais>());
        forms().form<locais>().close();
    });
    click(w, "Command16");
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, kMustHappenMs));
    // Unchecked again: on getting the focus back, the window reloads the stored values and drops
    // the click.
    EXPECT_FALSE(child<QCheckBox>(w, "Check14")->isChecked());
}

TEST_F(ConfiguracaoTest, TestePrintsTheRoleLineOnThePrinterAtItsIndex) {
    // With index 1 and the installed order Bar, Cozinha, Caixa, the bar role's test paper goes to
    // "Cozinha", even though the role is stored as disabled.
    ASSERT_TRUE(
        Barco::setFields(db(), {{Barco::role(PrinterRole::Bar).index, "1"}}));  // bar role stored as disabled
    Configuracao &w = open();
    click(w, "Command9");
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents().first().printerName, "Cozinha");
    EXPECT_EQ(lastLines(), QStringList{"  Impressora do Bar          Teste OK  !!!!!"});
}

TEST_F(ConfiguracaoTest, OrdinaryLoginWithholdsTheSwitchesAndConnectionBoxesEveryTime) {
    session().loginmestre = false;
    // Opened twice, so the switches and boxes are withheld on a later opening too, not only on the
    // first.
    for (int opening = 0; opening < 2; ++opening) {
        Configuracao &w = open();
        for (const char *name : {"Check6", "Check7", "Check8", "Check9"})
            EXPECT_FALSE(child<QCheckBox>(w, name)->isEnabled()) << name;
        for (const char *name : {"ip", "us", "pw", "db", "Text3", "Text4"})
            EXPECT_FALSE(child<QLineEdit>(w, name)->isVisible()) << name;
        for (const char *name : {"Command14", "Command15"})
            EXPECT_FALSE(child<QPushButton>(w, name)->isVisible()) << name;
        EXPECT_TRUE(child<QCheckBox>(w, "Check10")->isEnabled());
        click(w, "Command2");  // "Sair"
        flushDeletes();
    }
}

TEST_F(ConfiguracaoTest, SairAndTheCloseBoxStoreNothing) {
    // The file is written first so there is a known line to compare against after each way of
    // leaving.
    ASSERT_TRUE(SettingsFile::write({"srv", "us", "pw", "db"}, false));
    const QString line = SettingsFile::read();
    // Both exits are tried: "Sair" and closing the window directly; each must leave the rows and
    // the file unchanged.
    for (bool closeBox : {false, true}) {
        Configuracao &w = open();
        QTest::mouseClick(child<QCheckBox>(w, "Check10"), Qt::LeftButton);
        child<QLineEdit>(w, "ip")->setText("other");
        if (closeBox)
            w.close();
        else
            click(w, "Command2");
        flushDeletes();
        EXPECT_FALSE(forms().isLoaded<Configuracao>());
        EXPECT_EQ(Barco::field(db(), Barco::coverChargedFor(PassengerKind::Adulto)).toInt(), 0);
        EXPECT_EQ(SettingsFile::read(), line);
    }
}

TEST_F(ConfiguracaoTest, ComingBackFromAnotherWindowShowsTheStoredValuesAgain) {
    ASSERT_TRUE(SettingsFile::write({"srv", "us", "pw", "db"}, false));
    Configuracao &w = open();
    EXPECT_EQ(child<QLineEdit>(w, "ip")->text(), "srv");
    QTest::mouseClick(child<QCheckBox>(w, "Check14"), Qt::LeftButton);
    child<QLineEdit>(w, "ip")->setText("typed");
    // Another of the program's windows is activated over this one and then unloaded; reactivating
    // this window reloads "ip" and Check14 from what is stored.
    ASSERT_TRUE(activate(&forms().form<Textos>()));  // a window of ours opened over it, then closed
    forms().unload<Textos>();
    ASSERT_TRUE(activate(&w));
    EXPECT_FALSE(child<QCheckBox>(w, "Check14")->isChecked());
    EXPECT_EQ(child<QLineEdit>(w, "ip")->text(), "srv");
}

TEST_F(ConfiguracaoTest, GeraArquivoWritesWhatTheBoxesHold) {
    Configuracao &w = open();
    child<QLineEdit>(w, "ip")->setText("srv");
    child<QLineEdit>(w, "db")->setText("base");
    ScriptedDialogs dialogs;
    // A confirmation box containing "Confira os Dados" comes first, then the written message; the
    // file then holds ip, us, pw and db joined by ";", with us and pw empty.
    dialogs.expectContaining("Confira os Dados", MsgResult::OK).expect(Written, MsgResult::OK);
    click(w, "Command14");
    EXPECT_EQ(SettingsFile::read(), "srv;;;base");
}

using TextosTest = ConfiguracaoTest;

TEST_F(TextosTest, Command1StoresTheTextsAndSairDiscardsThem) {
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::comandaHeader, "ESCUNA"},
                                        {Barco::comandaFooter, "Obrigado"},
                                        {Barco::reportHeader, "Relatorio"}}));
    Textos *w = &forms().form<Textos>();
    ASSERT_TRUE(activate(w));
    EXPECT_EQ(child<QLineEdit>(*w, "Text1")->text(), "ESCUNA");
    EXPECT_EQ(child<QLineEdit>(*w, "Text2")->text(), "Obrigado");
    EXPECT_EQ(child<QLineEdit>(*w, "Text3")->text(), "Relatorio");
    child<QLineEdit>(*w, "Text1")->setText("mudado");
    // "sair" discards the typed header: the stored value is still "ESCUNA".
    click(*w, "sair");
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<Textos>());
    EXPECT_EQ(Barco::field(db(), Barco::comandaHeader).toString(), "ESCUNA");

    w = &forms().form<Textos>();
    ASSERT_TRUE(activate(w));
    // "Command1" stores the texts exactly as typed, surrounding spaces included, and a cleared box
    // as an empty string.
    child<QLineEdit>(*w, "Text1")->setText(" Escuna Azul ");
    child<QLineEdit>(*w, "Text3")->clear();
    click(*w, "Command1");
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<Textos>());
    EXPECT_EQ(Barco::field(db(), Barco::comandaHeader).toString(), " Escuna Azul ");
    EXPECT_EQ(Barco::field(db(), Barco::comandaFooter).toString(), "Obrigado");
    EXPECT_EQ(Barco::field(db(), Barco::reportHeader).toString(), "");
}

TEST_F(ConfiguracaoTest, ZeraComandasEmptiesTheDayAndReturnsToTheStartUpWindow) {
    // Without this, closing the windows during the reset could end the application partway through
    // the test.
    QApplication::setQuitOnLastWindowClosed(false);
    passwords::setMaster(passwords::Master::First, "mest01");
    ASSERT_TRUE(db().exec("INSERT INTO usuarios (usuario, nivel, senhaadmin) VALUES (?, ?, ?)",
                          {"MARIA", 0, passwords::hash("chave")}));
    // Every day table gets one row, so emptying them can be checked table by table.
    for (const QString &t : Schema::dayTables())
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Schema::quote(t))));
    // The fixed clock makes the log line's time and date, and the copy's path, predictable.
    FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 0)));

    Configuracao &w = open();
    QTimer::singleShot(0, [] {
        // The timer answers the reset prompt with MARIA's password; MARIA is the user the test
        // inserted with a hashed "chave".
        senhaszerar &prompt = forms().form<senhaszerar>();
        QTest::keyClicks(prompt.Text1, "chave");
        QTest::keyClick(prompt.Text1, Qt::Key_Return);
    });
    {
        ScriptedDialogs dialogs;
        // The reset asks for confirmation (answered Yes) and then reports the database copy it
        // made.
        dialogs.expect("esta açao é irreversivel, continuar?", MsgResult::Yes)
            .expect("Arquivo copiado com sucesso.", MsgResult::OK);
        click(w, "Command8");
    }
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<Configuracao>());
    ASSERT_TRUE(forms().isLoaded<inicio>());
    EXPECT_TRUE(forms().form<inicio>().isVisible());
    for (const QString &t : Schema::dayTables())
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Schema::quote(t))).toInt(), 0);
    // The log gets an empty line, then the time, the text, the date and the user who confirmed.
    EXPECT_EQ(TextFile::readLines(DataRoot::file("logdiario.txt")),
              (QStringList{"", "14:05 Banco de Dados zerado10/12/2026-MARIA"}));
    // The copy's path is derived from the clock, and a twin file sits beside it.
    const QString copy = DatabaseCopy::resetCopyPath(Clock::now());
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(QFile::exists(DatabaseCopy::twinPath(copy)));
}

TEST_F(ConfiguracaoTest, ARefusedResetPromptChangesNothing) {
    QApplication::setQuitOnLastWindowClosed(false);
    passwords::setMaster(passwords::Master::First, "mest01");
    ASSERT_TRUE(db().exec("INSERT INTO consumo DEFAULT VALUES"));
    Configuracao &w = open();
    // The prompt is refused with its Command2; no message box is expected afterwards, and the
    // window, the day's row and usuario "nao" show that nothing was done.
    QTimer::singleShot(0, [] { QTest::mouseClick(forms().form<senhaszerar>().Command2, Qt::LeftButton); });
    ScriptedDialogs none;
    click(w, "Command8");
    EXPECT_EQ(w.usuario, "nao");
    EXPECT_TRUE(forms().isLoaded<Configuracao>());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM consumo").toInt(), 1);
}
