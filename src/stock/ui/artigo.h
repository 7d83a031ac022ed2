#pragma once
// The stock item register `artigo` ("ESTOQUE"), opened from the console's menu. Thin over
// StockItemRegister; it only hides when left, so its values last from one showing to the next.
#include <QWidget>

#include "stock/stockitems.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class artigo : public QWidget {
    Q_OBJECT
  public:
    artigo();

    QLineEdit *cliente;      // "Produto"
    QComboBox *Combo1;       // "Unidade"
    QComboBox *Combo2;       // "Grupo" (the sector)
    QLineEdit *Text2;        // "Estoque atual    :", never editable
    QLineEdit *Text3;        // "Estoque minimo :"
    QPlainTextEdit *obs;     // "Observações"
    QLineEdit *Text1;        // "Busca de produtos"
    QTableWidget *DBGrid1;   // "Produtos Cadastrados"
    QPushButton *novo;       // "&Novo"
    QPushButton *modificar;  // "&Modificar"
    QPushButton *salvar;     // "&Salvar"
    QPushButton *apagar;     // "&Apagar"
    QPushButton *sair;       // "&Sair" / "Cancelar"

    const StockItemRegister &model() const { return model_; }
    StockItemRegister::Boxes boxes() const;

    void Form_Activate();
    void novo_Click();
    void modificar_Click();
    void salvar_Click();
    void apagar_Click();
    void sair_Click();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void Text1_Change();
    void showList();
    void showBoxes();
    void showState();
    QList<QWidget *> entryBoxes() const;

    StockItemRegister model_;
    bool loading_ = false;
};
