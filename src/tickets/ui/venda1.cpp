#include "tickets/ui/venda1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/ui/boxes.h"
#include "platform/ui/charfilter.h"
#include "platform/ui/forms.h"
#include "registers/ui/typeahead.h"
#include "state/deskevents.h"
#include "state/saledates.h"
#include "state/ui/openers.h"
#include "tickets/ui/aviso.h"
#include "tickets/ui/credit.h"

namespace {
using Control = TicketDesk::Control;
using Mode = TicketDesk::Mode;

const QColor kIdle(192, 192, 255);
const QColor kOpen(255, 128, 255);

QString stored(const QVariant &v) {
    if (v.isNull()) return QString();
    const double d = v.toDouble();
    if (v.typeId() == QMetaType::Double && !exactInteger(d)) return Format::plainNumber(d);
    return v.toString();
}

QString currencyOf(const QVariant &v) {
    return v.isNull() ? QString() : Format::currency(Money::fromVariant(v));
}

using Columns = QList<QPair<QString, QString>>;

const Columns &listColumns() {
    static const Columns c{{"COM.", "comanda"},
                           {"COMAN.", "comanda"},
                           {"TICKET", "numerodoticket"},
                           {"DataDoticket", "DataDoticket"},
                           {"NOME", "nome"},
                           {"INT.", "passageiros"},
                           {"MEIA", "meia"},
                           {"FREE", "crianças"},
                           {"CORT", "cortesia"},
                           {"PREÇO", "Preço"},
                           {"TIPO", "pago"},
                           {"AGENTE", "agente"},
                           {"SITUAÇÂO", "Passagens"},
                           {"comanda", "comanda"},
                           {"back1", "back1"},
                           {"back2", "back2"}};
    return c;
}

QString ticketField(const DeskTicket &t, const QString &field) {
    if (field == QLatin1String("comanda")) return stored(t.comanda);
    if (field == QLatin1String("numerodoticket")) return stored(t.numerodoticket);
    if (field == QLatin1String("DataDoticket")) return t.DataDoticket;
    if (field == QLatin1String("nome")) return t.nome;
    if (field == QLatin1String("passageiros")) return stored(t.passageiros);
    if (field == QLatin1String("meia")) return stored(t.meia);
    if (field == QStringLiteral("crianças")) return stored(t.criancas);
    if (field == QLatin1String("cortesia")) return stored(t.cortesia);
    if (field == QStringLiteral("Preço")) return currencyOf(t.preco);
    if (field == QLatin1String("pago")) return t.pago;
    if (field == QLatin1String("agente")) return t.agente;
    if (field == QLatin1String("Passagens")) return t.passagens;
    if (field == QLatin1String("back1")) return stored(t.back1);
    if (field == QLatin1String("back2")) return stored(t.back2);
    return QString();
}

// The desk's grids: read-only, columns 70 pixels wide.
QTableWidget *wideGrid(const char *name, const QStringList &captions, QWidget *parent) {
    QTableWidget *g = readOnlyGrid(name, captions, parent);
    g->horizontalHeader()->setDefaultSectionSize(70);
    return g;
}

// Options of one group with none chosen, or the one of the mode.
void showMode(QRadioButton *total, QRadioButton *parcial, QRadioButton *debitar, Mode mode) {
    for (QRadioButton *b : {total, parcial, debitar}) {
        const QSignalBlocker block(b);
        b->setAutoExclusive(false);
        b->setChecked((b == total && mode == Mode::Total) || (b == parcial && mode == Mode::Parcial) ||
                      (b == debitar && mode == Mode::Debitar));
        b->setAutoExclusive(true);
    }
}
}  // namespace

venda1::venda1() : model_(PdvDb::live()) {
    setObjectName(QStringLiteral("venda1"));
    setWindowTitle(QStringLiteral("Venda de Tickets"));
    buildFace();
    TicketDesk::Hooks hooks;
    hooks.duplicateNotice = [this](const TicketDesk::Notice &n) {
        aviso::show(n.ticket, n.date, n.agent, n.value, this);
    };
    hooks.credit = [this](const QString &current) { return credit::ask(current, this); };
    hooks.registerPartner = [](const QString &typed) -> std::optional<TicketDesk::RegisteredPartner> {
        if (!openers().cliente2) return std::nullopt;
        const auto partner = openers().cliente2(typed);
        if (!partner) return std::nullopt;
        return TicketDesk::RegisteredPartner{partner->name, partner->commission};
    };
    hooks.deletionPassword = [] {
        return openers().Senhaticket ? openers().Senhaticket() : QStringLiteral("nao");
    };
    model_.setHooks(std::move(hooks));
    model_.load();
    showModel();
    connectControls();
    // The desk opens on "Sair", where F1 opens a ticket.
    Command4->setFocus(Qt::OtherFocusReason);
}

