#pragma once
// The report files the report menu and the console run, each a definition of the report stand-in
// (reportengine/reports.h) under the file's name without folder and ".rpt". They read the local tables
// as the day holds them; what a run selects comes as typed parameters:
//   "grupo"    text, optional: the group of "venda grupo" (none: every group)
//   "produto"  text: the product of "venda produto", compared exactly
//   "de", "ate" dates: the inclusive range of "lancamentos por data" and "saidas por data"
//   "desc"     number: the passenger count of "consumofbema", the discount percentage of "couveur"
//              and "dezpor"
#include <QString>
#include <QStringList>

struct ReportDefinition;

namespace reportdefinitions {
// The definition of a report file: its bare name ("venda grupo") or as the system names it
// ("c:/zod 2.0/venda grupo.rpt", "c:\zod 2.0\saidas por data.rpt", "caixaf.rpt"); the console's
// older file names run their twins. nullptr when no definition has that name.
const ReportDefinition *find(const QString &file);
// The bare name of a file as find() reads it: folder and ".rpt" removed.
QString bareName(const QString &file);
// Every bare name that has a definition of its own.
QStringList names();
}  // namespace reportdefinitions
