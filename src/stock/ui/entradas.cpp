#include "stock/ui/entradas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "data/businessday.h"
#include "data/pdvdb.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/parse.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "state/session.h"

namespace {
const QColor kWaiting(255, 128, 128);
const QColor kLocked(192, 255, 192);
const QColor kItemInitial(128, 255, 128);
const QColor kInputInitial(128, 128, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 128);
const QStringList kPendingTitles{QStringLiteral("Artigo"), QStringLiteral("Quant."), QStringLiteral("Data"),
                                 QStringLiteral("Preço (R$)"), QStringLiteral("Origem")};
// The pending grid's columns in twips, each widened where needed to show whole its title and the
// widest text it takes: a price up to R$ 99.999,99, a quantity up to 9999,99, a date.
struct PendingColumn {
    int twips;
    QString widest;
};
const PendingColumn kPendingColumns[]{{3000, QString()},
                                      {500, QStringLiteral("9999,99")},
                                      {1200, QStringLiteral("00/00/0000")},
                                      {1000, QStringLiteral("R$ 99.999,99")}};

QFrame *frame(const char *name, QWidget *parent, const QColor &colour) {
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    setPanelColour(f, colour);
    return f;
}

QLineEdit *box(const char *name, QWidget *parent) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}
}  // namespace

