#include "stock/authorisation.h"

#include <QFileInfo>

#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/formats.h"
#include "platform/printer.h"

QString Authorisation::logoPath() {
    return DataRoot::file(QStringLiteral("imagens/logo.png"));
}

QImage Authorisation::logo() {
    const QString path = logoPath();
    if (!QFileInfo::exists(path) || DataRoot::isDatabaseFile(path)) return {};
    return QImage(path);
}

void Authorisation::draw(Printer &p, const QString &tipo, const QString &descricao, const QDate &today,
                         const QImage &logo) {
    if (!logo.isNull()) p.paintPicture(logo, 0, 0, 1100, 1100);
    p.printLine();
    p.setFontUnderline(false);
    p.setFontBold(true);
    p.setFontSize(18);
    p.printLine(QStringLiteral("              Ruzudo Quelix"));
    p.setFontSize(12);
    p.setFontBold(false);
    p.printLine(QString(26, QLatin1Char(' ')) + tipo);
    for (int i = 0; i < 2; ++i) p.printLine();
    p.printLine(QString(80, QLatin1Char('_')));
    for (int i = 0; i < 4; ++i) p.printLine();
    p.printLine(QStringLiteral("       Autosizo ao portador deste, a"));
    p.printLine(QString(5, QLatin1Char(' ')) + descricao);
    for (int i = 0; i < 4; ++i) p.printLine();
    p.printLine(QString(30, QLatin1Char(' ')) + QString(30, QLatin1Char('_')));
    p.setFontSize(10);
    p.printLine(QString(36, QLatin1Char(' ')) + QStringLiteral("Brumel ,") + Format::shortDate(today));
    for (int i = 0; i < 2; ++i) p.printLine();
    p.printLine(QStringLiteral(" - "));
}

RolePrint Authorisation::print(const Database &db, const QString &tipo, const QString &descricao) {
    const QImage logo = Authorisation::logo();
    const QDate today = Clock::today();
    return printOnReportsPrinter(db, [&](Printer &p) {
        p.setPaper({PaperRole::Report, QStringLiteral("autorizacao-pagamento")});
        draw(p, tipo, descricao, today, logo);
    });
}
