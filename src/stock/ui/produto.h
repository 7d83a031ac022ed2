#pragma once
// The product register window, thin over ProductRegister. Loaded once per run and only hidden by
// "Sair", so its state, its current product and the order of its list last until the program ends.
#include "registers/ui/registerwindow.h"
#include "stock/productregister.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class produto : public RegisterWindowOver<ProductRegister> {
    Q_OBJECT
  public:
    produto();

    // novo "&Novo", modificar "&Modificar", apagar "&Apagar", sair "&Sair" / "Cancelar" / "Sair"
    QPushButton *salvar;    // "&Salvar"
    QLineEdit *cliente;     // "Produto": the name
    QLineEdit *vlrvenda;    // "Preço:  R$"
    QComboBox *Combo1;      // "Grupo"
    QPlainTextEdit *obs;    // "Descrição"
    QCheckBox *Check1;      // "Disponivel"
    QCheckBox *Check2;      // "Não Tributa 10 % (comissão)"
    QCheckBox *Check3;      // "Não imprimi comprovante"
    QCheckBox *Check4;      // "Iimprimi recibo"
    QLineEdit *Text6;       // "Porcentagem paga à tripulação"
    QComboBox *Combo2;      // "Relação de opções disponiveis"
    QPushButton *Command4;  // "Editar"
    // DBGrid1 "Produtos Cadastrados", Text1 "Busca de produtos"
    QLabel *Image1;  // the picture

    ProductRegister::Boxes boxes() const override;

    void Command4_Click();

  protected:
    QList<QStringList> listTexts() const override;
    void showBoxes() override;
    void showFields(const RegisterState &state) override;
    QWidget *firstBox(RegisterMode mode) const override;
    // A save refused for its crew percentage puts the focus there.
    bool save() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The close box acts as "Sair" in browse and does nothing while a product is pending.
    void closeEvent(QCloseEvent *event) override;

  private:
    void showPicture();

    QString imagem_;  // the picture name (the hidden Text5)
};
