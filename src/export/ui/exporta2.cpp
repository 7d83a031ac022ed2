#include "export/ui/exporta2.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>

#include "data/pdvdb.h"
#include "export/uploadthread.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/ui/forms.h"
#include "state/connectionsettings.h"

namespace {
// One check box of Frame1 per name, in this order, three to a row; Command4_Click looks each
// RemoteMap table up here by its checkBox name, so each name must be spelled as the map spells it.
const QStringList kChecks{"Check_barco",        "Check_caixa",     "Check_clientes",  "Check_consumo",
                          "Check_cortesia",     "Check_credito",   "Check_debito",    "Check_Despesas",
                          "Check_devolvido",    "Check_entradas",  "Check_estoque",   "Check_excluido",
                          "Check_fornecedores", "Check_grupo",     "Check_passagens", "Check_produtos",
                          "Check_receita",      "Check_retirados", "Check_sabor",     "Check_saida",
                          "Check_usuarios"};

// Names the widget and returns the same pointer, so a member can be created, named and stored in
// one initializer.
template <class W>
W *named(W *w, const QString &name) {
    w->setObjectName(name);
    return w;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text = {}) {
    return named(new QLabel(text, parent), name);
}
}  // namespace

// Members are initialized in declaration order, so Frame2 must stay declared before ip, banco,
// user, senha and their labels, which take Frame2 as parent.
exporta2::exporta2()
    : Drive1(named(new QComboBox(this), "Drive1")),
      Dir1(named(new FolderTree(this), "Dir1")),
      File1(named(new QListWidget(this), "File1")),
      Label5(label(this, "Label5", "Arquivos ")),
      Label9(label(this, "Label9")),
      Command4(named(new QPushButton(QStringLiteral("todos"), this), "Command4")),
      Command2(named(new QPushButton(QStringLiteral("&Sair"), this), "Command2")),
      Command11(named(new QPushButton(QStringLiteral("ordena por data"), this), "Command11")),
      List3(named(new QListWidget(this), "List3")),
      Frame2(named(new QGroupBox(QStringLiteral("Frame2"), this), "Frame2")),
      ip(named(new QLineEdit(Frame2), "ip")),
      banco(named(new QLineEdit(Frame2), "banco")),
      user(named(new QLineEdit(Frame2), "user")),
      senha(named(new QLineEdit(Frame2), "senha")),
      iplabel(label(Frame2, "iplabel", "ip")),
      Label11(label(Frame2, "Label11", "Banco")),
      Label12(label(Frame2, "Label12", "user")),
      Label13(label(Frame2, "Label13", "pass")),
      Label6(label(this, "Label6", QStringLiteral("Local para exportação"))),
      Label7(label(this, "Label7")),
      Label8(label(this, "Label8", QStringLiteral("Base de dados"))),
      Label10(label(this, "Label10")),
      Frame1(named(new QGroupBox(QStringLiteral("Frame1"), this), "Frame1")),
      Label16(label(this, "Label16", QStringLiteral("Hora Inicial"))),
      Label17(label(this, "Label17")),
      Label18(label(this, "Label18", QStringLiteral("Hora Final"))),
      Label19(label(this, "Label19")),
      bar2(named(new QProgressBar(this), "bar2")),
      bar3(named(new QProgressBar(this), "bar3")),
      List1(named(new QListWidget(this), "List1")),
      List2(named(new QListWidget(this), "List2")),
      Label2(label(this, "Label2")),
      Label3(label(this, "Label3")),
      Label4(label(this, "Label4")),
      Label15(label(this, "Label15")),
      Label35(label(this, "Label35")),
      upload_(new UploadThread(this)) {
    setWindowTitle(QStringLiteral("Check2"));
    senha->setEchoMode(QLineEdit::Password);  // a password box is always masked
    for (QLineEdit *box : {ip, banco, user, senha}) box->setMinimumWidth(160);
    // Range 0..1 at 0 shows an empty bar until a run sets the real range.
    for (QProgressBar *b : {bar2, bar3}) {
        b->setRange(0, 1);
        b->setValue(0);
    }

    // Only valid, ready volumes, by root path; duplicates are dropped and the rest sorted. Items
    // are added before currentTextChanged is connected, so filling the box does not move the
    // folder tree.
    QStringList volumes;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) volumes.append(v.rootPath());
    volumes.removeDuplicates();
    volumes.sort();
    Drive1->addItems(volumes);

    auto *frame2 = new QGridLayout(Frame2);
    frame2->addWidget(iplabel, 0, 0);
    frame2->addWidget(ip, 0, 1);
    frame2->addWidget(Label11, 1, 0);
    frame2->addWidget(banco, 1, 1);
    frame2->addWidget(Label12, 2, 0);
    frame2->addWidget(user, 2, 1);
    frame2->addWidget(Label13, 3, 0);
    frame2->addWidget(senha, 3, 1);

    auto *frame1 = new QGridLayout(Frame1);
    // Index i goes to row i / 3, column i % 3: Check_Despesas, index 7, lands in row 2, column 1;
    // all 21 start ticked.
    for (qsizetype i = 0; i < kChecks.size(); ++i) {
        auto *box = named(new QCheckBox(kChecks.at(i), Frame1), kChecks.at(i));
        box->setChecked(true);
        checks.insert(kChecks.at(i), box);
        frame1->addWidget(box, int(i / 3), int(i % 3));
    }

    // Column 0 holds the file picker over three rows, column 1 the buttons and connection boxes,
    // column 2 the table checks; the progress grid spans rows 1-2 of columns 1-2, and column 3
    // holds the side fields.
    auto *layout = new QGridLayout(this);
    auto *files = new QVBoxLayout;
    files->addWidget(Drive1);
    files->addWidget(Dir1);
    auto *fileHead = new QHBoxLayout;
    fileHead->addWidget(Label5);
    fileHead->addWidget(Label9);
    fileHead->addStretch();
    files->addLayout(fileHead);
    files->addWidget(File1);
    layout->addLayout(files, 0, 0, 3, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Command4);
    buttons->addWidget(Command2);
    buttons->addWidget(Frame2);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(Frame1, 0, 2);

    auto *progress = new QGridLayout;
    progress->addWidget(Label16, 0, 0);
    progress->addWidget(Label17, 0, 1);
    progress->addWidget(Label18, 0, 2);
    progress->addWidget(Label19, 0, 3);
    progress->addWidget(bar2, 1, 0, 1, 4);
    progress->addWidget(Label2, 2, 0, 1, 4);
    progress->addWidget(Label3, 3, 0, 1, 2);
    progress->addWidget(Label15, 3, 2);
    progress->addWidget(Label35, 3, 3);
    progress->addWidget(bar3, 4, 0, 1, 4);
    progress->addWidget(List2, 5, 0, 1, 4);
    layout->addLayout(progress, 1, 1, 2, 2);

    // Working fields beside the visible ones.
    auto *side = new QVBoxLayout;
    side->addWidget(Command11);
    side->addWidget(List3);
    side->addWidget(List1);
    side->addWidget(Label4);
    side->addWidget(Label6);
    side->addWidget(Label7);
    side->addWidget(Label8);
    side->addWidget(Label10);
    layout->addLayout(side, 0, 3, 3, 1);

    // Each handler is reached through a lambda; Form_Activate runs only when the form activated is
    // this window.
    connect(Drive1, &QComboBox::currentTextChanged, this, [this] { Drive1_Change(); });
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Dir1_Change(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(&forms(), &Forms::activated, this, [this](QWidget *w) {
        if (w == this) Form_Activate();
    });

    // The folder list and the file list open at the send folder.
    const QString send = DataRoot::folder(QStringLiteral("enviar"));
    // setDirPath moves the tree; showFiles fills the list and the count for the same folder
    // directly.
    setDirPath(send);
    showFiles(send);
}

