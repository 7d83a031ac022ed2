#pragma once
// The goods-out window, thin over GoodsOut. Loaded on its first showing and only hidden by
// "&Sair", so the pending lines wait for the next showing.
#include <QColor>
#include <QList>
#include <QWidget>

#include "stock/goodsout.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class saidas : public QWidget {
    Q_OBJECT
  public:
    saidas();

    QTableWidget *DBGrid1;  // "Produtos Cadastrados": the stock list
    QGroupBox *Frame1;      // "Produto a ser Retirado"
    QLabel *artigo;         // the chosen stock item's name
    QGroupBox *Frame2;      // the entry panel
    QLineEdit *qua;         // "Quant."
    QComboBox *Combo1;      // the entry unit
    QLineEdit *valor;       // "Destino"
    QPushButton *Command3;  // "&Incluir"
    QTableWidget *grid;     // the pending lines
    QTableWidget *DBGrid2;  // "Lista de Produtos Retirados"
    QPushButton *Command2;  // "&Finaliza Lançamentos"
    QPushButton *Command1;  // "&Cancelar"
    QPushButton *sair;      // "&Sair"

    const GoodsOut &model() const { return model_; }
    // An item is chosen (the panels are open) until "&Incluir" or "&Cancelar".
    bool chosen() const { return chosen_; }

    void Command3_Click();
    void Command2_Click();
    void Command1_Click();
    void sair_Click();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void Form_Activate();
    void choose(int row);
    void showStock();
    void showExits();
    void showPending();
    void setPanels(bool enabled, const QColor &frame1, const QColor &frame2);
    // Back to no item chosen: the stock list open, the panels light green.
    void idle();

    GoodsOut model_;
    bool chosen_ = false;
    bool loading_ = false;
};
