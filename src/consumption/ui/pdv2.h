#pragma once
// The keyboard order screen `pdv2` ("Pedidos"): the comanda number, then the order line by line as
// product code and quantity, then Enter on an empty code to finish. A face over
// consumption/orderscreen.h: every key goes to the model and the window shows it again.
#include <QWidget>

#include "consumption/orderscreen.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class pdv2 : public QWidget {
    Q_OBJECT
  public:
    pdv2();

    OrderScreen &model() { return model_; }

    // Comanda layout.
    QLabel *Label97;      // "Numero da comanda"
    QLineEdit *Text94;    // the comanda number being typed
    QTableWidget *grid2;  // the open comandas
    QPushButton *sair;
    // Entry layout.
    QLabel *Label91, *Label92;  // "Nome" and the picked comanda's name or agent
    QLabel *Label93, *Label94;  // "Comanda" and the picked comanda
    QFrame *Shape1, *Shape2;    // the bands behind the product row and the quantity row
    QLabel *Label95;            // "Produto"
    QLineEdit *Text91;          // product code
    QLineEdit *Text92;          // product name: the line takes what it holds
    QLabel *Label96;            // "Quantidade", then the printout status
    QLineEdit *Text93;          // quantity
    QLabel *Label98;            // "Valor"
    QLineEdit *Text95;          // unit price, read only
    QTableWidget *lista;        // the order lines and one empty entry row
    QListWidget *List1;         // what the comanda has consumed
    // Always.
    QLabel *Label99;      // "Cardápio"
    QTableWidget *grid9;  // the menu

    void Command91_Click();  // the reset: back to the comanda layout
    void Command2_Click();   // the entry layout
    void sair_Click();
    void lista_DblClick(int row);

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildFace();
    void showGrids();
    void showLines();
    void showPicked(OrderScreen::Pick pick);
    void Text94_Change();
    void Text94_Enter();
    void Text91_Change();
    void Text91_Enter();
    void Text93_Enter();
    void afterOrder(bool showComandaList);
    void clearEntryBoxes();

    OrderScreen model_;
};
