// Every window the console opens, and the windows those open, on the 1366 x 768 screen of the window
// tests: inside the screen's free area, centred in it, and without minimise and maximise buttons
// where the window has a fixed border.
#include <gtest/gtest.h>
#include <QScreen>
#include <QWidget>
#include <functional>

#include "app/consoleroutes.h"
#include "app/ui/start.h"
#include "app/ui/usuario.h"
#include "consumption/ui/alteracao.h"
#include "platform/ui/forms.h"
#include "reports/ui/gera_comandas.h"
#include "settings/ui/CopiaArquivo.h"
#include "settings/ui/autorizado.h"
#include "settings/ui/escuna.h"
#include "settings/ui/locais.h"
#include "settlement/ui/PDVnovo.h"
#include "stock/ui/fornecedores.h"
#include "stock/ui/frmMain.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
#include "tickets/ui/partnerwindow.h"

namespace {
// The windows whose border is fixed, without minimise and maximise buttons.
const QStringList kFixedBorder{"venda1", "venda",      "pdv2",    "acerto",
                               "Textos", "autorizado", "produto", "receitaaltera"};

struct Opened {
    QString name;
    std::function<QWidget *()> open;
    QString says = {};  // the message the window shows as it opens, if any
};

template <class W>
Opened opener(const char *name) {
    return {QLatin1String(name), [] { return static_cast<QWidget *>(&forms().form<W>()); }};
}

class WindowGeometryTest : public LiveDbTest {
  protected:
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        LiveDbTest::TearDown();
    }
};
}  // namespace

TEST_F(WindowGeometryTest, EveryWindowOpensCentredInsideTheScreen) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));

    QList<Opened> windows;
    QStringList routed;
    for (const ConsoleRoute &r : consoleroutes::all())
        if (consoleOpeners().contains(r.window) && !routed.contains(r.window)) {
            routed.append(r.window);
            windows.append({r.window, consoleOpeners().value(r.window)});
        }
    ASSERT_EQ(routed.size(), consoleOpeners().size());  // every window of the console's table
    windows << opener<fornecedores>("fornecedores") << opener<PDVnovo>("PDVnovo")
            << opener<alteracao>("alteracao") << opener<locais>("locais")
            << Opened{"CopiaArquivo", opener<CopiaArquivo>("CopiaArquivo").open,
                      "Você deve definir o nome e o caminho do arquivo de origem."}
            << opener<usuario>("usuario") << opener<cliente2>("cliente2") << opener<autorizado>("autorizado")
            << opener<escuna>("escuna") << opener<frmMain>("frmMain")
            << opener<gera_comandas>("gera_comandas");

    for (const Opened &o : windows) {
        ScriptedDialogs dialogs;
        if (!o.says.isEmpty()) dialogs.expect(o.says, MsgResult::OK);
        QWidget *w = o.open();
        w->show();
        processPendingEvents();
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(free.contains(frame)) << o.name.toStdString() << " at " << frame.x() << "," << frame.y()
                                          << " " << frame.width() << "x" << frame.height();
        // Under a window manager the frame is guessed until the window is decorated.
        EXPECT_LE((frame.center() - free.center()).manhattanLength(), 8) << o.name.toStdString();
        if (kFixedBorder.contains(o.name)) {
            EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
                << o.name.toStdString();
            EXPECT_EQ(w->minimumSize(), w->maximumSize()) << o.name.toStdString();
        }
        w->hide();
        dialogs.verifyDone();
    }
}

namespace {
// Windows designed larger than the screen: one of fixed size, one that may be resized.
class TallFixed : public QWidget {
  public:
    TallFixed() { setFixedSize(600, 900); }
};
class TallSizable : public QWidget {
  public:
    TallSizable() {
        setMinimumSize(200, 300);
        resize(1500, 900);
    }
};
}  // namespace

TEST_F(WindowGeometryTest, AWindowTooLargeForTheScreenIsFittedAndLaterShowingsKeepItsPlace) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget *w :
         std::initializer_list<QWidget *>{&forms().form<TallFixed>(), &forms().form<TallSizable>()}) {
        w->show();
        processPendingEvents();
        EXPECT_TRUE(free.contains(w->frameGeometry()));
        EXPECT_GE(w->height(), free.height() - 8);  // no smaller than the screen holds
    }
    EXPECT_EQ(forms().form<TallFixed>().minimumSize(), forms().form<TallFixed>().maximumSize());
    EXPECT_EQ(forms().form<TallSizable>().minimumSize(), QSize(200, 300));

    // The operator moved it: the next showing leaves it there.
    QWidget &w = forms().form<TallFixed>();
    w.hide();
    w.move(w.pos() + QPoint(-40, 0));
    const QPoint moved = w.pos();
    w.show();
    processPendingEvents();
    EXPECT_EQ(w.pos(), moved);
}
