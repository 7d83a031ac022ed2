#pragma once
// The export window: lists the day files waiting in enviar/, holds the remote connection values
// taken from the settings window, and sends the listed files with "todos" on a thread of its own,
// showing the run as it goes; buttons and close box wait for the run's end. Shown modally by the exit
// sequence and from the console's "Manutenção / Exportar"; "&Sair" closes it.
#include <QList>
#include <QMap>
#include <QWidget>

#include "export/dayupload.h"
#include "platform/ui/foldertree.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class UploadThread;

class exporta2 : public QWidget {
    Q_OBJECT
  public:
    exporta2();
    ~exporta2() override;

    QComboBox *Drive1;       // the mounted volumes
    FolderTree *Dir1;        // folders; the file list follows the current one
    QListWidget *File1;      // the day files, in the order of the date and time in their names
    QLabel *Label5;          // "Arquivos "
    QLabel *Label9;          // number of files listed
    QPushButton *Command4;   // "todos"
    QPushButton *Command2;   // "&Sair"
    QPushButton *Command11;  // "ordena por data"
    QListWidget *List3;      // the dates "ordena por data" adds
    QGroupBox *Frame2;
    QLineEdit *ip, *banco, *user, *senha;  // the remote connection, senha masked
    QLabel *iplabel, *Label11, *Label12, *Label13;
    QLabel *Label6, *Label7, *Label8, *Label10;  // server and database as copied
    QGroupBox *Frame1;
    QMap<QString, QCheckBox *> checks;              // Check_barco ... Check_usuarios, by name
    QLabel *Label16, *Label17, *Label18, *Label19;  // start and end time of a run
    QProgressBar *bar2, *bar3;                      // files, rows of the table
    QListWidget *List1, *List2;                     // files begun, progress log
    QLabel *Label2, *Label3, *Label4, *Label15, *Label35;

    // The folder the file list shows.
    QString folder() const { return folder_; }
    void setDirPath(const QString &path);
    // From "todos" until its closing message has been answered.
    bool running() const { return running_; }

    void Form_Activate();
    void Command4_Click();
    void Command11_Click();
    void Command2_Click();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void Drive1_Change();
    void Dir1_Change();
    void showFiles(const QString &folder);
    RemoteSettings settings() const;
    void runEnded(const UploadResult &result);

    QString folder_;
    QList<DayFile> files_;
    UploadThread *upload_;
    bool running_ = false;
};
