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
    // Changes the switch; a change runs Check2_Click, as the check box does whoever changes it.
    void setInternet(bool ticked);

    // The board's labels.
    QString Label33 = QStringLiteral("0");  // successful refreshes since the console was created
    QString Label41;                        // reservations found by the last successful refresh
    QString Label42 = QStringLiteral("0");
    QString Label43 = QStringLiteral("0");
    QString Label44 = QStringLiteral("0");
    QString Label50 = QStringLiteral("0");  // tick counter of the board timer, "0" to "5"
    QString Label60;                        // time of the last successful refresh
    bool label33Green = false;              // back colour green once the first refresh started
    bool label34Black = false;              // back colour black after every refresh

    QTimer reservas;  // the board timer
    QTimer Timer2;    // the 5-second timer

    void Check2_Click();
    void reservas_Timer();
    // The refresh; false when it took the failure path.
    bool atualizagrid_Click();
    // The board's query (Data4): table order until the validator asks for a list in name order,
    // then name order for good.
    bool nameOrder() const { return nameOrder_; }
    void setNameOrder() { nameOrder_ = true; }
    // The query the board reads reservas with, in its present order.
    QString querySql() const;
    void Timer2_Timer();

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
