#pragma once
// The supplier register `fornecedores` ("FORNECEDORES"), opened modally by the expenses window's
// "Inclui Fornecedor". Thin over SupplierRegister; it only hides when left, so its values last
// from one showing to the next.
#include <QWidget>

#include "stock/suppliers.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class fornecedores : public QWidget {
    Q_OBJECT
  public:
    fornecedores();

    QLineEdit *cliente;      // "Nome :"
    QLineEdit *endereco;     // "Endereço :"
    QLineEdit *bairro;       // "Bairro :"
    QLineEdit *cidade;       // "Cidade :"
    QLineEdit *estado;       // "Estado :"
    QLineEdit *cep;          // "#####-###"
    QLineEdit *cpf;          // "CNPJ :"
    QLineEdit *telefone;     // "(##) ####-####"
    QLineEdit *celular;      // "(##) ####-####"
    QLineEdit *email;        // "Email :"
    QPlainTextEdit *obs;     // "Observações"
    QLineEdit *nascimento;   // the registration date
    QLabel *Label10;         // the stored registration date
    QLineEdit *Text1;        // "Busca por Nome"
    QTableWidget *DBGrid1;   // "Clientes Cadastrados"
    QPushButton *novo;       // "&Novo"
    QPushButton *modificar;  // "&Modificar"
    QPushButton *Salvar;     // "&Salvar"
    QPushButton *apagar;     // "&Apagar"
    QPushButton *sair;       // "&Sair" / "&Cancelar"
    QPushButton *Command1;   // "Imprimir"

    const SupplierRegister &model() const { return model_; }
    SupplierRegister::Boxes boxes() const;

    // Shows the register modally; returns when it is hidden again.
    static void open();

    void Form_Activate();
    void novo_Click();
    void modificar_Click();
    void Salvar_Click();
    void apagar_Click();
    void sair_Click();
    void Command1_Click();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void Text1_Change();
    void showList();
    void showBoxes(const SupplierRegister::Boxes &b);
    void showState();
    QList<QWidget *> entryBoxes() const;

    SupplierRegister model_;
    bool loading_ = false;
};
