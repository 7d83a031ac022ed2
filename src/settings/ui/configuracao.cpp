#include "settings/ui/configuracao.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "data/pdvdb.h"
#include "data/roleprinting.h"
#include "daylog/printernotices.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/printevents.h"
#include "platform/ui/charfilter.h"
#include "platform/ui/forms.h"
#include "platform/ui/judgedbox.h"
#include "settings/settingsfile.h"
#include "settings/settingsreset.h"
#include "settings/ui/locais.h"
#include "state/connectionsettings.h"
#include "state/session.h"
#include "state/ui/openers.h"

namespace {
struct RoleControls {
    const char *check, *combo, *alterar, *teste, *index;
};
const RoleControls Roles[PrinterRoles::kRoles] = {
    {"Check1", "Combo1", "Command3", "Command9", "bar"},
    {"Check2", "Combo2", "Command4", "Command10", "coz"},
    {"Check3", "Combo3", "Command5", "Command11", "rel"},
    {"Check4", "Combo4", "Command6", "Command12", "com"},
    {"Check5", "Combo5", "Command7", "Command13", "ger"},
};

bool endsNothing(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

// The position of the printer a role's list shows (its entries and its text may carry a mark).
int positionOf(const QComboBox *list, const QString &shown) {
    return list->findData(storedPrinterName(shown));
}

template <class W>
W *named(QWidget *parent, const char *name) {
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption) {
    auto *c = named<QCheckBox>(parent, name);
    c->setText(caption);
    return c;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
    auto *b = named<QPushButton>(parent, name);
    b->setText(caption);
    b->setAutoDefault(false);
    return b;
}

// A group of passenger-kind boxes, in the order the frame shows them.
QGroupBox *kindsFrame(QWidget *parent, const QString &title, std::initializer_list<const char *> names) {
    auto *frame = new QGroupBox(title, parent);
    auto *lay = new QVBoxLayout(frame);
    const char *captions[] = {"Adulto", "Meia", "Free", "Cortesia"};
    int i = 0;
    for (const char *n : names) lay->addWidget(checkBox(frame, n, QLatin1String(captions[i++])));
    return frame;
}
}  // namespace

Configuracao::Configuracao() {
    setObjectName(QStringLiteral("Configuracao"));
    setWindowTitle(QStringLiteral("Configuraçao"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *main = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    for (auto [name, caption] : {std::pair{"Command8", "Zera comandas"},
                                 {"Command16", "Locais atendimen"},
                                 {"Command1", "Salvar"},
                                 {"Command2", "Sair"}})
        top->addWidget(button(this, name, QString::fromUtf8(caption)));
    main->addLayout(top);

    auto *body = new QHBoxLayout;
    main->addLayout(body);
    auto *left = new QVBoxLayout;
    body->addLayout(left);

    // Printer roles: enable box, printer list, "Alterar", "Teste". The index boxes stay out of sight:
    // the operator sets an index only through the list.
    auto *printers = new QGridLayout;
    left->addLayout(printers);
    for (int r = 0; r < PrinterRoles::kRoles; ++r) {
        const RoleControls &rc = Roles[r];
        // In role order: the captions are the ones the printer notices name the roles by.
        enable_[r] = checkBox(this, rc.check, roleCaption(static_cast<PrinterRole>(r)));
        list_[r] = named<QComboBox>(this, rc.combo);
        alterar_[r] = button(this, rc.alterar, PrinterRoles::Alterar);
        teste_[r] = button(this, rc.teste, QStringLiteral("Teste"));
        index_[r] = named<QLineEdit>(this, rc.index);
        index_[r]->hide();
        list_[r]->setEditable(true);
        list_[r]->setInsertPolicy(QComboBox::NoInsert);
        // Wide enough for a queue's name with " (ausente)" behind it.
        list_[r]->setMinimumContentsLength(20);
        list_[r]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list_[r]->installEventFilter(this);
        const int row = r < 4 ? r : 5;  // the accessories set stands between comandas and general
        printers->addWidget(enable_[r], row, 0);
        printers->addWidget(list_[r], row, 1);
        printers->addWidget(alterar_[r], row, 2);
        printers->addWidget(teste_[r], row, 3);

        connect(enable_[r], &QCheckBox::toggled, this, [this, r](bool on) {
            roles_.setChecked(r, on);
            syncRoles();
        });
        connect(alterar_[r], &QPushButton::clicked, this, [this, r] {
            const bool choosing = roles_.role(r).caption == PrinterRoles::Grava;
            if (choosing) choiceEnds(r);
            roles_.clickButton(r, selectedPrinter(r));
            syncRoles();
            if (choosing) markChoice(r);
            const QString chosen = storedPrinterName(list_[r]->currentText()).trimmed();
            if (choosing && printer().driver()->isRaw(chosen))
                msgBox(rawQueueWarning(chosen), MsgButtons::OK, MsgIcon::Exclamation);
        });
        connect(teste_[r], &QPushButton::clicked, this,
                [this, r] { PrinterRoles::printTest(r, list_[r]->currentText(), index_[r]->text()); });
    }
    // "Impressora Acessorios": a set without behaviour.
    printers->addWidget(checkBox(this, "Check24", QStringLiteral("Impressora Acessorios")), 4, 0);
    Combo6 = named<QComboBox>(this, "Combo6");
    Combo6->setEditable(true);
    printers->addWidget(Combo6, 4, 1);
    auto *accAlterar = button(this, "acessoriosAlterar", PrinterRoles::Alterar);
    accAlterar->setEnabled(false);
    printers->addWidget(accAlterar, 4, 2);
    printers->addWidget(button(this, "acessoriosTeste", QStringLiteral("Teste")), 4, 3);
    listTrouble_ = named<QLabel>(this, "listaImpressoras");
    listTrouble_->hide();
    printers->addWidget(listTrouble_, 6, 0, 1, 4);

    // Receipt and charge switches, tourist fee, discounts.
    auto *switches = new QGridLayout;
    left->addLayout(switches);
    switches->addWidget(checkBox(this, "Check6", QStringLiteral("Imprimir taxa de serviço 10%")), 0, 0);
    switches->addWidget(checkBox(this, "Check7", QStringLiteral("Imprimir taxa de couvert")), 1, 0);
    switches->addWidget(checkBox(this, "Check8", QStringLiteral("Imprimir sustentabilidade")), 2, 0);
    auto *fee = named<QLineEdit>(this, "Text5");  // tourist fee per person
    switches->addWidget(fee, 2, 1);
    switches->addWidget(checkBox(this, "Check22", QStringLiteral("Cobrado Por Voucher")), 3, 0);
    switches->addWidget(checkBox(this, "Check9", QStringLiteral("Imprimir comprovante de saida")), 4, 0);
    switches->addWidget(new QLabel(QStringLiteral("Desconto Couver em %"), this), 5, 0);
    auto *coverDiscount = named<QLineEdit>(this, "Text1");
    switches->addWidget(coverDiscount, 5, 1);
    switches->addWidget(new QLabel(QStringLiteral("Desconto Serviço em %"), this), 6, 0);
    auto *serviceDiscount = named<QLineEdit>(this, "Text2");
    switches->addWidget(serviceDiscount, 6, 1);
    // Numbers only, typed or pasted; a pasted amount keeps its "." between thousands, so that a
    // "50.00" is refused rather than taken as 5000.
    for (QLineEdit *box : {coverDiscount, serviceDiscount}) acceptOnly(box, isAmountChar);
    acceptOnly(fee, isShownAmountChar);
    // The tourist fee is told where it is typed as "Salvar" tells it.
    judgeWhereTyped(
        fee, [](const QString &text) { return SettingsWindowRows::refusal(QStringLiteral("Text5"), text); },
        MsgIcon::Exclamation, std::nullopt);

    auto *kinds = new QHBoxLayout;
    left->addLayout(kinds);
    kinds->addWidget(
        kindsFrame(this, QStringLiteral("Cobrança de couver"), {"Check10", "Check11", "Check12", "Check13"}));
    kinds->addWidget(
        kindsFrame(this, QStringLiteral("Media de consumo"), {"Check14", "Check15", "Check16", "Check17"}));
    kinds->addWidget(
        kindsFrame(this, QStringLiteral("Sustentabilidade"), {"Check21", "Check20", "Check19", "Check18"}));
    left->addWidget(checkBox(this, "Check23", QStringLiteral("imprimir Opcional no couver")));

    // The remote connection of main.dll, beside the settings: shown in full to the master login only.
    auto *remote = new QGroupBox(QStringLiteral("Servidor remoto"), this);
    remote->setObjectName(QStringLiteral("remoto"));
    auto *rl = new QGridLayout(remote);
    ip = named<QLineEdit>(remote, "ip");
    us = named<QLineEdit>(remote, "us");
    pw = named<QLineEdit>(remote, "pw");
    pw->setEchoMode(QLineEdit::Password);
    db = named<QLineEdit>(remote, "db");
    int row = 0;
    int l = 0;
    const QStringList captions = SettingsFile::connectionCaptions();
    for (QLineEdit *box : {ip, us, pw, db}) {
        connectionLabels_[l] = new QLabel(captions.at(l), remote);
        connectionLabels_[l]->setBuddy(box);
        rl->addWidget(connectionLabels_[l++], row, 0);
        rl->addWidget(box, row++, 1);
    }
    Text3 = named<QLineEdit>(remote, "Text3");
    Text3->setText(QStringLiteral("Text3"));
    Text4 = named<QLineEdit>(remote, "Text4");
    Text4->setText(QStringLiteral("Text4"));
    rl->addWidget(Text3, row++, 1);
    rl->addWidget(Text4, row++, 1);
    rl->addWidget(button(remote, "Command14", QStringLiteral("Gera arquivo")), row, 0);
    rl->addWidget(button(remote, "Command15", QStringLiteral("Testa arquivo")), row, 1);
    rl->setRowStretch(row + 1, 1);
    body->addWidget(remote);

    for (auto [name, slot] : {std::pair{"Command1", &Configuracao::Command1_Click},
                              {"Command2", &Configuracao::Command2_Click},
                              {"Command8", &Configuracao::Command8_Click},
                              {"Command14", &Configuracao::Command14_Click},
                              {"Command15", &Configuracao::Command15_Click},
                              {"Command16", &Configuracao::Command16_Click}})
        connect(findChild<QPushButton *>(QLatin1String(name)), &QPushButton::clicked, this, slot);

    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });

    Form_Load();
    setFixedSize(sizeHint());
}

void Configuracao::Form_Load() {
    // The list as CUPS has it now: the operator is here to choose among today's printers. It is read
    // off this thread; the lists show the one in memory and are filled again when the new one comes.
    printer().refreshPrinters();
    // Said at once that the list is being read, until that read ends: a server that does not answer
    // takes 15 s to say so.
    readingListUntil_ = printer().driver()->listReadsAsked();
    for (QComboBox *list : list_) {
        // Nothing chosen until a name is loaded: a role stored without one prints by its index, and
        // the list must not offer the first printer as if it were the role's.
        list->setCurrentIndex(-1);
        list->setEnabled(false);
    }
    connect(&printEvents(), &PrintEvents::listRead, this, &Configuracao::fillPrinterLists);
    fillPrinterLists();
    Combo6->setEnabled(false);
    syncRoles();
    applyLoginGrant();
    Command15_Click();
}

void Configuracao::applyLoginGrant() {
    const bool master = session().loginmestre;
    for (const char *name : {"Check6", "Check7", "Check8", "Check9"})
        findChild<QCheckBox *>(QLatin1String(name))->setEnabled(master);
    for (QLineEdit *box : {ip, us, pw, db, Text3, Text4}) box->setVisible(master);
    for (QLabel *label : connectionLabels_) label->setVisible(master);
    for (const char *name : {"Command14", "Command15"})
        findChild<QPushButton *>(QLatin1String(name))->setVisible(master);
}

void Configuracao::Form_Activate() {
    const SettingsValues loaded = SettingsWindowRows::load(PdvDb::live());
    setValues(loaded);
    copyExitStubToConsole(loaded);
    Command15_Click();
    // On opening, not at every activation: a role whose printer is gone is said once a showing.
    if (!absentTold_) {
        absentTold_ = true;
        if (const QString absent = PrinterNotices::instance().checkRoles(PdvDb::live()); !absent.isEmpty())
            msgBox(absent, MsgButtons::OK, MsgIcon::Exclamation);
    }
}

void Configuracao::setValues(const SettingsValues &values) {
    // The roles hold the index boxes' values, so a role's handling never overwrites a loaded index.
    for (int r = 0; r < PrinterRoles::kRoles; ++r) {
        const QString name = index_[r]->objectName();
        if (values.contains(name)) roles_.setIndex(r, values.value(name));
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QWidget *w = findChild<QWidget *>(it.key());
        if (auto *check = qobject_cast<QCheckBox *>(w)) {
            check->setChecked(it.value() == QLatin1String("1"));  // a change runs the role's handling
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            list->setCurrentIndex(positionOf(list, it.value()));
            list->setEditText(it.value());
        } else if (auto *box = qobject_cast<QLineEdit *>(w)) {
            box->setText(it.value());
        }
    }
    syncRoles();
}

SettingsValues Configuracao::values() const {
    SettingsValues v;
    for (const SettingsBinding &b : SettingsWindowRows::bindings()) {
        const QString name = QLatin1String(b.control);
        QWidget *w = findChild<QWidget *>(name);
        if (auto *check = qobject_cast<QCheckBox *>(w))
            v[name] = check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto *list = qobject_cast<QComboBox *>(w))
            v[name] = list->currentText();
        else if (auto *box = qobject_cast<QLineEdit *>(w))
            v[name] = box->text();
    }
    v[QStringLiteral("Text3")] = Text3->text();
    v[QStringLiteral("Text4")] = Text4->text();
    return v;
}

