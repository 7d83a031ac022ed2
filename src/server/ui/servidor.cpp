/*
 * Builds the server status window and keeps it in step with the shared state objects: the server
 * lists, terminal states, terminal echoes and the socket server's services. The constructor lays
 * out the widgets, loads the lists, reads recibo.txt and starts the TerminalServer. It then
 * connects each source's changed signal to a redraw. Echo and list changes are batched through
 * refreshLater, while terminal states and services are redrawn at once. Buttons and the editable
 * boxes forward to order numbering, the bill and the external-order entry on the live database, or
 * write into the shared hand-over that showState shows back.
 */
#include "server/ui/servidor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "data/pdvdb.h"
#include "orders/comandabill.h"
#include "orders/ordernumbering.h"
#include "platform/dataroot.h"
#include "platform/parse.h"
#include "platform/textfile.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "platform/ui/lineviews.h"
#include "server/externalorder.h"
#include "server/terminalechoes.h"
#include "server/terminalserver.h"
#include "state/serverlists.h"
#include "state/serverstate.h"
#include "state/terminalstates.h"

namespace {
QLineEdit *box(QWidget *parent, const char *name, bool readOnly = true) {
    // Boxes are read-only by default; only the three hand-over boxes and textoexterno are built
    // editable.
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &caption) {
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    // The mirror only shows the settings; they are changed in the settings window.
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without focus, the keyboard cannot toggle the box either.
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

// How many characters one edit put in: a paste brings many at once, a key one.
qsizetype insertedLength(const QString &before, const QString &after) {
    // Compares the common prefix and then the common suffix, limiting the suffix so the two never
    // overlap. For example, "abc" to "abXYc" gives head 2 and tail 1, so 5 - 2 - 1 = 2. A pure
    // deletion gives 0.
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before.at(head) == after.at(head)) ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    return after.size() - head - tail;
}

void showLabel(QLabel *l, const TerminalLabel &state) {
    l->setText(state.caption);
    // Any colour other than Green or Red clears the style sheet, so the label falls back to its
    // default colour.
    const char *colour = state.colour == TerminalLabel::Colour::Green ? "color: rgb(0,255,0);"
                         : state.colour == TerminalLabel::Colour::Red ? "color: rgb(255,0,0);"
                                                                      : "";
    l->setStyleSheet(QLatin1String(colour));
}
}  // namespace