void venda1::buildFace() {
    // A fixed single border: 18450 by 11400 twips.
    setFixedSize(twipsToPixels(18450, 11400));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    auto button = [this](QPushButton *&b, const QString &caption, const char *name) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setMinimumHeight(40);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        return b;
    };
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(inicia, QStringLiteral("Abre Ticket <F1>"), "inicia"));
    buttons->addWidget(button(fecha, QStringLiteral("Salva Ticket<F2>"), "fecha"));
    buttons->addWidget(button(apaga, QStringLiteral("Apaga Ticket <F3>"), "apaga"));
    buttons->addWidget(button(Command1, QStringLiteral("Edita Ticket <F4>"), "Command1"));
    buttons->addWidget(button(credi, QStringLiteral("Credito"), "credi"));
    buttons->addStretch();
    buttons->addWidget(button(cancela, QStringLiteral("Cancela <F10>"), "cancela"));
    buttons->addWidget(button(Command4, QStringLiteral("Sair"), "Command4"));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto *form = new QGridLayout(Frame1);
    auto box = [this](QLineEdit *&b, const char *name, int maxLength) {
        b = new QLineEdit(Frame1);
        b->setObjectName(name);
        b->setMaxLength(maxLength);
        b->installEventFilter(this);
        return b;
    };
    auto caption = [this](const QString &text) { return new QLabel(text, Frame1); };
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Frame1->setFont(big);

    int row = 0;
    form->addWidget(caption(QStringLiteral("Comanda")), row, 0);
    form->addWidget(box(coman, "coman", 6), row, 1);
    form->addWidget(caption(QStringLiteral("Ticket")), row, 2);
    form->addWidget(box(Text1, "Text1", 12), row++, 3);
    form->addWidget(caption(QStringLiteral("Nome")), row, 0);
    form->addWidget(box(Text2, "Text2", 60), row++, 1, 1, 3);
    form->addWidget(caption(QStringLiteral("Agente")), row, 0);
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    prepareTypeAhead(Combo1);
    Combo1->lineEdit()->setMaxLength(60);
    Combo1->installEventFilter(this);
    form->addWidget(Combo1, row++, 1, 1, 3);
    form->addWidget(caption(QStringLiteral("Passageiros Inteiro")), row, 0);
    form->addWidget(box(Text17, "Text17", 4), row, 1);
    form->addWidget(caption(QStringLiteral("Passageiros Meia")), row, 2);
    form->addWidget(box(Text10, "Text10", 4), row++, 3);
    form->addWidget(caption(QStringLiteral("Passageiros Free")), row, 0);
    form->addWidget(box(Text4, "Text4", 4), row, 1);
    form->addWidget(caption(QStringLiteral("Passageiros cortesia")), row, 2);
    form->addWidget(box(Text7, "Text7", 4), row++, 3);
    form->addWidget(caption(QStringLiteral("Total a Pagar")), row, 0);
    form->addWidget(box(Text5, "Text5", 14), row++, 1);
    auto option = [this](QRadioButton *&b, const QString &text, const char *name) {
        b = new QRadioButton(text, Frame1);
        b->setObjectName(name);
        b->installEventFilter(this);
        return b;
    };
    auto *options = new QHBoxLayout;
    options->addWidget(option(Option3, QStringLiteral("  Total        <F5>"), "Option3"));
    options->addWidget(option(option4, QStringLiteral("  Parcial       < F6 >"), "option4"));
    options->addWidget(option(Option5, QStringLiteral(" Debitar   < F7 >"), "Option5"));
    form->addLayout(options, row++, 0, 1, 4);
    form->addWidget(caption(QStringLiteral("Pagar a Bordo")), row, 0);
    form->addWidget(box(bor, "bor", 14), row, 1);
    form->addWidget(caption(QStringLiteral("Pago na Pousada")), row, 2);
    form->addWidget(box(pou, "pou", 14), row++, 3);
    entrada_paga = new QCheckBox(QStringLiteral("Passagem paga na entrada"), Frame1);
    entrada_paga->setObjectName(QStringLiteral("entrada_paga"));
    entrada_paga->installEventFilter(this);
    form->addWidget(entrada_paga, row++, 0, 1, 2);
    form->addWidget(caption(QStringLiteral("Valor do Crédito")), row, 0);
    form->addWidget(box(Text9, "Text9", 24), row++, 1);
    Text9->setReadOnly(true);
    coman->setEnabled(false);

    auto *side = new QVBoxLayout;
    data = new QDateEdit(this);
    data->setObjectName(QStringLiteral("data"));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setCalendarPopup(true);
    data->installEventFilter(this);
    side->addWidget(data);
    Incompletos = new QCheckBox(QStringLiteral("Incompletos"), this);
    Incompletos->setObjectName(QStringLiteral("Incompletos"));
    side->addWidget(Incompletos);
    auto *persons = new QHBoxLayout;
    Label6 = new QLabel(QStringLiteral("Total de Passageiros"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label15 = new QLabel(this);
    Label15->setObjectName(QStringLiteral("Label15"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    Label15->setFont(bold);
    persons->addWidget(Label6);
    persons->addWidget(Label15);
    persons->addStretch();
    side->addLayout(persons);
    DBGrid3 = wideGrid("DBGrid3", {"codigo", "ticket", "ticketconsumo", "produto", "Qt", "valor"}, this);
    side->addWidget(DBGrid3, 1);

    QStringList captions;
    for (const auto &[caption, field] : listColumns()) captions << caption;
    DBGrid1 = wideGrid("DBGrid1", captions, this);
    DBGrid1->installEventFilter(this);

    auto *upper = new QHBoxLayout;
    upper->addWidget(Frame1, 3);
    upper->addLayout(side, 2);
    auto *all = new QVBoxLayout(this);
    all->addLayout(buttons);
    all->addLayout(upper);
    all->addWidget(DBGrid1, 1);

    const QList<QPair<QWidget *, Control>> controls{{coman, Control::Comanda},
                                                    {Text1, Control::TicketNumber},
                                                    {Text2, Control::Name},
                                                    {Combo1, Control::Agent},
                                                    {Text17, Control::FullFares},
                                                    {Text10, Control::HalfFares},
                                                    {Text4, Control::FreeFares},
                                                    {Text7, Control::CourtesyFares},
                                                    {Text5, Control::TotalToPay},
                                                    {bor, Control::OnBoard},
                                                    {pou, Control::AtInn},
                                                    {entrada_paga, Control::PassagePaid},
                                                    {Option3, Control::TotalOption},
                                                    {option4, Control::ParcialOption},
                                                    {Option5, Control::DebitarOption},
                                                    {inicia, Control::OpenButton},
                                                    {fecha, Control::SaveButton},
                                                    {apaga, Control::DeleteButton},
                                                    {Command1, Control::EditButton},
                                                    {cancela, Control::CancelButton},
                                                    {Command4, Control::ExitButton},
                                                    {credi, Control::CreditButton},
                                                    {data, Control::DayPicker},
                                                    {DBGrid1, Control::DayList}};
    for (const auto &[w, c] : controls) {
        controls_.insert(w, c);
        widgets_.insert(c, w);
    }
    const QList<QWidget *> order{Text2, Text1,   Combo1,  Text17,  Text10, Text4, Text7,
                                 Text5, Option3, option4, Option5, bor,    pou,   entrada_paga};
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));
}

void venda1::connectControls() {
    const QList<QPair<QLineEdit *, Control>> typed{
        {Text1, Control::TicketNumber}, {Text2, Control::Name},      {Text17, Control::FullFares},
        {Text10, Control::HalfFares},   {Text4, Control::FreeFares}, {Text7, Control::CourtesyFares},
        {Text5, Control::TotalToPay},   {bor, Control::OnBoard},     {pou, Control::AtInn}};
    for (const auto &[box, ctl] : typed) {
        const bool count = ctl == Control::FullFares || ctl == Control::HalfFares ||
                           ctl == Control::FreeFares || ctl == Control::CourtesyFares;
        connect(box, &QLineEdit::textChanged, this, [this, c = ctl, count](const QString &text) {
            if (showing_) return;
            model_.type(c, text);
            // The fare and the amounts follow every count as it is typed, however the box is left.
            if (count) {
                showing_ = true;
                showFields();
                showing_ = false;
            }
        });
        // A paste or a drop keeps only what the box's keys could type.
        if (ctl != Control::Name && ctl != Control::TotalToPay)
            acceptOnly(box, [c = ctl](QChar ch) { return TicketDesk::accepts(c, ch); });
    }
    connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!showing_) model_.type(Control::Agent, text);
    });
    connect(entrada_paga, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) model_.setPassagePaid(on);
    });
    connect(Option3, &QRadioButton::clicked, this,
            [this] { act([this] { model_.selectMode(Mode::Total); }); });
    connect(option4, &QRadioButton::clicked, this,
            [this] { act([this] { model_.selectMode(Mode::Parcial); }); });
    connect(Option5, &QRadioButton::clicked, this,
            [this] { act([this] { model_.selectMode(Mode::Debitar); }); });
    connect(inicia, &QPushButton::clicked, this, [this] { act([this] { model_.openTicket(); }); });
    connect(fecha, &QPushButton::clicked, this, [this] { act([this] { model_.save(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { act([this] { model_.edit(); }); });
    connect(cancela, &QPushButton::clicked, this, [this] { act([this] { model_.cancel(); }); });
    connect(apaga, &QPushButton::clicked, this, [this] { act([this] { model_.deleteTicket(); }); });
    connect(credi, &QPushButton::clicked, this, [this] { act([this] { model_.addCredit(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Incompletos, &QCheckBox::clicked, this,
            [this](bool on) { act([this, on] { model_.showIncomplete(on); }); });
    connect(data, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!showing_) act([this, d] { model_.setDay(d); });
    });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int r, int, int previous) {
        if (showing_ || r < 0 || r == previous) return;
        act([this, r] { model_.select(r); });
    });
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) act([this] { model_.activate(); });
    });
    connect(&deskEvents(), &DeskEvents::ticketStoredElsewhere, this,
            [this](const QString &total) { act([this, total] { model_.ticketStoredElsewhere(total); }); });
    connect(&deskEvents(), &DeskEvents::listReloadAsked, this,
            [this] { act([this] { model_.reloadList(); }); });
}

