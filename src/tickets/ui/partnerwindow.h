#pragma once
// The partner register window, in its two forms: the full register `cliente` (from the console's
// menu, not modal) and the quick register `cliente2` (from the ticket desk, modal, straight into a
// new partner that it hands back). Both are thin over PartnerRegister; they only hide when left, so
// their values last from one showing to the next.
#include <QWidget>

#include "state/ui/openers.h"
#include "tickets/partners.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class PartnerWindow : public QWidget {
    Q_OBJECT
  public:
    // Field boxes, as named in the register.
    QLineEdit *cliente;      // "Cliente :"
    QLineEdit *endereco;     // "Endereço :"
    QLineEdit *cidade;       // "Cidade :"
    QLineEdit *bairro;       // "Bairro :"
    QLineEdit *estado;       // "Estado :"
    QLineEdit *telefone;     // "(##) ####-####"
    QLineEdit *celular;      // "(##) ####-####"
    QLineEdit *cep;          // "#####-###"
    QLineEdit *cpf;          // "CNPJ :"
    QLineEdit *nascimento;   // "Data Nasc.:"
    QLineEdit *email;        // "Email :"
    QPlainTextEdit *obs;     // "Observações"
    QLineEdit *id;           // "Comissão:"
    QCheckBox *paga;         // "Pagamento a bordo" (full register only)
    QPushButton *novo;       // "&Novo"
    QPushButton *Salvar;     // "&Salvar"
    QPushButton *modificar;  // "&Modificar"
    QPushButton *apagar;     // "&Apagar"
    QPushButton *sair;       // "&Sair" / "&Cancelar"
    QPushButton *Command1;   // "Imprimir"
    QTableWidget *DBGrid1;   // every partner in name order
    QLineEdit *Text1;        // "Busca por Nome"

    const PartnerRegister &model() const { return model_; }
    // The field boxes as the model reads them (masked boxes with nothing typed read empty).
    PartnerRegister::Boxes boxes() const;

    void Form_Activate();
    void novo_Click();
    void modificar_Click();
    void Salvar_Click();
    void apagar_Click();
    void sair_Click();
    void Command1_Click();

  protected:
    PartnerWindow(PartnerRegister::Kind kind, const QString &objectName);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // After a save: the quick register hands the partner back and hides.
    virtual void saved() {}
    // Sair in browse.
    virtual void leave() { hide(); }
    // The name the quick register's Novo starts from.
    virtual QString quickName() const { return {}; }

    PartnerRegister model_;

  private:
    void Text1_Change();
    void showList();
    void showBoxes(const PartnerRegister::Boxes &b);
    void showState();
    QList<QWidget *> fieldBoxes() const;
    bool loading_ = false;
};

class cliente : public PartnerWindow {
    Q_OBJECT
  public:
    cliente();
};

class cliente2 : public PartnerWindow {
    Q_OBJECT
  public:
    cliente2();
    // Shows the quick register modally, starting a new partner named `typed`. The partner saved
    // (its commission as the box's text, "0" when empty), or nothing when it was left unsaved.
    static std::optional<QuickPartner> open(const QString &typed);

  protected:
    void saved() override;
    QString quickName() const override { return typed_; }

  private:
    QString typed_;
    std::optional<QuickPartner> handed_;
};
