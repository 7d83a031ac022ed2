#include "dayend/ui/finaliza.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "data/pdvdb.h"
#include "dayend/closingsummary.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/outsideprogram.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "state/consolestate.h"

namespace {
// The ticked and empty boxes of the payout marks (the system drew them with a symbol font).
const QString kTicked = QStringLiteral("\u2611");
const QString kEmpty = QStringLiteral("\u2610");
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

QLabel *value(QLabel *&member, const char *name, const QString &initial, QWidget *parent) {
    member = new QLabel(initial, parent);
    member->setObjectName(QLatin1String(name));
    member->setFrameShape(QFrame::Panel);
    member->setFrameShadow(QFrame::Sunken);
    member->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    member->setMinimumWidth(twipsToPixels(1800));
    return member;
}

QCheckBox *pago(QCheckBox *&member, const char *name, QWidget *parent) {
    member = new QCheckBox(QStringLiteral("Pago"), parent);
    member->setObjectName(QLatin1String(name));
    return member;
}

QString money(Money m) {
    return Format::currency(m);
}

QString count(int n) {
    return Format::zeroPadded(qint64(n), 3);
}
}  // namespace

finaliza::finaliza() {
    setObjectName(QStringLiteral("finaliza"));
    setWindowTitle(QString(155, QLatin1Char(' ')) + QStringLiteral("Tela de Finalização"));
    setFixedSize(twipsToPixels(15195, 7080));
    setWindowModality(Qt::ApplicationModal);

    const QString zero = QStringLiteral("R$ 0,00");
    auto *left = new QGridLayout;
    int r = 0;
    auto addLeft = [&](const QString &caption, QLabel *label, QCheckBox *box = nullptr) {
        left->addWidget(new QLabel(caption, this), r, 0);
        left->addWidget(label, r, 1);
        if (box) left->addWidget(box, r, 2);
        ++r;
    };
    addLeft(QStringLiteral("Caixa Inicial       :"), value(cxini, "cxini", zero, this));
    addLeft(QStringLiteral("Dinheiro Recebido :"), value(Label9, "Label9", zero, this));
    addLeft(QStringLiteral("Débito Recebido  :"), value(tocar, "tocar", zero, this));
    addLeft(QStringLiteral("Crédito Recebido  :"), value(tocre, "tocre", zero, this));
    addLeft(QStringLiteral("Pix Recebido  :"), value(topix, "topix", zero, this));
    addLeft(QStringLiteral("Vale Recebido  :"), value(tovale, "tovale", zero, this));
    addLeft(QStringLiteral("Dez % Recebido :"), value(todez, "todez", zero, this),
            pago(Check1, "Check1", this));
    addLeft(QStringLiteral("Couver Recebido :"), value(tocou, "tocou", zero, this),
            pago(Check2, "Check2", this));
    addLeft(QStringLiteral("Despesas diversar :"), value(Label13, "Label13", zero, this),
            pago(Check3, "Check3", this));
    addLeft(QStringLiteral("Liquido em dinheiro :"), value(Label18, "Label18", zero, this));
    QFont bold = Label18->font();
    bold.setBold(true);
    Label18->setFont(bold);
    left->setRowStretch(r, 1);

    auto *counts = new QGridLayout;
    int c = 0;
    auto addRight = [&](const QString &caption, QLabel *label) {
        counts->addWidget(new QLabel(caption, this), c, 0);
        counts->addWidget(label, c, 1);
        ++c;
    };
    addRight(QStringLiteral(" Total Comandas   :"), value(tocom, "tocom", {}, this));
    addRight(QStringLiteral(" Total Passageiros   :"), value(topas, "topas", {}, this));
    addRight(QStringLiteral(" Inteira   :"), value(toint, "toint", {}, this));
    addRight(QStringLiteral(" Meia      :"), value(tomei, "tomei", {}, this));
    addRight(QStringLiteral(" Crianças :"), value(tocri, "tocri", {}, this));
    addRight(QStringLiteral(" Cortesia  :"), value(tocor, "tocor", {}, this));
    addRight(QStringLiteral(" Total Sustent. :"), value(tosus, "tosus", {}, this));

    auto *Label19 = new QLabel(QStringLiteral("Despesas"), this);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setFont(bold);
    grid = readOnlyGrid("grid",
                        {QString(), QString(), QStringLiteral("Quant"), QStringLiteral("Descrição"),
                         QStringLiteral("Repasse"), QStringLiteral("Desc"), QStringLiteral("Barco")},
                        this);
    grid->verticalHeader()->hide();
    const int widths[] = {250, 300, 300, 2000, 1000, 350, 1000};
    for (int i = 0; i < 7; ++i) grid->setColumnWidth(i, twipsToPixels(widths[i]));
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->installEventFilter(this);
    connect(grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 1) marcarepasse(row);
    });

    Label12 = new QLabel(QStringLiteral("  Ainda  Existe(m)  Comanda(s) Aberta(s)"), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setFont(bold);
    Label12->setAutoFillBackground(true);
    QPalette p = Label12->palette();
    p.setColor(QPalette::WindowText, kRed);
    Label12->setPalette(p);
    Label12->hide();

    auto *right = new QVBoxLayout;
    right->addLayout(counts);
    right->addWidget(Label19);
    right->addWidget(grid, 1);
    right->addWidget(Label12);

    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(twipsToPixels(600));
    columns->addLayout(right, 1);

    Command6 = new QPushButton(QIcon::fromTheme(QStringLiteral("accessories-calculator")), QString(), this);
    Command6->setObjectName(QStringLiteral("Command6"));
    if (Command6->icon().isNull()) Command6->setText(QStringLiteral("Calculadora"));
    Command6->setToolTip(QStringLiteral("Calculadora"));
    Command5 = new QPushButton(QStringLiteral("Imprimir resumo"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command1 = new QPushButton(QStringLiteral("Continuar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command6);
    buttons->addWidget(Command5);
    buttons->addStretch(1);
    buttons->addWidget(Command1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    const std::pair<QCheckBox *, EndOfDay::Box> boxes[] = {
        {Check1, EndOfDay::Box::Service}, {Check2, EndOfDay::Box::Cover}, {Check3, EndOfDay::Box::Payouts}};
    for (const auto &[box, which] : boxes) {
        connect(box, &QCheckBox::toggled, this, [this, which](bool on) {
            model_.setPaid(which, on);
            showTotals();
        });
    }

    // A swap about every 170 ms: eleven ticks of 15 ms.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(15);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void finaliza::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Once per showing: back from the calculator the marks and boxes stay as the operator left them.
    if (!computed_) Form_Activate();
    Command1->setFocus();
}

void finaliza::Form_Activate() {
    computed_ = true;
    model_.load(PdvDb::live(), EndOfDay::closingDay(PdvDb::live()), console().serviceDiscount(),
                console().coverDiscount());
    for (QCheckBox *box : {Check1, Check2, Check3}) {
        const QSignalBlocker block(box);
        box->setChecked(true);
    }
    const DayTotals &t = model_.totals();
    cxini->setText(money(t.openingCash));
    tocar->setText(money(t.debit));
    tocre->setText(money(t.credit));
    topix->setText(money(t.pix));
    tovale->setText(money(t.voucher));
    todez->setText(money(t.serviceNet()));
    tocou->setText(money(t.coverNet()));
    Label9->setText(money(t.cashInDrawer()));
    tocom->setText(count(t.tickets));
    topas->setText(count(t.passengers()));
    toint->setText(count(t.fullFare));
    tomei->setText(count(t.halfFare));
    tocri->setText(count(t.children));
    tocor->setText(count(t.courtesy));
    tosus->setText(money(t.touristFee));
    fillGrid();
    showTotals();

    Command1->setText(model_.buttonCaption());
    blink_ = 0;
    red_ = false;
    paintNotice();
    Label12->setVisible(model_.openComanda());
    if (model_.openComanda())
        Timer1->start();
    else
        Timer1->stop();
}

void finaliza::fillGrid() {
    grid->setRowCount(0);
    const QList<PayoutRow> &rows = model_.rows();
    grid->setRowCount(int(rows.size()));
    QFont mark = grid->font();
    mark.setPointSize(14);
    for (int i = 0; i < rows.size(); ++i) {
        const PayoutRow &row = rows.at(i);
        const QString cells[] = {QString(),         model_.ticked(i) ? kTicked : kEmpty,
                                 row.quantity,      row.description,
                                 money(row.amount), row.discount,
                                 QString()};
        for (int col = 0; col < 7; ++col) {
            auto *item = new QTableWidgetItem(cells[col]);
            if (col == 1) {
                item->setFont(mark);
                item->setTextAlignment(Qt::AlignCenter);
            } else if (col == 4) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            grid->setItem(i, col, item);
        }
    }
    // The design widths, widened where a title or a text would not show.
    const int widths[] = {250, 300, 300, 2000, 1000, 350};
    for (int col = 2; col < 6; ++col) {
        grid->resizeColumnToContents(col);
        grid->setColumnWidth(col, std::max(grid->columnWidth(col), twipsToPixels(widths[col])));
    }
}

void finaliza::showTotals() {
    Label13->setText(money(model_.payoutsTotal()));
    Label18->setText(money(model_.netCash()));
}

void finaliza::marcarepasse(int row) {
    if (row < 0 || row >= model_.rows().size()) return;
    model_.toggle(row);
    if (QTableWidgetItem *item = grid->item(row, 1)) item->setText(model_.ticked(row) ? kTicked : kEmpty);
    showTotals();
}

bool finaliza::eventFilter(QObject *watched, QEvent *event) {
    // Space ticks or unticks the mark of the current row.
    if (watched == grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        marcarepasse(grid->currentRow());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void finaliza::paintNotice() {
    QPalette p = Label12->palette();
    p.setColor(QPalette::Window, red_ ? kRed : kBlue);
    Label12->setPalette(p);
}

void finaliza::Timer1_Timer() {
    if (blink_ < 10) {
        ++blink_;
        return;
    }
    red_ = !red_;
    paintNotice();
    blink_ = 0;
}

void finaliza::Command5_Click() {
    if (!ClosingSummary::print(PdvDb::live(), model_, console().pointOfSale()))
        msgBox(QStringLiteral("Voce deve verificar sua impressora"), MsgButtons::OK);
}

void finaliza::Command6_Click() {
    QString error;
    if (!OutsideProgram::startDetached(QLatin1String(OutsideProgram::calculatorKey()), &error))
        msgBox(QStringLiteral("Não foi possível abrir a calculadora: ") + error, MsgButtons::OK,
               MsgIcon::Exclamation);
}

// Every way out hands the figures over, so the day never closes on an earlier showing's figures.
void finaliza::leave() {
    if (left_) return;
    left_ = true;
    Timer1->stop();
    model_.handOver();
    forms().unload<::finaliza>();
}

void finaliza::Command1_Click() {
    leave();
}

void finaliza::closeEvent(QCloseEvent *event) {
    event->accept();
    leave();
}

void finaliza::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}
