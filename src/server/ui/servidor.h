#pragma once
// The server window "Estado dos Terminais": loaded hidden at start-up and kept until the program
// ends. It shows the terminal logs List8 .. List12 and the shared state of state/serverlists.h:
// the settings mirror (rebuilt, with the reply lists, by its activation: at the end of the start-up,
// which never shows it, and every time the window is shown or becomes the active window), the reply
// lists, and the order last handed over. "gera numero do pedido" and "grava num pedido" take a
// number and store a pedidos row from Text20 .. Text22. "Command8" prints
// the comanda bill of terminal 4's last message; textoexterno takes an external order text, once it
// is complete (Enter, or pasted whole). "Sair" hides it.
#include <QWidget>
#include <array>

class QCheckBox;
class QPlainTextEdit;
class TerminalServer;
class QLabel;
class QLineEdit;
class LineList;
class QPushButton;

class servidor : public QWidget {
    Q_OBJECT
  public:
    servidor();

    LineList *List8, *List9, *List10, *List11, *List12;  // terminals 1 to 5
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;  // their connection states
    QPushButton *sair;

    // Terminals: reset buttons "Terminal1" .. "Terminal5", the kitchen display test "Command13".
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command13;
    // Last message received, last "T", "P" or "X" reply and working box of terminals 1 to 4.
    QLineEdit *txtReceber, *txtEnviar, *Text1, *txtReceber2, *txtEnviar2, *Text3;
    QLineEdit *txtReceber3, *txtEnviar3, *Text5, *txtReceber4, *txtEnviar4, *Text7;
    QLineEdit *txtReceber5;           // last message of the kitchen display
    QLineEdit *Text17, *Text18;       // sum and total of the last consumption listing
    LineList *List1, *List2, *List5;  // fields of tickets and value lists; of orders
    LineList *List3, *List4;          // terminal 3's tickets and value lists; all of terminal 4's
    // Socket-reset and passenger-count services: their connection state, the port of the reset
    // under way, the last count request and the last count.
    QLabel *Label10;
    QLineEdit *Text23, *Text24, *resp;
    QPlainTextEdit *recibo;  // recibo.txt, read at load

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
    LineList *List18, *List17;  // copy lines of the last kitchen and bar papers
    QPushButton *Command11, *Command12;
    QLineEdit *textoexterno;  // external order text
    QPushButton *Command8;    // comanda bill of terminal 4's last comanda

    void sair_Click();
    void Command13_Click();
    TerminalServer &terminals() { return *terminals_; }
    void Command11_Click();  // "gera numero do pedido"
    void Command12_Click();  // "grava num pedido"
    void Command8_Click();
    // The text of textoexterno taken in and the box emptied for the next one.
    void textoexterno_Change();
    // Rebuilds the mirror and the reply lists from the database.
    void activation();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QWidget *buildStatePanel();
    QWidget *buildTerminalPanel();
    void showTerminals();
    void showServices();
    void refreshLater();
    void showLists();
    void showState();

    TerminalServer *terminals_;
    QString externalTyped_;  // textoexterno as typed so far
    bool refreshPending_ = false;
    std::array<int, 5> shownEpochs_{};            // serverLists().listEpoch() of List8 .. List12 as shown
    std::array<qint64, 5> shownDropped_{};        // and their listDropped()
    std::array<qint64, 5> shownFieldsDropped_{};  // terminalEchoes().fieldsDropped() of List1 .. List5
};
