/*
 * Builds the crew-of-the-day window: registered users in List1, the day's crew in List2, and arrow
 * buttons between them. The Crew member holds all the state. Each arrow click or double-click
 * changes crew_ first and then rebuilds both lists from it, so the lists are only views. Every
 * showing reloads crew_ from the live database. "Voltar" calls handOver before unloading the
 * window, while any other way of closing unloads it without handing the crew over.
 */
#include "settings/ui/autorizado.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "data/pdvdb.h"
#include "platform/ui/forms.h"

namespace {
// The selected entry's row, or -1: an entry that is only current (the focus frame) is not chosen.
int selectedRow(const QListWidget *list) {
    // Selection, not currentRow, decides the row here, so a button pressed with nothing selected
    // passes -1 on to crew_.
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// Bold 17.25 pt centred caption. The filled background lets the style sheet's background colour
// show behind the text.
QLabel *heading(const QString &text, const QString &colours, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPointSizeF(17.25);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setStyleSheet(colours);
    return label;
}
}  // namespace

autorizado::autorizado()
    : Label1(heading(QStringLiteral("Agentes"),
                     QStringLiteral("color: white; background-color: rgb(0, 0, 128);"), this)),
      Label2(heading(QStringLiteral("Cadastrados"), QStringLiteral("background-color: rgb(128, 128, 255);"),
                     this)),
      Label3(heading(QStringLiteral("Equipe do Dia"), QStringLiteral("background-color: rgb(128, 128, 255);"),
                     this)),
      List1(new QListWidget(this)),
      List2(new QListWidget(this)),
      Command1(new QPushButton(QStringLiteral(">>"), this)),
      Command2(new QPushButton(QStringLiteral(">"), this)),
      Command3(new QPushButton(QStringLiteral("<"), this)),
      Command4(new QPushButton(QStringLiteral("<<"), this)),
      Command5(new QPushButton(QStringLiteral("Voltar"), this)) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);  // no caption, no close box
    setStyleSheet(QStringLiteral("autorizado { background-color: rgb(128, 128, 128); }"));
    // A plain QWidget subclass paints no style-sheet background without this attribute, so the
    // grey set by the type selector above would not show.
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(twipsToPixels(8700, 5295));
    int n = 1;
    // Names Label1 to Label3 in member order, so findChild and style sheets reach each label by
    // its member's name.
    for (QLabel *l : {Label1, Label2, Label3}) l->setObjectName(QStringLiteral("Label%1").arg(n++));
    List1->setObjectName(QStringLiteral("List1"));
    List2->setObjectName(QStringLiteral("List2"));
    n = 1;
    for (QPushButton *b : {Command1, Command2, Command3, Command4, Command5}) {
        b->setObjectName(QStringLiteral("Command%1").arg(n++));
        QFont f = b->font();
        f.setPointSize(12);
        f.setBold(true);
        b->setFont(f);
    }
    for (QListWidget *l : {List1, List2}) {
        QFont f = l->font();
        f.setPointSize(12);
        l->setFont(f);
    }

    // Three columns: the title spans all of them, the lists sit in columns 0 and 2, and the
    // buttons sit in column 1. The stretch pushes "Voltar" to the bottom, below the four arrows.
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 3);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(Label3, 1, 2);
    layout->addWidget(List1, 2, 0);
    auto *column = new QVBoxLayout;
    for (QPushButton *b : {Command1, Command2, Command3, Command4}) column->addWidget(b);
    column->addStretch();
    column->addWidget(Command5);
    layout->addLayout(column, 2, 1);
    layout->addWidget(List2, 2, 2);
    // The tab chain starts at "Voltar", which is also the control Form_Activate focuses.
    setTabOrder(Command5, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, List1);
    setTabOrder(List1, List2);

    // Wraps each step so that refresh always follows it, and both lists are then redrawn from
    // crew_ rather than edited item by item.
    const auto act = [this](auto step) {
        return [this, step] {
            step();
            refresh();
        };
    };
    connect(Command1, &QPushButton::clicked, this, act([this] { crew_.moveAllToCrew(); }));
    connect(Command2, &QPushButton::clicked, this, act([this] { crew_.moveToCrew(selectedRow(List1)); }));
    // A double-click makes the clicked entry current, so currentRow is the entry clicked, even if
    // it is not selected.
    connect(List1, &QListWidget::itemDoubleClicked, this,
            act([this] { crew_.moveToCrew(List1->currentRow()); }));
    connect(Command3, &QPushButton::clicked, this, act([this] { crew_.moveBack(selectedRow(List2)); }));
    connect(List2, &QListWidget::itemDoubleClicked, this,
            act([this] { crew_.moveBack(List2->currentRow()); }));
    connect(Command4, &QPushButton::clicked, this, act([this] { crew_.moveAllBack(); }));
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

void autorizado::showEvent(QShowEvent *event) {
    // The base handler runs first, then Form_Activate, so each showing reloads the crew.
    QWidget::showEvent(event);
    Form_Activate();
}

// The window has no close box; any other way of closing it (Alt+F4, the window manager) leaves the
// console's crew as it was: only "Voltar" hands the crew over.
void autorizado::closeEvent(QCloseEvent *event) {
    event->accept();
    forms().unload<::autorizado>();
}

void autorizado::Form_Activate() {
    // Reloading discards any moves left from an earlier showing that was closed without "Voltar".
    crew_.load(PdvDb::live());
    refresh();
    Command5->setFocus();
}

void autorizado::refresh() {
    // Each list is cleared before it is refilled, so no entry from the previous state stays
    // behind.
    List1->clear();
    List1->addItems(crew_.users());
    List2->clear();
    List2->addItems(crew_.crew());
}

void autorizado::Command5_Click() {
    // The crew is handed over before the window unloads, while crew_ still holds the edited lists.
    crew_.handOver();
    forms().unload<::autorizado>();
}
