#include "dayend/ui/importa.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

#include "dayend/closingreport.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/ui/forms.h"
#include "state/ui/openers.h"

// A grid's rows, read from the opened copy as the grid shows them (the model fetches in steps while
// the grid scrolls), with the amount columns as money: in the currency format where the grid sets
// one, else with two decimals ("89,90", never "89,9"). Nothing is editable.
class ArchivedGridModel : public QSqlQueryModel {
  public:
    enum class Shown { Plain, Currency, Amount };
    struct GridColumn {
        QString column;   // as the table names it
        QString caption;  // the header
        Shown shown = Shown::Plain;
    };
    ArchivedGridModel(QList<GridColumn> columns, QString table, QString order, QObject *parent)
        : QSqlQueryModel(parent),
          columns_(std::move(columns)),
          table_(std::move(table)),
          order_(std::move(order)) {}

    void show(const Database &db) {
        QStringList names;
        for (const GridColumn &c : columns_) names.append(QStringLiteral("\"%1\"").arg(c.column));
        QSqlQuery q(db.connection());
        q.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                      .arg(names.join(QStringLiteral(", ")), table_, order_));
        q.exec();
        setQuery(std::move(q));
        for (int i = 0; i < columns_.size(); ++i) setHeaderData(i, Qt::Horizontal, columns_.at(i).caption);
    }
    QVariant data(const QModelIndex &index, int role) const override {
        const QVariant v = QSqlQueryModel::data(index, role);
        if (role != Qt::DisplayRole || !index.isValid() || index.column() >= columns_.size() || v.isNull())
            return v;
        switch (columns_.at(index.column()).shown) {
            case Shown::Currency:
                return Format::currency(Money::fromVariant(v));
            case Shown::Amount:
                return Format::fixed2(Money::fromVariant(v));
            case Shown::Plain:
                break;
        }
        return v;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < columns_.size())
            return columns_.at(section).caption;
        return QSqlQueryModel::headerData(section, orientation, role);
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }

  private:
    QList<GridColumn> columns_;
    QString table_;
    QString order_;
};

