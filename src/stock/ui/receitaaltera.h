#pragma once
// The recipe editor window, thin over RecipeEditor. Loaded at each opening from the console and
// unloaded by "Sair"; the product list mode and the recipe mode ("Voltar") share the window.
#include <QWidget>

#include "stock/recipeeditor.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class receitaaltera : public QWidget {
    Q_OBJECT
  public:
    receitaaltera();

    QLineEdit *Text2;       // "Busca"
    QTableWidget *DBGrid1;  // the products ("Cardapio")
    QFrame *Shape2;         // the panel behind the recipe area
    QLabel *Label3;         // the open product's name
    QComboBox *Combo1;      // "Matéria prima"
    QLineEdit *Text1;       // "Quantidade"
    QComboBox *Combo2;      // entry unit
    QLabel *Label5;         // the stock item's unit as stored
    QPushButton *incluir;   // "Incluir"
    QPushButton *sair;      // "Sair" / "Voltar"
    QTableWidget *DBGrid2;  // the open product's recipe lines

    const RecipeEditor &model() const { return model_; }

    void incluir_Click();
    void sair_Click();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void Form_Activate();
    void Text2_Change();
    void openProduct();
    void stockItemShown();
    void showProducts();
    void showLines();
    void showCurrentProduct();
    void setPanel(bool highlighted);
    void deleteLine(int row);
    void quantityEdited(int row, int column);

    RecipeEditor model_;
    bool loading_ = false;
};
