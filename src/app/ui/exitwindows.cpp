#include "app/ui/exitwindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "app/ui/senhasfechamento.h"
#include "data/pdvdb.h"
#include "dayend/closingreport.h"
#include "dayend/ui/finaliza.h"
#include "daylog/operatorlog.h"
#include "export/ui/exporta2.h"
#include "platform/dialogs.h"
#include "platform/paperoutcomes.h"
#include "platform/printer.h"
#include "platform/printing/systemprinters.h"
#include "platform/printing/unprintedlist.h"
#include "platform/programend.h"
#include "platform/ui/forms.h"
#include "settings/ui/CopiaArquivo.h"
#include "settings/ui/autorizado.h"

ExitSteps exitWindows() {
    ExitSteps s;
    s.finaliza = [] { showModal(&forms().form<finaliza>()); };
    s.senhasfechamento = [](const std::function<void()> &given) { senhasfechamento::ask(given); };
    s.autorizado = [] { showModal(&forms().form<autorizado>()); };
    s.closingReport = [](const QDateTime &closedAt) {
        if (printClosingReport(ClosingReportSource::live(closedAt)) != RolePrint::Printed)
            return PaperOutcome::NotPrinted;
        return PaperOutcomes::await(printer().lastPaper(), PaperOutcomes::kAnswerWaitMs).kind;
    };
    s.exporta2 = [] { showModal(&forms().form<exporta2>()); };
    s.copy = [](const QString &destination, const std::function<void(const QString &)> &made) {
        if (ProgramEnd::begun()) return DayCopies::straight(destination, made);
        // Nothing here offers the copy again: its box says what stopped it and what the operator can do.
        DatabaseCopy::Failure failure = DatabaseCopy::Failure::WriteFailed;
        (void)CopiaArquivo::copy(
            destination, PdvDb::livePath(), made,
            [&](DatabaseCopy::Failure why) {
                return DayCopies::notMadeText(PdvDb::live(), destination, why);
            },
            &failure);
        return failure;
    };
    s.logimp = [](const QString &line) { OperatorLog::logimp(line); };
    return s;
}

namespace {
// Shows the papers in line. They leave it at its head and join it at its back: the rows still in it
// stay, those gone are taken out and those new added, so that a line of 2,000 is not built again at
// each look and a list scrolled stays where it was; any other change builds it again. The rows are
// laid out at once: after a change a list lays them out on a timer, and drawn before that (by the
// paint the change before asked for) it is drawn empty.
void followLine(QListWidget *list, const QStringList &line) {
    int gone = 0;
    while (gone < list->count() && (line.isEmpty() || list->item(gone)->text() != line.first())) ++gone;
    const int kept = list->count() - gone;
    bool same = kept <= line.size();
    for (int i = 0; same && i < kept; ++i) same = list->item(gone + i)->text() == line.at(i);
    if (!same) {
        list->clear();
        list->addItems(line);
    } else if (gone > 0 || kept < line.size()) {
        for (int i = 0; i < gone; ++i) delete list->takeItem(0);
        list->addItems(line.mid(kept));
    } else {
        return;
    }
    list->doItemsLayout();
}

// The wait is not dismissed: it ends when the printers are done or its bound is.
class StaysOpen : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::Close) return false;
        event->ignore();
        return true;
    }
};
}  // namespace