ENTRADAS::ENTRADAS() : model_(PdvDb::live()) {
    setObjectName(QStringLiteral("ENTRADAS"));
    setWindowTitle(QStringLiteral("Entrada de Mercadorias"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    DBGrid1 = readOnlyGrid("DBGrid1", {QStringLiteral("artigo"), QStringLiteral("quantidade")}, this);
    {
        QPalette p = DBGrid1->palette();
        p.setColor(QPalette::Base, kYellow);
        DBGrid1->setPalette(p);
    }
    DBGrid1->setMinimumSize(twipsToPixels(4000), twipsToPixels(5000));
    DBGrid1->installEventFilter(this);

    itemFrame = frame("itemFrame", this, kItemInitial);
    artigo = new QLabel(itemFrame);
    artigo->setObjectName(QStringLiteral("artigo"));
    {
        // Hidden, the label keeps its room, so choosing an item moves nothing below it.
        QSizePolicy keep = artigo->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        artigo->setSizePolicy(keep);
    }
    auto *itemLayout = new QVBoxLayout(itemFrame);
    itemLayout->addWidget(new QLabel(QStringLiteral("Produtos a Incluir"), itemFrame));
    itemLayout->addWidget(artigo);

    inputFrame = frame("inputFrame", this, kInputInitial);
    data = new QDateEdit(inputFrame);
    data->setObjectName(QStringLiteral("data"));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setCalendarPopup(true);
    qua = box("qua", inputFrame);
    qua->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), qua));
    qua->installEventFilter(this);
    Combo1 = new QComboBox(inputFrame);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->installEventFilter(this);
    valor = box("valor", inputFrame);
    valor->installEventFilter(this);
    origem = box("origem", inputFrame);
    Command3 = new QPushButton(QStringLiteral("&Incluir"), inputFrame);
    Command3->setObjectName(QStringLiteral("Command3"));
    grid = new QTableWidget(1, int(kPendingTitles.size()), inputFrame);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels(kPendingTitles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    {
        // A cell's text keeps a margin on either side; the title has the header's own.
        const int cellMargin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 2;
        const int titleMargin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin) + 2;
        int widths = grid->verticalHeader()->sizeHint().width() + 2 * grid->frameWidth();
        for (int c = 0; c < int(std::size(kPendingColumns)); ++c) {
            const PendingColumn &column = kPendingColumns[c];
            const int width =
                std::max({twipsToPixels(column.twips),
                          grid->fontMetrics().horizontalAdvance(column.widest) + cellMargin,
                          grid->horizontalHeader()->fontMetrics().horizontalAdvance(kPendingTitles.at(c)) +
                              titleMargin});
            grid->setColumnWidth(c, width);
            widths += width;
        }
        // "Origem" keeps its default width beside them, and the scroll bar its room.
        grid->setMinimumWidth(widths + grid->horizontalHeader()->defaultSectionSize() +
                              grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }
    auto *inputs = new QGridLayout(inputFrame);
    inputs->addWidget(new QLabel(QStringLiteral("Data"), inputFrame), 0, 0);
    inputs->addWidget(data, 1, 0);
    inputs->addWidget(new QLabel(QStringLiteral("Quant."), inputFrame), 0, 1);
    inputs->addWidget(qua, 1, 1);
    inputs->addWidget(Combo1, 1, 2);
    inputs->addWidget(new QLabel(QStringLiteral("Valor"), inputFrame), 0, 3);
    inputs->addWidget(valor, 1, 3);
    inputs->addWidget(new QLabel(QStringLiteral("Origem"), inputFrame), 0, 4);
    inputs->addWidget(origem, 1, 4);
    inputs->addWidget(Command3, 1, 5);
    inputs->addWidget(grid, 2, 0, 1, 6);

    // Booked entries are shown, not edited: a change here would not follow into the stock.
    DBGrid2 = readOnlyGrid("DBGrid2",
                           {QStringLiteral("artigo"), QStringLiteral("quantidade"), QStringLiteral("data"),
                            QStringLiteral("valor"), QStringLiteral("admin")},
                           this);

    Command4 = new QPushButton(QStringLiteral("&Remove"), this);
    Command2 = new QPushButton(QStringLiteral("&Finaliza Lançamentos"), this);
    Command1 = new QPushButton(QStringLiteral("&Cancelar"), this);
    sair = new QPushButton(QStringLiteral("&Sair"), this);
    auto *buttons = new QHBoxLayout;
    for (auto [b, name] :
         {std::pair{Command4, "Command4"}, {Command2, "Command2"}, {Command1, "Command1"}, {sair, "sair"}}) {
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    }
    Command3->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Produtos Cadastrados"), this));
    left->addWidget(DBGrid1, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(itemFrame);
    right->addWidget(inputFrame, 1);
    right->addWidget(new QLabel(QStringLiteral("Lista de Produtos"), this));
    right->addWidget(DBGrid2, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);

    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int r) { choose(r); });
    connect(Command3, &QPushButton::clicked, this, &ENTRADAS::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &ENTRADAS::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &ENTRADAS::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &ENTRADAS::Command1_Click);
    connect(sair, &QPushButton::clicked, this, &ENTRADAS::sair_Click);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int r) { grid_DblClick(r); });
    connect(valor, &QLineEdit::editingFinished, this, &ENTRADAS::valorLeft);
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });

    itemFrame->setEnabled(false);
    inputFrame->setEnabled(false);
    showItems();
    showPending();
}

void ENTRADAS::setFrame(QFrame *f, bool enabled, FrameLook look) {
    f->setEnabled(enabled);
    if (look != FrameLook::Initial) setPanelColour(f, look == FrameLook::Waiting ? kWaiting : kLocked);
}

void ENTRADAS::lockFrames() {
    setFrame(itemFrame, false, FrameLook::Locked);
    setFrame(inputFrame, false, FrameLook::Locked);
    DBGrid1->setEnabled(true);
}

void ENTRADAS::showItems() {
    const QList<StockItem> &items = model_.items();
    DBGrid1->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        DBGrid1->setItem(r, 0, new QTableWidgetItem(items.at(r).artigo));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(StockItems::quantityText(items.at(r).quantidade)));
    }
}

