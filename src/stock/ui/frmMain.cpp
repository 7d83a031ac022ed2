#include "stock/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/ui/boxes.h"
#include "platform/ui/forms.h"
#include "stock/imagebrowser.h"

namespace {
namespace ib = imagebrowser;
const QString kParentFolder = QStringLiteral("..");
constexpr int kBrowserViewportWidth = 392;   // 5880 twips
constexpr int kBrowserViewportHeight = 405;  // 6075 twips

QPushButton *browserButton(QWidget *parent, const char *name, const QString &caption, const QString &tip) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *browserBox(QWidget *parent, const char *name, bool readOnly) {
    auto *b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(readOnly);
    return b;
}

const QString kThumbFrame = QStringLiteral("border: 1px solid gray;");
const QString kThumbFrameOff = QStringLiteral("border: 3px solid black;");
const QString kThumbFrameOn = QStringLiteral("border: 5px solid #ff0000;");
}  // namespace

frmMain::frmMain() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Visualizador de Imagens e Fotos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("&Arquivo"));
    file->addAction(QStringLiteral("Autor"))->setObjectName(QStringLiteral("ABOUT"));
    QAction *exit = file->addAction(QStringLiteral("&Sair"));
    exit->setObjectName(QStringLiteral("mnuFileExit"));
    QMenu *view = menus->addMenu(QStringLiteral("&Visualizar"));
    auto checkable = [view](const char *name, const QString &text) {
        QAction *a = view->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        return a;
    };
    mnuViewActualSize = checkable("mnuViewActualSize", QStringLiteral("Tamanho Atual"));
    mnuViewAdjusted = checkable("mnuViewAdjusted", QStringLiteral("Ajustar na Janela"));
    mnuViewNewWindow = checkable("mnuViewNewWindow", QStringLiteral("Abrir em nova Janela"));
    mnuViewThumbnail = checkable("mnuViewThumbnail", QStringLiteral("Visualizar Miniaturas"));
    mnuViewAdjusted->setChecked(true);

    auto *top = new QHBoxLayout;
    salva = browserButton(this, "salva", QStringLiteral("Salva"), QStringLiteral("Exit"));
    cmdExit = browserButton(this, "cmdExit", QStringLiteral("Sair"), QStringLiteral("Exit"));
    Text1 = browserBox(this, "Text1", true);
    Text1->setText(QStringLiteral("Text1"));
    Text1->setMaximumWidth(80);
    cmdPrimero = browserButton(this, "cmdPrimero", QStringLiteral("<<"), QStringLiteral("Go to first image"));
    cmdRetroceder = browserButton(this, "cmdRetroceder", QStringLiteral("<"), QStringLiteral("Backwards"));
    cmdAvanzar = browserButton(this, "cmdAvanzar", QStringLiteral(">"), QStringLiteral("Forwards"));
    cmdUltimo = browserButton(this, "cmdUltimo", QStringLiteral(">>"), QStringLiteral("Go to last image"));
    txtActualImg = browserBox(this, "txtActualImg", true);
    txtTotalImg = browserBox(this, "txtTotalImg", true);
    for (QLineEdit *b : {txtActualImg, txtTotalImg}) b->setMaximumWidth(60);
    auto *counters = new QVBoxLayout;
    counters->addWidget(txtActualImg);
    counters->addWidget(txtTotalImg);
    for (QWidget *w : std::initializer_list<QWidget *>{salva, cmdExit, Text1, cmdPrimero, cmdRetroceder,
                                                       cmdAvanzar, cmdUltimo})
        top->addWidget(w);
    top->addStretch();
    top->addLayout(counters);

    auto *selection = new QGroupBox(QStringLiteral("File Selection"), this);
    auto *selectionLayout = new QVBoxLayout(selection);
    Drive1 = new QComboBox(selection);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) Drive1->addItem(v.rootPath());
    Dir1 = new QListWidget(selection);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    folderLabel_ = new QLabel(selection);
    folderLabel_->setWordWrap(true);
    selectionLayout->addWidget(Drive1);
    selectionLayout->addWidget(folderLabel_);
    selectionLayout->addWidget(Dir1, 1);

    auto *filter = new QGroupBox(QStringLiteral("Filter Extension"), this);
    auto *filterLayout = new QVBoxLayout(filter);
    cboFiltro = editableCombo("cboFiltro", {}, filter);
    File1 = new QListWidget(filter);
    File1->setObjectName(QStringLiteral("File1"));
    filterLayout->addWidget(cboFiltro);
    filterLayout->addWidget(File1, 1);

    auto *pathBox = new QGroupBox(QStringLiteral("Path"), this);
    auto *pathLayout = new QVBoxLayout(pathBox);
    txtFileSelected = browserBox(pathBox, "txtFileSelected", false);
    pathLayout->addWidget(txtFileSelected);
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFixedSize(kBrowserViewportWidth, kBrowserViewportHeight);
    QPalette dark = Picture2->palette();
    dark.setColor(QPalette::Window, Qt::darkGray);
    Picture2->setPalette(dark);
    Picture2->setAutoFillBackground(true);
    Picture1 = new QWidget(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 0, kBrowserViewportWidth, kBrowserViewportHeight);
    Image1 = new QLabel(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->installEventFilter(this);
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    VScroll->setFixedHeight(kBrowserViewportHeight);
    auto *viewport = new QHBoxLayout;
    viewport->addWidget(Picture2);
    viewport->addWidget(VScroll);
    auto *right = new QVBoxLayout;
    right->addWidget(pathBox);
    right->addLayout(viewport);

    auto *body = new QHBoxLayout;
    body->addWidget(selection);
    body->addWidget(filter);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(top);
    layout->addLayout(body);

    // Opening: the scroll bar over the canvas, hidden; the filters; "<" and ">" off; fitted view.
    VScroll->setRange(0, Picture1->height());
    const ib::ScrollSteps steps = ib::scrollSteps(Picture1->height());
    VScroll->setSingleStep(steps.single);
    VScroll->setPageStep(steps.page);
    VScroll->hide();
    cboFiltro->addItems(ib::filterEntries());
    cboFiltro->setCurrentIndex(0);
    pattern_ = cboFiltro->currentText();
    cmdRetroceder->setEnabled(false);
    cmdAvanzar->setEnabled(false);

    connect(salva, &QPushButton::clicked, this, &frmMain::salva_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
    connect(exit, &QAction::triggered, this, &frmMain::cmdExit_Click);
    connect(cmdPrimero, &QPushButton::clicked, this, &frmMain::cmdPrimero_Click);
    connect(cmdRetroceder, &QPushButton::clicked, this, &frmMain::cmdRetroceder_Click);
    connect(cmdAvanzar, &QPushButton::clicked, this, &frmMain::cmdAvanzar_Click);
    connect(cmdUltimo, &QPushButton::clicked, this, &frmMain::cmdUltimo_Click);
    connect(mnuViewActualSize, &QAction::triggered, this, &frmMain::mnuViewActualSize_Click);
    connect(mnuViewAdjusted, &QAction::triggered, this, &frmMain::mnuViewAdjusted_Click);
    connect(mnuViewThumbnail, &QAction::triggered, this, &frmMain::mnuViewThumbnail_Click);
    connect(mnuViewNewWindow, &QAction::triggered, this, &frmMain::mnuViewNewWindow_Click);
    connect(cboFiltro, &QComboBox::activated, this, &frmMain::cboFiltro_Click);
    connect(Drive1, &QComboBox::activated, this, &frmMain::Drive1_Change);
    connect(File1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) File1_Click();
    });
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        setFolder(item->text() == kParentFolder ? QFileInfo(folder_).dir().absolutePath()
                                                : QDir(folder_).absoluteFilePath(item->text()));
    });
    connect(VScroll, &QScrollBar::valueChanged, this, [this](int value) { Picture1->move(0, -value); });

    setFolder(DataRoot::folder(QStringLiteral("logo")));
}

