#include "app/consoleroutes.h"

namespace {
using A = RouteAction;

const QString kTickets = QStringLiteral("&Tickets <F1>");
const QString kBaixar = QStringLiteral("&Baixar <F4>");
const QString kRelatorios = QStringLiteral("&Relatórios <F5>");
const QString kManutencao = QStringLiteral("&Manutenção");

ConsoleRoute button(int position, const QString &caption, const QString &window, RouteAction action) {
    return {RouteOrigin::Toolbar, position, {}, caption, {}, window, action, {}};
}

ConsoleRoute entry(const QString &menu, const QString &text, const QString &key, const QString &window,
                   RouteAction action, const QString &report = {}, bool masterOnly = false) {
    return {RouteOrigin::Menu, 0, menu, text, key, window, action, report, masterOnly};
}

ConsoleRoute fkey(int code, const QString &name, const QString &window, RouteAction action) {
    return {RouteOrigin::FunctionKey, code, {}, name, {}, window, action, {}};
}

QList<ConsoleRoute> build() {
    return {
        button(1, kTickets, QStringLiteral("venda1"), A::Modal),
        button(2, {}, {}, A::Nothing),
        button(3, QStringLiteral("PDV <F2>"), QStringLiteral("pdv2"), A::Modal),
        button(4, {}, {}, A::Nothing),
        button(5, QStringLiteral("Consumo <F3>"), QStringLiteral("venda"), A::Modal),
        button(6, {}, {}, A::Nothing),
        button(7, kBaixar, QStringLiteral("fechamentonovo"), A::Modal),
        button(8, {}, {}, A::Nothing),
        button(9, kRelatorios, QStringLiteral("relatorio"), A::Modal),
        button(10, {}, {}, A::Nothing),
        button(11, kManutencao, {}, A::Nothing),  // carries only its menu
        button(12, {}, {}, A::Nothing),
        button(13, QStringLiteral("&Sair <F7>"), {}, A::ExitSequence),

        entry(kTickets, QStringLiteral("cais"), QStringLiteral("cais"), QStringLiteral("venda1"),
              A::Disabling),
        entry(kTickets, QStringLiteral("bar"), QStringLiteral("bar"), {}, A::Nothing),

        // "baixa" and "Entrega" have no window of their own.
        entry(kBaixar, QStringLiteral("baixa"), QStringLiteral("baixa"), {}, A::Nothing),
        entry(kBaixar, QStringLiteral("Cheque"), QStringLiteral("cheque"), {}, A::Nothing),
        entry(kBaixar, QStringLiteral("Entrega"), QStringLiteral("entregabaixa"), {}, A::Nothing),

        entry(kRelatorios, QStringLiteral("&Passagens detalhado"), QStringLiteral("relapass"), {}, A::Report,
              QStringLiteral("passagens.rpt")),
        entry(kRelatorios, QStringLiteral("Consumo"), QStringLiteral("consumo"), {}, A::Report,
              QStringLiteral("consumo.rpt")),
        entry(kRelatorios, QStringLiteral("Comissao detalhado"), QStringLiteral("comissao"), {}, A::Report,
              QStringLiteral("comissao.rpt")),
        entry(kRelatorios, QStringLiteral("Caixa Detalhado"), QStringLiteral("caixa"), {}, A::Report,
              QStringLiteral("caixaf.rpt")),
        entry(kRelatorios, QStringLiteral("passageiros resumido"), QStringLiteral("passresumido"), {},
              A::Report, QStringLiteral("rela-pass-simples.rpt")),
        entry(kRelatorios, QStringLiteral("Final"), QStringLiteral("final"), {}, A::FinalReports),

        entry(kManutencao, QStringLiteral("Backup"), QStringLiteral("Backup"), QStringLiteral("backup"),
              A::Disabling),
        entry(kManutencao, QStringLiteral("Status dos Terminais"), QStringLiteral("conecta"),
              QStringLiteral("servidor"), A::Disabling),
        entry(kManutencao, QStringLiteral("Estoque"), QStringLiteral("est"), QStringLiteral("artigo"),
              A::Disabling),
        entry(kManutencao, QStringLiteral("Cardapio"), QStringLiteral("produto"), QStringLiteral("produto"),
              A::Disabling),
        entry(kManutencao, QStringLiteral("Entrada de Mercadoria"), QStringLiteral("entrada"),
              QStringLiteral("ENTRADAS"), A::Disabling),
        entry(kManutencao, QStringLiteral("Receitas"), QStringLiteral("rece"),
              QStringLiteral("receitaaltera"), A::Disabling),
        entry(kManutencao, QStringLiteral("Saida de mercadorias"), QStringLiteral("saida"),
              QStringLiteral("saidas"), A::Disabling),
        entry(kManutencao, QStringLiteral("Configuração do Sistema"), QStringLiteral("conf"),
              QStringLiteral("Configuraçao"), A::Disabling),
        entry(kManutencao, QStringLiteral("Pagamentos diversos"), QStringLiteral("pagamento"),
              QStringLiteral("despesas"), A::Disabling),
        entry(kManutencao, QStringLiteral("Clientes"), QStringLiteral("clientes"), QStringLiteral("cliente"),
              A::Disabling),
        entry(kManutencao, QStringLiteral("Sabores"), QStringLiteral("sabores"), QStringLiteral("sabores"),
              A::Disabling, {}, true),
        // No window has been settled for ordering the menu.
        entry(kManutencao, QStringLiteral("Ordenar Cardapio"), QStringLiteral("orde"), {}, A::Nothing, {},
              true),
        entry(kManutencao, QStringLiteral("Textos"), QStringLiteral("textos"), QStringLiteral("Textos"),
              A::DisablingModal, {}, true),
        entry(kManutencao, QStringLiteral("Acerto Valores"), QStringLiteral("valores"),
              QStringLiteral("acerto"), A::DisablingModal),
        entry(kManutencao, QStringLiteral("Usuarios"), QStringLiteral("usuarios"),
              QStringLiteral("senhasusuarios"), A::Disabling),
        entry(kManutencao, QStringLiteral("Antigos"), QStringLiteral("anti"), QStringLiteral("importa"),
              A::Disabling),
        entry(kManutencao, QStringLiteral("Acerto de datas"), QStringLiteral("acert"),
              QStringLiteral("acerto_data"), A::Disabling),
        entry(kManutencao, QStringLiteral("Exportar"), QStringLiteral("export"), QStringLiteral("exporta2"),
              A::DisablingModal),

        fkey(112, QStringLiteral("F1"), QStringLiteral("venda1"), A::Modal),
        fkey(113, QStringLiteral("F2"), QStringLiteral("pdv2"), A::Modal),
        fkey(114, QStringLiteral("F3"), QStringLiteral("venda"), A::Modal),
        fkey(115, QStringLiteral("F4"), QStringLiteral("fechamentonovo"), A::Modal),
        fkey(116, QStringLiteral("F5"), QStringLiteral("relatorio"), A::Modal),
        fkey(117, QStringLiteral("F6"), {}, A::Nothing),
        fkey(118, QStringLiteral("F7"), QStringLiteral("finaliza"), A::EndOfDay),
    };
}

const ConsoleRoute *find(auto pred) {
    for (const ConsoleRoute &r : consoleroutes::all())
        if (pred(r)) return &r;
    return nullptr;
}
}  // namespace