void Configuracao::fillPrinterLists() {
    // One printer at a time into all six lists, so a position is the printer's index everywhere.
    // A list the operator is choosing in (its drop-down open, or the list enabled) is left as it is
    // until the choice ends: refilled under the keyboard, it lost the choice and kept the typing.
    const QStringList names = printer().printerNames();
    for (int r = 0; r < PrinterRoles::kRoles; ++r) {
        if (list_[r]->isEnabled() || list_[r]->view()->isVisible())
            stale_[r] = true;
        else
            fillList(r, names);
    }
    const QString combo6 = Combo6->currentText();
    Combo6->clear();
    Combo6->addItems(names);
    Combo6->setEditText(combo6);
    const bool reading = printer().driver()->listReadsEnded() < readingListUntil_;
    const QString trouble = printer().driver()->listTrouble();
    if (reading)
        listTrouble_->setText(QStringLiteral("Lendo a lista de impressoras..."));
    else
        listTrouble_->setText(
            trouble.isEmpty() ? QString() : QStringLiteral("Lista de impressoras não lida: ") + trouble);
    listTrouble_->setStyleSheet(reading ? QString() : QStringLiteral("color: red"));
    listTrouble_->setVisible(reading || !trouble.isEmpty());
}

void Configuracao::fillList(int role, const QStringList &names) {
    QComboBox *list = list_.at(role);
    stale_.at(role) = false;
    const QString shown = list->currentText();
    const int at = list->currentIndex();
    const QSignalBlocker quiet(list);
    list->clear();
    // Each printer as the chosen name shows it, marked when paused or rejecting.
    for (const QString &name : names) list->addItem(shownPrinterName(name), name);
    if (at < 0 && shown.isEmpty()) {
        list->setCurrentIndex(-1);
        return;
    }
    // A name said gone, paused or rejecting may be back: shown as the list has it now.
    const QString name = storedPrinterName(shown);
    list->setCurrentIndex(positionOf(list, name));
    list->setEditText(shownPrinterName(name));
}

