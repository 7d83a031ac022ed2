#pragma once
// What the register windows (partners, suppliers, stock items, products) share, thin over a
// RegisterModel: the search box and the list with their keys, the button row Novo, Modificar,
// Salvar, Apagar and the exit button with their enabling and the exit caption, Escape as the exit
// button, the close box, and the five handlers. A window adds its entry boxes, how they show a row
// and which of them open in new and edit; it lays out the controls made here as it likes.
#include <QList>
#include <QStringList>
#include <QWidget>
#include <utility>

#include "registers/recordregister.h"

class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

class RegisterWindow : public QWidget {
    Q_OBJECT
  public:
    QLineEdit *Text1;        // the search box
    QTableWidget *DBGrid1;   // the list
    QPushButton *novo;       // "&Novo"
    QPushButton *modificar;  // "&Modificar"
    QPushButton *apagar;     // "&Apagar"
    QPushButton *sair;       // "&Sair", the register's cancel caption while a row is pending

    void novo_Click();
    void modificar_Click();
    void Salvar_Click();
    void apagar_Click();
    void sair_Click();

  protected:
    // How the list answers the search.
    struct ListKeys {
        bool arrowsLeaveSearch = false;      // Up and Down in the search box go to the list
        bool hideWithoutMatch = false;       // a search without a match hides the list
        bool noCurrentWithoutMatch = false;  // without a current row the list has no current cell
                                             // (else only its selection is cleared)
    };

    // The save button is named `saveName` ("Salvar" or "salvar"); the list has these column captions.
    RegisterWindow(const char *saveName, const QStringList &columns, ListKeys keys);

    // The buttons in this order, in one row.
    QHBoxLayout *buttonRow(const QList<QPushButton *> &order);
    // The search box and the list under their captions, the list taking the height left.
    QVBoxLayout *searchAndList(const QString &searchCaption, const QString &listCaption);
    // The window's layout: the boxes beside the search and the list, the buttons under both.
    void layOutBesideList(QLayout *boxes, QVBoxLayout *list, const QList<QPushButton *> &buttons);
    // The Tab key visits the controls in this order.
    void setTabChain(const QList<QWidget *> &order);

    // The list, the boxes and the state shown again.
    void showRegister();
    // The search box emptied without a search.
    void clearSearch();
    void showList();
    void showState();

    // Hooks.
    virtual RegisterModel &registerModel() = 0;
    // The texts of the list's rows, row by row.
    virtual QList<QStringList> listTexts() const = 0;
    // The boxes show the model's shown row.
    virtual void showBoxes() = 0;
    // The entry boxes opened or closed for the state (called first by showState).
    virtual void showFields(const RegisterState &state) = 0;
    // Salvar with the typed boxes.
    virtual bool save() = 0;
    // Novo.
    virtual bool startNew() { return registerModel().novo(); }
    // Whether Modificar is offered in this state.
    virtual bool editOffered(const RegisterState &state) const { return state.canEdit(); }
    // The box that takes the focus after Novo or Modificar.
    virtual QWidget *firstBox(RegisterMode mode) const = 0;
    // After a save.
    virtual void saved() {}

    bool eventFilter(QObject *watched, QEvent *event) override;
    // The close box acts as the exit button: a pending row is cancelled and the window stays.
    void closeEvent(QCloseEvent *event) override;

    QPushButton *saveButton_;
    bool loading_ = false;  // the list is being filled or positioned: its changes are not choices

  private:
    void Text1_Change();

    ListKeys keys_;
};

// A register window over its register model: the model it drives, and Salvar with the typed boxes.
template <class Model>
class RegisterWindowOver : public RegisterWindow {
  public:
    const Model &model() const { return model_; }
    // The entry boxes as the model reads them.
    virtual typename Model::Boxes boxes() const = 0;

  protected:
    // The model is made from `modelArgs`.
    template <class... ModelArgs>
    RegisterWindowOver(const char *saveName, const QStringList &columns, ListKeys keys,
                       ModelArgs &&...modelArgs)
        : RegisterWindow(saveName, columns, keys), model_(std::forward<ModelArgs>(modelArgs)...) {}

    RegisterModel &registerModel() override { return model_; }
    bool save() override { return model_.salvar(boxes()); }

    Model model_;
};
