#include "platform/ui/widget_dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTranslator>

namespace {

// The standard button that stands for an answer.
QMessageBox::StandardButton buttonOf(MsgResult result) {
    switch (result) {
        case MsgResult::OK:
            return QMessageBox::Ok;
        case MsgResult::Cancel:
            return QMessageBox::Cancel;
        case MsgResult::Abort:
            return QMessageBox::Abort;
        case MsgResult::Retry:
            return QMessageBox::Retry;
        case MsgResult::Ignore:
            return QMessageBox::Ignore;
        case MsgResult::Yes:
            return QMessageBox::Yes;
        case MsgResult::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

WidgetDialogResponder responder;

// The window manager writes a box's title beside its icon and buttons and cuts what does not fit
// ("Confir... Troco"): a box is at least as wide as its title, in a bold face, and that room.
constexpr int kTitleBarRoom = 120;

int titleWidth(const QWidget *box, const QString &title) {
    QFont bold = box->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarRoom;
}

// A box belongs to the window that is active when it is asked.
QWidget *owner() {
    return QApplication::activeWindow();
}

}  // namespace

// Boxes live on the heap: events keep running while a box waits, and a handler may destroy the
// window that owns the box; the box then goes with it and counts as dismissed.
MsgResult WidgetDialogResponder::msgBox(const MsgBoxRequest &request) {
    QPointer<QMessageBox> box =
        new QMessageBox(iconOf(request.icon), request.title, request.text, QMessageBox::NoButton, owner());
    const QList<MsgResult> offered = offeredResults(request.buttons);
    for (const MsgResult result : offered) box->addButton(buttonOf(result));
    // A message box sizes itself from its layout: a row of the title's width keeps it that wide.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth(box, box->windowTitle()), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box->setDefaultButton(
        buttonOf(offered.contains(request.defaultResult) ? request.defaultResult : offered.first()));
    const int clicked = box->exec();
    if (!box) return dismissedResult(request.buttons);
    delete box;
    for (const MsgResult result : offered)
        if (buttonOf(result) == clicked) return result;
    return dismissedResult(request.buttons);
}

QString WidgetDialogResponder::inputBox(const InputBoxRequest &request) {
    QPointer<QInputDialog> dialog = new QInputDialog(owner());
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(request.prompt);
    dialog->setTextValue(request.defaultText);
    // Its layout, made as it shows, sets its sizes from its boxes: the text box keeps it that wide.
    if (auto *edit = dialog->findChild<QLineEdit *>())
        edit->setMinimumWidth(titleWidth(dialog, request.title) -
                              2 * dialog->style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog) return QString();
    const QString typed = dialog->textValue();
    delete dialog;
    return accepted ? typed : QString();
}

void installWidgetDialogs() {
    setDialogResponder(&responder);
    // The operators read Portuguese: the standard buttons say "Sim", "Não", "Cancelar".
    static QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}
