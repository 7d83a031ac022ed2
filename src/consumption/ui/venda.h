#pragma once
// The consumption manager `venda`: the day's open comandas on the left, the open comanda's lines
// and the entry of a line on the right. A face over consumption/consumptionmanager.h: every handler
// hands the operator's action to the model and shows the model again.
#include <QWidget>

#include "consumption/consumptionmanager.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

class venda : public QWidget {
    Q_OBJECT
  public:
    venda();

    ConsumptionManager &model() { return model_; }

    QGroupBox *ordenar;                                 // "Ordenar por"
    QRadioButton *Option1;                              // "Comanda"
    QRadioButton *Option2;                              // "Nome"
    QLabel *Label14;                                    // the number of open comandas
    QLineEdit *Text26;                                  // the comanda search box
    QTableWidget *DBGrid1;                              // the day list
    QPushButton *cancela_edicao;                        // "Fecha <F1>"
    QPushButton *Command3;                              // "Imprimi Comanda"
    QPushButton *apaga;                                 // "Apagar"
    QPushButton *Command4;                              // "Sair"
    QPushButton *ImprimiPedido;                         // the whole-order paper of the selected comanda
    QLabel *Label96;                                    // its status
    QFrame *Frame2;                                     // the consumption panel; its colour tells the mode
    QLabel *Label1_4, *Label1_7, *Label1_8, *Label1_6;  // "Comanda", "Produto", "Quantidade :", "Valor Unit."
    QLineEdit *Text25;                                  // the open comanda's number
    QRadioButton *Option3;                              // "Totalizado"
    QRadioButton *option4;                              // "Detalhado"
    QComboBox *Combo2;                                  // the product
    QLineEdit *Text7;                                   // the quantity
    QLineEdit *Text8;                                   // the unit price
    QTableWidget *DBGrid2;                              // the open comanda's lines
    QListWidget *List1;  // stands in for the line grid under "Totalizado"; never filled
    QLineEdit *Text9;    // subtotal
    QLineEdit *Text17;   // total with the 10 % service
    QLineEdit *Text6;    // the open comanda's number

    void Form_Activate();
    void Text26_Enter();
    void openRow(int row);
    void cancela_edicao_Click();
    void apaga_Click();
    void Command4_Click();
    void Command3_Click();  // the comanda bill (also F5)
    void ImprimiPedido_Click();
    void Combo2_Enter();
    void Combo2_LostFocus();
    void Text7_Enter();
    void Text8_Enter();
    void reverseLine(int row);

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildFace();
    void showList();
    void showCurrentRow();
    void showComanda();
    void showEntry();
    void focusOn(ConsumptionManager::Focus focus);
    void focusProduct();

    ConsumptionManager model_;
    bool busy_ = false;  // a handler is running: focus moves it makes are not the operator's
};
