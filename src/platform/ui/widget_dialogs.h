#pragma once
// The real message and input boxes, on top of QMessageBox and QInputDialog.
#include "platform/dialogs.h"

class WidgetDialogResponder : public DialogResponder {
  public:
    MsgResult msgBox(const MsgBoxRequest &request) override;
    QString inputBox(const InputBoxRequest &request) override;
};

// Called once from main(): from then on every msgBox/inputBox shows a real box.
void installWidgetDialogs();
