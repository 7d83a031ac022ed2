#include "reports/reportmenu.h"

#include "data/barco.h"
#include "data/roleprinting.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/printer.h"
#include "reports/reportdefinitions.h"
#include "state/consolestate.h"
#include "state/serverlists.h"

const QString kCheckPrinter = QStringLiteral("Voce deve verificar sua impressora");

namespace {
using O = ReportOutput;
using S = ReportSelection;
using N = NoticeWhen;

const QString kSalesGroup = QStringLiteral("c:/zod 2.0/venda grupo.rpt");
const QString kSalesProduct = QStringLiteral("c:/zod 2.0/venda produto.rpt");
const QString kGeral = QStringLiteral("GERAL");

bool failed(const QString &why) {
    qCWarning(lcReports) << why;
    msgBox(kCheckPrinter);
    return false;
}

// A discount label of the console as a percentage; an empty label is no discount.
std::optional<double> percentage(const QString &label) {
    if (label.trimmed().isEmpty()) return 0.0;
    return Parse::number(label);
}

// Runs a planned report: the printer, the parameters, the report. The notices are the caller's.
bool runPlanned(const Database &db, const ReportRun &run) {
    const ReportDefinition *definition = reportdefinitions::find(run.file);
    if (!definition) return failed(QStringLiteral("no report definition for %1").arg(run.file));
    for (auto it = run.parameters.cbegin(); it != run.parameters.cend(); ++it)
        if (!it.value().isValid())
            return failed(QStringLiteral("%1: %2 is not a number").arg(run.file, it.key()));
    QString error;
    if (!runReport(db, *definition, run.parameters, run.destination, &error)) return failed(error);
    return true;
}
}  // namespace

const QList<ReportButton> &ReportMenu::buttons() {
    static const QString v = QStringLiteral("Visualisar");
    static const QString i = QStringLiteral("Imprimir");
    static const QString caixa = QStringLiteral("c:/zod 2.0/caixafbema.rpt");
    static const QString tickets = QStringLiteral("c:/zod 2.0/passagensf.rpt");
    static const QString pass = QStringLiteral("c:/zod 2.0/rela-pass-simples.rpt");
    static const QString consumo = QStringLiteral("c:/zod 2.0/consumofbema.rpt");
    static const QString couver = QStringLiteral("c:/zod 2.0/couveur.rpt");
    static const QString servico = QStringLiteral("c:/zod 2.0/dezpor.rpt");
    static const QString baixo = QStringLiteral("c:/zod 2.0/estoquebaixo.rpt");
    static const QString estoque = QStringLiteral("c:/zod 2.0/estoque.rpt");
    static const QString entradas = QStringLiteral("c:\\zod 2.0\\lancamentos por data.rpt");
    static const QString saidas = QStringLiteral("c:\\zod 2.0\\saidas por data.rpt");
    static const QList<ReportButton> all{
        {QStringLiteral("Command5"), v, QString(), O::Preview, S::Sales, N::None},
        {QStringLiteral("Command17"), i, QString(), O::Printer, S::Sales, N::After},
        {QStringLiteral("Command8"), v, caixa, O::Preview, S::None, N::None},
        {QStringLiteral("Command6"), i, caixa, O::Printer, S::None, N::Before},
        {QStringLiteral("Command7"), v, tickets, O::Preview, S::None, N::None},
        {QStringLiteral("Command18"), i, tickets, O::Printer, S::None, N::After},
        {QStringLiteral("Command9"), v, pass, O::Preview, S::None, N::None},
        {QStringLiteral("Command19"), i, pass, O::Printer, S::None, N::After},
        {QStringLiteral("Command10"), v, consumo, O::Preview, S::PassengerCount, N::None},
        {QStringLiteral("Command20"), i, consumo, O::Printer, S::PassengerCount, N::After},
        {QStringLiteral("Command11"), v, couver, O::Preview, S::CoverDiscount, N::None},
        {QStringLiteral("Command21"), i, couver, O::Printer, S::CoverDiscount, N::After},
        {QStringLiteral("Command12"), v, servico, O::Preview, S::ServiceDiscount, N::None},
        {QStringLiteral("Command22"), i, servico, O::Printer, S::ServiceDiscount, N::After},
        {QStringLiteral("Command14"), v, baixo, O::Preview, S::None, N::None},
        {QStringLiteral("Command23"), i, baixo, O::Printer, S::None, N::After},
        {QStringLiteral("Command13"), v, estoque, O::Preview, S::None, N::None},
        {QStringLiteral("Command24"), i, estoque, O::Printer, S::None, N::After},
        {QStringLiteral("Command15"), v, entradas, O::Preview, S::Entries, N::None},
        {QStringLiteral("Command25"), i, entradas, O::Printer, S::Entries, N::After},
        {QStringLiteral("Command16"), v, saidas, O::Preview, S::Exits, N::None},
        {QStringLiteral("Command26"), i, saidas, O::Printer, S::Exits, N::After},
        {QStringLiteral("Command27"), QStringLiteral("Almoço Entrega"),
         QStringLiteral("c:/zod 2.0/almocoentrega.rpt"), O::Printer, S::None, N::After},
        {QStringLiteral("Command28"), QStringLiteral("Almoço Cozinha"),
         QStringLiteral("c:/zod 2.0/almococozinha.rpt"), O::Printer, S::None, N::After},
        {QStringLiteral("Command29"), QStringLiteral("Tickets a receber"),
         QStringLiteral("c:/zod 2.0/debitofbema.rpt"), O::Printer, S::None, N::After},
        {QStringLiteral("Command30"), QStringLiteral("Tickets a pagar"),
         QStringLiteral("c:/zod 2.0/creditofbema.rpt"), O::Printer, S::None, N::After},
        {QStringLiteral("Command31"), QStringLiteral("Comandas/Nomes"),
         QStringLiteral("c:/zod 2.0/comandas.rpt"), O::Printer, S::None, N::After},
        {QStringLiteral("Command34"), QStringLiteral("Cardápio"), QStringLiteral("c:/zod 2.0/produto.rpt"),
         O::Printer, S::None, N::After},
        {QStringLiteral("Command35"), QStringLiteral("Receitas"), QStringLiteral("c:/zod 2.0/receitas.rpt"),
         O::Printer, S::None, N::After},
    };
    return all;
}

