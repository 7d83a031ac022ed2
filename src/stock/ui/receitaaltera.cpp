#include "stock/ui/receitaaltera.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "data/pdvdb.h"
#include "platform/formats.h"
#include "platform/ui/boxes.h"
#include "platform/ui/charfilter.h"
#include "platform/ui/forms.h"
#include "registers/ui/registerfields.h"

namespace {
constexpr int kQuantityColumn = 3;
const QColor kPanelFill(255, 192, 128);
const QColor kPanelBorder(192, 96, 0);

// A control placed at its position in twips (left, top, width, height).
template <class W>
W *placed(W *w, const char *name, int left, int top, int width, int height) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    return w;
}

QLabel *label(QWidget *parent, const QString &text, int left, int top, int width = 1600, int height = 300) {
    auto *l = new QLabel(text, parent);
    l->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    return l;
}

// The decimal comma too: "0,05" is what an operator here types, and the line stores it with a point.
// Without it the box showed "005" and the recipe took 100 times the stock.
bool isQuantityChar(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(',');
}

bool isEnter(const QKeyEvent *k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}
}  // namespace

receitaaltera::receitaaltera() : model_(PdvDb::live()) {
    setObjectName(QStringLiteral("receitaaltera"));
    setWindowTitle(QStringLiteral("Editor de Receita"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(10650, 7065));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);

    Shape2 = placed(new QFrame(this), "Shape2", 5370, 30, 5205, 6975);
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setLineWidth(2);
    QPalette border = Shape2->palette();
    border.setColor(QPalette::WindowText, kPanelBorder);
    Shape2->setPalette(border);

    label(this, QStringLiteral("Busca"), 150, 60);
    Text2 = placed(new QLineEdit(this), "Text2", 1800, 60, 3465, 465);
    RegisterFields::upperCaseTyping(Text2);
    label(this, QStringLiteral("Cardapio"), 120, 630, 5175, 525);
    DBGrid1 = placed(readOnlyGrid("DBGrid1",
                                  {QStringLiteral("codigo"), QStringLiteral("produto"),
                                   QStringLiteral("valor venda"), QStringLiteral("grupo")},
                                  this),
                     "DBGrid1", 90, 1170, 5235, 5835);
    DBGrid1->horizontalHeader()->hide();

    label(this, QStringLiteral("Receita"), 5610, 210, 4755, 465);
    Label3 = placed(new QLabel(QStringLiteral("Produto :"), this), "Label3", 5580, 720, 4725, 405);
    QFont big = Label3->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    Label3->setFont(big);
    label(this, QStringLiteral("Matéria prima"), 5640, 1440);
    Combo1 = placed(new QComboBox(this), "Combo1", 7230, 1410, 3285, 360);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    label(this, QStringLiteral("Quantidade"), 5640, 1950);
    Text1 = placed(new QLineEdit(this), "Text1", 7020, 1920, 750, 405);
    acceptOnly(Text1, isQuantityChar);
    Combo2 = placed(new QComboBox(this), "Combo2", 7770, 1920, 705, 420);
    Label5 = placed(new QLabel(this), "Label5", 5640, 2310, 1215, 195);
    incluir = placed(new QPushButton(QStringLiteral("Incluir"), this), "incluir", 8550, 1950, 945, 405);
    sair = placed(new QPushButton(QStringLiteral("Sair"), this), "sair", 9540, 1950, 945, 405);
    for (QPushButton *b : {incluir, sair}) b->setAutoDefault(false);
    DBGrid2 = placed(readOnlyGrid("DBGrid2",
                                  {QStringLiteral("codigodarecita"), QStringLiteral("produto"),
                                   QStringLiteral("artigo"), QStringLiteral("quantidade"),
                                   QStringLiteral("bac1"), QStringLiteral("bac2"), QStringLiteral("bac3")},
                                  this),
                     "DBGrid2", 5445, 2610, 5025, 4305);
    DBGrid2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectItems);
    Shape2->lower();

    setTabOrder(Text2, DBGrid1);
    setTabOrder(Combo1, Text1);
    setTabOrder(Text1, Combo2);
    setTabOrder(Combo2, incluir);
    setTabOrder(incluir, sair);
    setTabOrder(sair, DBGrid2);

    for (QWidget *w : std::initializer_list<QWidget *>{Text2, DBGrid1, Combo1, Text1, DBGrid2})
        w->installEventFilter(this);

    connect(Text2, &QLineEdit::textChanged, this, &receitaaltera::Text2_Change);
    // Any move of the current cell opens its row's product: to another row, or to another column of
    // the row already current.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int previousRow, int previousColumn) {
                if (loading_ || row < 0 || (row == previousRow && column == previousColumn)) return;
                model_.select(row);
                openProduct();
            });
    connect(Combo1, &QComboBox::currentTextChanged, this, &receitaaltera::stockItemShown);
    connect(incluir, &QPushButton::clicked, this, &receitaaltera::incluir_Click);
    connect(sair, &QPushButton::clicked, this, &receitaaltera::sair_Click);
    connect(
        DBGrid2, &QTableWidget::currentCellChanged, this,
        [this](int row, int column, int previousRow, int previousColumn) {
            // A move from no current line is the list taking the focus, not the operator's.
            if (loading_ || row < 0 || previousRow < 0 || (row == previousRow && column == previousColumn))
                return;
            deleteLine(row);
        });
    connect(DBGrid2, &QTableWidget::cellChanged, this, &receitaaltera::quantityEdited);
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });

    // Form_Load.
    model_.load();
    Combo1->addItems(model_.stockItems());
    Combo1->setEditText(QString());
    showProducts();
    showCurrentProduct();
    for (QWidget *w : std::initializer_list<QWidget *>{Combo1, Text1, Combo2, incluir, DBGrid2})
        w->setEnabled(false);
    setPanel(false);
}

