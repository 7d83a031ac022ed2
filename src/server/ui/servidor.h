#pragma once
// The server window: loaded hidden at start-up and kept until the program ends. For now it shows the
// terminal logs List8 .. List12; "Sair" hides it again.
#include <QWidget>

class QListWidget;
class QPushButton;

class servidor : public QWidget {
    Q_OBJECT
  public:
    servidor();

    QListWidget *List8, *List9, *List10, *List11, *List12;  // terminals 1 to 5
    QPushButton *sair;

    void sair_Click();

  private:
    void showLists();
};