std::optional<QString> frmMain::choose(const QString &code) {
    ::frmMain &w = forms().form<frmMain>();
    w.Text1->setText(code);
    std::optional<QString> handed;
    const QMetaObject::Connection c =
        connect(&w, &frmMain::handedOver, &w, [&handed](const QString &path) { handed = path; });
    showModal(&w);
    QObject::disconnect(c);
    return handed;
}

void frmMain::setFolder(const QString &folder) {
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    // The drive list follows: the mounted volume that holds the folder.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = Drive1->itemText(i);
        if ((folder_ + QLatin1Char('/'))
                .startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')) &&
            root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best >= 0) Drive1->setCurrentIndex(best);
    fillFolders();
    Dir1_Change();
}

void frmMain::fillFolders() {
    folderLabel_->setText(folder_);
    Dir1->clear();
    if (QDir(folder_).cdUp()) Dir1->addItem(kParentFolder);
    Dir1->addItems(ib::listFolders(folder_));
}

void frmMain::Drive1_Change() {
    setFolder(Drive1->currentText());
}

void frmMain::error(const char *handler, int number, const QString &description) {
    msgBox(QStringLiteral("Error en frmMain.%1 ; %2\r\n%3")
               .arg(QLatin1String(handler))
               .arg(number)
               .arg(description));
}

