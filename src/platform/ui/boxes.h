#pragma once
// Small helpers that the windows share for their boxes, panels and grids.
#include <QStringList>

class QColor;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

// Sets the box's text only when it differs: rewriting an equal text would move the cursor of a
// box being typed in.
void setBoxText(QLineEdit *box, const QString &text);

// Fills a panel's background with the colour.
void setPanelColour(QWidget *panel, const QColor &colour);

// A grid that only shows rows: no editing, whole rows selected one at a time, rows 20 pixels high.
QTableWidget *readOnlyGrid(const char *name, const QStringList &captions, QWidget *parent);

// An editable combo box holding the entries, whose typed text is never added as an entry.
QComboBox *editableCombo(const char *name, const QStringList &entries, QWidget *parent);
