#pragma once
// The five printer roles of the settings window and their "Alterar"/"Grava" buttons, as plain state
// the window mirrors into its controls. A role is idle (caption "Alterar", list disabled) or choosing
// (caption "Grava", list enabled, the other roles' buttons disabled).
#include <QString>
#include <array>

#include "data/barco.h"

class PrinterRoles {
  public:
    static constexpr int kRoles = 5;
    static const QString Alterar;  // "Alterar"
    static const QString Grava;    // "Grava"

    struct Role {
        bool checked = false;        // the enable box
        QString caption = Alterar;   // of the "Alterar" button
        bool buttonEnabled = false;  // the "Alterar" button
        bool listEnabled = false;    // the printer list
        QString index;               // the index box: position in our printer list, "-1" for none
    };

    const Role &role(int r) const { return roles_.at(r); }
    const Role &role(PrinterRole r) const { return role(static_cast<int>(r)); }

    // The enable box changed (a click, or loading from the stored flag): the button follows it.
    void setChecked(int r, bool on);
    // The index box set by loading.
    void setIndex(int r, const QString &index) { roles_.at(r).index = index; }
    // "Alterar"/"Grava" clicked; selected is the list's selected position (-1 for none).
    void clickButton(int r, int selected);
    // The list lost the focus: its selected position goes to the index box and the list is disabled.
    void listLostFocus(int r, int selected);

    // The role's line on the test page.
    static QString testText(int r);

    // "Teste": the printer the list's text names (as "Salvar" would store it) becomes the current
    // printer and prints the role's line as one document; without a name, the printer at indexText.
    // A printer that is not in the list (a name shown "(ausente)", an index that names none), or a
    // printer that fails, gets "Voce deve verificar sua impressora" and false; so does a printer
    // that refuses the paper, with its reason, within a few seconds (PaperOutcomes::kAnswerWaitMs).
    // A print server silent that long is said, and so is a queue without a driver, and so is a test
    // whose printing is not confirmed ("verifique antes de reimprimir": it may be out already);
    // these are not failures.
    // The enable box is not consulted: a disabled role can be tested.
    static bool printTest(int r, const QString &listText, const QString &indexText);

  private:
    std::array<Role, kRoles> roles_;
};