void Configuracao::choiceEnds(int role) {
    if (stale_.at(role)) fillList(role, printer().printerNames());
}

int Configuracao::selectedPrinter(int role) const {
    const QComboBox *list = list_.at(role);
    return positionOf(list, list->currentText());
}

void Configuracao::markChoice(int role) {
    QComboBox *list = list_.at(role);
    const QString shown = shownPrinterName(storedPrinterName(list->currentText()));
    if (shown != list->currentText()) list->setEditText(shown);
}

void Configuracao::syncRoles() {
    for (int r = 0; r < PrinterRoles::kRoles; ++r) {
        const PrinterRoles::Role &role = roles_.role(r);
        alterar_[r]->setText(role.caption);
        alterar_[r]->setEnabled(role.buttonEnabled);
        list_[r]->setEnabled(role.listEnabled);
        index_[r]->setText(role.index);
    }
}

bool Configuracao::eventFilter(QObject *watched, QEvent *event) {
    // Only the focus moving on to another control ends a choice: the list's own drop-down (opened
    // with the mouse, it takes the focus into its own window) and a switch to another window take
    // the focus without ending it.
    if (event->type() == QEvent::FocusOut && !endsNothing(static_cast<QFocusEvent *>(event)->reason())) {
        for (int r = 0; r < PrinterRoles::kRoles; ++r) {
            if (watched == list_[r] && list_[r]->isEnabled() && !list_[r]->view()->isVisible()) {
                choiceEnds(r);
                roles_.listLostFocus(r, selectedPrinter(r));
                syncRoles();
                markChoice(r);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Configuracao::showConnection() {
    const ConnectionSettings &c = connectionSettings();
    ip->setText(c.server);
    us->setText(c.user);
    pw->setText(c.password);
    db->setText(c.databaseName);
}

void Configuracao::takeConnection() {
    ConnectionSettings &c = connectionSettings();
    c.server = ip->text();
    c.user = us->text();
    c.password = pw->text();
    c.databaseName = db->text();
}

void Configuracao::Command1_Click() {
    takeConnection();
    const SettingsValues typed = values();
    if (!salvarConfiguracao(PdvDb::live(), typed)) {
        // A refused number: the focus goes to its box.
        if (const std::optional<SettingsWindowRows::Refusal> bad = SettingsWindowRows::refused(typed))
            if (auto *box = findChild<QLineEdit *>(bad->control)) focusRefused(box);
        return;
    }
    forms().unload<Configuracao>();  // the console comes back enabled, with the focus
}

void Configuracao::Command2_Click() {
    forms().unload<Configuracao>();
}

void Configuracao::closeEvent(QCloseEvent *event) {
    // The title bar's close does what "Sair" does.
    event->accept();
    Command2_Click();
}

void Configuracao::Command14_Click() {
    takeConnection();
    (void)settingsfile::geraArquivo();  // it has told the operator either way
}

void Configuracao::Command15_Click() {
    settingsfile::testaArquivo();
    showConnection();
}

void Configuracao::Command16_Click() {
    showModal(&forms().form<locais>());
    // Back from the editor: this window takes the focus again and shows the rows as stored.
    raise();
    activateWindow();
    Form_Activate();
}

void Configuracao::Command8_Click() {
    usuario = openers().senhaszerar();
    if (SettingsReset::run(usuario) != SettingsReset::Outcome::Done) return;
    // The console and this window close, the start-up window comes back; the server window stays
    // loaded and keeps serving.
    openers().restartAtInicio();
}
