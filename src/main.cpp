#include <QApplication>
#include <QLabel>

#include "platform/dataroot.h"
#include "platform/ui/systemprinters.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QString root = DataRoot::resolve(app.arguments());
    DataRoot::use(root);
    installSystemPrinters();
    QLabel label(QStringLiteral("Data root: %1").arg(root));
    label.show();
    return app.exec();
}
