#include <gtest/gtest.h>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/ui/inicio.h"
#include "app/ui/senhas.h"
#include "app/ui/start.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/parse.h"
#include "platform/ui/forms.h"
#include "server/ui/servidor.h"
#include "settings/ui/acerto.h"
#include "settings/ui/escuna.h"
#include "state/saledates.h"
#include "state/serverlists.h"
#include "state/session.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The showings and hidings of the console, the day-values window and the server window, in their
// order.
class ShowingsSeen : public QObject {
  public:
    ShowingsSeen() { qApp->installEventFilter(this); }
    QStringList seen;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
        const char *name = qobject_cast<escuna *>(watched)     ? "values"
                           : qobject_cast<::start *>(watched)  ? "console"
                           : qobject_cast<servidor *>(watched) ? "server"
                                                               : nullptr;
        if (name)
            seen.append(QString::fromLatin1(name) + (event->type() == QEvent::Show ? " shown" : " hidden"));
        return false;
    }
};

class OpeningTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        QApplication::setQuitOnLastWindowClosed(false);
        serverLists().reset();
        anyFreeTcpPorts();
        passwords::setMaster(passwords::Master::First, "mest01");
        passwords::setMaster(passwords::Master::Second, "segu02");
        ASSERT_TRUE(db().exec("INSERT INTO usuarios (usuario, nivel, senhaadmin) VALUES ('BIA', 1, ?)",
                              {passwords::hash("chave")}));
    }
    void TearDown() override {
        forms().unloadAll();
        QCoreApplication::processEvents();
        QApplication::setQuitOnLastWindowClosed(false);
        session().loginmestre = false;
        LiveDbTest::TearDown();
    }
    // Types into the login prompt as soon as it is on screen.
    void loginWhenAsked(const QString &password) {
        auto *poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [poll, password] {
            if (!forms().isLoaded<senhas>() || !forms().form<senhas>().isVisible()) return;
            poll->deleteLater();
            QTest::keyClicks(forms().form<senhas>().Text1, password);
            QTest::keyClick(forms().form<senhas>().Text1, Qt::Key_Return);
        });
        poll->start(5);
    }
    static void type(QWidget *w, int key) { QTest::keyClick(w, static_cast<Qt::Key>(key)); }
};
}  // namespace

