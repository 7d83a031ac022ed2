#pragma once
// The product register window, thin over ProductRegister. Loaded once per run and only hidden by
// "Sair", so its state, its current product and the order of its list last until the program ends.
#include <QWidget>

#include "stock/productregister.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class produto : public QWidget {
    Q_OBJECT
  public:
    produto();

    QPushButton *novo;       // "&Novo"
    QPushButton *modificar;  // "&Modificar"
    QPushButton *apagar;     // "&Apagar"
    QPushButton *salvar;     // "&Salvar"
    QPushButton *sair;       // "&Sair" / "Cancelar" / "Sair"
    QLineEdit *cliente;      // "Produto": the name
    QLineEdit *vlrvenda;     // "Preço:  R$"
    QComboBox *Combo1;       // "Grupo"
    QPlainTextEdit *obs;     // "Descrição"
    QCheckBox *Check1;       // "Disponivel"
    QCheckBox *Check2;       // "Não Tributa 10 % (comissão)"
    QCheckBox *Check3;       // "Não imprimi comprovante"
    QCheckBox *Check4;       // "Iimprimi recibo"
    QLineEdit *Text6;        // "Porcentagem paga à tripulação"
    QComboBox *Combo2;       // "Relação de opções disponiveis"
    QPushButton *Command4;   // "Editar"
    QTableWidget *DBGrid1;   // "Produtos Cadastrados"
    QLineEdit *Text1;        // "Busca de produtos"
    QLabel *Image1;          // the picture

    const ProductRegister &model() const { return model_; }
    ProductRegister::Boxes boxes() const;

    void novo_Click();
    void modificar_Click();
    void Salvar_Click();
    void sair_Click();
    void apagar_Click();
    void Command4_Click();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void Text1_Change();
    void showList();
    void showBoxes(const ProductRegister::Boxes &b);
    void showState();
    void showPicture();

    ProductRegister model_;
    QString imagem_;  // the picture name (the hidden Text5)
    bool loading_ = false;
};
