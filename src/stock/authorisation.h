#pragma once
// The payment authorisation `viaautorizacao` of the expenses window: the expense's type and
// description for the bearer, signed and dated; the amount, supplier and status are not printed.
// It prints on the reports printer whatever that role's switch says (the operator asked for it), and
// not at all when no reports printer is set (printOnReportsPrinter), with the logo imagens/logo.png of
// the data root when that file exists.
#include <QDate>
#include <QImage>
#include <QString>

#include "data/roleprinting.h"

class Database;
class Printer;

namespace Authorisation {
// The logo file under the data root.
QString logoPath();
// The logo as the window shows it and the printout prints it: a null image when the file is missing,
// holds no picture or is one of the live database's files (which is not opened).
QImage logo();
// The document on the printer, line by line; a null logo draws no picture.
void draw(Printer &p, const QString &tipo, const QString &descricao, const QDate &today, const QImage &logo);
// The whole printout on the reports printer; NoPrinter when none is set.
RolePrint print(const Database &db, const QString &tipo, const QString &descricao);
}  // namespace Authorisation