servidor::servidor() {
    setWindowTitle(QStringLiteral("Estado dos Terminais"));
    auto *layout = new QGridLayout(this);
    // These arrays point at the member fields so the loop can create and assign List8 .. List12,
    // Label1 .. Label5 and Command1 .. Command5 by index t.
    LineList **lists[] = {&List8, &List9, &List10, &List11, &List12};
    QLabel **labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
    QPushButton **resets[] = {&Command1, &Command2, &Command3, &Command4, &Command5};
    for (int t = 0; t < ServerLists::kTerminals; ++t) {
        *lists[t] = new LineList(this);
        (*lists[t])->setObjectName(QStringLiteral("List%1").arg(8 + t));
        // Columns 0 to 3 are titled "TERMINAL 1" to "TERMINAL 4", and column 4 is the kitchen.
        layout->addWidget(
            new QLabel(t < 4 ? QStringLiteral("TERMINAL %1").arg(t + 1) : QStringLiteral("COZINHA"), this), 0,
            t);
        *labels[t] = new QLabel(this);
        (*labels[t])->setObjectName(QStringLiteral("Label%1").arg(t + 1));
        layout->addWidget(*labels[t], 1, t);
        layout->addWidget(*lists[t], 2, t);
        *resets[t] = new QPushButton(QStringLiteral("Terminal%1").arg(t + 1), this);
        (*resets[t])->setObjectName(QStringLiteral("Command%1").arg(t + 1));
        layout->addWidget(*resets[t], 3, t);
        // Button t resets terminal t + 1. The lambda reads terminals_ only when clicked, which is
        // after the constructor has created it below.
        connect(*resets[t], &QPushButton::clicked, this, [this, t] { terminals_->resetTerminal(t + 1); });
    }
    // buildStatePanel creates recibo and the mirror widgets, so it must run before recibo is
    // filled and before showState.
    layout->addWidget(buildStatePanel(), 4, 0, 1, ServerLists::kTerminals);
    sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("sair"));
    layout->addWidget(sair, 5, ServerLists::kTerminals - 1);
    connect(sair, &QPushButton::clicked, this, [this] { sair_Click(); });

    // The load fills the lists from the terminal files, unless that already happened, shows the
    // receipt text and opens the terminal sockets, which listen until the program ends.
    serverLists().ensureLoaded();
    QString receipt;
    for (const QString &line : TextFile::readLines(DataRoot::file(QStringLiteral("recibo.txt"))))
        receipt += line + QStringLiteral("\r\n");
    recibo->setPlainText(receipt);
    terminals_ = new TerminalServer(this);
    terminals_->start();
    // Terminal state changes redraw the labels at once, without batching.
    connect(&terminalStates(), &TerminalStates::changed, this, &servidor::showTerminals);
    // An order changes the shared state many times: the window shows it once per event-loop pass,
    // after the order's reply went out.
    connect(&terminalEchoes(), &TerminalEchoes::changed, this, &servidor::refreshLater);
    connect(&terminals_->services(), &PortServices::changed, this, &servidor::showServices);
    connect(&serverLists(), &ServerLists::changed, this, &servidor::refreshLater);
    // Rebuilds the mirror each time the forms registry reports this window as activated; other
    // windows are ignored.
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) activation();
    });
    // The initial fill, because the signals only cover later changes.
    showLists();
    showState();
    showTerminals();
    showServices();
}

QWidget *servidor::buildTerminalPanel() {
    auto *panel = new QWidget;
    auto *l = new QGridLayout(panel);
    const auto boxes = [&](int column, const QString &title, QLineEdit **received, const char *receivedName,
                           QLineEdit **sent, const char *sentName, QLineEdit **work, const char *workName) {
        auto *f = new QFormLayout;
        *received = box(panel, receivedName);
        *sent = box(panel, sentName);
        *work = box(panel, workName);
        // An empty widget gives the title a row of its own above the three boxes.
        f->addRow(title, new QWidget(panel));
        f->addRow(QStringLiteral("Recebido"), *received);
        f->addRow(QStringLiteral("Enviado"), *sent);
        f->addRow(QStringLiteral("Valor"), *work);
        l->addLayout(f, 0, column);
    };
    // Each call fills one column with the received, sent and work boxes of one terminal.
    boxes(0, QStringLiteral("TERMINAL 1"), &txtReceber, "txtReceber", &txtEnviar, "txtEnviar", &Text1,
          "Text1");
    boxes(1, QStringLiteral("TERMINAL 2"), &txtReceber2, "txtReceber2", &txtEnviar2, "txtEnviar2", &Text3,
          "Text3");
    boxes(2, QStringLiteral("TERMINAL 3"), &txtReceber3, "txtReceber3", &txtEnviar3, "txtEnviar3", &Text5,
          "Text5");
    boxes(3, QStringLiteral("TERMINAL 4"), &txtReceber4, "txtReceber4", &txtEnviar4, "txtEnviar4", &Text7,
          "Text7");
    auto *totals = new QFormLayout;
    Text17 = box(panel, "Text17");
    Text18 = box(panel, "Text18");
    totals->addRow(QStringLiteral("Consumo"), Text17);
    totals->addRow(QStringLiteral("Total"), Text18);
    Command13 = new QPushButton(QStringLiteral("Command13"), panel);
    Command13->setObjectName(QStringLiteral("Command13"));
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    totals->addRow(Command13);
    txtReceber5 = box(panel, "txtReceber5");
    totals->addRow(QStringLiteral("Cozinha"), txtReceber5);
    Label10 = new QLabel(panel);
    Label10->setObjectName(QStringLiteral("Label10"));
    Text23 = box(panel, "Text23");
    Text24 = box(panel, "Text24");
    resp = box(panel, "resp");
    totals->addRow(QStringLiteral("Serviços"), Label10);
    totals->addRow(QStringLiteral("Reset"), Text23);
    totals->addRow(QStringLiteral("Passageiros"), Text24);
    totals->addRow(QStringLiteral("Resposta"), resp);
    l->addLayout(totals, 0, 4);
    // List1 .. List5 sit in row 1, under columns 0 to 4.
    LineList **fieldLists[] = {&List1, &List2, &List3, &List4, &List5};
    const char *names[] = {"List1", "List2", "List3", "List4", "List5"};
    for (int i = 0; i < 5; ++i) {
        *fieldLists[i] = new LineList(panel);
        (*fieldLists[i])->setObjectName(QLatin1String(names[i]));
        l->addWidget(*fieldLists[i], 1, i);
    }
    recibo = new QPlainTextEdit(panel);
    recibo->setObjectName(QStringLiteral("recibo"));
    recibo->setReadOnly(true);
    // The receipt text spans both rows in column 5.
    l->addWidget(recibo, 0, 5, 2, 1);
    return panel;
}

