#include <QApplication>
#include <QLabel>

#include "data/pdvdb.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/ui/systemprinters.h"
#include "platform/ui/widget_dialogs.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pdv"));
    installWidgetDialogs();

    const QString root = DataRoot::resolve(app.arguments());
    if (!DataRoot::use(root)) {
        msgBox(QStringLiteral("Não foi possível criar a pasta de dados %1").arg(root), MsgButtons::OK,
               MsgIcon::Critical);
        return 1;
    }
    installSystemPrinters();

    const OpenOutcome opened = PdvDb::openLive();
    switch (opened.kind) {
    case OpenOutcome::Kind::Failed:
        msgBox(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                   .arg(DataRoot::file(QStringLiteral("pdv.db")), opened.error),
               MsgButtons::OK, MsgIcon::Critical);
        return 1;
    case OpenOutcome::Kind::Created:
        msgBox(QStringLiteral("Banco de dados novo criado em %1").arg(DataRoot::file(QStringLiteral("pdv.db"))),
               MsgButtons::OK, MsgIcon::Information);
        break;
    case OpenOutcome::Kind::RowsAdded:
        msgBox(QStringLiteral("A tabela barco tinha menos de 13 linhas: %1 linha(s) acrescentada(s).")
                   .arg(opened.barcoRowsAdded),
               MsgButtons::OK, MsgIcon::Exclamation);
        break;
    case OpenOutcome::Kind::Opened:
        break;
    }

    QLabel label(QStringLiteral("Data root: %1").arg(root));
    label.show();
    return app.exec();
}
