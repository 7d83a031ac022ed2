#include "reports/ui/relatorio.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/pdvdb.h"
#include "platform/clock.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "reports/reportmenu.h"
#include "reports/ui/aguarde.h"
#include "reports/ui/gera_comandas.h"

namespace {
QDateEdit *reportDatePicker(QWidget *parent, const char *name) {
    auto *p = new QDateEdit(Clock::today(), parent);
    p->setObjectName(QLatin1String(name));
    p->setCalendarPopup(true);
    p->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return p;
}
}  // namespace

relatorio::relatorio() {
    setObjectName(QStringLiteral("relatorio"));
    setWindowTitle(QStringLiteral("Relatórios"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout(this);
    QFont bold = font();
    bold.setBold(true);

    Combo1 = editableCombo("Combo1", {}, this);
    Combo1->setMinimumWidth(twipsToPixels(3500));
    // Letter case counts: "geral" typed stays "geral" (a product report), never becomes "GERAL".
    Combo1->completer()->setCaseSensitivity(Qt::CaseSensitive);
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(Combo1, &QComboBox::activated, this, [this] { typed_ = false; });
    DTPicker1 = reportDatePicker(this, "DTPicker1");
    DTPicker2 = reportDatePicker(this, "DTPicker2");
    DTPicker3 = reportDatePicker(this, "DTPicker3");
    DTPicker4 = reportDatePicker(this, "DTPicker4");

    auto range = [this](QDateEdit *from, QDateEdit *to) {
        auto *box = new QHBoxLayout;
        box->addWidget(new QLabel(QStringLiteral("Data Inicio :"), this));
        box->addWidget(from);
        box->addWidget(new QLabel(QStringLiteral("Data Final  :"), this));
        box->addWidget(to);
        return box;
    };
    struct Row {
        const char *caption;
        const char *preview;
        const char *print;
    };
    const Row rows[] = {
        {"Vendas", "Command5", "Command17"},           {"Caixa", "Command8", "Command6"},
        {"Tickets", "Command7", "Command18"},          {"Passageiros", "Command9", "Command19"},
        {"Consumo", "Command10", "Command20"},         {"Couver", "Command11", "Command21"},
        {"Taxa de Serviço", "Command12", "Command22"}, {"Estoque Baixo", "Command14", "Command23"},
        {"Estoque Atual", "Command13", "Command24"},   {"Entradas", "Command15", "Command25"},
        {"Saidas", "Command16", "Command26"}};
    int r = 0;
    for (const Row &row : rows) {
        auto *label = new QLabel(QString::fromUtf8(row.caption), this);
        label->setFont(bold);
        grid->addWidget(label, r, 0);
        if (r == 0) grid->addWidget(Combo1, r, 1);
        if (r == 9) grid->addLayout(range(DTPicker1, DTPicker2), r, 1);
        if (r == 10) grid->addLayout(range(DTPicker3, DTPicker4), r, 1);
        grid->addWidget(addButton(QLatin1String(row.preview), QStringLiteral("Visualisar")), r, 2);
        grid->addWidget(addButton(QLatin1String(row.print), QStringLiteral("Imprimir")), r, 3);
        ++r;
    }
    auto *named = new QHBoxLayout;
    for (const char *name : {"Command27", "Command28", "Command29", "Command30", "Command31"})
        named->addWidget(addButton(QLatin1String(name), ReportMenu::button(QLatin1String(name))->caption));
    grid->addLayout(named, r++, 0, 1, 4);
    auto *last = new QHBoxLayout;
    QPushButton *cards = addButton(QStringLiteral("Command32"), QStringLiteral("Gera numero de comandas"));
    QPushButton *summary = addButton(QStringLiteral("Command33"), QStringLiteral("Relatório final resumido"));
    last->addWidget(cards);
    last->addWidget(summary);
    for (const char *name : {"Command34", "Command35"})
        last->addWidget(addButton(QLatin1String(name), ReportMenu::button(QLatin1String(name))->caption));
    QPushButton *leave = addButton(QStringLiteral("Command1"), QStringLiteral("Sair"));
    last->addWidget(leave);
    grid->addLayout(last, r++, 0, 1, 4);

    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
        const QString name = it.key();
        if (ReportMenu::button(name))
            connect(it.value(), &QPushButton::clicked, this, [this, name] { runButton(name); });
    }
    connect(cards, &QPushButton::clicked, this, &relatorio::Command32_Click);
    connect(summary, &QPushButton::clicked, this, &relatorio::Command33_Click);
    connect(leave, &QPushButton::clicked, this, &relatorio::Command1_Click);
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });
    Form_Activate();
    setFixedSize(sizeHint());
}

QPushButton *relatorio::addButton(const QString &name, const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons_.insert(name, b);
    return b;
}

void relatorio::Form_Activate() {
    Combo1->clear();
    Combo1->addItems(ReportMenu(PdvDb::live()).selectionList());
    Combo1->setCurrentIndex(0);
    typed_ = false;
}

void relatorio::runButton(const QString &name) {
    ReportMenuInputs inputs;
    inputs.selectionText = Combo1->currentText();
    inputs.selectionIndex = typed_ ? -1 : Combo1->currentIndex();
    const QDateEdit *pickers[] = {DTPicker1, DTPicker2, DTPicker3, DTPicker4};
    for (int i = 0; i < 4; ++i) inputs.pickers[i] = pickers[i]->date();
    bool noticed = false;
    ReportMenu(PdvDb::live()).run(name, inputs, [&noticed] {
        aguarde::wait();
        noticed = true;
    });
    // Coming back from the notice the window is activated again: the list starts over.
    if (noticed) Form_Activate();
}

void relatorio::Command32_Click() {
    showModal(&forms().form<gera_comandas>());
    // The generator gives the focus back: the menu is activated again.
    Form_Activate();
    activateWindow();
}

void relatorio::Command33_Click() {
    if (ReportMenu(PdvDb::live()).printClosingSummary(aguarde::wait)) Form_Activate();
}

void relatorio::Command1_Click() {
    forms().unload<::relatorio>();
}

void relatorio::reject() {
    Command1_Click();
}