QWidget *servidor::buildStatePanel() {
    // Builds four tabs: terminals, settings mirror, reply lists and order hand-over.
    auto *tabs = new QTabWidget(this);
    tabs->addTab(buildTerminalPanel(), QStringLiteral("Terminais"));

    auto *settings = new QWidget(tabs);
    auto *sl = new QGridLayout(settings);
    auto *printers = new QFormLayout;
    Label15 = new QLabel(settings);
    Label15->setObjectName(QStringLiteral("Label15"));
    impbar = box(settings, "impbar");
    Text15 = box(settings, "Text15");
    impcoz = box(settings, "impcoz");
    Text14 = box(settings, "Text14");
    impger = box(settings, "impger");
    Text16 = box(settings, "Text16");
    printers->addRow(QStringLiteral("Passagem"), Label15);
    printers->addRow(QStringLiteral("Impressora bar"), impbar);
    printers->addRow(QStringLiteral("Imprime bar"), Text15);
    printers->addRow(QStringLiteral("Impressora cozinha"), impcoz);
    printers->addRow(QStringLiteral("Imprime cozinha"), Text14);
    printers->addRow(QStringLiteral("Impressora geral"), impger);
    printers->addRow(QStringLiteral("Imprime log"), Text16);
    sl->addLayout(printers, 0, 0, 3, 1);

    // Puts one group's check boxes into a vertical group box.
    const auto kinds = [settings](const QString &title, std::initializer_list<QCheckBox *> boxes) {
        auto *g = new QGroupBox(title, settings);
        auto *l = new QVBoxLayout(g);
        for (QCheckBox *c : boxes) l->addWidget(c);
        return g;
    };
    Check10 = check(settings, "Check10", QStringLiteral("Adulto"));
    Check11 = check(settings, "Check11", QStringLiteral("Meia"));
    Check12 = check(settings, "Check12", QStringLiteral("Free"));
    Check13 = check(settings, "Check13", QStringLiteral("Cortesia"));
    Check6 = check(settings, "Check6", QStringLiteral("imprimir Opcional no couver"));
    Check14 = check(settings, "Check14", QStringLiteral("Adulto"));
    Check15 = check(settings, "Check15", QStringLiteral("Meia"));
    Check16 = check(settings, "Check16", QStringLiteral("Free"));
    Check17 = check(settings, "Check17", QStringLiteral("Cortesia"));
    Check1 = check(settings, "Check1", QStringLiteral("Adulto"));
    Check2 = check(settings, "Check2", QStringLiteral("Meia"));
    Check3 = check(settings, "Check3", QStringLiteral("Free"));
    Check4 = check(settings, "Check4", QStringLiteral("Cortesia"));
    Check5 = check(settings, "Check5", QStringLiteral("Check5"));
    sl->addWidget(kinds(QStringLiteral("sustentabilidade"), {Check1, Check2, Check3, Check4, Check5}), 0, 1);
    sl->addWidget(kinds(QStringLiteral("Cobrança de couver"), {Check10, Check11, Check12, Check13, Check6}),
                  0, 2);
    sl->addWidget(kinds(QStringLiteral("Media de consumo"), {Check14, Check15, Check16, Check17}), 0, 3);
    tabs->addTab(settings, QStringLiteral("Configuração"));

    auto *replies = new QWidget(tabs);
    auto *rl = new QFormLayout(replies);
    Text2 = box(replies, "Text2");
    Text4 = box(replies, "Text4");
    Text6 = box(replies, "Text6");
    Text27 = box(replies, "Text27");
    Text25 = box(replies, "Text25");
    lista_cozinha = box(replies, "lista_cozinha");
    rl->addRow(QStringLiteral("produtos"), Text2);
    rl->addRow(QStringLiteral("clientes"), Text4);
    rl->addRow(QStringLiteral("comandas"), Text6);
    rl->addRow(QStringLiteral("comandas2"), Text27);
    rl->addRow(QStringLiteral("locais"), Text25);
    rl->addRow(QStringLiteral("pedidos"), lista_cozinha);
    tabs->addTab(replies, QStringLiteral("Listas"));

    auto *order = new QWidget(tabs);
    auto *ol = new QGridLayout(order);
    auto *fields = new QFormLayout;
    // Only these three boxes take typing; their edits feed the hand-over below.
    Text20 = box(order, "Text20", false);
    Text21 = box(order, "Text21", false);
    Text22 = box(order, "Text22", false);
    Text8 = box(order, "Text8");
    Text11 = box(order, "Text11");
    Text12 = box(order, "Text12");
    Label7 = new QLabel(order);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label6 = new QLabel(order);
    Label6->setObjectName(QStringLiteral("Label6"));
    fields->addRow(QStringLiteral("Pedido"), Text20);
    fields->addRow(QStringLiteral("Comanda"), Text21);
    fields->addRow(QStringLiteral("Vendedor"), Text22);
    fields->addRow(QStringLiteral("Comanda .."), Text8);
    fields->addRow(QStringLiteral("Nome"), Text11);
    fields->addRow(QStringLiteral("Local"), Text12);
    fields->addRow(Label7);
    fields->addRow(Label6);
    ol->addLayout(fields, 0, 0, 3, 1);
    Command11 = new QPushButton(QStringLiteral("gera numero do pedido"), order);
    Command11->setObjectName(QStringLiteral("Command11"));
    Command12 = new QPushButton(QStringLiteral("grava num pedido"), order);
    Command12->setObjectName(QStringLiteral("Command12"));
    ol->addWidget(Command11, 3, 0);
    ol->addWidget(Command12, 4, 0);
    List18 = new LineList(order);
    List18->setObjectName(QStringLiteral("List18"));
    List17 = new LineList(order);
    List17->setObjectName(QStringLiteral("List17"));
    ol->addWidget(new QLabel(QStringLiteral("Cozinha"), order), 0, 1);
    ol->addWidget(List18, 1, 1, 4, 1);
    ol->addWidget(new QLabel(QStringLiteral("Bar"), order), 0, 2);
    ol->addWidget(List17, 1, 2, 4, 1);
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    // What is typed into the three boxes is the hand-over the buttons work on.
    connect(Text20, &QLineEdit::textEdited, this, [](const QString &t) {
        serverLists().changeHandOver([&](OrderHandOver &h) { h.orderNumber = t; });
    });
    connect(Text21, &QLineEdit::textEdited, this,
            [](const QString &t) { serverLists().changeHandOver([&](OrderHandOver &h) { h.comanda = t; }); });
    connect(Text22, &QLineEdit::textEdited, this,
            [](const QString &t) { serverLists().changeHandOver([&](OrderHandOver &h) { h.seller = t; }); });
    auto *external = new QFormLayout;
    textoexterno = box(order, "textoexterno", false);
    // The placeholder shows the expected shape of the external order text.
    textoexterno->setPlaceholderText(QStringLiteral("P;...;comanda;quantidade;produto;...;local;vendedor;"));
    Command8 = new QPushButton(QStringLiteral("Command8"), order);
    Command8->setObjectName(QStringLiteral("Command8"));
    external->addRow(QStringLiteral("Pedido externo"), textoexterno);
    external->addRow(Command8);
    ol->addLayout(external, 5, 0, 1, 3);
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    // Enter takes in whatever has been typed so far.
    connect(textoexterno, &QLineEdit::returnPressed, this, [this] { textoexterno_Change(); });
    connect(textoexterno, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Typing goes on until Enter; a text pasted in arrives whole and is taken in at once.
        if (insertedLength(externalTyped_, t) > 1)
            textoexterno_Change();
        else
            externalTyped_ = t;
    });
    tabs->addTab(order, QStringLiteral("Pedido"));
    return tabs;
}

