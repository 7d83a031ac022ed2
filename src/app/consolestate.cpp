#include "app/consolestate.h"

ConsoleState &ConsoleState::instance() {
    static ConsoleState state;
    return state;
}

void ConsoleState::addDayLogLine(const QString &line) {
    List1.append(line);
    Q_EMIT dayLogLineAdded(line);
    Q_EMIT changed();
}

void ConsoleState::reset() {
    operatorPanel.clear();
    pointOfSale = QStringLiteral("Ponto de Vendas : ");
    versionText.clear();
    localAddress = QStringLiteral("IP Servidor");
    Text16.clear();
    Label13.clear();
    Label12.clear();
    Label28.clear();
    Label29.clear();
    Label30.clear();
    Label31.clear();
    couver.clear();
    servico.clear();
    Text3 = QStringLiteral("Text3");
    Text6 = QStringLiteral("Text6");
    Text9 = QStringLiteral("Text9");
    Text12.clear();
    Check1 = 0;
    Check4 = false;
    List1.clear();
    List2.clear();
    List3.clear();
    List5.clear();
    List6.clear();
    Q_EMIT changed();
}
