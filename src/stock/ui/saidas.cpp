#include "stock/ui/saidas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/businessday.h"
#include "data/pdvdb.h"
#include "platform/formats.h"
#include "platform/ui/boxes.h"
#include "platform/ui/charfilter.h"
#include "platform/ui/forms.h"
#include "state/session.h"

namespace {
const QColor kSalmon(255, 128, 128);
const QColor kLightGreen(192, 255, 192);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

QString cellText(const QVariant &v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) return Format::plainNumber(v.toDouble());
    return v.toString();
}

void fill(QTableWidget *g, const QList<QStringList> &rows) {
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size() && c < g->columnCount(); ++c)
            g->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isEnterKey(const QKeyEvent *k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}
}  // namespace

saidas::saidas() : model_(PdvDb::live()) {
    setObjectName(QStringLiteral("saidas"));
    setWindowTitle(QStringLiteral("Saida de Mercadorias"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    DBGrid1 = readOnlyGrid(
        "DBGrid1",
        {QStringLiteral("codigodoproduto"), QStringLiteral("Artigo"), QStringLiteral("UINIDADE"),
         QStringLiteral("Est."), QStringLiteral("obs"), QStringLiteral("minimo"), QStringLiteral("bac"),
         QStringLiteral("SETOR"), QStringLiteral("BAC2"), QStringLiteral("BAC3")},
        this);
    DBGrid1->setMinimumSize(twipsToPixels(7000), twipsToPixels(3000));

    Frame1 = new QGroupBox(QStringLiteral("Produto a ser Retirado"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    artigo = new QLabel(Frame1);
    artigo->setObjectName(QStringLiteral("artigo"));
    QFont bold = artigo->font();
    bold.setBold(true);
    artigo->setFont(bold);
    (new QVBoxLayout(Frame1))->addWidget(artigo);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    qua = new QLineEdit(Frame2);
    qua->setObjectName(QStringLiteral("qua"));
    acceptOnly(qua, isDigit);
    Combo1 = new QComboBox(Frame2);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    valor = new QLineEdit(Frame2);
    valor->setObjectName(QStringLiteral("valor"));
    Command3 = new QPushButton(QStringLiteral("&Incluir"), Frame2);
    Command3->setObjectName(QStringLiteral("Command3"));
    grid = new QTableWidget(1, 4, Frame2);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Artigo"), QStringLiteral("Quant."),
                                     QStringLiteral("Data"), QStringLiteral("Destino")});
    grid->setColumnWidth(0, twipsToPixels(3000));
    grid->setColumnWidth(1, twipsToPixels(500));
    grid->setColumnWidth(2, twipsToPixels(1200));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setMinimumHeight(twipsToPixels(2000));
    auto *entry = new QGridLayout(Frame2);
    entry->addWidget(new QLabel(QStringLiteral("Quant."), Frame2), 0, 0);
    entry->addWidget(qua, 0, 1);
    entry->addWidget(Combo1, 0, 2);
    entry->addWidget(new QLabel(QStringLiteral("Destino"), Frame2), 0, 3);
    entry->addWidget(valor, 0, 4);
    entry->addWidget(Command3, 0, 5);
    entry->addWidget(grid, 1, 0, 1, 6);

    DBGrid2 = readOnlyGrid("DBGrid2",
                           {QStringLiteral("codigo"), QStringLiteral("Artigo"), QStringLiteral("Qua"),
                            QStringLiteral("data"), QStringLiteral("valor"), QStringLiteral("admin"),
                            QStringLiteral("Destino"), QStringLiteral("bak2"), QStringLiteral("bak3")},
                           this);
    DBGrid2->setMinimumHeight(twipsToPixels(2000));

    Command2 = new QPushButton(QStringLiteral("&Finaliza Lançamentos"), this);
    Command1 = new QPushButton(QStringLiteral("&Cancelar"), this);
    sair = new QPushButton(QStringLiteral("&Sair"), this);
    auto *foot = new QHBoxLayout;
    for (auto [b, name] : {std::pair{Command2, "Command2"}, {Command1, "Command1"}, {sair, "sair"}}) {
        b->setObjectName(QLatin1String(name));
        foot->addWidget(b);
    }
    for (QPushButton *b : {Command3, Command2, Command1, sair}) b->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Produtos Cadastrados"), this));
    left->addWidget(DBGrid1, 1);
    left->addWidget(Frame1);
    left->addWidget(Frame2);
    left->addWidget(new QLabel(QStringLiteral("Lista de Produtos Retirados"), this));
    left->addWidget(DBGrid2);
    left->addLayout(foot);
    setLayout(left);

    for (QWidget *w : std::initializer_list<QWidget *>{DBGrid1, qua, valor}) w->installEventFilter(this);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int prow, int pcol) {
                // A move from no current row is the list taking the focus; a click chooses (below).
                if (loading_ || row < 0 || prow < 0 || (row == prow && column == pcol)) return;
                choose(row);
            });
    // A click chooses also the row that is already current (another line of the same item).
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int row) {
        if (!chosen()) choose(row);
    });
    connect(Command3, &QPushButton::clicked, this, &saidas::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &saidas::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &saidas::Command1_Click);
    connect(sair, &QPushButton::clicked, this, &saidas::sair_Click);
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });

    // Form_Load.
    showStock();
    showPending();
    showExits();
    setPanels(false, QColor(0, 0, 255), QColor(192, 255, 255));
    artigo->hide();
}