TEST_F(OpeningTest, WholeOpeningThroughTheWindows) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(8, 15, 42)));
    generalPrinterOn();
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::ticketPrice, 25.0}, {Barco::coverCharge, 12.5}}));
    ASSERT_TRUE(db().exec("INSERT INTO passagens (data, cartao, comanda) VALUES ('2024-03-08', 1, 7)"));
    ASSERT_TRUE(db().exec("INSERT INTO caixa DEFAULT VALUES"));
    QFile log(DataRoot::file("logdiario.txt"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("ontem\r\n");
    log.close();

    inicio &start = forms().form<inicio>();
    start.show();
    EXPECT_FALSE(start.Label10->isVisible());
    EXPECT_TRUE(start.DTPicker1->isEnabled());
    EXPECT_EQ(start.DTPicker1->date(), QDate(2024, 3, 9));
    start.DTPicker1->setDate(QDate(2024, 3, 8));

    ScriptedDialogs dialogs;
    dialogs.expect("Zerar banco de dados?", MsgResult::OK)
        .expect("esta açao é irreversivel, continuar?", MsgResult::Yes)
        .expect("Arquivo copiado com sucesso.", MsgResult::OK);
    loginWhenAsked("chave");
    ShowingsSeen showings;
    QTest::mouseClick(start.Command1, Qt::LeftButton);
    QCoreApplication::processEvents();

    // Logged in, reset, and the day-values window open beside the console.
    EXPECT_EQ(console().operatorPanel(), "BIA");
    EXPECT_FALSE(forms().isLoaded<inicio>());
    EXPECT_EQ(saleDates().venda1, QDate(2024, 3, 8));
    EXPECT_EQ(count("passagens"), 0);
    EXPECT_EQ(count("caixa"), 0);
    EXPECT_TRUE(QFile::exists(DataRoot::file("uio/9_3_2024.81542.db")));
    EXPECT_EQ(bytesOf(DataRoot::file("uio/9_3_2024.81542.txt")), "ontem\r\n");
    // The server window is loaded, its services open, but it is never put on screen (below): a
    // window shown and hidden at once can be left on screen by a window manager that handles the
    // showing after the hiding.
    ASSERT_TRUE(forms().isLoaded<servidor>());
    EXPECT_FALSE(forms().form<servidor>().isVisible());
    const QString opening = "08:15 Sistema Aberto-09/03/2024-Caixa zerado";
    // The console's day log: the restarted file, then the opening line.
    const QString restart = "08:15 - Inicio do log  :09/03/2024 - ";
    EXPECT_EQ(console().dayLog(), QStringList({restart, opening}));
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents()[0].lines().first(), "08:15-Sistema Aberto-09/03/2024-Caixa zerado");

    ASSERT_TRUE(forms().isLoaded<escuna>());
    escuna &values = forms().form<escuna>();
    ASSERT_TRUE(values.isVisible());
    // In front of the console until its "Ok".
    ASSERT_NE(values.windowHandle(), nullptr);
    EXPECT_EQ(values.windowHandle()->transientParent(), forms().form<::start>().windowHandle());
    EXPECT_TRUE(values.windowHandle()->isVisible());
    // Put on screen once, after the console it stands above: never taken off and shown again, which
    // a window manager can leave withdrawn. The server window is not shown at all.
    EXPECT_EQ(showings.seen, QStringList({"console shown", "values shown"}));
    EXPECT_EQ(values.Mask3->text(), "0");
    EXPECT_EQ(values.Mask1->text(), "25,00");
    values.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&values, kMustHappenMs));
    values.Form_Activate();

    // The opening cash: letters, a full stop, a minus and a blank are dropped; Enter moves on.
    values.Mask3->setFocus();
    values.Mask3->selectAll();
    QTest::keyClicks(values.Mask3, "1a5.0- ,5");
    EXPECT_EQ(values.Mask3->text(), "150,5");
    QTest::keyClick(values.Mask3, Qt::Key_Tab);  // Tab moves on (and back)
    EXPECT_FALSE(values.Mask3->hasFocus());
    values.Mask3->setFocus();
    QTest::keyClick(values.Mask3, Qt::Key_A, Qt::ControlModifier);  // select all is no character
    EXPECT_EQ(values.Mask3->selectedText(), "150,50");
    QTest::keyClicks(values.Mask3, "150,5");
    type(values.Mask3, Qt::Key_Return);
    EXPECT_EQ(values.Mask3->text(), "150,50");  // the display form, once left
    EXPECT_TRUE(values.Mask1->hasFocus());
    type(values.Mask1, Qt::Key_Return);
    EXPECT_TRUE(values.Mask2->hasFocus());
    values.Mask2->selectAll();
    type(values.Mask2, Qt::Key_Backspace);
    type(values.Mask2, Qt::Key_Return);  // left empty: the zero rule makes it 0
    EXPECT_TRUE(values.Command1->hasFocus());
    EXPECT_EQ(values.Mask2->text(), "0,00");

    dialogs.expect("Confirma alteração no caixa inicial ?", MsgResult::Yes)
        .expect("Confirma alteração no couveur ?", MsgResult::No);
    bool synchronisation = false;
    QObject listening;
    QObject::connect(&console(), &ConsoleState::synchronisationRequested, &listening,
                     [&] { synchronisation = true; });
    EXPECT_EQ(showings.seen, QStringList({"console shown", "values shown"}));  // up to its "Ok"
    QTest::mouseClick(values.Command1, Qt::LeftButton);
    QCoreApplication::processEvents();
    dialogs.verifyDone();

    const QString line = "BIA-Caixa :150,50    Pas. :25,00    Cou. :12,50";
    EXPECT_EQ(console().dayLog(), QStringList({restart, opening, line}));
    EXPECT_EQ(printers->documents().last().lines(), QStringList({line, QString(48, '-')}));
    EXPECT_EQ(bytesOf(DataRoot::file("logdiario.txt")), "08:15 - Inicio do log  :09/03/2024 - \r\n" +
                                                            opening.toUtf8() + "\r\n" + QByteArray(48, '-') +
                                                            "\r\n" + line.toUtf8() + "\r\n");
    EXPECT_EQ(Barco::field(db(), Barco::openingCash).toString(), "150,50");
    EXPECT_DOUBLE_EQ(Barco::field(db(), Barco::coverCharge).toDouble(), 12.5);
    EXPECT_TRUE(synchronisation);
    EXPECT_FALSE(forms().isLoaded<escuna>());
}