namespace consoleroutes {
const QList<ConsoleRoute> &all() {
    static const QList<ConsoleRoute> routes = build();
    return routes;
}

const ConsoleRoute *toolbar(int position) {
    return find(
        [&](const ConsoleRoute &r) { return r.origin == RouteOrigin::Toolbar && r.position == position; });
}

const ConsoleRoute *menuEntry(const QString &key) {
    return find([&](const ConsoleRoute &r) { return r.origin == RouteOrigin::Menu && r.key == key; });
}

const ConsoleRoute *functionKey(int keyCode) {
    return find(
        [&](const ConsoleRoute &r) { return r.origin == RouteOrigin::FunctionKey && r.position == keyCode; });
}

QList<ConsoleRoute> menuOf(int position) {
    QList<ConsoleRoute> entries;
    const ConsoleRoute *b = toolbar(position);
    if (!b || b->text.isEmpty()) return entries;
    for (const ConsoleRoute &r : all())
        if (r.origin == RouteOrigin::Menu && r.menu == b->text) entries.append(r);
    return entries;
}

QStringList finalReportFiles(const QString &impcozinha) {
    if (impcozinha == QLatin1String("vox"))
        return {QStringLiteral("caixaf.rpt"), QStringLiteral("passagensf.rpt"),
                QStringLiteral("consumof.rpt"), QStringLiteral("creditof.rpt"),
                QStringLiteral("debitof.rpt")};
    if (impcozinha == QLatin1String("bema"))
        return {QStringLiteral("caixafbema.rpt"), QStringLiteral("passagensfbema.rpt"),
                QStringLiteral("consumofbema.rpt"), QStringLiteral("creditofbema.rpt"),
                QStringLiteral("debitofbema.rpt")};
    return {};
}
}  // namespace consoleroutes
