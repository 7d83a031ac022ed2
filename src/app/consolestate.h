#pragma once
// The values other windows hand to the console and read back from it. The console window shows
// them and reacts to changed(); the state lives as long as the console does (reset() when the
// console is unloaded gives the design values back).
#include <QObject>
#include <QString>
#include <QStringList>

class ConsoleState : public QObject {
    Q_OBJECT
  public:
    static ConsoleState &instance();

    // Status bar sb1
    QString operatorPanel;                                       // panel 5
    QString pointOfSale = QStringLiteral("Ponto de Vendas : ");  // panel 6
    QString versionText;                                         // panel 7
    QString localAddress = QStringLiteral("IP Servidor");        // panel 8

    QString Text16;   // operator of the login, copied into panel 5 on activation
    QString Label13;  // closing operator, or "nao" when the closing password was refused
    QString Label12;  // barco row 1 field 2, display only
    QString Label28;  // printer index, kitchen role
    QString Label29;  // printer index, bar role
    QString Label30;  // printer index, comandas role
    QString Label31;  // printer index, reports role
    QString couver;   // cover-charge discount in percent
    QString servico;  // service-charge discount in percent
    QString Text3 = QStringLiteral("Text3");  // day-log cursor
    QString Text6 = QStringLiteral("Text6");
    QString Text9 = QStringLiteral("Text9");
    QString Text12;       // time of the last terminal-1 order
    int Check1 = 0;       // 1 = the day is left unfinished
    bool Check4 = false;  // print the exit stub on comanda receipts

    QStringList List1;  // day log
    QStringList List2;  // bar printout echo
    QStringList List3;  // kitchen printout echo
    QStringList List5;  // crew of the day
    QStringList List6;  // service places

    void addDayLogLine(const QString &line);
    // Back to the design values (a new console starts from these).
    void reset();
    // Call after changing members directly, so the console window shows the change.
    void notify() { Q_EMIT changed(); }
    // The day values are confirmed at day opening: the console ticks " Internet" (Check2).
    void requestSynchronisation() { Q_EMIT synchronisationRequested(); }

  Q_SIGNALS:
    void changed();
    void dayLogLineAdded(const QString &line);
    void synchronisationRequested();
};

inline ConsoleState &console() {
    return ConsoleState::instance();
}
