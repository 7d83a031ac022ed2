#pragma once
// The supplier register `fornecedores` ("FORNECEDORES"), opened modally by the expenses window's
// "Inclui Fornecedor". Thin over SupplierRegister; it only hides when left, so its values last
// from one showing to the next.
#include "registers/ui/registerwindow.h"
#include "stock/suppliers.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class fornecedores : public RegisterWindowOver<SupplierRegister> {
    Q_OBJECT
  public:
    fornecedores();

    QLineEdit *cliente;     // "Nome :"
    QLineEdit *endereco;    // "Endereço :"
    QLineEdit *bairro;      // "Bairro :"
    QLineEdit *cidade;      // "Cidade :"
    QLineEdit *estado;      // "Estado :"
    QLineEdit *cep;         // "#####-###"
    QLineEdit *cpf;         // "CNPJ :"
    QLineEdit *telefone;    // "(##) ####-####"
    QLineEdit *celular;     // "(##) ####-####"
    QLineEdit *email;       // "Email :"
    QPlainTextEdit *obs;    // "Observações"
    QLineEdit *nascimento;  // the registration date
    QLabel *Label10;        // the stored registration date
    // Text1 "Busca por Nome", DBGrid1 "Clientes Cadastrados"
    QPushButton *Salvar;    // "&Salvar"
    QPushButton *Command1;  // "Imprimir"

    SupplierRegister::Boxes boxes() const override;

    // Shows the register modally; returns when it is hidden again.
    static void open();

    void Form_Activate();
    void Command1_Click();

  protected:
    QList<QStringList> listTexts() const override;
    void showBoxes() override;
    void showFields(const RegisterState &state) override;
    QWidget *firstBox(RegisterMode mode) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QList<QWidget *> entryBoxes() const;
};
