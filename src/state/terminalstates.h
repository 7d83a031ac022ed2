#pragma once
// The connection state of terminals 1 to 5 (5 = the kitchen display) as the server window and the
// console show it. The terminal server's supervision writes both labels every 5 seconds; a
// connection accepted between ticks writes only the server window's caption. A double-click on a
// console label asks the terminal server to drop that connection (dropRequested).
#include <QObject>
#include <QString>
#include <array>

struct TerminalLabel {
    enum class Colour { Default, Green, Red };
    QString caption;
    Colour colour = Colour::Default;
    friend bool operator==(const TerminalLabel &, const TerminalLabel &) = default;
};

class TerminalStates : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTerminals = 5;
    static TerminalStates &instance();

    // Label1 .. Label5 of the server window and start.Label1 .. Label4, Label52 of the console.
    const TerminalLabel &serverLabel(int terminal) const;
    const TerminalLabel &consoleLabel(int terminal) const;

    // The supervision's verdict: both labels "Conectado" in green or "desconectado" in red. A
    // non-empty problem (a port that cannot be opened) replaces the red captions.
    void show(int terminal, bool connected, const QString &problem = {});
    // The server window's caption alone; its colour stays.
    void setServerCaption(int terminal, const QString &caption);

    void requestDrop(int terminal) { Q_EMIT dropRequested(terminal); }

    // Every label back to its starting value (tests).
    void reset();

  Q_SIGNALS:
    void changed();
    void dropRequested(int terminal);

  private:
    std::array<TerminalLabel, kTerminals> server_;
    std::array<TerminalLabel, kTerminals> console_;
};

inline TerminalStates &terminalStates() {
    return TerminalStates::instance();
}
