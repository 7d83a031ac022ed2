#pragma once
// The console `start`: the main window while the program runs. Its toolbar, menus and function
// keys follow the routing table of app/consoleroutes.h; the reservations board and the validator
// listener are plain objects it shows; the values other windows hand over live in console().
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

#include "app/consoleroutes.h"
#include "app/reservations.h"
#include "app/validatorlink.h"

class QAction;
class SqlQuery;
class QCheckBox;
class QLabel;
class LineList;
class RowsTable;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolBar;
class QToolButton;
class QStatusBar;
class QTimer;

// What the console needs of other subsystems that are wired in from outside. An unset hook leaves
// the routes that need it disabled.
struct ConsoleHooks {
    std::function<void()> exitSequence;  // "&Sair <F7>"
    // Runs a report file to the screen (destination 0) or the printer (1).
    std::function<void(const QString &reportFile, int destination)> runReport;
    // The day-values window's printer text that picks the final report set.
    std::function<QString()> impcozinha;
};
ConsoleHooks &consoleHooks();

// The windows the console can open, by the system's window name (the `window` of a route): each
// returns the registry's instance. A route whose window has no opener here is shown disabled.
using WindowOpener = std::function<QWidget *()>;
QHash<QString, WindowOpener> &consoleOpeners();

class start : public QMainWindow {
    Q_OBJECT
  public:
    start();
    ~start() override;

    // Toolbar position 1..13 and a menu entry by its key; nullptr when there is none.
    QToolButton *toolbarButton(int position) const;
    QAction *menuEntry(const QString &key) const;
    // Text of status bar panel 1..8.
    QString panelText(int panel) const;

    ReservationsBoard &board() { return board_; }
    ValidatorLink &validator() { return validator_; }

    // Routes (also run by the toolbar, the menus and Command3's keys).
    void Toolbar1_ButtonClick(int position);
    void ButtonMenuClick(const QString &key);
    // True when the key code (112 = F1 .. 118 = F7) is one of the console's keys.
    bool Command3_KeyDown(int keyCode);

    void Form_Activate();
    void Form_Deactivate();
    void Command1_Click();  // "Imprimi Log"
    // Re-reads pedidos into the order list (the data control numpedido).
    void numpedido_Refresh();
    // Adds the pedidos rows stored since the list was filled; none: nothing changes. The list is
    // read afresh only when the day's orders were emptied since (its first row is gone).
    void addStoredOrders();
    // How many times the whole order list was read (start-up, an emptied day).
    int orderListReads() const { return orderListReads_; }
    // Appends the query's pedidos rows to the order list, keeping the first and last keys seen.
    void appendOrderRows(SqlQuery &q);
    // A row chosen in the order list: the kitchen and bar lists show that order's preview.
    void listacomanda_Click();
    // The terminals' state labels (1..4, 5 = Label52) as the server's supervision left them.
    void showTerminalStates();
    // Enables the routes whose windows and hooks exist, and shows the master login's entries.
    void applyRoutes();

    // Face.
    QToolBar *Toolbar1;
    QStatusBar *sb1;
    QLabel *printerStatus;  // in sb1, before its panels: what the printers have, while it lasts
    QPushButton *Command1;  // "Imprimi Log"
    LineList *List1;        // day log
    LineList *List2;        // bar printout echo
    LineList *List3;        // kitchen printout echo
    RowsTable *listapedido;
    QLabel *Label1, *Label2, *Label3, *Label4;  // terminals 1 to 4
    QLabel *Label52;                            // terminal 5, the kitchen display
    QLabel *Label55;                            // the validator
    QTableWidget *Grid1;
    QTableWidget *grid2;
    QCheckBox *Check2;  // " Internet"
    QLabel *Label33, *Label34, *Label41, *Label42, *Label43, *Label44, *Label50, *Label60;
    QPushButton *Command3;  // the key button, outside the visible area

  signals:
    // A double-click on a terminal's state label (1..4, 5 = Label52): the server window drops that
    // terminal's connection.
    void terminalResetRequested(int terminal);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The close box leaves the program the way "&Sair <F7>" does, so the day is never left without
    // its copies. The program itself never closes the console: it unloads it.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildFace();
    void buildToolbar();
    void run(const ConsoleRoute &route);
    // Shows a window the console opens modally, kept above the console.
    void showModalAbove(QWidget *window);
    bool routeAvailable(const ConsoleRoute &route) const;
    void showConsoleState();
    void showBoard();
    void showValidator();
    void showClock();
    void setupGrid(QTableWidget *grid, const QList<int> &widths);

    ReservationsBoard board_;
    ValidatorLink validator_;
    QHash<int, QToolButton *> buttons_;
    QHash<QString, QAction *> entries_;
    QList<QLabel *> panels_;
    QTimer *clock_;
    bool active_ = false;
    bool consolePending_ = false;
    bool ordersPending_ = false;  // addStoredOrders() is queued
    int orderListReads_ = 0;
    int shownListsEpoch_ = -1;  // console().listsEpoch() as List1 .. List3 show it
    std::array<qint64, 3>
        shownDropped_{};  // console().dayLogDropped() .. kitchenEchoDropped() as they show them
    QVariant firstOrderKey_, lastOrderKey_;  // the keys of the first and last rows of listapedido
};