void servidor::refreshLater() {
    // Any number of calls before the queued call runs produce a single redraw.
    if (refreshPending_) return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before redrawing, so a change made during the redraw schedules
            // another pass.
            refreshPending_ = false;
            showLists();
            showState();
            showTerminals();
        },
        Qt::QueuedConnection);
}

void servidor::showLists() {
    LineList *lists[] = {List8, List9, List10, List11, List12};
    for (int t = 0; t < ServerLists::kTerminals; ++t) {
        const QStringList &lines = serverLists().list(t + 1);
        const int epoch = serverLists().listEpoch(t + 1);
        // A list that only grew since it was shown gets its new lines alone.
        lists[t]->sync(lines, serverLists().listDropped(t + 1), shownDropped_[t], epoch != shownEpochs_[t]);
        // Stored after the sync so the next call compares against what is now on screen.
        shownEpochs_[t] = epoch;
    }
}

void servidor::showState() {
    const SettingsMirror &m = serverLists().mirror();
    Label15->setText(m.fare);
    setBoxText(impbar, m.barPrinter);
    setBoxText(Text15, m.barPrinting);
    setBoxText(impcoz, m.kitchenPrinter);
    setBoxText(Text14, m.kitchenPrinting);
    setBoxText(impger, m.generalPrinter);
    setBoxText(Text16, m.generalPrinting);
    const std::pair<QCheckBox *, int> checks[] = {
        {Check1, m.touristFeeFullFare}, {Check2, m.touristFeeHalfFare},   {Check3, m.touristFeeFree},
        {Check4, m.touristFeeCourtesy}, {Check5, m.touristFeePerVoucher}, {Check6, m.coverOptionalLine},
        {Check10, m.coverFullFare},     {Check11, m.coverHalfFare},       {Check12, m.coverFree},
        {Check13, m.coverCourtesy},     {Check14, m.averageFullFare},     {Check15, m.averageHalfFare},
        {Check16, m.averageFree},       {Check17, m.averageCourtesy},
    };
    // Any nonzero setting shows as checked.
    for (const auto &[c, v] : checks) c->setChecked(v != 0);

    const ReplyLists &r = serverLists().replies();
    setBoxText(Text2, r.productList);
    setBoxText(Text4, r.partnerList);
    setBoxText(Text6, r.comandaList);
    setBoxText(Text27, r.comandaNameList);
    setBoxText(Text25, r.placeList);
    setBoxText(lista_cozinha, r.kitchenOrderList);

    const OrderHandOver &h = serverLists().handOver();
    setBoxText(Text20, h.orderNumber);
    setBoxText(Text21, h.comanda);
    setBoxText(Text22, h.seller);
    setBoxText(Text8, h.comandaLine);
    setBoxText(Text11, h.passengerName);
    setBoxText(Text12, h.deck);
    Label7->setText(h.printedSeller);
    Label6->setText(h.printStatus);
    QFont f = Label6->font();
    f.setBold(!h.printStatus.isEmpty());  // the status ends bold after a printout
    Label6->setFont(f);
    List18->setLines(h.kitchenCopy);
    List17->setLines(h.barCopy);
}

