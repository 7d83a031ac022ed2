#pragma once
// The expenses window `despesas` ("LANÇAMENTOS"), opened from the console's menu and unloaded when
// left. Thin over Expenses; "recibo" prints the payment authorisation.
#include <QWidget>

#include "stock/expenses.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class despesas : public QWidget {
    Q_OBJECT
  public:
    despesas();

    QTableWidget *DBGrid1;  // "Fornecedores Cadastrados"
    QTableWidget *DBGrid2;  // "Lançamentos"
    QLabel *Label1;         // the chosen supplier
    QComboBox *Combo1;      // "Tipo Despesa"
    QLineEdit *Text1;       // "Valor"
    QComboBox *Combo2;      // the status
    QDateEdit *data;        // "Data do pagamento :"
    QPlainTextEdit *Text2;  // "Descrição da despeza"
    QLabel *Imagelogo;
    QPushButton *Command2;  // "Novo Lançamento"
    QPushButton *Command3;  // "Grava Lançamento"
    QPushButton *Command5;  // "recibo"
    QPushButton *Command4;  // "Inclui Fornecedor"
    QPushButton *Command1;  // "Sair"

    const Expenses &model() const { return model_; }
    Expenses::Boxes boxes() const;

    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command1_Click();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void showSuppliers();
    void showExpenses();
    void showBoxes();
    void showState();
    // The lists' current rows on the chosen supplier and the expense the boxes show.
    void showCurrentRows();
    void refused();
    // A move to another row refused: its box was told; the focus goes to the amount.
    void moveRefused();
    // What the model did is shown; when it was refused, whenRefused runs instead. Returns done.
    bool shown(bool done, void (despesas::*whenRefused)() = &despesas::refused);
    void supplierChosen(int row);
    void expenseChosen(int row);

    Expenses model_;
    bool loading_ = false;
    bool leaving_ = false;
};
