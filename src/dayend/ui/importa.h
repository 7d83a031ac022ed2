#pragma once
// The archived-day viewer: the day copies of backup/ by date; a copy opened shows its settled
// comandas, tickets and consumption lines with their totals, its day values and its day log, and
// reprints its closing report and its log, or sends it to the remote database. Opened from the
// console's menu ("Antigos"), created afresh each time and unloaded when left.
#include <QWidget>
#include <memory>

#include "dayend/dayarchive.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class ArchivedGridModel;

class importa : public QWidget {
    Q_OBJECT
  public:
    importa();
    ~importa() override;

    QListWidget *List1;      // "Datas Disponiveis": one entry per copy
    QLineEdit *Text4;        // "Caixa Inicial"
    QLineEdit *Text5;        // "Valor Passagem"
    QLineEdit *Text6;        // "Valor Couver"
    QPushButton *Command1;   // "&Ok"
    QPushButton *Command3;   // "Imprimi relatório final"
    QPushButton *Command4;   // "Imprimi Log"
    QPushButton *Command5;   // "Imprimi Tickets", never enabled
    QPushButton *Command2;   // "&Sair"
    QPushButton *Command10;  // upload of the opened copy
    QTableView *DBGrid1;     // caixa
    QTableView *DBGrid2;     // passagens
    QTableView *DBGrid3;     // consumo
    QLabel *Label2, *Label4, *Label5, *Label6, *Label7, *Label11, *Label12, *Label13;  // caixa totals
    QLabel *Label3, *Label17, *Label18, *Label19, *Label21, *Label20;                  // ticket totals
    QListWidget *List2;                                                                // " Log Diario"

    // The copies as listed, entry i of List1 standing for entry i.
    const QList<ArchivedDayFile> &files() const { return files_; }
    // The copy shown; null before one is opened.
    const ArchivedDay *opened() const { return day_.get(); }

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void Command9_Click();
    void List1_DblClick();
    void Command3_Click();
    void Command4_Click();
    void Command10_Click();
    void Command2_Click();
    void showOpened();
    void enableButtons();

    QList<ArchivedDayFile> files_;
    std::unique_ptr<ArchivedDay> day_;
    ArchivedGridModel *caixaModel_;
    ArchivedGridModel *ticketsModel_;
    ArchivedGridModel *consumoModel_;
};