void frmMain::Dir1_Change() {
    const QStringList files = ib::listFiles(folder_, ib::patterns(pattern_));
    {
        const QSignalBlocker block(File1);
        File1->clear();
        File1->addItems(files);
    }
    Picture1->hide();
    Image1->hide();
    rutaCarpeta_ = folder_.endsWith(QLatin1Char('/')) ? folder_ : folder_ + QLatin1Char('/');
    if (thumbnailsOn()) thumbnailsOff();
    if (!QFileInfo(folder_).isReadable()) {
        nroPics_ = 0;
        txtActualImg->clear();
        txtTotalImg->clear();
        error("Dir1_Change", 1, QStringLiteral("A pasta %1 não pode ser lida.").arg(folder_));
        return;
    }
    if (!files.isEmpty()) {
        nroPics_ = int(files.size());
        txtActualImg->clear();
        txtTotalImg->setText(QString::number(nroPics_));
        File1->setCurrentRow(0);
        txtFileSelected->setText(rutaCarpeta_ + files.first());
        txtActualImg->setText(QStringLiteral("1"));
    } else {
        nroPics_ = 0;
        Image1->hide();
        Picture1->hide();
        txtActualImg->clear();
        txtTotalImg->clear();
    }
}

void frmMain::relist() {
    const QString text = cboFiltro->currentText();
    const QStringList files = ib::listFiles(folder_, ib::patterns(text));
    QStringList shown;
    for (int i = 0; i < File1->count(); ++i) shown.append(File1->item(i)->text());
    if (text == pattern_ && files == shown) return;
    pattern_ = text;
    const QString selected = File1->currentItem() ? File1->currentItem()->text() : QString();
    {
        const QSignalBlocker block(File1);
        File1->clear();
        File1->addItems(files);
        File1->setCurrentRow(int(files.indexOf(selected)));
    }
    // The count, the counters and the thumbnails follow the new list.
    nroPics_ = int(files.size());
    txtTotalImg->setText(nroPics_ > 0 ? QString::number(nroPics_) : QString());
    const int row = File1->currentRow();
    txtActualImg->setText(row >= 0 ? QString::number(row + 1) : QString());
    if (thumbnailsOn()) {
        thumbnailsOff();
        thumbnailsUp();
    }
}

void frmMain::cboFiltro_Click() {
    relist();
}

void frmMain::File1_Click() {
    cmdRetroceder->setEnabled(true);
    cmdAvanzar->setEnabled(true);
    if (thumbnailsOn()) thumbnailsOff();
    if (nroPics_ == 0) {
        txtActualImg->clear();
        txtTotalImg->clear();
        Picture1->hide();
        return;
    }
    const int row = File1->currentRow();
    if (row < 0) {
        error("File1_Click", 2, QStringLiteral("Nenhum arquivo selecionado."));
        return;
    }
    const QString path = rutaCarpeta_ + File1->item(row)->text();
    txtFileSelected->setText(path);
    if (DataRoot::isDatabaseFile(path)) {  // never opened here: that would drop the database's locks
        error("File1_Click", 2,
              QStringLiteral("%1 não é uma imagem (é um arquivo do banco de dados).").arg(path));
        return;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize own = reader.size();
    if (modoVista_ == 1 && own.isValid())
        reader.setScaledSize(ib::fitted(own, Picture1->size()).toSize());  // decoded at the size shown
    const QImage picture = reader.read();
    if (picture.isNull()) {
        error("File1_Click", 2, QStringLiteral("%1 não é uma imagem (%2).").arg(path, reader.errorString()));
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture));
    txtActualImg->setText(QString::number(row + 1));
    if (modoVista_ == 1) {
        Picture1->hide();
        Image1->hide();
        const QSizeF size = ib::fitted(own.isValid() ? own : picture.size(), Picture1->size());
        Image1->setScaledContents(true);
        Image1->setGeometry(0, 0, qRound(size.width()), qRound(size.height()));
        Image1->show();
        Picture1->show();
    } else {
        Picture1->show();
        Image1->setScaledContents(false);
        Image1->setGeometry(0, 0, picture.width(), picture.height());
        Image1->show();
    }
    relist();
}

void frmMain::selectRow(int row) {
    if (File1->currentRow() == row)
        File1_Click();
    else
        File1->setCurrentRow(row);
}

void frmMain::cmdPrimero_Click() {
    if (File1->count() > 0) selectRow(0);
}

void frmMain::cmdRetroceder_Click() {
    if (File1->currentRow() <= 0) return;
    Image1->hide();
    selectRow(File1->currentRow() - 1);
    Image1->show();
}

