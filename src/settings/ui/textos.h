#pragma once
// "Textos": the comanda header, the comanda footer and the report header of barco row 7.
// The console shows it modally; nothing is stored unless "Command1" is pressed.
#include <QWidget>

class QLineEdit;

class Textos : public QWidget {
    Q_OBJECT
  public:
    Textos();

    void Form_Activate();

  public slots:
    void Command1_Click();  // stores the three texts and closes
    void sair_Click();      // closes without storing

  private:
    QLineEdit *Text1 = nullptr;  // "Cabeçario da Comanda"
    QLineEdit *Text2 = nullptr;  // "Rodape da Comanda"
    QLineEdit *Text3 = nullptr;  // "Cabeçario da Relatorio"
};
