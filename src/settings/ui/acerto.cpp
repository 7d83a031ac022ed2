#include "settings/ui/acerto.h"

#include "platform/ui/forms.h"

acerto::acerto() : DayValuesWindow(DayValuesForm::Kind::Acerto) {}

void acerto::Command2_Click() {
    // "Sair" discards what was typed: the stored values stay as they were.
    forms().unload<::acerto>();
}

void acerto::finish() {
    storeBoxes();
    forms().unload<::acerto>();
}
