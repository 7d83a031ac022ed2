#include "app/ui/inicio.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/startup.h"
#include "app/ui/senhas.h"
#include "app/ui/start.h"
#include "data/businessday.h"
#include "data/pdvdb.h"
#include "platform/clock.h"
#include "platform/ui/forms.h"
#include "server/ui/servidor.h"
#include "settings/ui/CopiaArquivo.h"
#include "settings/ui/escuna.h"
#include "state/consolestate.h"

const char *const kVersionText = "                         22.10";

namespace {
// The console at the end of the start-up, with the keyboard focus: with no window manager a window
// shown is given none. The day values of a reset, shown after it, take it from there.
void showConsole() {
    ::start &console = forms().form<start>();
    console.showMaximized();
    console.raise();
    console.activateWindow();
}

void finishStartup() {
    forms().unload<::inicio>();
    showConsole();
    // The server window's activation, without putting it on screen: a window shown and hidden at
    // once can be mapped by the window manager after the hiding and left on screen. It stays loaded
    // and hidden, its services open until the program ends; its menu entry shows it.
    forms().form<servidor>().activation();
    // From here on closing the last window ends the program.
    QApplication::setQuitOnLastWindowClosed(true);
}
}  // namespace

inicio::inicio() {
    setWindowTitle(QStringLiteral("Abertura do sistema"));
    setFixedSize(twipsToPixels(4215, 1485));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("inicio { background: rgb(128,128,128); }"));
    setAttribute(Qt::WA_StyledBackground);

    Label1 = new QLabel(QStringLiteral("Abertura do sistema"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = font();
    heading.setBold(true);
    heading.setPointSizeF(17.25);
    Label1->setFont(heading);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("background: rgb(128,128,255);"));
    Label1->setGeometry(0, 0, width(), twipsToPixels(600));

    Label10 = new QLabel(QStringLiteral("Comandas Abertas"), this);
    Label10->setObjectName(QStringLiteral("Label10"));
    heading.setPointSize(18);
    Label10->setFont(heading);
    Label10->setAlignment(Qt::AlignCenter);
    Label10->setGeometry(Label1->geometry());

    DTPicker1 = new QDateEdit(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setGeometry(twipsToPixels(120), twipsToPixels(780), twipsToPixels(1800), twipsToPixels(420));

    Command1 = new QPushButton(QStringLiteral("Iniciar sistema"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    QFont button = font();
    button.setBold(true);
    button.setPointSizeF(9.75);
    Command1->setFont(button);
    Command1->setGeometry(twipsToPixels(2160), twipsToPixels(720), twipsToPixels(1935), twipsToPixels(555));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // A swap about every 170 ms: eleven ticks of 15 ms.
    Timer1 = new QTimer(this);
    Timer1->setInterval(15);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });

    // Form_Load
    DTPicker1->setDate(Clock::today());
    red_ = false;
    paintWarning();
    Timer1->stop();
    Label10->hide();
    Check1 = 0;
}

inicio &inicio::open() {
    ::inicio &w = forms().form<inicio>();
    w.show();
    w.raise();
    w.activateWindow();
    return w;
}

void inicio::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    Form_Activate();
}

void inicio::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    Timer1->stop();
    endProgram();
}

void inicio::Form_Activate() {
    console().setVersionText(QString::fromLatin1(kVersionText));
    testacaixa_Click();
    Command1->setFocus();
}

void inicio::testacaixa_Click() {
    if (!StartupSequence::hasOpenComanda(PdvDb::live())) return;
    DTPicker1->setEnabled(false);
    Timer1->start();
    Label10->show();
    Check1 = 1;
}

void inicio::paintWarning() {
    Label10->setStyleSheet(QStringLiteral("color: rgb(255,0,0); background: %1;")
                               .arg(red_ ? QStringLiteral("rgb(255,0,0)") : QStringLiteral("rgb(0,0,255)")));
}

void inicio::Timer1_Timer() {
    if (blink_ != 10) {
        blink_ += 1;
        return;
    }
    red_ = !red_;
    paintWarning();
    blink_ = 0;
}

void inicio::Command1_Click() {
    // A locked date (comandas open: no reset) goes on with the business day the database keeps.
    const QDate business = DTPicker1->isEnabled() ? DTPicker1->date() : BusinessDay::forStamps(PdvDb::live());
    const bool openComanda = Check1 == 1;
    QApplication::setQuitOnLastWindowClosed(false);

    StartupSequence::Hooks hooks;
    hooks.closeInicio = [this] {
        Timer1->stop();
        hide();
    };
    hooks.login = [] { return senhas::login(); };
    hooks.processEvents = [] { QCoreApplication::processEvents(); };
    hooks.reset.copy = [](const QString &destination) {
        const bool copied = CopiaArquivo::copy(destination);
        QCoreApplication::processEvents();
        return copied;
    };
    hooks.reset.prepareDayValues = [] { forms().form<escuna>().prepareForNewDay(); };
    hooks.finish = [] { finishStartup(); };
    // The day values of a reset stay in front of the console until their "Ok". Put on screen once,
    // after the console and owned by it, so the window manager keeps them above it from the start:
    // a window taken off the screen and put back at once can be left withdrawn by the window
    // manager while the program counts it shown.
    hooks.showDayValues = [] {
        ::escuna &e = forms().form<escuna>();
        keepAbove(&e, &forms().form<start>());
        e.show();
        e.raise();
        e.activateWindow();
    };

    switch (StartupSequence::run(business, openComanda, hooks)) {
        case StartupSequence::Result::Opened:
            break;
        case StartupSequence::Result::LoginLeft:
            endProgram();
            break;
        case StartupSequence::Result::Declined:
            // Back to a fresh start-up window, so the program is never left without one.
            forms().unload<::inicio>();
            inicio::open();
            break;
    }
}