void saidas::Form_Activate() {
    // An item still chosen keeps its name in view: "&Incluir" books for it.
    artigo->setVisible(chosen());
}

void saidas::setPanels(bool enabled, const QColor &frame1, const QColor &frame2) {
    Frame1->setEnabled(enabled);
    Frame2->setEnabled(enabled);
    Frame1->setAutoFillBackground(true);
    Frame2->setAutoFillBackground(true);
    setPanelColour(Frame1, frame1);
    setPanelColour(Frame2, frame2);
}

void saidas::showStock() {
    loading_ = true;
    const int row = DBGrid1->currentRow();
    QList<QStringList> rows;
    for (const StockItem &i : model_.items())
        rows.append({QString::number(i.codigo), i.artigo, i.unidade, StockItems::quantityText(i.quantidade),
                     i.obs, cellText(i.minimo), i.bac, i.setor});
    fill(DBGrid1, rows);
    if (row >= 0 && row < DBGrid1->rowCount()) DBGrid1->setCurrentCell(row, 0);
    loading_ = false;
}

void saidas::showExits() {
    QList<QStringList> rows;
    for (const GoodsOutExit &e : model_.exits())
        rows.append({QString::number(e.codigo), e.artigo, StockItems::quantityText(e.quantidade),
                     e.data.isValid() ? Format::shortDate(e.data) : QString(), cellText(e.valor), e.admin,
                     e.bak});
    fill(DBGrid2, rows);
}

void saidas::showPending() {
    const QList<GoodsOutLine> &lines = model_.pending();
    grid->setRowCount(int(lines.size()) + 1);
    const auto row = [this](int r, const QStringList &texts, bool red) {
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts.at(c));
            item->setBackground(red ? kRed : kWhite);
            grid->setItem(r, c, item);
        }
    };
    for (int r = 0; r < lines.size(); ++r) {
        const GoodsOutLine &l = lines.at(r);
        row(r, {l.artigo, l.quantidade, l.data, l.destino}, l.red);
    }
    row(int(lines.size()), {QString(), QString(), QString(), QString()}, model_.emptyRowRed());
}

void saidas::choose(int row) {
    if (!model_.choose(row)) return;
    chosen_ = true;
    artigo->setText(model_.chosenName());
    Combo1->clear();
    if (!model_.unitWord().isEmpty()) Combo1->addItem(model_.unitWord());
    setPanels(true, kSalmon, kSalmon);
    DBGrid1->setEnabled(false);
    artigo->show();
    showExits();
    qua->setFocus();
}

void saidas::idle() {
    chosen_ = false;
    setPanels(false, kLightGreen, kLightGreen);
    DBGrid1->setEnabled(true);
    artigo->hide();
}

void saidas::Command3_Click() {
    if (!chosen()) return;
    if (!model_.incluir(qua->text(), valor->text(), BusinessDay::forStamps(PdvDb::live()))) {
        qua->setFocus();
        return;
    }
    showPending();
    qua->clear();
    valor->clear();
    idle();
    DBGrid1->setFocus();
}

void saidas::Command2_Click() {
    if (!model_.finaliza(session().user)) return;
    showPending();
    model_.reloadItems();
    showStock();
    showExits();
}

void saidas::Command1_Click() {
    model_.reloadItems();
    showStock();
    showExits();
    idle();
}

void saidas::sair_Click() {
    if (model_.confirmLeave()) hide();
}

bool saidas::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent *>(event))) {
        if (watched == DBGrid1) {
            if (DBGrid1->currentRow() >= 0) choose(DBGrid1->currentRow());
            return true;
        }
        if (watched == qua) {
            if (!qua->text().isEmpty()) valor->setFocus();
            return true;
        }
        if (watched == valor) {
            Command3->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void saidas::closeEvent(QCloseEvent *event) {
    // The close box acts as "&Sair", with its question.
    event->ignore();
    sair_Click();
}
