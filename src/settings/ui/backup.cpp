/*
 * Builds the backup window: a list of mounted volumes, a folder tree and Ok/Sair buttons. Choosing
 * a volume points the tree at that volume's root. "Ok" builds the destination from the current
 * folder and the clock, disables the window, and copies the live database there through
 * CopiaArquivo before unloading. Closing from the title bar does what "Sair" does.
 */
#include "settings/ui/backup.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>

#include "data/pdvdb.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/ui/forms.h"
#include "settings/backupcopy.h"
#include "settings/ui/CopiaArquivo.h"

backup::backup()
    : Drive1(new QComboBox(this)),
      Dir1(new FolderTree(this)),
      Command1(new QPushButton(QStringLiteral("&Ok"), this)),
      Command2(new QPushButton(QStringLiteral("&Sair"), this)),
      Label1(new QLabel(QStringLiteral("Label1"), this)) {
    setWindowTitle(QStringLiteral("Importar Arquivo Texto"));
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Label1->setObjectName(QStringLiteral("Label1"));

    QStringList volumes;
    // Only valid, ready volumes are listed. A root path reported twice appears once, and the list
    // is sorted by path.
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) volumes.append(v.rootPath());
    volumes.removeDuplicates();
    volumes.sort();
    Drive1->addItems(volumes);

    // The folder list opens at the data root, in sight, whatever folder the program was started from.
    setDirPath(DataRoot::path());

    auto *layout = new QGridLayout(this);
    layout->addWidget(Drive1, 0, 0);
    layout->addWidget(Dir1, 1, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    buttons->addWidget(Label1);
    layout->addLayout(buttons, 0, 1, 2, 1);

    // Connected after the list is filled, so the first volume becoming current during addItems
    // does not move the tree away from the data root.
    connect(Drive1, &QComboBox::currentTextChanged, this, [this] { Drive1_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

QString backup::dirPath() const {
    const QString folder = Dir1->currentFolder();
    // With no current folder, the copy goes to the data root.
    return folder.isEmpty() ? DataRoot::path() : folder;
}

void backup::setDirPath(const QString &path) {
    Dir1->setCurrentFolder(path);
}

void backup::closeEvent(QCloseEvent *event) {
    event->accept();
    // Closing from the title bar unloads the window without copying.
    Command2_Click();
}

void backup::Drive1_Change() {
    setDirPath(Drive1->currentText());
}

void backup::Command1_Click() {
    // The destination depends on both the chosen folder and the current time, taken once when "Ok"
    // is pressed.
    const QString destination = BackupCopy::path(dirPath(), Clock::now());
    // The window stays, disabled, under the copy window: the console comes back only when it closes,
    // once the copy has ended. The copy window tells the operator how the copy ended.
    setEnabled(false);
    CopiaArquivo::copy(destination, PdvDb::livePath());
    forms().unload<::backup>();
}

void backup::Command2_Click() {
    forms().unload<::backup>();
}