TEST_F(OpeningTest, OpenComandaLocksTheDateAndBlinks) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(8, 0)));
    ASSERT_TRUE(db().exec("INSERT INTO passagens (data, cartao, comanda) VALUES ('2024-03-08', 0, 7)"));
    inicio &start = forms().form<inicio>();
    start.show();
    EXPECT_EQ(start.Check1, 1);
    EXPECT_FALSE(start.DTPicker1->isEnabled());
    EXPECT_TRUE(start.Label10->isVisible());
    EXPECT_TRUE(start.Timer1->isActive());
    EXPECT_LE(start.Timer1->interval() * 11, 200);  // a visible rate, about 170 ms a swap
    const bool before = start.blinkRed();
    for (int i = 0; i < 10; ++i) start.Timer1_Timer();
    EXPECT_EQ(start.blinkRed(), before);
    start.Timer1_Timer();  // the eleventh tick swaps
    EXPECT_NE(start.blinkRed(), before);

    // No reset questions on a new day; the day opens "Caixa nao zerado".
    ScriptedDialogs none;
    loginWhenAsked("chave");
    QTest::mouseClick(start.Command1, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(console().dayLog().last(), "08:00 Sistema Aberto-09/03/2024-Caixa nao zerado");
    EXPECT_EQ(count("passagens"), 1);
}

TEST_F(OpeningTest, ClosingTheStartUpWindowEndsTheProgram) {
    inicio &start = forms().form<inicio>();
    int ended = 0;
    start.endProgram = [&ended] { ++ended; };
    start.show();
    start.close();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(start.Timer1->isActive());
}

TEST_F(OpeningTest, DayValuesFilterPastesAndRefuseWhatIsNoAmount) {
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::openingCash, "100"}}));
    acerto &w = forms().form<acerto>();
    w.show();
    w.Mask3->selectAll();
    w.Mask3->insert("R$ 1a2,5");  // what a paste does
    EXPECT_EQ(w.Mask3->text(), "12,5");
    w.Mask3->selectAll();
    w.Mask3->insert("1,2,3");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Valor inválido em \"Caixa Inicial\"", MsgResult::OK);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Barco::field(db(), Barco::openingCash).toString(), "100");
}

// The opening cash, the fare and the cover charge typed at acerto's keys: beyond the bound of a
// unit price, Enter in the box and then "Ok" say so, the text stays as typed, the focus stays in (goes
// back to) the box and nothing is stored; up to it the value is asked and stored.
TEST_F(OpeningTest, TheDaysValuesAreTakenUpToTheBoundOfAPrice) {
    enum Row { Cash, Fare, Cover };
    const QString fare = "Valor da Passagem acima do limite (no máximo R$ 99.999,99)";
    const QString cash = "Caixa Inicial acima do limite (no máximo R$ 99.999,99)";
    const struct {
        Row row;
        QString typed, box;
        double stored;  // the barco field after "Ok"
    } cases[] = {
        {Fare, "100000", fare, 25},
        {Fare, QString(14, '9'), fare, 25},
        {Fare, QString(20, '9'), fare, 25},
        {Cover, "100000,00", "Couvert Artístico acima do limite (no máximo R$ 99.999,99)", 12.5},
        {Cash, "100000", cash, 100},
        {Cash, QString(14, '9'), cash, 100},
        {Fare, "-1", {}, 1},  // the keys take no sign
        {Fare, "99999,99", {}, 99999.99},
        {Cover, "0", {}, 0},
        {Cash, "99999,99", {}, 99999.99},
    };
    for (const auto &c : cases) {
        const std::string what = c.typed.toStdString();
        ASSERT_TRUE(Barco::setFields(
            db(), {{Barco::ticketPrice, 25.0}, {Barco::coverCharge, 12.5}, {Barco::openingCash, "100"}}));
        acerto &w = forms().form<acerto>();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000)) << what;
        w.Form_Activate();
        QLineEdit *box = c.row == Cash ? w.Mask3 : c.row == Fare ? w.Mask1 : w.Mask2;
        if (c.row != Cash) QTest::mouseClick(c.row == Cover ? w.Command5 : w.Command4, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus()) << what;
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        ScriptedDialogs dialogs;
        if (!c.box.isEmpty()) {
            dialogs.expect(c.box, MsgResult::OK);
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_TRUE(box->hasFocus()) << what;
            EXPECT_EQ(box->text(), c.typed) << what;
            dialogs.expect(c.box, MsgResult::OK);
        } else {
            dialogs.expect(c.row == Cover  ? "Confirma alteração no couveur ?"
                           : c.row == Fare ? "Confirma alteração no preço da passagem ?"
                                           : "Confirma alteração no caixa inicial ?",
                           MsgResult::Yes);
        }
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        dialogs.verifyDone();
        QCoreApplication::processEvents();
        const QVariant stored = Barco::field(db(), c.row == Cash    ? Barco::openingCash
                                                   : c.row == Cover ? Barco::coverCharge
                                                                    : Barco::ticketPrice);
        // The opening cash is a text column holding the amount as the box shows it.
        EXPECT_DOUBLE_EQ(
            c.row == Cash ? Parse::amount(stored.toString()).value_or(Money()).toDouble() : stored.toDouble(),
            c.stored)
            << what;
        if (c.box.isEmpty()) {
            EXPECT_FALSE(forms().isLoaded<acerto>()) << what;
            continue;
        }
        EXPECT_TRUE(box->hasFocus()) << what;
        EXPECT_EQ(box->text(), c.typed) << what;
        w.Command2->click();
        QCoreApplication::processEvents();
    }
}

