#include <QApplication>
#include <QLabel>

#include "platform/dataroot.h"
#include "platform/ui/widget_dialogs.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    installWidgetDialogs();
    const QString root = DataRoot::resolve(app.arguments());
    DataRoot::use(root);
    QLabel label(QStringLiteral("Data root: %1").arg(root));
    label.show();
    return app.exec();
}
