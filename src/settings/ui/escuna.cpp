#include "settings/ui/escuna.h"

#include <QLineEdit>

#include "platform/ui/forms.h"
#include "state/consolestate.h"

escuna::escuna() : DayValuesWindow(DayValuesForm::Kind::Escuna) {}

void escuna::prepareForNewDay() {
    Mask3->setEnabled(true);
    Mask3->setText(QStringLiteral("0"));
    Mask1->setEnabled(true);
    Mask2->setEnabled(true);
}

void escuna::finish() {
    // The day is open: the console takes over and the reservations synchronisation starts.
    console().requestSynchronisation();
    storeBoxes();
    forms().unload<::escuna>();
}