void waitForPrinters() {
    // Shown only once papers are seen waiting: an exit with nothing left goes at once.
    std::unique_ptr<QWidget> window;
    QLabel *count = nullptr, *doubtful = nullptr;
    QPlainTextEdit *comandas = nullptr;
    QListWidget *papers = nullptr, *unconfirmed = nullptr;
    QString comandasShown;
    (void)finishPrinting([&](const PapersLeft &left) {
        if (!window) {
            window = std::make_unique<QWidget>(nullptr,
                                               Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
            window->setObjectName(QStringLiteral("aguardaImpressoras"));
            window->setWindowTitle(QStringLiteral("Encerrando"));
            window->installEventFilter(new StaysOpen(window.get()));
            auto *layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(24, 24, 24, 24);
            count = new QLabel;
            count->setObjectName(QStringLiteral("papeisNaFila"));
            // Hundreds of comandas: wrapped within the window, and scrolled past a few lines.
            comandas = new QPlainTextEdit;
            comandas->setObjectName(QStringLiteral("comandas"));
            comandas->setReadOnly(true);
            comandas->setFocusPolicy(Qt::NoFocus);
            comandas->setFrameShape(QFrame::NoFrame);
            comandas->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            comandas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            comandas->viewport()->setBackgroundRole(QPalette::Window);
            comandas->setFixedHeight(3 * comandas->fontMetrics().lineSpacing() +
                                     2 * int(comandas->document()->documentMargin()) + 2);
            // The papers that will not be printed if the printers do not take them in time.
            papers = new QListWidget;
            papers->setObjectName(QStringLiteral("papeis"));
            papers->setFocusPolicy(Qt::NoFocus);
            papers->setUniformItemSizes(true);
            // Papers that may have printed: in the print worker's hands, or sent with no answer.
            doubtful = new QLabel(QStringLiteral("Impressão não confirmada: verifique antes de reimprimir"));
            unconfirmed = new QListWidget;
            unconfirmed->setObjectName(QStringLiteral("naoConfirmados"));
            unconfirmed->setFocusPolicy(Qt::NoFocus);
            unconfirmed->setUniformItemSizes(true);
            layout->addWidget(count);
            layout->addWidget(comandas);
            layout->addWidget(papers, 3);
            layout->addWidget(doubtful);
            layout->addWidget(unconfirmed, 1);
            count->setText(QStringLiteral("Aguardando as impressoras: 0000 papéis na fila (até 20 s)"));
            // Sized with every part in it: a part shown later takes room from the lists, and nothing
            // goes past the window's edge.
            const QSize size = window->sizeHint();
            window->setMinimumWidth(size.width());
            window->resize(size);
            doubtful->hide();
            unconfirmed->hide();
            // In the middle of the screen, where the windows just were.
            if (const QScreen *screen = QGuiApplication::primaryScreen()) {
                QRect frame(QPoint(), size);
                frame.moveCenter(screen->availableGeometry().center());
                window->move(frame.topLeft());
            }
            // Above a window left open, a modal one too, and taking the keys from them all.
            keepAboveProgram(window.get());
            window->setWindowModality(Qt::ApplicationModal);
            window->show();
            window->raise();
            window->activateWindow();
        }
        const qint64 seconds = (exitPrintingDeadline().remainingTime() + 999) / 1000;
        const qsizetype inLine = left.waiting.size() + left.unconfirmed.size();
        count->setText(QStringLiteral("Aguardando as impressoras: %1 %2 na fila (até %3 s)")
                           .arg(inLine)
                           .arg(inLine == 1 ? QStringLiteral("papel") : QStringLiteral("papéis"))
                           .arg(seconds));
        const QStringList of = UnprintedList::comandas(left.unconfirmed + left.waiting);
        const QString text =
            of.isEmpty() ? QString() : QStringLiteral("Comandas: ") + of.join(QStringLiteral(", "));
        if (text != comandasShown) {
            comandasShown = text;
            comandas->setPlainText(text);
            comandas->setVisible(!text.isEmpty());
        }
        followLine(papers, left.waiting);
        followLine(unconfirmed, left.unconfirmed);
        doubtful->setVisible(!left.unconfirmed.isEmpty());
        unconfirmed->setVisible(!left.unconfirmed.isEmpty());
        // Drawn now: this thread waits for the printers between looks, and a paint asked for would
        // wait for the next look, which changes the lists again.
        window->repaint();
        QCoreApplication::processEvents();
    });
}

void endProgram() {
    // A signal during the menu exit's wait for the printers finds this end under way.
    if (ProgramEnd::begun()) return;
    // The end, top to bottom. No new work: every window disabled, none opens, no box is shown, no
    // order is stored.
    ProgramEnd::begin();
    forms().endWork();
    // Before anything waits: an end forced from here on still leaves the names of the papers.
    listUnprinted();
    // What asks nothing: the terminals' last replies, the day's copies still owed, an upload under
    // way, the day's log PDF.
    quietEndSteps();
    // The printers, within the exit's bound, in sight.
    waitForPrinters();
    // Nothing more is sent; then what is left is named and the list written, once it can no longer
    // change.
    (void)stopPrinting();
    (void)nameUnprinted();
    forms().unloadAll();
    QCoreApplication::exit(0);
}

ExitOutcome sairDoSistema(const std::function<void()> &end) {
    const ExitOutcome outcome = runExitSequence(exitWindows());
    if (outcome == ExitOutcome::End && end) end();
    return outcome;
}
