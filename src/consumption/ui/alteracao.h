#pragma once
// The reason dialog `alteração` of a line reversal: courtesy, loss, return to stock or transfer to
// another comanda, with the reason. A face over ReasonDialog; ask() hands the choice to its caller.
#include <QDialog>
#include <optional>

#include "consumption/reversal.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class alteracao : public QDialog {
    Q_OBJECT
  public:
    alteracao();

    // Shows the dialog modally for a line with order number `pedido` of comanda `source`: the
    // choice confirmed, or none for "Volta" (or the close box).
    static std::optional<ReversalChoice> ask(const QString &pedido, const QString &source);

    QRadioButton *Option1;  // "Cortesia do Produto"
    QRadioButton *Option3;  // "Perda do produto"
    QRadioButton *option4;  // "Devolução ao estoque"
    QRadioButton *Option5;  // "Altera Comanda"
    QComboBox *Combo1;      // target comanda of a transfer
    QPushButton *Command1;  // "Confirma"
    QPushButton *Command2;  // "Volta"
    QPlainTextEdit *motivo;
    QLabel *Label1;     // "Motivo"
    QCheckBox *Check1;  // " Almoço"
    QLineEdit *Text1;   // the line's order number

    void Form_Activate(const QString &pedido);
    void Command1_Click();
    void Command2_Click();

    const std::optional<ReversalChoice> &choice() const { return choice_; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void showModel();

    ReasonDialog model_;
    QString source_;
    std::optional<ReversalChoice> choice_;
};
