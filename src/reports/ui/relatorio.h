#pragma once
// The report menu: eleven rows of "Visualisar"/"Imprimir", two rows of named prints, the comanda
// card generator, the closing summary page and "Sair". What each button runs lives in
// reports/reportmenu.h; the window moves the selection list and the dates to it.
#include <QDialog>
#include <QHash>

class QComboBox;
class QDateEdit;
class QPushButton;

class relatorio : public QDialog {
    Q_OBJECT
  public:
    relatorio();

    // Fills the selection list and selects "GERAL" (at every activation).
    void Form_Activate();
    // A report button by its name ("Command5" .. "Command35").
    void runButton(const QString &name);
    void Command32_Click();  // "Gera numero de comandas"
    void Command33_Click();  // "Relatório final resumido"
    void Command1_Click();   // "Sair"

    QPushButton *button(const QString &name) const { return buttons_.value(name); }

    QComboBox *Combo1 = nullptr;  // "GERAL", the groups, the products; the operator may type
    QDateEdit *DTPicker1 = nullptr;
    QDateEdit *DTPicker2 = nullptr;
    QDateEdit *DTPicker3 = nullptr;
    QDateEdit *DTPicker4 = nullptr;

  private:
    QPushButton *addButton(const QString &name, const QString &caption);

    QHash<QString, QPushButton *> buttons_;
    bool typed_ = false;  // the selection list's text was typed, not chosen
};
