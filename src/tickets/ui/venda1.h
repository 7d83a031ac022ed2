#pragma once
// The ticket desk `venda1`: the entry frame of one ticket, the day picker, the day list and the
// comanda's consumption lines. A face over tickets/ticketdesk.h: every handler hands the operator's
// action to the model, shows the model again and moves the focus where the model says.
#include <QHash>
#include <QWidget>

#include "tickets/ticketdesk.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class venda1 : public QWidget {
    Q_OBJECT
  public:
    venda1();

    TicketDesk &model() { return model_; }

    QPushButton *inicia;    // "Abre Ticket <F1>"
    QPushButton *fecha;     // "Salva Ticket<F2>"
    QPushButton *apaga;     // "Apaga Ticket <F3>"
    QPushButton *Command1;  // "Edita Ticket <F4>"
    QPushButton *cancela;   // "Cancela <F10>"
    QPushButton *Command4;  // "Sair"
    QPushButton *credi;     // "Credito"
    QFrame *Frame1;         // the ticket frame; its colour tells idle from open
    QLineEdit *coman;       // comanda, never typed
    QLineEdit *Text1;       // ticket number
    QLineEdit *Text2;       // name
    QComboBox *Combo1;      // agent
    QLineEdit *Text17;      // full-fare passengers
    QLineEdit *Text10;      // half-fare passengers
    QLineEdit *Text4;       // free passengers
    QLineEdit *Text7;       // courtesy passengers
    QLineEdit *Text5;       // total to pay
    QRadioButton *Option3;  // Total
    QRadioButton *option4;  // Parcial
    QRadioButton *Option5;  // Debitar
    QLineEdit *bor;         // to collect on board
    QLineEdit *pou;         // paid at the partner's inn
    QCheckBox *entrada_paga;
    QLineEdit *Text9;  // credit
    QCheckBox *Incompletos;
    QLabel *Label6;         // "Total de Passageiros"
    QLabel *Label15;        // persons total
    QDateEdit *data;        // the desk's day
    QTableWidget *DBGrid1;  // the day list
    QTableWidget *DBGrid3;  // the comanda's consumption lines

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildFace();
    void connectControls();
    // Runs one action of the model, shows the model and applies the focus it asks for.
    template <class F>
    void act(F action);
    void showModel();
    void showFields();  // the boxes and the payment option only
    void showLists();
    void applyFocus();
    void Command4_Click();
    bool keyPress(QWidget *w, TicketDesk::Control ctl, QKeyEvent *event);

    TicketDesk model_;
    QHash<QWidget *, TicketDesk::Control> controls_;
    QHash<TicketDesk::Control, QWidget *> widgets_;
    bool showing_ = false;
};
