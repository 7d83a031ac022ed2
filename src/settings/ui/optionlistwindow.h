#pragma once
// The one design of the two list editors sabores and locais: a list chooser (sabores only), an
// entry box with "Incluir", the entries, "Salvar" and "Sair".
#include <QWidget>
#include <memory>

#include "settings/optionlists.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class OptionListWindow : public QWidget {
    Q_OBJECT
  public:
    QLabel *Label1;            // title "Opções" / "Locais"
    QLabel *Label2;            // "Lista de Opções"
    QComboBox *Combo2;         // list chooser, "1" to "10"
    QLabel *Label3;            // "Opção" / "Local"
    QLineEdit *Text1;          // entry box
    QPushButton *incluir;      // "Incluir"
    QListWidget *List_opcoes;  // the entries
    QPushButton *Salvar;
    QPushButton *sair;

    const OptionListEditor &editor() const { return *editor_; }

  protected:
    explicit OptionListWindow(OptionListEditor::Kind kind);
    void closeEvent(QCloseEvent *event) override;
    // Salvar's own step before the editor closes.
    virtual void handOver() {}
    // Unloads the window from the registry.
    virtual void unloadSelf() = 0;

  private:
    void Combo2_Click();
    void incluir_Click();
    void List_opcoes_DblClick();
    void refresh();

    std::unique_ptr<OptionListEditor> editor_;
};
