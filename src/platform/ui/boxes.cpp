/*
 * Builds and adjusts the widgets the windows share: each factory creates a widget owned by the
 * given parent, names it from a C string read as Latin-1, and returns it already configured.
 */
#include "platform/ui/boxes.h"

#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>
#include <QTableWidget>

void setBoxText(QLineEdit *box, const QString &text) {
    if (box->text() != text) box->setText(text);
}

void setPanelColour(QWidget *panel, const QColor &colour) {
    // The palette is copied, changed in one role and set back whole, so its other roles keep their
    // values.
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
}

QTableWidget *readOnlyGrid(const char *name, const QStringList &captions, QWidget *parent) {
    // The grid starts with no rows, and its column count follows the captions, so every caption
    // gets its column.
    auto *g = new QTableWidget(0, int(captions.size()), parent);
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

QComboBox *editableCombo(const char *name, const QStringList &entries, QWidget *parent) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(entries);
    return c;
}
