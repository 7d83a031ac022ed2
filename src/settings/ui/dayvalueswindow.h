#pragma once
// The common face of the two day-values windows (escuna at day opening, acerto during the day):
// opening cash, ticket price and cover charge, each confirmed, logged and stored in barco row 1.
#include <QWidget>

#include "settings/dayvalues.h"

class QLabel;
class QLineEdit;
class QPushButton;

class DayValuesWindow : public QWidget {
    Q_OBJECT
  public:
    QLabel *Label3, *Label1, *Label2;
    QLineEdit *Mask3;                             // opening cash
    QLineEdit *Mask1;                             // ticket price
    QLineEdit *Mask2;                             // cover charge
    QPushButton *Command1;                        // "Ok"
    QPushButton *Command2;                        // "Sair"
    QPushButton *Command3, *Command4, *Command5;  // "editar" of rows 1, 2 and 3

    DayValuesForm &form() { return form_; }

    void Form_Activate();
    void Command1_Click();
    virtual void Command2_Click() {}

  protected:
    explicit DayValuesWindow(DayValuesForm::Kind kind);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Stores the boxes and unloads the window.
    virtual void finish() = 0;
    void storeBoxes();
    void edit(QLineEdit *box);

  private:
    void toForm();
    void fromForm();
    QLineEdit *boxOf(DayValuesForm::Box b) const;
    DayValuesForm::Box boxFor(const QLineEdit *box) const;
    bool appliesZeroRule(QLineEdit *box) const;

    DayValuesForm form_;
    bool stored_ = false;
};
