#pragma once
// The comanda card generator: the header and information texts, the logo and menu pictures
// (chosen in the image browser), "Salvar" into ger_com.dll, and "Imprimir" for a range of comanda
// numbers. The settings, the checks and the cards are in reports/cardgenerator.h.
#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class gera_comandas : public QDialog {
    Q_OBJECT
  public:
    gera_comandas();

    void Command15_Click();  // reads ger_com.dll into the window (at every opening)
    void Salvar_Click();
    void Command2_Click();   // "Carregar" the logo
    void Command3_Click();   // "Carregar" the menu picture
    void Command31_Click();  // "Imprimir"
    void Command1_Click();   // "Sair"

    const QImage &logo() const { return logo_; }
    const QImage &menu() const { return menu_; }

    QLineEdit *Text3 = nullptr;       // header text
    QPlainTextEdit *Text4 = nullptr;  // information text
    QLabel *Imagelogo = nullptr;
    QLabel *Imagecardapio = nullptr;
    QLineEdit *Text1 = nullptr;  // first comanda of the run
    QLineEdit *Text2 = nullptr;  // last comanda of the run
    QLineEdit *Text5 = nullptr;  // logo path (not shown)
    QLineEdit *Text6 = nullptr;  // menu picture path (not shown)
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command31 = nullptr;
    QPushButton *Salvar = nullptr;
    QPushButton *Command1 = nullptr;

  private:
    void showPictures();

    QImage logo_;
    QImage menu_;
};