namespace {
using Col = ArchivedGridModel::GridColumn;
constexpr auto kCurrency = ArchivedGridModel::Shown::Currency;
constexpr auto kAmount = ArchivedGridModel::Shown::Amount;

QList<Col> caixaColumns() {
    return {{QStringLiteral("comanda"), QStringLiteral("Comanda")},
            {QStringLiteral("passagem"), QStringLiteral("Passagem"), kCurrency},
            {QStringLiteral("consumo"), QStringLiteral("Consumo"), kCurrency},
            {QStringLiteral("taxaserv"), QStringLiteral("Taxaserv"), kCurrency},
            {QStringLiteral("courver"), QStringLiteral("Courver"), kCurrency},
            {QStringLiteral("total"), QStringLiteral("Total"), kCurrency},
            {QStringLiteral("dinheiro"), QStringLiteral("Dinheiro"), kCurrency},
            {QStringLiteral("cartao"), QStringLiteral("Cartao"), kCurrency},
            {QStringLiteral("comanda"), QStringLiteral("comanda")},
            {QStringLiteral("data"), QStringLiteral("data")},
            {QStringLiteral("bak1"), QStringLiteral("bak1"), kAmount},
            {QStringLiteral("bak2"), QStringLiteral("bak2"), kAmount},
            {QStringLiteral("bak3"), QStringLiteral("bak3")}};
}

QList<Col> ticketColumns() {
    return {{QStringLiteral("numerodoticket"), QStringLiteral("Ticket")},
            {QStringLiteral("comanda"), QStringLiteral("Comanda")},
            {QStringLiteral("agente"), QStringLiteral("Agente")},
            {QStringLiteral("nome"), QStringLiteral("Nome")},
            {QStringLiteral("passageiros"), QStringLiteral("Pas")},
            {QStringLiteral("meia"), QStringLiteral("Meia")},
            {QStringLiteral("crianças"), QStringLiteral("crianças")},
            {QStringLiteral("cortesia"), QStringLiteral("cortesia")},
            {QStringLiteral("Preço"), QStringLiteral("Preço"), kCurrency},
            {QStringLiteral("pago"), QStringLiteral("pago")},
            {QStringLiteral("data"), QStringLiteral("data")},
            {QStringLiteral("cortesia"), QStringLiteral("cortesia")},
            {QStringLiteral("cartao"), QStringLiteral("cartao")},
            {QStringLiteral("comanda"), QStringLiteral("comanda")},
            {QStringLiteral("back1"), QStringLiteral("back1"), kAmount},
            {QStringLiteral("back2"), QStringLiteral("back2"), kAmount}};
}

QList<Col> consumoColumns() {
    QList<Col> cols;
    for (const char *name : {"codigo", "ticketpas", "ticketconsumo", "produto", "quantidade", "valor", "data",
                             "bac1", "bac2", "vendedor", "local", "bac3", "bac4", "pedido"})
        cols.append({QString::fromUtf8(name), QString::fromUtf8(name),
                     qstrcmp(name, "valor") == 0 ? kAmount : ArchivedGridModel::Shown::Plain});
    return cols;
}

QTableView *grid(const char *name, QAbstractItemModel *model, QWidget *parent) {
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->verticalHeader()->hide();
    return view;
}

QLabel *total(const char *name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(70);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QLineEdit *dayValue(const char *name, QWidget *parent) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEnabled(false);
    return box;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QGroupBox *frame(const QString &caption, QTableView *view, const QList<QLabel *> &totals, QWidget *parent) {
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(view);
    if (!totals.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Totais"), box));
        for (QLabel *l : totals) row->addWidget(l);
        row->addStretch();
        layout->addLayout(row);
    }
    return box;
}
}  // namespace

importa::importa()
    : List1(new QListWidget(this)),
      Text4(dayValue("Text4", this)),
      Text5(dayValue("Text5", this)),
      Text6(dayValue("Text6", this)),
      Command1(button("Command1", QStringLiteral("&Ok"), this)),
      Command3(button("Command3", QStringLiteral("Imprimi relatório final"), this)),
      Command4(button("Command4", QStringLiteral("Imprimi Log"), this)),
      Command5(button("Command5", QStringLiteral("Imprimi Tickets"), this)),
      Command2(button("Command2", QStringLiteral("&Sair"), this)),
      Command10(button("Command10", QStringLiteral("Command10"), this)),
      Label2(total("Label2", this)),
      Label4(total("Label4", this)),
      Label5(total("Label5", this)),
      Label6(total("Label6", this)),
      Label7(total("Label7", this)),
      Label11(total("Label11", this)),
      Label12(total("Label12", this)),
      Label13(total("Label13", this)),
      Label3(total("Label3", this)),
      Label17(total("Label17", this)),
      Label18(total("Label18", this)),
      Label19(total("Label19", this)),
      Label21(total("Label21", this)),
      Label20(total("Label20", this)),
      List2(new QListWidget(this)),
      caixaModel_(
          new ArchivedGridModel(caixaColumns(), QStringLiteral("caixa"), QStringLiteral("comanda"), this)),
      ticketsModel_(new ArchivedGridModel(ticketColumns(), QStringLiteral("passagens"),
                                          QStringLiteral("comanda"), this)),
      consumoModel_(new ArchivedGridModel(consumoColumns(), QStringLiteral("consumo"),
                                          QStringLiteral("ticketconsumo"), this)) {
    setWindowTitle(QString());
    List1->setObjectName(QStringLiteral("List1"));
    List2->setObjectName(QStringLiteral("List2"));
    DBGrid1 = grid("DBGrid1", caixaModel_, this);
    DBGrid2 = grid("DBGrid2", ticketsModel_, this);
    DBGrid3 = grid("DBGrid3", consumoModel_, this);
    Command5->setEnabled(false);
    resize(twipsToPixels(20000, 10500));

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("         Datas           Disponiveis"), this));
    left->addWidget(List1, 1);
    auto *values = new QGridLayout;
    values->addWidget(new QLabel(QStringLiteral("Caixa Inicial"), this), 0, 0);
    values->addWidget(Text4, 0, 1);
    values->addWidget(new QLabel(QStringLiteral("Valor Passagem"), this), 1, 0);
    values->addWidget(Text5, 1, 1);
    values->addWidget(new QLabel(QStringLiteral("Valor Couver"), this), 2, 0);
    values->addWidget(Text6, 2, 1);
    left->addLayout(values);
    for (QPushButton *b : {Command1, Command3, Command4, Command5, Command2, Command10}) left->addWidget(b);

    auto *middle = new QVBoxLayout;
    middle->addWidget(frame(QStringLiteral("Relatório de Caixa"), DBGrid1,
                            {Label2, Label4, Label5, Label6, Label7, Label11, Label12, Label13}, this));
    middle->addWidget(frame(QStringLiteral("Relatório de Tickets"), DBGrid2,
                            {Label3, Label17, Label18, Label19, Label21, Label20}, this));
    middle->addWidget(frame(QStringLiteral("Relatório de Consumo"), DBGrid3, {}, this));

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral(" Log Diario"), this));
    right->addWidget(List2, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(middle, 4);
    layout->addLayout(right, 2);

    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this] { enableButtons(); });
    connect(Command1, &QPushButton::clicked, this, [this] { List1_DblClick(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });

    Command9_Click();
}