void receitaaltera::Form_Activate() {
    if (model_.isOpen()) return;
    Text2->setFocus();
    setPanel(false);
    sair->setText(QStringLiteral("Sair"));
}

void receitaaltera::setPanel(bool highlighted) {
    Shape2->setAutoFillBackground(highlighted);
    setPanelColour(Shape2, kPanelFill);
}

void receitaaltera::showProducts() {
    loading_ = true;
    const QList<RecipeProduct> &all = model_.products();
    DBGrid1->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const RecipeProduct &p = all.at(r);
        const QStringList texts{QString::number(p.codigo), p.produto, Format::currency(p.valorVenda),
                                p.grupo};
        for (int c = 0; c < texts.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    DBGrid1->resizeColumnsToContents();
    loading_ = false;
}

void receitaaltera::showCurrentProduct() {
    loading_ = true;
    if (model_.current() >= 0)
        DBGrid1->setCurrentCell(model_.current(), 1);
    else
        DBGrid1->setCurrentCell(-1, -1);
    loading_ = false;
}

void receitaaltera::showLines() {
    loading_ = true;
    const QList<RecipeLine> &lines = model_.lines();
    DBGrid2->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const RecipeLine &l = lines.at(r);
        const QStringList texts{
            QString::number(l.key), l.produto, l.artigo, l.quantidade, l.bac1, l.bac2, l.bac3};
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts.at(c));
            if (c != kQuantityColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            DBGrid2->setItem(r, c, item);
        }
    }
    DBGrid2->resizeColumnsToContents();
    DBGrid2->setCurrentCell(-1, -1);
    loading_ = false;
}

void receitaaltera::Text2_Change() {
    model_.search(Text2->text());
    showCurrentProduct();
}

void receitaaltera::openProduct() {
    if (model_.isOpen() || !model_.open()) return;
    Label3->setText(model_.openProduct());
    DBGrid1->setEnabled(false);
    Text2->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{Combo1, Text1, Combo2, incluir, DBGrid2})
        w->setEnabled(true);
    setPanel(true);
    Combo1->setEditText(QString());
    Combo1->setFocus();
    sair->setText(QStringLiteral("Voltar"));
    showLines();
}

// The unit label and the entry units follow the stock item the box shows.
void receitaaltera::stockItemShown() {
    const std::optional<QString> unit =
        Combo1->currentText().isEmpty() ? std::nullopt : model_.unitOf(Combo1->currentText());
    Label5->setText(unit.value_or(QString()));
    Combo2->clear();
    if (unit) Combo2->addItems(Recipes::entryUnits(*unit));
}

void receitaaltera::incluir_Click() {
    if (!model_.isOpen()) return;
    if (!model_.add(Combo1->currentText(), Text1->text(), Combo2->currentText())) {
        Text1->setFocus();
        return;
    }
    showLines();
    Text1->clear();
    Combo1->setEditText(QString());
    Combo1->setFocus();
}

void receitaaltera::deleteLine(int row) {
    if (row < 0 || row >= model_.lines().size()) return;
    if (!model_.remove(model_.lines().at(row).key)) return;
    showLines();
}

void receitaaltera::quantityEdited(int row, int column) {
    if (loading_ || column != kQuantityColumn || row < 0 || row >= model_.lines().size()) return;
    model_.setQuantity(model_.lines().at(row).key, DBGrid2->item(row, column)->text());
    // The stored form, or the quantity as it was after a refusal.
    loading_ = true;
    DBGrid2->item(row, column)->setText(model_.lines().at(row).quantidade);
    loading_ = false;
}

void receitaaltera::sair_Click() {
    setPanel(false);
    if (!model_.isOpen()) {
        forms().unload<::receitaaltera>();
        return;
    }
    model_.close();
    DBGrid1->setEnabled(true);
    Text2->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{Combo1, Text1, Combo2, incluir, DBGrid2})
        w->setEnabled(false);
    sair->setText(QStringLiteral("Sair"));
    if (Text2->text().isEmpty())
        Text2_Change();
    else
        Text2->clear();
    Text1->clear();
    Text2->setFocus();
}

bool receitaaltera::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    if (watched == Text2) {
        if (isEnter(k)) {
            openProduct();
            return true;
        }
        if ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && model_.current() >= 0) {
            DBGrid1->setFocus();
            return true;
        }
    } else if (watched == DBGrid1 && isEnter(k)) {
        openProduct();
        return true;
    } else if (watched == Combo1 && isEnter(k)) {
        Text1->setFocus();
        return true;
    } else if (watched == Text1 && isEnter(k)) {
        incluir->setFocus();
        return true;
    } else if (watched == DBGrid2 && k->key() == Qt::Key_Delete) {
        deleteLine(DBGrid2->currentRow());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void receitaaltera::closeEvent(QCloseEvent *event) {
    // The close box acts as "Voltar" with a product open, else as "Sair".
    event->ignore();
    sair_Click();
}
