#pragma once
// The image browser "Visualizador de Imagens e Fotos": drives (the mounted volumes), folders and
// the picture files of one folder through an extension filter; one picture fitted or at its own
// size, or every picture as a thumbnail; "Salva" hands the path box back to the opener. It starts
// in logo/ under the data root. The arithmetic lives in stock/imagebrowser.h.
#include <QDialog>
#include <QList>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QWidget;

class frmMain : public QDialog {
    Q_OBJECT
  public:
    frmMain();

    // Opens a fresh browser modally for a picture code ("lo" the card logo, "qr" the menu picture):
    // the path confirmed with "Salva", or nothing when it was left another way or the code is
    // neither.
    static std::optional<QString> choose(const QString &code);

    void Dir1_Change();
    void Drive1_Change();
    void cboFiltro_Click();
    void File1_Click();
    void cmdPrimero_Click();
    void cmdRetroceder_Click();
    void cmdAvanzar_Click();
    void cmdUltimo_Click();
    void mnuViewActualSize_Click();
    void mnuViewAdjusted_Click();
    void mnuViewThumbnail_Click();
    void mnuViewNewWindow_Click();
    void Img_Click(int k);
    void salva_Click();
    void cmdExit_Click();

    // Moves the folder list to a folder (as a choice in it would).
    void setFolder(const QString &folder);
    QString folder() const { return folder_; }
    int NroPics() const { return nroPics_; }
    bool thumbnailsOn() const;
    // The thumbnail view's frames (Pic2) and pictures (Img), index k for file k.
    QList<QLabel *> frames() const { return frames_; }
    QList<QLabel *> images() const { return images_; }

    QComboBox *Drive1 = nullptr;
    QListWidget *Dir1 = nullptr;
    QListWidget *File1 = nullptr;
    QComboBox *cboFiltro = nullptr;
    QLineEdit *txtFileSelected = nullptr;  // path of the picture shown last: what "Salva" hands over
    QLineEdit *txtActualImg = nullptr;     // 1-based position of the picture shown
    QLineEdit *txtTotalImg = nullptr;      // NroPics
    QWidget *Picture2 = nullptr;           // the viewport
    QWidget *Picture1 = nullptr;           // the canvas inside it
    QLabel *Image1 = nullptr;              // the single picture
    QScrollBar *VScroll = nullptr;
    QLineEdit *Text1 = nullptr;  // the picture code the opener wrote
    QPushButton *salva = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdPrimero = nullptr;
    QPushButton *cmdRetroceder = nullptr;
    QPushButton *cmdAvanzar = nullptr;
    QPushButton *cmdUltimo = nullptr;
    QAction *mnuViewActualSize = nullptr;
    QAction *mnuViewAdjusted = nullptr;
    QAction *mnuViewNewWindow = nullptr;
    QAction *mnuViewThumbnail = nullptr;

  signals:
    void handedOver(const QString &path);

  public slots:
    void reject() override;  // the close box and Escape: closes, nothing handed over

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void fillFolders();
    void relist();
    void thumbnailsOff();
    void thumbnailsUp();
    void error(const char *handler, int number, const QString &description);
    void selectRow(int row);

    QLabel *folderLabel_ = nullptr;  // the folder the list shows
    QString folder_;
    QString rutaCarpeta_;  // the folder with its "/"
    QString pattern_;      // the filter text in force
    int nroPics_ = 0;
    int modoVista_ = 1;
    bool thumbsOn_ = false;
    QList<QLabel *> frames_;
    QList<QLabel *> images_;
};