void ENTRADAS::showPending() {
    const QList<GoodsInLine> &lines = model_.pending();
    grid->setRowCount(int(lines.size()) + 1);
    const auto fill = [this](int r, const QStringList &texts, bool red) {
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts.at(c));
            if (c < 4) item->setBackground(red ? kRed : QColor(Qt::white));
            grid->setItem(r, c, item);
        }
    };
    for (int r = 0; r < lines.size(); ++r) {
        const GoodsInLine &l = lines.at(r);
        fill(r, {l.artigo, l.quantidade, l.data, l.valor, l.origem}, l.red);
    }
    fill(int(lines.size()), {QString(), QString(), QString(), QString(), QString()}, model_.emptyRowRed());
}

void ENTRADAS::showEntries() {
    const QList<GoodsInEntry> entries = model_.entries();
    DBGrid2->setRowCount(int(entries.size()));
    for (int r = 0; r < entries.size(); ++r) {
        const GoodsInEntry &e = entries.at(r);
        const QStringList texts{e.artigo, StockItems::quantityText(e.quantidade),
                                e.data.isValid() ? Format::shortDate(e.data) : QString(),
                                e.valor.isNull() ? QString() : Format::currency(Money::fromVariant(e.valor)),
                                e.admin};
        for (int c = 0; c < texts.size(); ++c) DBGrid2->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
}

void ENTRADAS::Form_Activate() {
    data->setDate(BusinessDay::forStamps(PdvDb::live()));
    artigo->hide();
}

void ENTRADAS::choose(int row) {
    if (!DBGrid1->isEnabled() || !model_.choose(row)) return;
    artigo->setText(model_.chosenName());
    showEntries();
    Combo1->clear();
    if (!model_.unitWord().isEmpty()) Combo1->addItem(model_.unitWord());
    setFrame(itemFrame, true, FrameLook::Waiting);
    setFrame(inputFrame, true, FrameLook::Waiting);
    DBGrid1->setEnabled(false);
    artigo->show();
    qua->setFocus();
}

void ENTRADAS::valorLeft() {
    if (valor->text().isEmpty()) valor->setText(QStringLiteral("0"));
    if (const std::optional<Money> m = Parse::amount(valor->text())) valor->setText(Format::currency(*m));
}

void ENTRADAS::Command3_Click() {
    if (!model_.incluir(qua->text(), valor->text(), data->date(), origem->text())) {
        if (qua->text().isEmpty()) qua->setFocus();
        return;
    }
    showPending();
    lockFrames();
    qua->clear();
    valor->clear();
    data->setDate(BusinessDay::forStamps(PdvDb::live()));
    DBGrid1->setFocus();
    artigo->hide();
}

void ENTRADAS::Command4_Click() {
    setFrame(inputFrame, true, FrameLook::Waiting);
}

void ENTRADAS::grid_DblClick(int row) {
    if (!inputFrame->isEnabled() || !model_.remove(row)) return;
    showPending();
    setFrame(inputFrame, false, FrameLook::Locked);
}

void ENTRADAS::Command2_Click() {
    if (!model_.finaliza(session().user)) return;
    showPending();
    model_.reloadItems();
    showItems();
    showEntries();
}

void ENTRADAS::Command1_Click() {
    model_.reloadItems();
    showItems();
    showEntries();
    lockFrames();
}

void ENTRADAS::sair_Click() {
    if (!model_.confirmLeave()) return;
    leaving_ = true;
    forms().unload<::ENTRADAS>();
}

bool ENTRADAS::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == qua && enter) {
            if (!qua->text().isEmpty()) valor->setFocus();
            return true;
        }
        if (watched == valor && enter) {
            if (valor->text().isEmpty()) valor->setText(QStringLiteral("0"));
            Command3->setFocus();
            return true;
        }
        if (watched == DBGrid1 && enter) {
            choose(DBGrid1->currentRow());
            return true;
        }
        if (watched == Combo1 && !key->text().isEmpty() && key->text().at(0).isPrint()) {
            qua->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ENTRADAS::closeEvent(QCloseEvent *event) {
    // The close box asks as "&Sair" does.
    if (leaving_) {
        event->accept();
        return;
    }
    event->ignore();
    sair_Click();
}
