#pragma once
// The partner register window, in its two forms: the full register `cliente` (from the console's
// menu, not modal) and the quick register `cliente2` (from the ticket desk, modal, straight into a
// new partner that it hands back). Both are thin over PartnerRegister; they only hide when left, so
// their values last from one showing to the next.
#include "registers/ui/registerwindow.h"
#include "state/ui/openers.h"
#include "tickets/partners.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class PartnerWindow : public RegisterWindowOver<PartnerRegister> {
    Q_OBJECT
  public:
    // Field boxes, as named in the register.
    QLineEdit *cliente;     // "Cliente :"
    QLineEdit *endereco;    // "Endereço :"
    QLineEdit *cidade;      // "Cidade :"
    QLineEdit *bairro;      // "Bairro :"
    QLineEdit *estado;      // "Estado :"
    QLineEdit *telefone;    // "(##) ####-####"
    QLineEdit *celular;     // "(##) ####-####"
    QLineEdit *cep;         // "#####-###"
    QLineEdit *cpf;         // "CNPJ :"
    QLineEdit *nascimento;  // "Data Nasc.:"
    QLineEdit *email;       // "Email :"
    QPlainTextEdit *obs;    // "Observações"
    QLineEdit *id;          // "Comissão:"
    QCheckBox *paga;        // "Pagamento a bordo" (full register only)
    QPushButton *Salvar;    // "&Salvar"
    QPushButton *Command1;  // "Imprimir"
    // DBGrid1: every partner in name order; Text1 "Busca por Nome"

    // The field boxes as the model reads them (masked boxes with nothing typed read empty).
    PartnerRegister::Boxes boxes() const override;

    void Form_Activate();
    void Command1_Click();

  protected:
    PartnerWindow(PartnerRegister::Kind kind, const QString &objectName);
    QList<QStringList> listTexts() const override;
    void showBoxes() override;
    void showFields(const RegisterState &state) override;
    bool startNew() override { return model_.novo(quickName()); }
    // A save refused for its commission puts the focus there.
    bool save() override;
    // Modificar is offered throughout browse.
    bool editOffered(const RegisterState &state) const override { return state.browsing(); }
    QWidget *firstBox(RegisterMode mode) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The name the quick register's Novo starts from.
    virtual QString quickName() const { return {}; }

  private:
    QList<QWidget *> fieldBoxes() const;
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
    // After a save: the quick register hands the partner back and hides.
    void saved() override;
    QString quickName() const override { return typed_; }

  private:
    QString typed_;
    std::optional<QuickPartner> handed_;
};
