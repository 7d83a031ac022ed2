/*
 * The list editor in its sabores kind, giving the chooser's text to handOverTo at "Salvar".
 */
#include "settings/ui/sabores.h"

#include <QComboBox>

#include "platform/ui/forms.h"

sabores::sabores() : OptionListWindow(OptionListEditor::Kind::Sabores) {}

void sabores::handOver() {
    if (handOverTo) handOverTo(Combo2->currentText());
}

void sabores::unloadSelf() {
    forms().unload<::sabores>();
}