// running() is read before the delete: UploadThread's destructor waits for the job and drops its
// `done`, so runEnded never restores the wait cursor Command4_Click set, and it is restored here
// instead.
exporta2::~exporta2() {
    // Unloaded at the program's end while a run goes on: the run ends first, its reports unshown.
    const bool cursorSet = upload_->running();
    delete upload_;
    if (cursorSet) QApplication::restoreOverrideCursor();
}

void exporta2::setDirPath(const QString &path) {
    Dir1->setCurrentFolder(path);
}

// Moves the tree to the root of the chosen volume.
void exporta2::Drive1_Change() {
    setDirPath(Drive1->currentText());
}

// An empty current folder leaves the list as it was.
void exporta2::Dir1_Change() {
    const QString folder = Dir1->currentFolder();
    if (!folder.isEmpty()) showFiles(folder);
}

// folder_ is what runEnded lists again; files_ is what the next run sends, and Label9's count
// becomes bar2's maximum.
void exporta2::showFiles(const QString &folder) {
    folder_ = folder;
    files_ = DayFiles::list(folder);
    File1->clear();
    for (const DayFile &f : files_) File1->addItem(f.name);
    Label9->setText(QString::number(files_.size()));
}

// Runs on every activation, so anything typed into the boxes is replaced by the stored values;
// Label7 and Label10 mirror server and database, and processEvents lets the boxes repaint at once.
void exporta2::Form_Activate() {
    // By name, whatever order the settings line keeps them in.
    const ConnectionSettings &c = connectionSettings();
    ip->setText(c.server);
    user->setText(c.user);
    banco->setText(c.databaseName);
    senha->setText(c.password);
    Label7->setText(ip->text());
    Label10->setText(banco->text());
    QCoreApplication::processEvents();
}

