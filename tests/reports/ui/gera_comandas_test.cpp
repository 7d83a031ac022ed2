/*
 * Drives the gera_comandas window with QTest clicks and key presses, against card settings that
 * SetUp saves to disk and the recording printer of the fixture base. Each test reaches the window
 * through win(), which asks forms() for it, so the first call loads the form from the saved
 * settings and a call after an unload loads it again. Message boxes are scripted: each expected
 * text is queued before the click that shows it, in the order the boxes appear.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/dataroot.h"
#include "platform/ui/forms.h"
#include "reports/cardgenerator.h"
#include "reports/ui/gera_comandas.h"
#include "state/ui/openers.h"
#include "support/qt_print.h"
#include "support/recording_printer.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"

namespace {
class GeraComandasTest : public RecordingPrinterTest {
  protected:
    void SetUp() override {
        RecordingPrinterTest::SetUp();
        // A real 40x30 image is written under the data root so the browser test can load it and
        // check its size.
        logoPath = DataRoot::file("logo.png");
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(Qt::green);
        ASSERT_TRUE(i.save(logoPath));
        // The saved settings name no logo and a menu path with no file behind it, so the window
        // opens with both images null. The extra parentheses keep the braces' commas from
        // splitting the macro arguments.
        ASSERT_TRUE((CardSettings{"ESCUNA", "Linha 1\nLinha 2", "", "/nada/menu.png"}.save()));
    }
    gera_comandas &win() { return forms().form<gera_comandas>(); }
    QString logoPath;
};
}  // namespace

TEST_F(GeraComandasTest, OpensWithTheSavedSettingsAndTheBrowserFillsOnlyItsPath) {
    EXPECT_EQ(win().Text3->text(), "ESCUNA");
    EXPECT_EQ(win().Text4->toPlainText(), "Linha 1\nLinha 2");
    EXPECT_TRUE(win().logo().isNull());
    EXPECT_TRUE(win().menu().isNull());  // a path whose file is gone

    QStringList codes;
    // The opener records each code it is asked for and answers only "lo" with a path. The empty
    // answer to "qr" must leave Text6 at its saved path.
    openers().frmMain = [&](const QString &code) -> std::optional<QString> {
        codes << code;
        return code == "lo" ? std::optional<QString>(logoPath) : std::nullopt;
    };
    // Command2 asks with "lo" and Command3 with "qr", in that order.
    QTest::mouseClick(win().Command2, Qt::LeftButton);
    QTest::mouseClick(win().Command3, Qt::LeftButton);
    EXPECT_EQ(codes, QStringList({"lo", "qr"}));
    EXPECT_EQ(win().Text5->text(), logoPath);
    EXPECT_EQ(win().Text6->text(), "/nada/menu.png");
    EXPECT_EQ(win().logo().size(), QSize(40, 30));
}

TEST_F(GeraComandasTest, SalvarAsksWritesAndRefusesASemicolonInAPath) {
    ScriptedDialogs dialogs;
    win().Text3->clear();
    // The typed semicolon is dropped. setPlainText on Text4 is filtered too, so the filter acts on
    // any change and not only on keys.
    QTest::keyClicks(win().Text3, "A;B");
    EXPECT_EQ(win().Text3->text(), "AB");
    win().Text4->setPlainText("x;y");
    EXPECT_EQ(win().Text4->toPlainText(), "xy");

    // Cancel leaves the file as SetUp wrote it.
    dialogs.expect("Salvar os Dados desta configurações!  Continuar?", MsgResult::Cancel);
    QTest::mouseClick(win().Salvar, Qt::LeftButton);
    EXPECT_EQ(CardSettings::load().header, "ESCUNA");

    dialogs.expect("Salvar os Dados desta configurações!  Continuar?", MsgResult::OK);
    dialogs.expect("Arquivo de configuração gerado com sucesso !!", MsgResult::OK);
    QTest::mouseClick(win().Salvar, Qt::LeftButton);
    EXPECT_EQ(CardSettings::load().header, "AB");
    EXPECT_EQ(CardSettings::load().info, "xy");
    // The second box, the success notice, is titled "Aviso". value(1) gives an empty entry if
    // fewer boxes were shown, so the check fails without crashing.
    EXPECT_EQ(dialogs.messages().value(1).title, "Aviso");

    // The path field takes the semicolon when set from code. Salvar then refuses with a message
    // and writes nothing, so logoPath stays as saved above.
    win().Text5->setText("/a;b.png");
    dialogs.expect("O caractere ; não pode ser usado.", MsgResult::OK);
    QTest::mouseClick(win().Salvar, Qt::LeftButton);
    EXPECT_EQ(CardSettings::load().logoPath, "");
}

TEST_F(GeraComandasTest, ImprimirChecksTheRangeThenPrintsOneDocumentPerCard) {
    ScriptedDialogs dialogs;
    win().Text1->setText("7");
    win().Text2->setText("5");
    // A last card below the first is refused: nothing prints and Text1 keeps its value.
    dialogs.expect("Comanda final menor que primeira", MsgResult::OK);
    QTest::mouseClick(win().Command31, Qt::LeftButton);
    EXPECT_TRUE(printers->documents().isEmpty());
    EXPECT_EQ(win().Text1->text(), "7");

    win().Text1->setText("5");
    win().Text2->setText("7");
    // 5 to 7 inclusive gives three documents, one per card. The third carries card 7, and the
    // first carries the info lines.
    QTest::mouseClick(win().Command31, Qt::LeftButton);
    ASSERT_EQ(printers->documents().size(), 3);
    EXPECT_TRUE(printers->documents()[2].lines().contains("[220]  Comanda: 7"));
    EXPECT_TRUE(printers->documents()[0].lines().contains("Linha 2"));

    printers->clear();
    win().Text1->setText("1");
    win().Text2->setText("101");
    // A range of 101 cards asks first, and No prints nothing.
    dialogs.expect("Imprimir 101 comandas?", MsgResult::No);
    QTest::mouseClick(win().Command31, Qt::LeftButton);
    EXPECT_TRUE(printers->documents().isEmpty());
}

TEST_F(GeraComandasTest, SairUnloads) {
    QTest::mouseClick(win().Command1, Qt::LeftButton);
    // flushDeletes runs the deferred deletions, so isLoaded sees the unload.
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<gera_comandas>());
}

TEST_F(GeraComandasTest, TheCloseBoxUnloadsSoTheNextOpeningReadsTheFileAgain) {
    // The unsaved text would remain if closing only hid the window. After the unload, win() loads
    // the form again and reads "ESCUNA" from the file.
    win().Text3->setText("NAO SALVO");
    win().show();
    win().close();
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<gera_comandas>());
    EXPECT_EQ(win().Text3->text(), "ESCUNA");
}
