#include "stock/ui/stockmovementwindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "data/businessday.h"
#include "data/pdvdb.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/parse.h"
#include "platform/ui/boxes.h"
#include "platform/ui/charfilter.h"
#include "platform/ui/forms.h"
#include "platform/ui/judgedbox.h"
#include "state/session.h"

namespace {
const QColor kWaiting(255, 128, 128);
const QColor kLocked(192, 255, 192);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
// The pending rows alternate their colour on the first four columns.
constexpr int kColouredColumns = 4;

// A pending grid's column in twips, widened where needed to show whole its title and the widest
// text it takes: a price up to R$ 99.999,99, a quantity up to 9999,99, a date.
struct PendingColumn {
    QString title;
    int twips;
    QString widest;
};

QList<PendingColumn> pendingColumns(const StockMovementFace &face) {
    QList<PendingColumn> columns{{QStringLiteral("Artigo"), 3000, QString()},
                                 {QStringLiteral("Quant."), 500, QStringLiteral("9999,99")},
                                 {QStringLiteral("Data"), 1200, QStringLiteral("00/00/0000")}};
    if (face.direction.priced)
        columns.append({QStringLiteral("Preço (R$)"), 1000, QStringLiteral("R$ 99.999,99")});
    columns.append({face.placeTitle, 0, QString()});  // the grid's default width
    return columns;
}

QStringList pendingCells(const StockMovementLine &l, bool priced) {
    return priced ? QStringList{l.artigo, l.quantidade, l.data, l.valor, l.place}
                  : QStringList{l.artigo, l.quantidade, l.data, l.place};
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QGroupBox *panel(const char *name, const QString &title, QWidget *parent) {
    auto *p = new QGroupBox(title, parent);
    p->setObjectName(QLatin1String(name));
    p->setAutoFillBackground(true);
    return p;
}

QLineEdit *movementBox(const char *name, QWidget *parent) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}
}  // namespace

