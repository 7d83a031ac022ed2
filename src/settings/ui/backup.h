#pragma once
// The backup window: copies the live database with its day log into a folder the operator picks,
// under a name built from the date and time. Opened from the console's menu.
#include <QWidget>

#include "platform/ui/foldertree.h"

class QComboBox;
class QLabel;
class QPushButton;

class backup : public QWidget {
    Q_OBJECT
  public:
    backup();

    QComboBox *Drive1;      // the mounted volumes; the folder list follows the one chosen
    FolderTree *Dir1;       // folders; the current one is the destination
    QPushButton *Command1;  // "&Ok"
    QPushButton *Command2;  // "&Sair"
    QLabel *Label1;

    // The folder the copy goes to.
    QString dirPath() const;
    void setDirPath(const QString &path);

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void Drive1_Change();
    void Command1_Click();
    void Command2_Click();
};
