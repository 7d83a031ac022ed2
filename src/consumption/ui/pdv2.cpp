/*
 * An order screen with two layouts on one set of widgets. The comanda pick uses Label97, Text94,
 * grid2 and sair. Order entry uses the name and comanda labels, the product and quantity boxes,
 * lista and List1. The menu grid9 shows in both. All decisions are made in model_; the slots feed
 * it box text and act on its answers by showing and hiding widgets and moving focus.
 * Command91_Click returns to the comanda layout, and Command2_Click switches to entry. The event
 * filter turns Enter in Text94, Text91 and Text93 into their handlers and screens the quantity
 * keys.
 */
#include "consumption/ui/pdv2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

#include "data/pdvdb.h"
#include "platform/ui/forms.h"

namespace {
// Left half: the comanda pick or the order; right half: the menu. Pixels at 15 twips a pixel.
constexpr int kLeft = 6;
// kRight is kLeft + kLeftWidth + 6: 6 + 360 + 6 = 372, leaving the same gap between the halves as
// at the left edge.
constexpr int kLeftWidth = 360;
constexpr int kRight = 372;

// The colour of the bands behind the product and quantity rows.
const QColor kBand(255, 255, 192);

// Read-only grid that selects one whole row at a time. Column widths are given in twips and
// converted. The minimum section size of 10 lets the narrow number columns stay narrow.
QTableWidget *makeGrid(const char *name, const QStringList &captions, const QList<int> &widthsTwips,
                       QWidget *parent) {
    auto *g = new QTableWidget(0, int(captions.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(captions);
    g->horizontalHeader()->setMinimumSectionSize(10);
    for (int c = 0; c < widthsTwips.size(); ++c) g->setColumnWidth(c, twipsToPixels(widthsTwips.at(c)));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(18);
    return g;
}

void fillTwoColumns(QTableWidget *g, const QList<TwoColumnRow> &rows,
                    std::initializer_list<int> numberColumns) {
    // Each row supplies four cells, read with at(0) to at(3).
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c) g->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    // The number columns are narrow: they grow so that no comanda or code is cut.
    const QFontMetrics metrics(g->font());
    // Columns only ever grow. Text width plus 10 pixels is compared with the current width; for
    // example, a 22-pixel column holding a 30-pixel comanda becomes 40.
    for (int c : numberColumns) {
        int needed = g->columnWidth(c);
        for (const TwoColumnRow &row : rows)
            needed = std::max(needed, metrics.horizontalAdvance(row.at(c)) + 10);
        g->setColumnWidth(c, needed);
    }
}

QLabel *makeLabel(const QString &caption, const char *name, QWidget *parent, const QRect &geometry) {
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QLineEdit *makeBox(const char *name, QWidget *parent, const QRect &geometry) {
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    return b;
}

QFrame *makeBand(const char *name, QWidget *parent, const QRect &geometry) {
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(geometry);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, kBand);
    f->setPalette(p);
    // Lowered so the labels and boxes placed over the band are drawn on top of it.
    f->lower();
    return f;
}
}  // namespace

pdv2::pdv2() : model_(PdvDb::live()) {
    setObjectName(QStringLiteral("pdv2"));
    // The 102 spaces pad the title text.
    setWindowTitle(QString(102, QLatin1Char(' ')) + QStringLiteral("Pedidos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // At the 15 twips a pixel noted above, 10185 by 8040 twips comes to 679 by 536 pixels.
    setFixedSize(twipsToPixels(10185, 8040));
    // The size must be fixed before buildFace because grid9's geometry is taken from width() and
    // height().
    buildFace();
    // The status label follows every caption change the model reports.
    model_.captionChanged = [this] { Label96->setText(model_.statusCaption()); };
    // The opening: the reset, then the menu and the open comandas as they stand now.
    model_.open();
    Command91_Click();
    showGrids();
}

void pdv2::buildFace() {
    QFont big = font();
    big.setPointSizeF(24);
    big.setBold(true);
    QFont bold = font();
    bold.setBold(true);

    // Comanda layout.
    Label97 = makeLabel(QStringLiteral("Numero da comanda"), "Label97", this, {kLeft, 8, 200, 20});
    Label97->setFont(bold);
    Text94 = makeBox("Text94", this, {kLeft, 30, 160, 48});
    Text94->setFont(big);
    // The filter catches Enter in this box.
    Text94->installEventFilter(this);
    // Each keystroke goes to comandaChanged, which can pick a comanda before Enter.
    connect(Text94, &QLineEdit::textChanged, this, [this] { Text94_Change(); });
    grid2 = makeGrid("grid2", {"Com.", "Nome", "Com.", "Nome"}, {325, 2240, 325, 2240}, this);
    grid2->setGeometry(kLeft, 88, kLeftWidth, 390);
    sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("sair"));
    sair->setGeometry(kLeft, 490, 100, 32);
    connect(sair, &QPushButton::clicked, this, [this] { sair_Click(); });

    // Entry layout.
    Label91 = makeLabel(QStringLiteral("Nome"), "Label91", this, {kLeft, 8, 60, 20});
    Label92 = makeLabel(QString(), "Label92", this, {kLeft + 64, 8, 290, 20});
    Label93 = makeLabel(QStringLiteral("Comanda"), "Label93", this, {kLeft, 32, 60, 20});
    Label94 = makeLabel(QString(), "Label94", this, {kLeft + 64, 32, 120, 20});
    for (QLabel *l : {Label92, Label94}) l->setFont(bold);
    Shape1 = makeBand("Shape1", this, {kLeft - 2, 58, kLeftWidth + 4, 32});
    Shape2 = makeBand("Shape2", this, {kLeft - 2, 94, kLeftWidth + 4, 32});
    Label95 = makeLabel(QStringLiteral("Produto"), "Label95", this, {kLeft + 4, 64, 64, 20});
    Text91 = makeBox("Text91", this, {kLeft + 72, 62, 60, 24});
    Text92 = makeBox("Text92", this, {kLeft + 138, 62, 218, 24});
    Label96 = makeLabel(QStringLiteral("Quantidade"), "Label96", this, {kLeft + 4, 100, 110, 20});
    Text93 = makeBox("Text93", this, {kLeft + 118, 98, 60, 24});
    Label98 = makeLabel(QStringLiteral("Valor"), "Label98", this, {kLeft + 190, 100, 40, 20});
    Text95 = makeBox("Text95", this, {kLeft + 234, 98, 122, 24});
    Text95->setReadOnly(true);
    // Text95 shows the price only and never takes focus.
    Text95->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit *b : {Text91, Text93}) b->installEventFilter(this);
    connect(Text91, &QLineEdit::textChanged, this, [this] { Text91_Change(); });
    lista =
        makeGrid("lista", {" ", "Quant.", "Produto", "Valor", "Setor"}, {330, 700, 3000, 1000, 1000}, this);
    lista->setGeometry(kLeft, 132, kLeftWidth, 230);
    // The column is ignored; the model decides which rows can be removed.
    connect(lista, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { lista_DblClick(row); });
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(kLeft, 370, kLeftWidth, 156);

    // The menu, in both layouts.
    Label99 = makeLabel(QStringLiteral("Cardápio"), "Label99", this, {kRight, 8, 200, 20});
    Label99->setFont(bold);
    grid9 = makeGrid("grid9", {"Artigo", "Cod.", "Artigo", "Cod."}, {1880, 325, 1880, 325}, this);
    // grid9 fills the window to the right of kRight with 6-pixel margins.
    grid9->setGeometry(kRight, 30, width() - kRight - 6, height() - 38);

    setTabOrder(Text91, Text92);
    setTabOrder(Text92, lista);
    setTabOrder(lista, Text93);
    setTabOrder(Text93, Text94);
    setTabOrder(Text94, grid9);
    setTabOrder(grid9, sair);
    setTabOrder(sair, grid2);
    setTabOrder(grid2, List1);
}

void pdv2::showGrids() {
    // The code columns 1 and 3 widen to fit; comandas use columns 0 and 2.
    fillTwoColumns(grid9, model_.menu(), {1, 3});
    fillTwoColumns(grid2, model_.comandas(), {0, 2});
}

void pdv2::showLines() {
    const QList<OrderLine> &lines = model_.lines();
    lista->setRowCount(int(lines.size()) + 1);  // and the empty entry row
    // The row where r equals lines.size() is the blank entry row.
    for (int r = 0; r <= lines.size(); ++r) {
        const bool line = r < lines.size();
        const QStringList cells{
            QString(), line ? lines.at(r).quantity : QString(), line ? lines.at(r).product : QString(),
            line ? lines.at(r).totalText() : QString(), line ? lines.at(r).group : QString()};
        for (int c = 0; c < cells.size(); ++c) lista->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

void pdv2::Command91_Click() {
    // Resets the model first so the widgets below reflect an empty order.
    model_.reset();
    for (QWidget *w : std::initializer_list<QWidget *>{Label91, Label92, Label93, Label94, Label95, Label96,
                                                       Label98, lista, List1, Text91, Text92, Text93, Text95})
        w->hide();
    Label97->show();
    Text94->show();
    Text94->clear();
    clearEntryBoxes();
    showLines();
    sair->show();
    // The bands belong to the hidden product and quantity rows; the comanda list is shown only by
    // the opening and a commit.
    Shape1->hide();
    Shape2->hide();
    // Whether grid2 shows is up to the model.
    grid2->setVisible(model_.comandaListShown());
}

void pdv2::Command2_Click() {
    for (QWidget *w : std::initializer_list<QWidget *>{Label91, Label92, Label93, Label94, Label95, Label96,
                                                       Label98, Text91, Text92, Text93, Text95, lista, List1})
        w->show();
    {
        // Blocked so that clearing does not run comandaChanged again.
        const QSignalBlocker block(Text94);
        Text94->clear();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{Label97, Text94, sair, grid2}) w->hide();
    // Whether the bands show is up to the model.
    Shape1->setVisible(model_.bandsShown());
    Shape2->setVisible(model_.bandsShown());
}

void pdv2::showPicked(OrderScreen::Pick pick) {
    // Waiting leaves the typed text as it is; NotFound clears it for a new try.
    if (pick == OrderScreen::Pick::Waiting) return;
    if (pick == OrderScreen::Pick::NotFound) {
        Text94->clear();
        Text94->setFocus();
        return;
    }
    Label92->setText(model_.nameLabel());
    Label94->setText(model_.comanda());
    List1->clear();
    List1->addItems(model_.summary());
    // Switches to the entry layout once the labels and summary are filled.
    Command2_Click();
    showLines();
    Text91->setFocus();
}

void pdv2::Text94_Change() {
    showPicked(model_.comandaChanged(Text94->text()));
}

void pdv2::Text94_Enter() {
    showPicked(model_.comandaEntered(Text94->text()));
}

void pdv2::Text91_Change() {
    model_.codeChanged(Text91->text());
    // The product name follows the code on each keystroke.
    Text92->setText(model_.productName());
}

void pdv2::Text91_Enter() {
    // Both the code and the name shown are passed to the model.
    switch (model_.codeEntered(Text91->text(), Text92->text())) {
        case OrderScreen::CodeEnter::Nothing:
            Text91->selectAll();
            return;
        case OrderScreen::CodeEnter::ToQuantity:
            Text95->setText(model_.priceText());
            Text93->setFocus();
            return;
        case OrderScreen::CodeEnter::Resumed:
        case OrderScreen::CodeEnter::NotStored:
            Text91->setFocus();
            return;
        // A commit shows the comanda list again; a cancel leaves it as Command91_Click set it.
        case OrderScreen::CodeEnter::Committed:
            afterOrder(true);
            return;
        case OrderScreen::CodeEnter::Cancelled:
            afterOrder(false);
            return;
    }
}

void pdv2::Text93_Enter() {
    switch (model_.quantityEntered(Text91->text(), Text93->text(), Text92->text())) {
        case OrderScreen::Add::Added:
            clearEntryBoxes();
            showLines();
            lista->scrollToBottom();
            Text91->setFocus();
            return;
        case OrderScreen::Add::NoCode:
            return;
        case OrderScreen::Add::NoProduct:
            // No product for this code: back to the code to type it again.
            Text91->setFocus();
            Text91->selectAll();
            return;
        case OrderScreen::Add::BadQuantity:
            Text93->selectAll();
            return;
    }
}

void pdv2::clearEntryBoxes() {
    Text91->clear();  // looks the emptied code up, as every change does
    Text92->clear();
    Text93->clear();
    Text95->clear();
}

void pdv2::afterOrder(bool showComandaList) {
    // Goes back to the comanda layout, then refreshes the caption that reset may have changed.
    Command91_Click();
    Label96->setText(model_.statusCaption());
    if (showComandaList) {
        grid2->show();
        sair->show();
    }
    Text94->setFocus();
}

void pdv2::lista_DblClick(int row) {
    // Only an order line goes; the empty entry row and the heading are left alone.
    if (model_.removeLine(row)) showLines();
}

void pdv2::sair_Click() {
    // Unloading the form ends the window.
    forms().unload<pdv2>();
}

void pdv2::closeEvent(QCloseEvent *event) {
    // The close box leaves the window as "&Sair" does; an order not finished is not stored.
    event->ignore();
    forms().unload<pdv2>();
}

bool pdv2::eventFilter(QObject *watched, QEvent *event) {
    // Only key presses are screened; all other events go to the base filter.
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == Text94 && enter) {
        Text94_Enter();
        return true;
    }
    if (watched == Text91 && enter) {
        Text91_Enter();
        return true;
    }
    if (watched == Text93) {
        if (enter) {
            Text93_Enter();
            return true;
        }
        const QString text = key->text();
        // Non-printing keys return false directly and are not screened.
        if (text.isEmpty() || !text.at(0).isPrint()) return false;  // moves and shortcuts
        // Any character the model rejects is swallowed and never reaches the box.
        for (QChar c : text)
            if (!OrderScreen::quantityKeyAccepted(c)) return true;
    }
    return QWidget::eventFilter(watched, event);
}