StockMovementWindow::StockMovementWindow(const StockMovementFace &face)
    : face_(face), model_(PdvDb::live(), face.direction) {
    const bool priced = face.direction.priced;
    setObjectName(QLatin1String(face.objectName));
    setWindowTitle(face.caption);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    DBGrid1 = readOnlyGrid("DBGrid1", face.stockTitles, this);
    if (face.stockBackground.isValid()) {
        QPalette p = DBGrid1->palette();
        p.setColor(QPalette::Base, face.stockBackground);
        DBGrid1->setPalette(p);
    }
    DBGrid1->setMinimumSize(twipsToPixels(face.stockWidth), twipsToPixels(face.stockHeight));

    Frame1 = panel("Frame1", face.itemTitle, this);
    artigo = new QLabel(Frame1);
    artigo->setObjectName(QStringLiteral("artigo"));
    {
        QFont bold = artigo->font();
        bold.setBold(true);
        artigo->setFont(bold);
        // Hidden, the label keeps its room, so choosing an item moves nothing below it.
        QSizePolicy keep = artigo->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        artigo->setSizePolicy(keep);
    }
    (new QVBoxLayout(Frame1))->addWidget(artigo);

    Frame2 = panel("Frame2", QString(), this);
    data = new QDateEdit(Frame2);
    data->setObjectName(QStringLiteral("data"));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setCalendarPopup(true);
    qua = movementBox("qua", Frame2);
    acceptOnly(qua, isDigit);
    Combo1 = new QComboBox(Frame2);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    valor = movementBox("valor", Frame2);
    if (priced) origem = movementBox("origem", Frame2);
    Command3 = new QPushButton(QStringLiteral("&Incluir"), Frame2);
    Command3->setObjectName(QStringLiteral("Command3"));

    const QList<PendingColumn> columns = pendingColumns(face);
    grid = new QTableWidget(1, int(columns.size()), Frame2);
    grid->setObjectName(QStringLiteral("grid"));
    for (int c = 0; c < columns.size(); ++c)
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(columns.at(c).title));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    grid->setMinimumHeight(twipsToPixels(2000));
    {
        // A cell's text keeps a margin on either side; the title has the header's own.
        const int cellMargin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 2;
        const int titleMargin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin) + 2;
        int widths = 2 * grid->frameWidth();
        for (int c = 0; c < columns.size(); ++c) {
            const PendingColumn &column = columns.at(c);
            if (column.twips == 0) {
                widths += grid->horizontalHeader()->defaultSectionSize();
                continue;
            }
            const int width = std::max(
                {twipsToPixels(column.twips),
                 grid->fontMetrics().horizontalAdvance(column.widest) + cellMargin,
                 grid->horizontalHeader()->fontMetrics().horizontalAdvance(column.title) + titleMargin});
            grid->setColumnWidth(c, width);
            widths += width;
        }
        // The scroll bar keeps its room beside them.
        grid->setMinimumWidth(widths + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }

    auto *inputs = new QGridLayout(Frame2);
    int at = 0;
    const auto input = [&](const QString &title, QWidget *w) {
        if (!title.isEmpty()) inputs->addWidget(new QLabel(title, Frame2), 0, at);
        inputs->addWidget(w, 1, at++);
    };
    if (face.dateShown)
        input(QStringLiteral("Data"), data);
    else
        data->hide();
    input(QStringLiteral("Quant."), qua);
    input(QString(), Combo1);
    input(face.valorTitle, valor);
    if (origem) input(QStringLiteral("Origem"), origem);
    input(QString(), Command3);
    inputs->addWidget(grid, 2, 0, 1, at);

    // Booked rows are corrected in place, one cell at a time; the stock does not follow.
    DBGrid2 = readOnlyGrid("DBGrid2", face.bookedTitles, this);
    DBGrid2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid2->setMinimumHeight(twipsToPixels(2000));

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    if (face.removal) Command4 = button(QStringLiteral("&Remove"), "Command4");
    Command2 = button(QStringLiteral("&Finaliza Lançamentos"), "Command2");
    Command1 = button(QStringLiteral("&Cancelar"), "Command1");
    sair = button(QStringLiteral("&Sair"), "sair");
    Command3->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Produtos Cadastrados"), this));
    left->addWidget(DBGrid1, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(Frame1);
    right->addWidget(Frame2, 1);
    right->addWidget(new QLabel(face.bookedTitle, this));
    right->addWidget(DBGrid2, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);

    for (QWidget *w : std::initializer_list<QWidget *>{DBGrid1, qua, Combo1, valor})
        w->installEventFilter(this);
    // Goods in: the price is told where it is typed as "&Incluir" tells it.
    if (priced) judgeWhereTyped(valor, &StockMovement::priceRefusal);
    if (face.choosesOnMove)
        connect(DBGrid1, &QTableWidget::currentCellChanged, this,
                [this](int row, int column, int prow, int pcol) {
                    // A move from no current row is the list taking the focus; a click chooses (below).
                    if (loading_ || row < 0 || prow < 0 || (row == prow && column == pcol)) return;
                    choose(row);
                });
    // A click chooses, also the row that is already current (another line of the same item).
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int row) {
        if (!chosen()) choose(row);
    });
    connect(Command3, &QPushButton::clicked, this, &StockMovementWindow::Command3_Click);
    if (Command4) {
        connect(Command4, &QPushButton::clicked, this, &StockMovementWindow::Command4_Click);
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int r) { grid_DblClick(r); });
    }
    connect(DBGrid2, &QTableWidget::cellChanged, this, &StockMovementWindow::DBGrid2_Edited);
    connect(Command2, &QPushButton::clicked, this, &StockMovementWindow::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &StockMovementWindow::Command1_Click);
    connect(sair, &QPushButton::clicked, this, &StockMovementWindow::sair_Click);
    if (priced) connect(valor, &QLineEdit::editingFinished, this, &StockMovementWindow::priceLeft);
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });

    // Form_Load.
    showItems();
    showPending();
    setPanels(false, face.itemInitial, face.inputInitial);
    artigo->hide();
}

void StockMovementWindow::setPanels(bool enabled, const QColor &item, const QColor &input) {
    Frame1->setEnabled(enabled);
    Frame2->setEnabled(enabled);
    setPanelColour(Frame1, item);
    setPanelColour(Frame2, input);
}

void StockMovementWindow::setPanels(bool enabled, PanelLook look) {
    const QColor &colour = look == PanelLook::Waiting ? kWaiting : kLocked;
    setPanels(enabled, colour, colour);
}

void StockMovementWindow::idle() {
    chosen_ = false;
    setPanels(false, PanelLook::Locked);
    DBGrid1->setEnabled(true);
    artigo->hide();
}

QLineEdit *StockMovementWindow::placeBox() const {
    return origem ? origem : valor;
}

void StockMovementWindow::showItems() {
    loading_ = true;
    const int row = DBGrid1->currentRow();
    const QList<StockItem> &items = model_.items();
    DBGrid1->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        const QStringList texts = face_.stockCells(items.at(r));
        for (int c = 0; c < texts.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    if (row >= 0 && row < DBGrid1->rowCount()) DBGrid1->setCurrentCell(row, 0);
    loading_ = false;
}

void StockMovementWindow::showPending() {
    const bool priced = face_.direction.priced;
    const QList<StockMovementLine> &lines = model_.pending();
    grid->setRowCount(int(lines.size()) + 1);
    const auto fill = [this](int r, const QStringList &texts, bool red) {
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts.at(c));
            if (c < kColouredColumns) item->setBackground(red ? kRed : kWhite);
            grid->setItem(r, c, item);
        }
    };
    for (int r = 0; r < lines.size(); ++r) fill(r, pendingCells(lines.at(r), priced), lines.at(r).red);
    fill(int(lines.size()), pendingCells(StockMovementLine(), priced), model_.emptyRowRed());
}