void frmMain::cmdAvanzar_Click() {
    if (File1->currentRow() >= File1->count() - 1) return;
    Image1->hide();
    selectRow(File1->currentRow() + 1);
    Image1->show();
}

void frmMain::cmdUltimo_Click() {
    if (File1->count() > 0) selectRow(File1->count() - 1);
}

void frmMain::mnuViewActualSize_Click() {
    mnuViewActualSize->setChecked(true);
    mnuViewAdjusted->setChecked(false);
    modoVista_ = 0;
    Image1->hide();
    File1_Click();
}

void frmMain::mnuViewAdjusted_Click() {
    mnuViewAdjusted->setChecked(true);
    mnuViewActualSize->setChecked(false);
    modoVista_ = 1;
    Image1->hide();
    File1_Click();
}

bool frmMain::thumbnailsOn() const {
    return thumbsOn_;
}

void frmMain::mnuViewThumbnail_Click() {
    Image1->hide();
    // The action toggled its check before this runs: checked now means the view was off.
    if (mnuViewThumbnail->isChecked()) {
        thumbnailsUp();
    } else {
        thumbnailsOff();
    }
}

void frmMain::thumbnailsUp() {
    thumbsOn_ = true;
    mnuViewThumbnail->setChecked(true);
    Image1->hide();  // the single picture stays hidden while the view is on
    VScroll->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ib::Grid g = ib::grid(nroPics_, Picture1->width(), Picture2->height());
    Picture1->resize(Picture1->width(), g.canvasHeight);
    // A grid lower than the viewport leaves nothing to scroll (a maximum below the minimum would
    // pull the bar to it and push the canvas down).
    VScroll->setMaximum(std::max(0, g.scrollMaximum));
    for (int k = 0; k < nroPics_; ++k) {
        const QRectF frame(g.frame(k), QSizeF(ib::kThumb, ib::kThumb));
        auto *f = new QLabel(Picture1);
        f->setGeometry(frame.toRect());
        f->setStyleSheet(kThumbFrame);
        f->show();
        frames_.append(f);
        auto *img = new QLabel(Picture1);
        img->setScaledContents(true);
        img->installEventFilter(this);
        images_.append(img);
        if (k >= File1->count()) continue;
        // Decoded at the frame's size: a folder of photos is not read in full.
        QRectF at;
        const QImage picture = ib::loadThumbnail(rutaCarpeta_ + File1->item(k)->text(), frame, &at);
        if (picture.isNull()) continue;
        img->setPixmap(QPixmap::fromImage(picture));
        img->setGeometry(at.toRect());
        img->show();
    }
    QApplication::restoreOverrideCursor();
}

void frmMain::thumbnailsOff() {
    thumbsOn_ = false;
    // Out of the lists before they go, so the event filter no longer knows them.
    const QList<QLabel *> images = std::exchange(images_, {});
    const QList<QLabel *> frames = std::exchange(frames_, {});
    qDeleteAll(images);
    qDeleteAll(frames);
    VScroll->hide();
    mnuViewThumbnail->setChecked(false);
    VScroll->setValue(0);
    Picture1->setGeometry(0, 0, Picture1->width(), Picture2->height());
    Image1->show();
}

void frmMain::Img_Click(int k) {
    for (QLabel *f : frames_) f->setStyleSheet(kThumbFrameOff);
    if (k >= 0 && k < frames_.size()) frames_[k]->setStyleSheet(kThumbFrameOn);
}

void frmMain::mnuViewNewWindow_Click() {
    // Only the mark: no window shows a picture enlarged (the action toggled its own check).
}

bool frmMain::eventFilter(QObject *watched, QEvent *event) {
    // Compared as objects: a thumbnail being destroyed is no longer a label.
    const auto found = std::find_if(images_.cbegin(), images_.cend(),
                                    [watched](const QLabel *image) { return image == watched; });
    const qsizetype k = found == images_.cend() ? -1 : found - images_.cbegin();
    if (event->type() == QEvent::MouseButtonPress && k >= 0) {
        Img_Click(int(k));
    } else if (event->type() == QEvent::MouseButtonDblClick && (k >= 0 || watched == Image1)) {
        mnuViewNewWindow->setChecked(true);
        if (k >= 0) relist();
    }
    return QDialog::eventFilter(watched, event);
}

void frmMain::salva_Click() {
    const QString code = Text1->text();
    if (code == QStringLiteral("lo") || code == QStringLiteral("qr"))
        emit handedOver(txtFileSelected->text());
    forms().unload<::frmMain>();
}

void frmMain::cmdExit_Click() {
    forms().unload<::frmMain>();
}

void frmMain::reject() {
    cmdExit_Click();
}