template <class F>
void venda1::act(F action) {
    action();
    showModel();
    applyFocus();
}

void venda1::applyFocus() {
    const Control c = model_.takeFocus();
    QWidget *w = widgets_.value(c);
    // A control that cannot take the focus now is skipped.
    if (w && w->isEnabled() && w->isVisibleTo(this)) w->setFocus(Qt::OtherFocusReason);
}

void venda1::showModel() {
    showing_ = true;
    showFields();
    const TicketDesk::Face &face = model_.face();
    Incompletos->setChecked(model_.incompleteOnly());
    Label15->setText(model_.personsTotal());
    if (data->date() != model_.day()) data->setDate(model_.day());

    for (QWidget *w : std::initializer_list<QWidget *>{Text1, Text2, Combo1, Text17, Text10, Text4, Text7,
                                                       Text5, bor, pou, entrada_paga})
        w->setEnabled(face.fieldsEnabled);
    Frame1->setEnabled(face.frameEnabled);
    setPanelColour(Frame1, face.frameOpen ? kOpen : kIdle);
    DBGrid1->setEnabled(face.listEnabled);
    inicia->setEnabled(face.openEnabled);
    fecha->setEnabled(face.saveEnabled);
    apaga->setEnabled(face.deleteEnabled);
    Command1->setEnabled(face.editEnabled);
    credi->setEnabled(face.creditEnabled);
    cancela->setVisible(face.cancelShown);
    Command4->setVisible(!face.cancelShown);
    showLists();
    showing_ = false;
}

