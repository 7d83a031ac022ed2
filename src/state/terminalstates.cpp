/*
 * Holds two labels per terminal, one for the server window and one for the console. Only
 * setServerCaption lets the two differ, and the next show overwrites both. Numbers outside 1 to 5
 * read as a shared empty label, and writes to them do nothing.
 */
#include "state/terminalstates.h"

namespace {
bool valid(int terminal) {
    return terminal >= 1 && terminal <= TerminalStates::kTerminals;
}
}  // namespace

TerminalStates &TerminalStates::instance() {
    static TerminalStates states;
    return states;
}

const TerminalLabel &TerminalStates::serverLabel(int terminal) const {
    static const TerminalLabel none;
    return valid(terminal) ? server_[terminal - 1] : none;
}

const TerminalLabel &TerminalStates::consoleLabel(int terminal) const {
    static const TerminalLabel none;
    return valid(terminal) ? console_[terminal - 1] : none;
}

void TerminalStates::show(int terminal, bool connected, const QString &problem) {
    if (!valid(terminal)) return;
    TerminalLabel label;
    label.colour = connected ? TerminalLabel::Colour::Green : TerminalLabel::Colour::Red;
    label.caption = connected           ? QStringLiteral("Conectado")
                    : problem.isEmpty() ? QStringLiteral("desconectado")
                                        : problem;
    // A repeated verdict changes nothing and emits no changed().
    if (server_[terminal - 1] == label && console_[terminal - 1] == label) return;
    server_[terminal - 1] = label;
    console_[terminal - 1] = label;
    Q_EMIT changed();
}

void TerminalStates::setServerCaption(int terminal, const QString &caption) {
    // An unchanged caption emits nothing, and the colour stays as show set it.
    if (!valid(terminal) || server_[terminal - 1].caption == caption) return;
    server_[terminal - 1].caption = caption;
    Q_EMIT changed();
}

void TerminalStates::reset() {
    // Value-initialising both arrays gives every label an empty caption and the Default colour.
    server_ = {};
    console_ = {};
    Q_EMIT changed();
}