void StockMovementWindow::showBooked() {
    loading_ = true;
    booked_ = model_.booked();
    DBGrid2->setRowCount(int(booked_.size()));
    for (int r = 0; r < booked_.size(); ++r) {
        const QStringList texts = face_.bookedCells(booked_.at(r));
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts.at(c));
            if (face_.bookedFields.value(c, BookedField::Codigo) == BookedField::Codigo)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            DBGrid2->setItem(r, c, item);
        }
    }
    loading_ = false;
}

void StockMovementWindow::DBGrid2_Edited(int row, int column) {
    const QTableWidgetItem *cell = DBGrid2->item(row, column);
    if (loading_ || !cell || row >= booked_.size() || column >= face_.bookedFields.size()) return;
    // Stored once the editor has closed, so that the message and the list shown again do not meet
    // it; then shown as stored: the corrected value in the list's form, or the row as it was.
    QMetaObject::invokeMethod(
        this,
        [this, codigo = booked_.at(row).codigo, field = face_.bookedFields.at(column), text = cell->text()] {
            model_.correct(codigo, field, text);
            showBooked();
        },
        Qt::QueuedConnection);
}

void StockMovementWindow::Form_Activate() {
    // An item still chosen keeps its name in view and the line being typed its date: "&Incluir"
    // books for it.
    if (!chosen()) data->setDate(BusinessDay::forStamps(PdvDb::live()));
    artigo->setVisible(chosen());
}

void StockMovementWindow::choose(int row) {
    if (!DBGrid1->isEnabled() || !model_.choose(row)) return;
    chosen_ = true;
    artigo->setText(model_.chosenName());
    showBooked();
    Combo1->clear();
    if (!model_.unitWord().isEmpty()) Combo1->addItem(model_.unitWord());
    setPanels(true, PanelLook::Waiting);
    DBGrid1->setEnabled(false);
    artigo->show();
    qua->setFocus();
}

void StockMovementWindow::priceLeft() {
    // A refused price stays as typed, to be corrected.
    if (!StockMovement::priceRefusal(valor->text()).isEmpty()) return;
    if (valor->text().isEmpty()) valor->setText(QStringLiteral("0"));
    if (const std::optional<Money> m = Parse::amount(valor->text())) valor->setText(Format::currency(*m));
}

void StockMovementWindow::Command3_Click() {
    // Open while an item is chosen, and for goods in also in removal mode: a line then takes the
    // name and unit of the last item chosen.
    if (!Frame2->isEnabled()) return;
    const QString price = face_.direction.priced ? valor->text() : QString();
    if (!model_.incluir(qua->text(), data->date(), placeBox()->text(), price)) {
        if (qua->text().isEmpty())
            qua->setFocus();
        else if (face_.direction.priced)
            focusRefused(valor);  // the price was refused
        return;
    }
    showPending();
    qua->clear();
    valor->clear();  // the origin stays for the next line
    data->setDate(BusinessDay::forStamps(PdvDb::live()));
    idle();
    DBGrid1->setFocus();
}

void StockMovementWindow::Command4_Click() {
    Frame2->setEnabled(true);
    setPanelColour(Frame2, kWaiting);
}

void StockMovementWindow::grid_DblClick(int row) {
    if (!Command4 || !Frame2->isEnabled() || !model_.remove(row)) return;
    showPending();
    Frame2->setEnabled(false);
    setPanelColour(Frame2, kLocked);
}

void StockMovementWindow::Command2_Click() {
    if (!model_.finaliza(session().user)) return;
    showPending();
    model_.reloadItems();
    showItems();
    showBooked();
}

void StockMovementWindow::Command1_Click() {
    model_.reloadItems();
    showItems();
    showBooked();
    idle();
}

void StockMovementWindow::sair_Click() {
    if (model_.confirmLeave()) leave();
}

bool StockMovementWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == DBGrid1 && enter) {
            if (DBGrid1->currentRow() >= 0) choose(DBGrid1->currentRow());
            return true;
        }
        if (watched == qua && enter) {
            if (!qua->text().isEmpty()) valor->setFocus();
            return true;
        }
        if (watched == valor && enter) {
            if (face_.direction.priced && valor->text().isEmpty()) valor->setText(QStringLiteral("0"));
            Command3->setFocus();
            return true;
        }
        // The unit is offered, not typed: typing goes on in the quantity.
        if (watched == Combo1 && !key->text().isEmpty() && key->text().at(0).isPrint()) {
            qua->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StockMovementWindow::closeEvent(QCloseEvent *event) {
    // The close box asks as "&Sair" does.
    if (leaving_) {
        event->accept();
        return;
    }
    event->ignore();
    sair_Click();
}