const ReportButton *ReportMenu::button(const QString &name) {
    for (const ReportButton &b : buttons())
        if (b.name == name) return &b;
    return nullptr;
}

QStringList ReportMenu::selectionList() const {
    QStringList list{kGeral};
    for (const char *sql :
         {"SELECT grupo FROM grupo ORDER BY codigo", "SELECT produto FROM produtos ORDER BY codigo"}) {
        SqlQuery q(db_, QString::fromLatin1(sql));
        if (!q.exec()) continue;
        while (q.next()) list.append(q.value(0).toString());
    }
    return list;
}

int ReportMenu::groupCount() const {
    return db_.scalar(QStringLiteral("SELECT count(*) FROM grupo")).toInt();
}

ReportRun ReportMenu::plan(const ReportButton &button, const ReportMenuInputs &inputs) const {
    ReportRun run;
    run.file = button.file;
    run.destination = button.output == O::Preview ? ReportDestination::Window : ReportDestination::Printer;
    run.notice = button.notice;
    const QString desc = QStringLiteral("desc");
    switch (button.selection) {
        case S::None:
            break;
        case S::Sales:
            if (inputs.selectionText == kGeral) {
                run.file = kSalesGroup;
            } else if (inputs.selectionIndex >= 1 && inputs.selectionIndex <= groupCount()) {
                run.file = kSalesGroup;
                run.parameters.insert(QStringLiteral("grupo"), inputs.selectionText);
            } else {
                run.file = kSalesProduct;
                run.parameters.insert(QStringLiteral("produto"), inputs.selectionText);
            }
            break;
        case S::PassengerCount:
            run.parameters.insert(desc, passengerCount(db_, serverLists().mirror()));
            break;
        case S::CoverDiscount:
        case S::ServiceDiscount: {
            const QString label = button.selection == S::CoverDiscount ? console().coverDiscount()
                                                                       : console().serviceDiscount();
            const std::optional<double> p = percentage(label);
            run.parameters.insert(desc, p ? QVariant(*p) : QVariant());
            break;
        }
        case S::Entries:
        case S::Exits: {
            const int first = button.selection == S::Entries ? 0 : 2;
            run.parameters.insert(QStringLiteral("de"), inputs.pickers[first]);
            run.parameters.insert(QStringLiteral("ate"), inputs.pickers[first + 1]);
            break;
        }
    }
    return run;
}

