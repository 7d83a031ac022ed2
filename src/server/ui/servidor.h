#pragma once
// The server window "Estado dos Terminais": loaded hidden at start-up and kept until the program
// ends. It shows the terminal logs List8 .. List12 and the shared state of state/serverlists.h:
// the settings mirror (rebuilt, with the reply lists, every time the window is shown or becomes
// the active window), the reply lists, and the order last handed over. "gera numero do pedido" and
// "grava num pedido" take a number and store a pedidos row from Text20 .. Text22. "Sair" hides it.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class servidor : public QWidget {
    Q_OBJECT
  public:
    servidor();

    QListWidget *List8, *List9, *List10, *List11, *List12;  // terminals 1 to 5
    QPushButton *sair;

    // Settings mirror.
    QLabel *Label15;             // full passage fare
    QLineEdit *impbar, *Text15;  // bar printer index and switch
    QLineEdit *impcoz, *Text14;  // kitchen printer index and switch
    QLineEdit *impger, *Text16;  // general printer index and log printout switch
    QCheckBox *Check10, *Check11, *Check12, *Check13, *Check6;  // "Cobrança de couver"
    QCheckBox *Check14, *Check15, *Check16, *Check17;           // "Media de consumo"
    QCheckBox *Check1, *Check2, *Check3, *Check4, *Check5;      // "sustentabilidade"
    // Reply lists.
    QLineEdit *Text2, *Text4, *Text6, *Text27, *Text25, *lista_cozinha;
    // Order hand-over: number, comanda, seller; comanda line, name, deck position; status.
    QLineEdit *Text20, *Text21, *Text22, *Text8, *Text11, *Text12;
    QLabel *Label7, *Label6;
    QListWidget *List18, *List17;  // copy lines of the last kitchen and bar papers
    QPushButton *Command11, *Command12;

    void sair_Click();
    void Command11_Click();  // "gera numero do pedido"
    void Command12_Click();  // "grava num pedido"
    // Rebuilds the mirror and the reply lists from the database.
    void activation();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QWidget *buildStatePanel();
    void showLists();
    void showState();
};
