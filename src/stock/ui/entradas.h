#pragma once
// The goods-in window `ENTRADAS` ("Entrada de Mercadorias"), opened from the console's menu and
// unloaded when left. Thin over GoodsIn.
#include <QWidget>

#include "stock/goodsin.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class ENTRADAS : public QWidget {
    Q_OBJECT
  public:
    ENTRADAS();

    QTableWidget *DBGrid1;  // "Produtos Cadastrados": the stock items
    QFrame *itemFrame;      // "Produtos a Incluir"
    QLabel *artigo;         // the chosen item's name
    QFrame *inputFrame;     // the inputs, "&Incluir" and the pending grid
    QDateEdit *data;        // "Data"
    QLineEdit *qua;         // "Quant."
    QComboBox *Combo1;      // "ml", "gr" or "Un"
    QLineEdit *valor;       // "Valor"
    QLineEdit *origem;      // "Origem"
    QPushButton *Command3;  // "&Incluir"
    QTableWidget *grid;     // the pending lines, with the empty row waiting below them
    QTableWidget *DBGrid2;  // "Lista de Produtos": the chosen item's booked entries
    QPushButton *Command4;  // "&Remove"
    QPushButton *Command2;  // "&Finaliza Lançamentos"
    QPushButton *Command1;  // "&Cancelar"
    QPushButton *sair;      // "&Sair"

    const GoodsIn &model() const { return model_; }

    void Form_Activate();
    void choose(int row);
    void Command3_Click();
    void Command4_Click();
    void grid_DblClick(int row);
    void Command2_Click();
    void Command1_Click();
    void sair_Click();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    enum class FrameLook { Initial, Waiting, Locked };
    void setFrame(QFrame *frame, bool enabled, FrameLook look);
    void lockFrames();
    void showItems();
    void showPending();
    void showEntries();
    void valorLeft();

    GoodsIn model_;
    bool leaving_ = false;
};