TEST_F(OpeningTest, AcertoUnlocksWithEditarAndSairDiscards) {
    ASSERT_TRUE(Barco::setFields(
        db(), {{Barco::ticketPrice, 25.0}, {Barco::coverCharge, 12.5}, {Barco::openingCash, "100"}}));
    acerto &w = forms().form<acerto>();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kMustHappenMs));
    w.Form_Activate();
    EXPECT_TRUE(w.Mask3->hasFocus());
    EXPECT_FALSE(w.Mask1->isEnabled());
    type(w.Mask3, Qt::Key_Return);  // the price and cover charge are locked: on to "Ok"
    EXPECT_TRUE(w.Command1->hasFocus());
    // Every button lies inside the window.
    for (QPushButton *b : {w.Command1, w.Command2, w.Command3, w.Command4, w.Command5})
        EXPECT_TRUE(w.rect().contains(b->geometry())) << b->objectName().toStdString();
    QTest::mouseClick(w.Command4, Qt::LeftButton);
    EXPECT_TRUE(w.Mask1->isEnabled());
    // A box that takes the focus has its text selected: typing replaces it.
    QTest::mouseClick(w.Mask1, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Mask1->selectedText(), w.Mask1->text());
    QTest::keyClicks(w.Mask1, "0,50");
    w.Mask3->setFocus();
    EXPECT_EQ(w.Mask1->text(), "0,50");  // acerto applies no zero rule to the price
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(forms().isLoaded<acerto>());
    EXPECT_DOUBLE_EQ(Barco::field(db(), Barco::ticketPrice).toDouble(), 25.0);
}

// Tab goes down the day values' boxes in the order they stand, then to the buttons, and what is typed
// after a Tab lands in the box; every caption shows whole.
TEST_F(OpeningTest, TabGoesDownTheDayValuesBoxesAndEveryCaptionShowsWhole) {
    const auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    const auto captionsWhole = [](const DayValuesWindow &w) {
        for (const QLabel *l : {w.Label3, w.Label1, w.Label2}) {
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
                << l->text().toStdString();
            EXPECT_TRUE(w.rect().contains(l->geometry())) << l->text().toStdString();
        }
    };

    escuna &e = forms().form<escuna>();
    e.prepareForNewDay();
    e.show();
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e, kMustHappenMs));
    e.Form_Activate();
    ASSERT_TRUE(e.Command1->hasFocus());
    EXPECT_EQ(tab(), e.Mask3);
    QTest::keyClicks(e.Mask3, "150");
    EXPECT_EQ(e.Mask3->text(), "150");
    EXPECT_EQ(tab(), e.Mask1);
    EXPECT_EQ(tab(), e.Mask2);
    EXPECT_EQ(tab(), e.Command1);
    captionsWhole(e);
    forms().unload<escuna>();

    acerto &a = forms().form<acerto>();
    a.show();
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a, kMustHappenMs));
    a.Form_Activate();
    ASSERT_TRUE(a.Mask3->hasFocus());
    EXPECT_EQ(tab(), a.Command1);  // the price and the cover charge are locked
    QTest::mouseClick(a.Command4, Qt::LeftButton);
    ASSERT_TRUE(a.Mask1->hasFocus());
    a.Mask3->setFocus();
    EXPECT_EQ(tab(), a.Mask1);
    EXPECT_EQ(tab(), a.Command1);
    EXPECT_EQ(tab(), a.Command2);
    captionsWhole(a);
    for (QPushButton *b : {a.Command1, a.Command2, a.Command3, a.Command4, a.Command5})
        EXPECT_TRUE(a.rect().contains(b->geometry())) << b->objectName().toStdString();
}