void venda1::showFields() {
    const TicketDesk::Fields &f = model_.fields();
    setBoxText(coman, f.comanda);
    setBoxText(Text1, f.ticketNumber);
    setBoxText(Text2, f.name);
    setBoxText(Text17, f.fullFares);
    setBoxText(Text10, f.halfFares);
    setBoxText(Text4, f.freeFares);
    setBoxText(Text7, f.courtesyFares);
    setBoxText(Text5, f.totalToPay);
    setBoxText(bor, f.onBoard);
    setBoxText(pou, f.atInn);
    setBoxText(Text9, f.credit);
    {
        QStringList items;
        for (int i = 0; i < Combo1->count(); ++i) items.append(Combo1->itemText(i));
        if (items != model_.agents()) {
            Combo1->clear();
            Combo1->addItems(model_.agents());
        }
        if (Combo1->currentText() != f.agent) Combo1->setEditText(f.agent);
    }
    entrada_paga->setChecked(f.passagePaid);
    showMode(Option3, option4, Option5, f.mode);
}

void venda1::showLists() {
    const QList<DeskTicket> &rows = model_.list();
    const Columns &columns = listColumns();
    DBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            DBGrid1->setItem(r, c, new QTableWidgetItem(ticketField(rows.at(r), columns.at(c).second)));
    // No current row: a click on any row selects it.
    DBGrid1->setCurrentCell(-1, -1);

    const QList<DeskLine> &lines = model_.lines();
    DBGrid3->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const DeskLine &l = lines.at(r);
        const QStringList cells{QString::number(l.key), stored(l.ticketpas), l.ticketconsumo, l.produto,
                                stored(l.quantidade),   currencyOf(l.valor)};
        for (int c = 0; c < cells.size(); ++c) DBGrid3->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

void venda1::Command4_Click() {
    // Closed, the desk forgets the start-up date: opened again it starts from the business day.
    saleDates().venda1 = QDate();
    forms().unload<::venda1>();
}

void venda1::closeEvent(QCloseEvent *event) {
    event->ignore();
    Command4_Click();
}

bool venda1::keyPress(QWidget *w, Control ctl, QKeyEvent *event) {
    using K = TicketDesk::Key;
    std::optional<K> key;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!(event->modifiers() & Qt::ControlModifier)) key = K::Enter;
            break;
        case Qt::Key_F1:
            key = K::F1;
            break;
        case Qt::Key_F2:
            key = K::F2;
            break;
        case Qt::Key_F3:
            key = K::F3;
            break;
        case Qt::Key_F5:
            key = K::F5;
            break;
        case Qt::Key_F6:
            key = K::F6;
            break;
        case Qt::Key_F7:
            key = K::F7;
            break;
        case Qt::Key_T:
            if (ctl == Control::TotalOption) key = K::T;
            break;
        case Qt::Key_P:
            if (ctl == Control::TotalOption) key = K::P;
            break;
        case Qt::Key_D:
            if (ctl == Control::TotalOption) key = K::D;
            break;
        default:
            break;
    }
    if (key) {
        bool handled = false;
        act([&] { handled = model_.key(ctl, *key); });
        if (handled) return true;
    }
    if (ctl == Control::Agent) return typeAheadKeyPress(Combo1, event, true);
    auto *box = qobject_cast<QLineEdit *>(w);
    if (!box || box->isReadOnly()) return false;
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint()) return false;  // moves, backspace, shortcuts
    const QChar c = text.at(0);
    if (!TicketDesk::accepts(ctl, c)) return true;
    const QChar shown = TicketDesk::typed(ctl, c);
    if (shown == c) return false;
    box->insert(QString(shown));
    return true;
}

bool venda1::eventFilter(QObject *watched, QEvent *event) {
    auto *w = qobject_cast<QWidget *>(watched);
    const auto it = controls_.constFind(w);
    if (it == controls_.constEnd()) return QWidget::eventFilter(watched, event);
    const Control ctl = it.value();
    switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(w, ctl, static_cast<QKeyEvent *>(event));
        case QEvent::FocusIn:
            if (ctl == Control::TotalToPay) act([this] { model_.totalToPayFocused(); });
            // A combo box selects its whole text when it gets the focus: typing replaces it.
            if (ctl == Control::Agent) Combo1->lineEdit()->selectAll();
            break;
        case QEvent::FocusOut: {
            // Switching to another program or opening a popup is no leaving of the box.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            if (ctl == Control::Agent)
                act([this] { model_.agentLeft(); });
            else if (ctl == Control::Name || ctl == Control::FullFares || ctl == Control::HalfFares ||
                     ctl == Control::FreeFares || ctl == Control::CourtesyFares) {
                model_.leave(ctl);
                showModel();
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
