#pragma once
// The crew of the day (window autorizado): the registered users on one side, the crew on the other,
// both kept in alphabetical order; "Voltar" hands the crew to the console.
#include <QStringList>

class Database;

class Crew {
  public:
    // Both lists emptied, the users read again from usuarios (a name stored twice is listed twice).
    void load(const Database &db);

    const QStringList &users() const { return users_; }  // List1
    const QStringList &crew() const { return crew_; }    // List2

    void moveAllToCrew();        // ">>"
    void moveToCrew(int index);  // ">" and a double click on List1; -1 or out of range does nothing
    void moveBack(int index);    // "<" and a double click on List2
    void moveAllBack();          // "<<"
    // "Voltar": console().crew() becomes the crew, top to bottom.
    void handOver() const;

    // Where a sorted list box puts text: after the entries that sort before it or equal to it.
    static void insertSorted(QStringList &list, const QString &text);

  private:
    QStringList users_;
    QStringList crew_;
};
