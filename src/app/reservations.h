#pragma once
// The console's reservations board: the grid of table reservas, the switch " Internet" that starts
// and stops the synchronisation program, the board timer (a refresh on every sixth tick of 15 s)
// and the 5-second timer (steps the day log's selection). The validator link supervises itself.
// The console window shows this state and forwards the operator's ticks; everything else is here.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "platform/outsideprogram.h"

class ReservationsBoard : public QObject {
    Q_OBJECT
  public:
    static constexpr int columnCount = 9;
    // Header row of both grids; column 0 is the fixed, empty one.
    static const QStringList &headers();
    // Column widths in twips.
    static const QList<int> &grid1Widths();
    static const QList<int> &grid2Widths();

    explicit ReservationsBoard(QObject *parent = nullptr);

    // Grid1 without its header row: one row of columnCount cells per reservation.
    const QList<QStringList> &rows() const { return rows_; }

    bool internet() const { return internet_; }  // Check2 " Internet"
    bool synchronising() const { return sync_.isRunning(); }
    // Changes the switch; a change runs internetSwitched, as the check box does whoever changes it.
    void setInternet(bool ticked);

    // The board's labels.
    // Label33: successful refreshes since the console was created.
    QString refreshCount = QStringLiteral("0");
    QString reservationsFound;  // Label41: reservations found by the last successful refresh
    // Label42 .. Label44: emptied by every successful refresh; nothing counts into them.
    QString spareCountA = QStringLiteral("0");
    QString spareCountB = QStringLiteral("0");
    QString spareCountC = QStringLiteral("0");
    QString tickCount = QStringLiteral("0");  // Label50: tick counter of the board timer, "0" to "5"
    QString lastRefreshTime;                  // Label60: time of the last successful refresh
    bool refreshCountGreen = false;           // Label33's back colour green once the first refresh started
    bool ticketsLabelBlack = false;           // Label34's back colour black after every refresh

    QTimer boardTimer;   // reservas
    QTimer dayLogTimer;  // Timer2: the 5-second timer

    // The switch changed (Check2_Click).
    void internetSwitched();
    // A tick of the board timer (reservas_Timer).
    void boardTick();
    // The refresh (atualizagrid_Click); false when it took the failure path.
    bool refresh();
    // The board's query (Data4): table order until the validator asks for a list in name order,
    // then name order for good.
    bool nameOrder() const { return nameOrder_; }
    void setNameOrder() { nameOrder_ = true; }
    // The query the board reads reservas with, in its present order.
    QString querySql() const;
    // A tick of the 5-second timer (Timer2_Timer): steps the day log's selection.
    void stepDayLog();

    // The console became the active window: the switch goes off (stopping the synchronisation).
    void consoleActivated();
    // Another window became active: both timers stop, the switch stays.
    void consoleDeactivated();

  signals:
    void changed();
    // The day log's cursor moved to this entry (0 = first).
    void dayLogSelected(int row);

  private:
    QList<QStringList> rows_;
    bool internet_ = false;
    bool nameOrder_ = false;
    OutsideProgram sync_;
};
