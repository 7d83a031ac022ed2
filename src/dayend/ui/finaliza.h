#pragma once
// "Tela de Finalização": the day's totals before the close, the payouts grid, net cash, and the
// hand-over to the console when it is left (by its button, the close box or Escape alike). Shown
// modally by F7 and by the exit sequence; each showing computes the day once.
#include <QWidget>

#include "dayend/endofday.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

class finaliza : public QWidget {
    Q_OBJECT
  public:
    finaliza();

    // Left column.
    QLabel *cxini;                        // opening cash
    QLabel *Label9;                       // cash in the drawer
    QLabel *tocar;                        // debit card
    QLabel *tocre;                        // credit card
    QLabel *topix;                        // PIX
    QLabel *tovale;                       // voucher
    QLabel *todez;                        // service charge after its discount
    QLabel *tocou;                        // cover charge after its discount
    QLabel *Label13;                      // payouts total
    QLabel *Label18;                      // net cash
    QCheckBox *Check1, *Check2, *Check3;  // "Pago" beside service, cover, payouts
    // Right column.
    QLabel *tocom, *topas, *toint, *tomei, *tocri, *tocor;
    QLabel *tosus;  // tourist fee
    QTableWidget *grid;
    QLabel *Label12;        // open-comanda notice
    QPushButton *Command6;  // calculator
    QPushButton *Command5;  // "Imprimir resumo"
    QPushButton *Command1;  // "Continuar" / "Sair"
    QTimer *Timer1;

    const EndOfDay &model() const { return model_; }
    // A press on the mark of a payout row (grid row 0 is the first payout row).
    void marcarepasse(int row);

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void Form_Activate();
    void Command1_Click();
    void Command5_Click();
    void Command6_Click();
    void Timer1_Timer();
    void leave();
    void showTotals();
    void fillGrid();
    void paintNotice();

    EndOfDay model_;
    bool computed_ = false;
    bool left_ = false;
    int blink_ = 0;
    bool red_ = false;
};
