#pragma once
// Every way the console opens something: its toolbar positions, the entries of its drop-down menus
// and its function keys, each with the window it opens and how. The console window walks this
// table; nothing else decides what a route does.
#include <QList>
#include <QString>
#include <QStringList>

enum class RouteOrigin { Toolbar, Menu, FunctionKey };

enum class RouteAction {
    Nothing,         // carries no action (the console stays as it is)
    Modal,           // shown modally, the console stays enabled (toolbar buttons, function keys)
    Disabling,       // the console disables itself, the window is shown not modally
    DisablingModal,  // the console disables itself, the window is shown modally
    Report,          // runs a report file to the screen
    FinalReports,    // the final report set to the printer
    ExitSequence,    // the exit sequence of "&Sair <F7>"
    EndOfDay,        // F7: the end-of-day window modally, then the operator box is emptied
};

struct ConsoleRoute {
    RouteOrigin origin;
    int position;    // toolbar position 1..13, or the key code 112..118 of a function key; 0 for menus
    QString menu;    // menu entries: caption of the toolbar button that carries the menu
    QString text;    // toolbar caption, menu entry text or key name
    QString key;     // menu entries: the key that decides the action
    QString window;  // the system's name of the window opened, empty when none
    RouteAction action;
    QString report;           // Report: the report file
    bool masterOnly = false;  // shown only after a login with the master password
};

namespace consoleroutes {
constexpr int toolbarPositions = 13;

// The whole table: toolbar positions 1..13 in order, then the menu entries in menu order, then F1..F7.
const QList<ConsoleRoute> &all();
// The route of a toolbar position, a menu key or a key code; nullptr when none carries it.
const ConsoleRoute *toolbar(int position);
const ConsoleRoute *menuEntry(const QString &key);
const ConsoleRoute *functionKey(int keyCode);
// The menu entries of one toolbar button, in menu order.
QList<ConsoleRoute> menuOf(int position);

// The report files the entry "Final" prints, in order, for the text of the day-values window's
// printer box: the "vox" set, the "bema" set, or none. The comparison is exact.
QStringList finalReportFiles(const QString &impcozinha);
}  // namespace consoleroutes
