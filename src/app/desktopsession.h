#pragma once
// Whether the program has a desktop to open its windows on, asked before the application object is
// made: without one Qt aborts, naming neither the cause nor the way out.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace DesktopSession {
// Empty when a display is there (DISPLAY or WAYLAND_DISPLAY) or a Qt platform is named (the
// QT_QPA_PLATFORM variable, the -platform argument); otherwise what to tell the operator.
QString missingText(const QStringList &arguments, const QProcessEnvironment &environment);
}  // namespace DesktopSession
