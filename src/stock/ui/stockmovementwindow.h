#pragma once
// The body of the goods-in window ENTRADAS and the goods-out window saidas, thin over
// StockMovement: the stock list, the chosen item, the inputs, the pending lines, the booked list
// and the buttons. Each window is a face over it that names its texts, columns and colours and how
// it is left.
#include <QColor>
#include <QStringList>
#include <QWidget>

#include "stock/stockmovement.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// What one window shows of its direction.
struct StockMovementFace {
    const StockDirection &direction;
    const char *objectName;
    QString caption;
    // The stock list: its column titles and the texts of one item's row; its background when
    // valid; its least size in twips.
    QStringList stockTitles;
    QStringList (*stockCells)(const StockItem &);
    QColor stockBackground;
    int stockWidth, stockHeight;
    // The chosen-item panel's title; both panels' colours before the first choice.
    QString itemTitle;
    QColor itemInitial, inputInitial;
    // The date box is shown and typed in (goods in); else it only holds the date of new lines.
    bool dateShown;
    QString valorTitle;  // the box `valor`: the price (goods in) or the destination (goods out)
    QString placeTitle;  // the place's pending column: "Origem" or "Destino"
    // The booked list: its title, column titles, the field of each column (corrected in place,
    // the key excepted) and the texts of one booked row.
    QString bookedTitle;
    QStringList bookedTitles;
    QList<BookedField> bookedFields;
    QStringList (*bookedCells)(const StockMovementRow &);
    // Moving to another row of the stock list chooses it (goods out); else a click does (goods in).
    bool choosesOnMove;
    // "&Remove" and the double click take a pending line back (goods in).
    bool removal;
};

class StockMovementWindow : public QWidget {
    Q_OBJECT
  public:
    QTableWidget *DBGrid1;            // "Produtos Cadastrados": the stock items
    QGroupBox *Frame1;                // the chosen-item panel
    QLabel *artigo;                   // the chosen item's name
    QGroupBox *Frame2;                // the inputs, "&Incluir" and the pending grid
    QDateEdit *data;                  // "Data": the date of the next line
    QLineEdit *qua;                   // "Quant."
    QComboBox *Combo1;                // "ml", "gr" or "Un"
    QLineEdit *valor;                 // "Valor" (the price) or "Destino"
    QLineEdit *origem = nullptr;      // "Origem"; goods in only
    QPushButton *Command3;            // "&Incluir"
    QTableWidget *grid;               // the pending lines, with the empty row waiting below them
    QTableWidget *DBGrid2;            // the chosen item's booked rows
    QPushButton *Command4 = nullptr;  // "&Remove"; goods in only
    QPushButton *Command2;            // "&Finaliza Lançamentos"
    QPushButton *Command1;            // "&Cancelar"
    QPushButton *sair;                // "&Sair"

    const StockMovement &model() const { return model_; }
    // An item is chosen (the panels are open) until "&Incluir" or "&Cancelar".
    bool chosen() const { return chosen_; }

    void Form_Activate();
    void choose(int row);
    void Command3_Click();
    void Command4_Click();
    void grid_DblClick(int row);
    void Command2_Click();
    void Command1_Click();
    void sair_Click();

  protected:
    explicit StockMovementWindow(const StockMovementFace &face);
    // Leaves the window once the question allowed it: unloaded or hidden.
    virtual void leave() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    bool leaving_ = false;  // set by leave() when the window goes for good

  private:
    enum class PanelLook { Waiting, Locked };
    void setPanels(bool enabled, PanelLook look);
    void setPanels(bool enabled, const QColor &item, const QColor &input);
    // Back to no item chosen: the stock list open, the panels locked.
    void idle();
    QLineEdit *placeBox() const;
    void showItems();
    void showPending();
    void showBooked();
    // A cell of the booked list typed over: that row's field corrected, the list shown as stored.
    void DBGrid2_Edited(int row, int column);
    void priceLeft();

    const StockMovementFace &face_;
    StockMovement model_;
    QList<StockMovementRow> booked_;  // the rows the booked list shows
    bool chosen_ = false;
    bool loading_ = false;
};
