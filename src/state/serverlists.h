#pragma once
// The on-screen logs of the server window: List8 .. List12 hold the lines of terminal1.txt ..
// terminal5.txt. They are filled once, when the server window is first referred to, and cleared by
// the start-up and the day reset. The window shows them and reacts to changed().
#include <QObject>
#include <QStringList>
#include <array>

class ServerLists : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTerminals = 5;
    static ServerLists &instance();

    // The server window's load: every list from its terminal file (a missing file is empty). Runs
    // once; later calls do nothing until reset().
    void ensureLoaded();
    bool isLoaded() const { return loaded_; }

    // Terminal 1..5 (List8 .. List12).
    const QStringList &list(int terminal) const;
    void clear(int terminal);
    void append(int terminal, const QString &line);

    // Unloaded again, lists empty (tests; a new server window loads afresh).
    void reset();

    static QString fileName(int terminal);  // "terminal1.txt" ...

  Q_SIGNALS:
    void changed();

  private:
    std::array<QStringList, kTerminals> lists_;
    bool loaded_ = false;
};

inline ServerLists &serverLists() {
    return ServerLists::instance();
}
