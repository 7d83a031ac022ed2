#pragma once
// The stock item register `artigo` ("ESTOQUE"), opened from the console's menu. Thin over
// StockItemRegister; it only hides when left, so its values last from one showing to the next.
#include "registers/ui/registerwindow.h"
#include "stock/stockitems.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class artigo : public RegisterWindowOver<StockItemRegister> {
    Q_OBJECT
  public:
    artigo();

    QLineEdit *cliente;   // "Produto"
    QComboBox *Combo1;    // "Unidade"
    QComboBox *Combo2;    // "Grupo" (the sector)
    QLineEdit *Text2;     // "Estoque atual    :", never editable
    QLineEdit *Text3;     // "Estoque minimo :"
    QPlainTextEdit *obs;  // "Observações"
    // Text1 "Busca de produtos", DBGrid1 "Produtos Cadastrados"
    QPushButton *salvar;  // "&Salvar"

    StockItemRegister::Boxes boxes() const override;

    void Form_Activate();

  protected:
    QList<QStringList> listTexts() const override;
    void showBoxes() override;
    void showFields(const RegisterState &state) override;
    QWidget *firstBox(RegisterMode mode) const override;

  private:
    QList<QWidget *> entryBoxes() const;
};