// Fields the window lacks come from RemoteSettings::current(); host and database are trimmed, user
// and password kept as typed.
RemoteSettings exporta2::settings() const {
    RemoteSettings s = RemoteSettings::current();  // port and authority
    s.host = ip->text().trimmed();
    s.database = banco->text().trimmed();
    s.user = user->text();
    s.password = senha->text();
    return s;
}

// running_ refuses a second run until runEnded. bar2's maximum is the listed count with a floor of
// 1: five files give 0..5, an empty folder 0..1.
void exporta2::Command4_Click() {
    if (running_) return;
    running_ = true;
    for (QPushButton *b : {Command4, Command2, Command11}) b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Label17->setText(Format::longTime(Clock::time()));
    bar2->setRange(0, qMax(1, Label9->text().toInt()));
    bar2->setValue(0);

    // The current row, -1 when none is selected, goes to run unchanged as where to begin.
    const int first = File1->currentRow();
    // The run reads the live database on a read-only connection of its own.
    auto upload =
        std::make_shared<DayUpload>(settings(), PdvDb::live().isOpen() ? PdvDb::livePath() : QString());
    // Only the tables whose check box is ticked are sent.
    QSet<QString> tables;
    for (const RemoteTable &t : RemoteMap::tables())
        if (checks.value(t.checkBox)->isChecked()) tables.insert(t.name);
    upload->setTables(tables);
    // The upload calls these from the job's thread; queued() below makes each run on the window's
    // thread, where widgets may be touched.
    UploadEvents e;
    // Each file begun adds one to bar2, capped at its maximum, and selects that file's row.
    e.fileBegun = [this](int index, const DayFile &file) {
        bar2->setValue(qMin(bar2->value() + 1, bar2->maximum()));
        File1->setCurrentRow(index);
        List1->addItem(file.name);
        Label35->setText(QString::number(index));
    };
    e.path = [this](const QString &path) { Label2->setText(path); };
    e.day = [this](const QString &day) { Label4->setText(day); };
    // A new phase shows 0 rows until counted reports the table's size.
    e.phase = [this](const QString &phase) {
        Label15->setText(QStringLiteral("0"));
        Label3->setText(phase);
    };
    e.log = [this](const QString &line) {
        List2->addItem(line);
        List2->setCurrentRow(List2->count() - 1);
    };
    // bar3's range is the row count with a floor of 1; sent is capped, so 250 sent of 200 counted
    // shows 200.
    e.counted = [this](int rows) {
        Label15->setText(QString::number(rows));
        bar3->setRange(0, qMax(1, rows));
        bar3->setValue(0);
    };
    e.sent = [this](int sent) { bar3->setValue(qMin(sent, bar3->maximum())); };
    e.finished = [this] { Label19->setText(Format::longTime(Clock::time())); };
    upload->events = upload_->queued(e);
    // The job thread writes the result and runEnded reads it after the thread has ended; both
    // lambdas share ownership. files_ is captured by copy, so relisting the folder cannot change
    // what the job reads.
    auto result = std::make_shared<UploadResult>();
    upload_->start([upload, result, files = files_, first] { *result = upload->run(files, first); },
                   [this, result] { runEnded(*result); });
}

// The message is answered before running_ goes false, so the close box stays refused while it is
// open.
void exporta2::runEnded(const UploadResult &result) {
    QApplication::restoreOverrideCursor();
    if (!result.message.isEmpty()) msgBox(result.message);

    // The files sent have left the send folder.
    showFiles(folder_);
    for (QPushButton *b : {Command4, Command2, Command11}) b->setEnabled(true);
    running_ = false;
}

// From the current row, or 0 when none, to the end, each file is selected and its date added when
// its time is valid. List3 is not cleared, so a second click appends the dates again.
void exporta2::Command11_Click() {
    if (files_.isEmpty()) {
        msgBox(QStringLiteral("Nenhum arquivo selecionado"));
        return;
    }
    // Dates in the order of the files, not as text: 01/02 after 02/01 of an earlier year.
    for (int i = qMax(0, File1->currentRow()); i < files_.size(); ++i) {
        File1->setCurrentRow(i);
        if (files_.at(i).when.isValid()) List3->addItem(Format::shortDate(files_.at(i).when.date()));
    }
}

// Closes through forms(), the same path the close box takes.
void exporta2::Command2_Click() {
    forms().unload<::exporta2>();
}

// While a run goes on the close is ignored; otherwise it is accepted and the window unloaded as
// "&Sair" does.
void exporta2::closeEvent(QCloseEvent *event) {
    if (running_) {
        event->ignore();
        return;
    }
    event->accept();
    Command2_Click();
}