importa::~importa() {
    // The grids' queries run on the copy's connection: they go before it closes.
    caixaModel_->clear();
    ticketsModel_->clear();
    consumoModel_->clear();
    day_.reset();
}

void importa::closeEvent(QCloseEvent *event) {
    event->accept();
    forms().unload<::importa>();
}

// "preenche lista de datas": once per opening of the window.
void importa::Command9_Click() {
    files_ = DayArchive::list();
    List1->clear();
    for (const ArchivedDayFile &f : files_) List1->addItem(f.shownDate());
    List1->setCurrentRow(-1);
    enableButtons();
}

void importa::enableButtons() {
    Command1->setEnabled(List1->currentRow() >= 0);
    Command3->setEnabled(day_ != nullptr);
    Command4->setEnabled(day_ != nullptr);
    Command10->setEnabled(day_ != nullptr);
}

void importa::List1_DblClick() {
    const int row = List1->currentRow();
    if (row < 0 || row >= files_.size()) return;
    QString error;
    std::unique_ptr<ArchivedDay> opened = ArchivedDay::open(files_.at(row), &error);
    if (!opened) {
        // The copy shown before stays shown.
        msgBox(error, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    caixaModel_->clear();
    ticketsModel_->clear();
    consumoModel_->clear();
    day_ = std::move(opened);
    showOpened();
}

void importa::showOpened() {
    caixaModel_->show(day_->db());
    ticketsModel_->show(day_->db());
    consumoModel_->show(day_->db());

    const ArchivedCaixaTotals &c = day_->caixa();
    Label2->setText(QString::number(c.count));
    Label4->setText(Format::currency(c.passagem));
    Label5->setText(Format::currency(c.consumo));
    Label6->setText(Format::currency(c.taxaserv));
    Label7->setText(Format::currency(c.courver));
    Label11->setText(Format::currency(c.total));
    Label12->setText(Format::currency(c.dinheiro));
    Label13->setText(Format::currency(c.cartao));

    const ArchivedTicketTotals &t = day_->tickets();
    Label3->setText(QString::number(t.count));
    Label17->setText(QString::number(t.passageiros));
    Label18->setText(QString::number(t.meia));
    Label19->setText(QString::number(t.criancas));
    Label21->setText(QString::number(t.cortesia));
    Label20->setText(Format::currency(t.preco));

    const ArchivedDayValues &v = day_->dayValues();
    Text4->setText(Format::currency(v.caixaInicial));
    Text5->setText(Format::currency(v.valorPassagem));
    Text6->setText(Format::currency(v.valorCouver));

    List2->clear();
    List2->addItems(day_->logLines());
    enableButtons();
}

void importa::Command3_Click() {
    if (!day_) return;
    if (printClosingReport(ClosingReportSource::archived(*day_)) != RolePrint::Printed)
        msgBox(QStringLiteral("Voce deve verificar sua impressora"));
}

void importa::Command4_Click() {
    if (!day_) return;
    if (List2->count() > 0) List2->setCurrentRow(List2->count() - 1);
    if (!printArchivedDayLog(day_->logLines())) msgBox(QStringLiteral("Voce deve verificar sua impressora"));
}

// Sends the copy on display, never a date only selected in the list; the viewer stays as it is.
void importa::Command10_Click() {
    if (!day_) return;
    openers().uploadArchivedDay(day_->file().path);
}

void importa::Command2_Click() {
    forms().unload<::importa>();
}