bool ReportMenu::run(const QString &buttonName, const ReportMenuInputs &inputs, const Notice &notice) const {
    const ReportButton *b = button(buttonName);
    if (!b) return false;
    // The cash print shows the notice before anything can fail.
    if (b->notice == N::Before && notice) notice();
    if (!runPlanned(db_, plan(*b, inputs))) return false;
    if (b->notice == N::After && notice) notice();
    return true;
}

bool ReportMenu::printClosingSummary(const Notice &notice) const {
    // The kitchen printer, whatever its switch; one that is gone prints nothing.
    if (!selectRolePrinter(RolePrinter::stored(db_, PrinterRole::Kitchen)))
        return failed(QStringLiteral("closing summary: the kitchen printer is not in the printer list"));
    Printer &p = printer();
    const QString rule = QString(44, QLatin1Char('=')) + QLatin1Char(' ');
    p.setPaper({PaperRole::Kitchen, QStringLiteral("resumo-fechamento")});
    p.setFontBold(true);
    p.setFontSize(11);
    p.printLine(QStringLiteral("    RELATÓRIO DE FECHAMENTO"));
    p.setFontSize(7);
    p.printLine(rule);
    p.setFontSize(11);
    p.printLine(QString(9, QLatin1Char(' ')));
    p.setFontSize(7);
    p.printLine(rule);
    p.setFontSize(9);
    p.printLine();
    p.printLine(QStringLiteral(" ABERTURA   :"));
    p.setFontBold(false);
    p.printLine(QStringLiteral(" Operador abertura :"));
    p.printLine();
    p.printLine(QStringLiteral(" Fechamento :") + Format::shortDate(Clock::today()) + QLatin1Char('-') +
                Format::longTime(Clock::time()));
    p.printLine(QStringLiteral(" Operador fechamento:"));
    p.printLine();
    p.setFontSize(8);
    p.printLine(rule);
    p.printLine();
    p.setFontSize(9);
    p.setFontUnderline(true);
    p.setFontBold(true);
    p.printLine(QStringLiteral(" Entradas"));
    p.setFontUnderline(false);
    p.printLine();
    if (!p.endDoc()) return failed(QStringLiteral("closing summary: %1").arg(p.errorString()));
    if (notice) notice();
    return true;
}

int passengerCount(const Database &db, const SettingsMirror &mirror) {
    SqlQuery q(db, QStringLiteral(
                       "SELECT passageiros, meia, \"crianças\", cortesia FROM passagens ORDER BY codigo"));
    if (!q.exec()) return 0;
    int total = 0;
    while (q.next()) {
        // A column its writer left empty counts 0.
        if (mirror.averageFullFare == 1) total += q.value(0).toInt();
        if (mirror.averageHalfFare == 1) total += q.value(1).toInt();
        if (mirror.averageFree == 1) total += q.value(2).toInt();
        if (mirror.averageCourtesy == 1) total += q.value(3).toInt();
    }
    return total;
}

bool runConsoleReport(const Database &db, const QString &file, int destination) {
    ReportRun run;
    run.file = file;
    run.destination = destination == 0 ? ReportDestination::Window : ReportDestination::Printer;
    const ReportDefinition *definition = reportdefinitions::find(file);
    if (definition) {
        for (const ReportParameter &p : definition->parameters)
            if (p.name == QStringLiteral("desc"))
                run.parameters.insert(p.name, passengerCount(db, serverLists().mirror()));
    }
    return runPlanned(db, run);
}

bool selectReportsPrinter(QString *error) {
    const RolePrinter reports{PrinterRole::Reports, true, console().reportsPrinterIndex(),
                              console().reportsPrinterName()};
    if (selectRolePrinter(reports, MissingPrinter::Refuse)) return true;
    if (error)
        *error = QStringLiteral("the reports printer (\"%1\", index \"%2\") is not in the printer list")
                     .arg(reports.deviceName, reports.index);
    return false;
}

void printReportsOnTheReportsPrinter() {
    setReportPrinterChoice(selectReportsPrinter);
}