void servidor::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Each time the window is shown, the mirror and the reply lists are rebuilt.
    activation();
}

void servidor::activation() {
    ServerState::rebuild(PdvDb::live());
}

void servidor::Command11_Click() {
    // The new number goes only into the shared hand-over, and Text20 shows it on the next refresh.
    const QString number = QString::number(OrderNumbering::next(PdvDb::live()));
    serverLists().changeHandOver([&](OrderHandOver &h) { h.orderNumber = number; });
}

void servidor::Command12_Click() {
    const OrderHandOver &h = serverLists().handOver();
    // The hand-over's order number text is read as its leading number, cast to int.
    const int number = int(Parse::leadingNumber(h.orderNumber));
    if (OrderNumbering::store(PdvDb::live(), {number, h.comanda, h.seller}))
        serverLists().notifyOrderStored(number);
}

void servidor::Command8_Click() {
    // The bill is for the comanda in terminal 4's last received message.
    askServerBill(PdvDb::live(), terminalEchoes().echo(4).received);
}

void servidor::textoexterno_Change() {
    const QString text = textoexterno->text();
    // The box and externalTyped_ are cleared before the order is entered, so the next typing
    // starts from empty. An empty text enters nothing.
    textoexterno->clear();
    externalTyped_.clear();
    if (!text.isEmpty()) ExternalOrder::enter(PdvDb::live(), text);
}

