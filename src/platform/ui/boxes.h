#pragma once
// Small helpers that the windows share for their boxes, panels and grids.
#include <QStringList>

class QColor;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QWidget;

// Sets the box's text only when it differs: rewriting an equal text would move the cursor of a
// box being typed in.
void setBoxText(QLineEdit *box, const QString &text);

// Fills a panel's background with the colour.
void setPanelColour(QWidget *panel, const QColor &colour);

// A grid that only shows rows: no editing, whole rows selected one at a time, rows 20 pixels high.
QTableWidget *readOnlyGrid(const char *name, const QStringList &captions, QWidget *parent);

// Brings a list box to the tail of a growing list (platform/linetail.h): replaced, it is filled
// afresh; otherwise the lines that went from the list's front since `shownDropped` go from the
// box's front, and the new lines are added. `shownDropped` keeps what the box shows.
void syncListTail(QListWidget *box, const QStringList &lines, qint64 dropped, qint64 &shownDropped,
                  bool replaced);
