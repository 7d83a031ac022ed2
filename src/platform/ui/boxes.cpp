#include "platform/ui/boxes.h"

#include <QColor>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QStringList>
#include <QTableWidget>

void setBoxText(QLineEdit *box, const QString &text) {
    if (box->text() != text) box->setText(text);
}

void setPanelColour(QWidget *panel, const QColor &colour) {
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
}

QTableWidget *readOnlyGrid(const char *name, const QStringList &captions, QWidget *parent) {
    auto *g = new QTableWidget(0, int(captions.size()), parent);
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

void syncListTail(QListWidget *box, const QStringList &lines, qint64 dropped, qint64 &shownDropped,
                  bool replaced) {
    const qint64 gone = dropped - shownDropped;
    shownDropped = dropped;
    if (replaced || gone < 0 || gone >= box->count()) {
        box->clear();
    } else {
        for (qint64 i = 0; i < gone; ++i) delete box->takeItem(0);
    }
    if (box->count() > lines.size()) box->clear();
    for (qsizetype i = box->count(); i < lines.size(); ++i) box->addItem(lines.at(i));
}
