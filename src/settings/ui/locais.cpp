#include "settings/ui/locais.h"

#include "platform/ui/forms.h"

::locais &Forms::locais() {
    return form<::locais>();
}

locais::locais() : OptionListWindow(OptionListEditor::Kind::Locais) {}

void locais::unloadSelf() {
    forms().unload<::locais>();
}
