/*
 * The shared list window in its locais kind, unloading itself by its own type.
 */
#include "settings/ui/locais.h"

#include "platform/ui/forms.h"

locais::locais() : OptionListWindow(OptionListEditor::Kind::Locais) {}

void locais::unloadSelf() {
    forms().unload<::locais>();
}