void servidor::showTerminals() {
    QLabel *labels[] = {Label1, Label2, Label3, Label4, Label5};
    // Labels cover every terminal, but only terminals 1 to 4 have echo boxes; the kitchen (5)
    // shows only its received message.
    for (int t = 0; t < TerminalStates::kTerminals; ++t)
        showLabel(labels[t], terminalStates().serverLabel(t + 1));
    const TerminalEchoes &e = terminalEchoes();
    const std::array<QLineEdit *, 3> echoes[] = {{txtReceber, txtEnviar, Text1},
                                                 {txtReceber2, txtEnviar2, Text3},
                                                 {txtReceber3, txtEnviar3, Text5},
                                                 {txtReceber4, txtEnviar4, Text7}};
    for (int t = 1; t <= 4; ++t) {
        setBoxText(echoes[t - 1][0], e.echo(t).received);
        setBoxText(echoes[t - 1][1], e.echo(t).sent);
        setBoxText(echoes[t - 1][2], e.echo(t).work);
    }
    setBoxText(txtReceber5, e.echo(5).received);
    setBoxText(Text17, e.listingSum());
    setBoxText(Text18, e.listingTotal());
    const std::pair<LineList *, FieldList> fields[] = {{List1, FieldList::Terminal1},
                                                       {List2, FieldList::Terminal2},
                                                       {List3, FieldList::Terminal3},
                                                       {List4, FieldList::Terminal4},
                                                       {List5, FieldList::Orders1And3}};
    for (const auto &[list, which] : fields)
        list->sync(e.fields(which), e.fieldsDropped(which), shownFieldsDropped_[int(which)], false);
}

void servidor::showServices() {
    const PortServices &s = terminals_->services();
    // Copies the reset and count services' state into the Terminais tab.
    Label10->setText(s.connectionState());
    setBoxText(Text23, s.resetPort());
    setBoxText(Text24, s.lastCountRequest());
    setBoxText(resp, s.lastCount());
}

void servidor::Command13_Click() {
    // Sends the kitchen display test through the socket server.
    terminals_->sendKitchenTest();
}

void servidor::sair_Click() {
    // Only hides the window; it stays alive and keeps updating until the program ends.
    hide();
}
