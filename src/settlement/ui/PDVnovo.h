#pragma once
// The payment dialog `PDVnovo`: the amount to receive (or to pay back), the five payment boxes with
// their fill keys, what was received and what is missing or due as change, GRAVA and SAIR. A face
// over settlement/payment.h; the settlement screen hands the comanda over and reads the outcome after
// the dialog has closed.
#include <QDialog>

#include "settlement/payment.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class PDVnovo : public QDialog {
    Q_OBJECT
  public:
    PDVnovo();
    ~PDVnovo() override;

    // The settlement screen's inputs, before the dialog is shown.
    void setHandOver(const Payment::HandOver &handOver) { handOver_ = handOver; }
    // After the dialog has closed: Recorded ("sim") only when the comanda was closed.
    Payment::Outcome outcome() const { return outcome_; }
    Payment &model() { return model_; }

    QLabel *total;                                          // "Receber" / "Reembousar"
    QLabel *LABELTOTAL;                                     // the amount to settle
    QLabel *Label9;                                         // "CRÉDITO"
    QLabel *Label10;                                        // the agent credit
    QLabel *Label3;                                         // "RECEBIDO"
    QLabel *Label5;                                         // received so far
    QLabel *Label6;                                         // "FALTAM" / "TROCO"
    QLabel *Label4;                                         // missing (negative) or change
    QLabel *Label1, *Label2, *Label11, *Label12, *Label14;  // captions of the payment boxes
    QLineEdit *Text1;                                       // cash
    QLineEdit *Text2;                                       // debit card
    QLineEdit *Text5;                                       // credit card
    QLineEdit *Text6;                                       // PIX
    QLineEdit *Text7;                                       // voucher
    QLabel *Label13;        // reminder of a passage paid at the entrance; blinks
    QPushButton *Command1;  // "GRAVA"
    QPushButton *Command2;  // "SAIR"
    QTimer *Timer1;         // the reminder's blink

    void Form_Activate();
    void Command1_Click();
    void Command2_Click();

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildFace();
    void showModel();
    QLineEdit *boxOf(Payment::Box box) const;
    // The payment box behind a widget; false when it is none of them.
    bool boxFor(QObject *widget, Payment::Box &box) const;
    // Hands the box's typed text to the model.
    void take(Payment::Box box);
    void Timer1_Timer();

    Payment model_;
    Payment::HandOver handOver_;
    Payment::Outcome outcome_ = Payment::Outcome::Open;
    bool activated_ = false;
    bool reminderWhite_ = false;
};
