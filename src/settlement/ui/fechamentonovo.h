#pragma once
// The settlement screen `fechamentonovo`: the day's open and closed comandas, the search box, and
// the amounts panel of the comanda loaded by its number. A face over settlement/settlement.h: every
// handler hands the operator's action to the model and shows the model again.
#include <QWidget>

#include "settlement/receipt.h"
#include "settlement/settlement.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

class fechamentonovo : public QWidget {
    Q_OBJECT
  public:
    fechamentonovo();

    Settlement &model() { return model_; }

    QPushButton *Command1;                    // "Imprime todas comandas"
    QPushButton *Command2;                    // "Imprime comanda marcada"
    QPushButton *Command8;                    // "Abre Commanda": does nothing
    QPushButton *Command7;                    // "Fecha Comanda"
    QPushButton *Command6;                    // "Sair" / "Cancela"
    QProgressBar *ProgressBar1;               // run once after a receipt has printed
    QLabel *Label1_0, *Label1_12, *Label1_1;  // the three Label1: headings and captions
    QLineEdit *Text26;                        // the search box
    QLabel *Label7;                           // count of open comandas
    QTableWidget *DBGrid1;                    // open comandas
    QLabel *Label3;
    QTableWidget *DBGrid3;  // closed comandas
    QLabel *Label2;
    QFrame *Frame1;  // the amounts panel
    QLabel *Label4;
    QListWidget *List1;  // consumption by product
    QLabel *Label14;
    QLineEdit *Text15;  // consumption with service
    QCheckBox *Check1;  // "Comissão": service charge
    QLineEdit *Text7;   // service charge
    QLabel *Label13;
    QListWidget *List6;  // loose items by product
    QLabel *Label15;
    QLineEdit *Text24;  // loose items
    QLabel *Label5;
    QLineEdit *Text5;   // passage
    QLabel *Label16;    // "Pago": the passage was paid at the entrance
    QCheckBox *Check2;  // "Couvert"
    QComboBox *Combo1;  // head count of the cover charge
    QLineEdit *Text8;   // cover charge
    QCheckBox *Check3;  // "Sustentab.": tourist fee
    QLineEdit *Text20;  // tourist fee
    QLabel *Label12;
    QLineEdit *Text23;  // total before the credit
    QLabel *Label11;
    QLineEdit *Text22;      // agent credit
    QLabel *Label6;         // "Total a Receber " / "Total a Pagar "
    QLineEdit *Text9;       // balance
    QTableWidget *DBGrid2;  // the loaded comanda's lines

    void Form_Activate();
    void loadOpenRow(int row);  // the open list's double-click and Enter
    void Text26_Enter();
    void Command6_Click();
    void Command7_Click();
    void Command1_Click();
    void Command2_Click();
    void Command13_Click(int closedRow);
    void limpavalores_Click();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildFace();
    // Reads the settings the amounts follow (the defaults, the fee, the cover price and the kinds
    // that pay) before a comanda is loaded.
    void readSettings();
    // The switches, the boxes, the panel and the buttons from the model.
    void showModel();
    // The grids and the count of open comandas from the model.
    void showLists();
    void showCurrentRow();
    QLineEdit *boxOf(Settlement::Box box) const;
    // Prints one receipt; a printer that fails is told to the operator.
    void printReceipt(const ReceiptData &data);
    // A loaded comanda with an amount beyond what the receipt shows is told, not printed.
    bool receiptRefused();

    Settlement model_;
    bool activated_ = false;
};
