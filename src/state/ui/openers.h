#pragma once
// What a window of one subsystem asks of another subsystem's windows. No subsystem includes another's
// windows: app/ sits on top, knows every window, and sets each opener at start-up (wireWindows());
// unsetOpeners() names any left unset, so a missing wire shows at start-up, not when an operator
// first needs it. A subsystem that needs another's window adds one member here and one line there.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A partner saved in the quick partner register: its name and commission percent as text.
struct QuickPartner {
    QString name;
    QString commission;
};

struct Openers {
    // The line-removal password prompt (Senharetirada), modal: the authorising user's name, or "nao".
    std::function<QString()> Senharetirada;
    // The database-reset password prompt (senhaszerar), modal: the authorising user's name, or "nao".
    std::function<QString()> senhaszerar;
    // The ticket-deletion password prompt (Senhaticket), modal: the authorising user's name, or "nao".
    std::function<QString()> Senhaticket;
    // After the database reset from the settings window: the console and the settings window close
    // and the start-up window is shown again.
    std::function<void()> restartAtInicio;
    // The quick partner register (cliente2), modal, opened by the ticket desk for an agent name it
    // does not know (the name typed there): the partner saved, or nothing when it was left unsaved.
    std::function<std::optional<QuickPartner>(const QString &typed)> cliente2;
    // The option-list editor (sabores), modal, opened by the product register's "Editar": the list
    // number chosen at its "Salvar", or nothing when it was left by "Sair".
    std::function<std::optional<QString>()> sabores;
    // The image browser (frmMain), modal, for a picture code ("lo" the card logo, "qr" the menu
    // picture): the path confirmed with "Salva", or nothing when it was left another way.
    std::function<std::optional<QString>(const QString &code)> frmMain;
    // The upload of one archived day ("Command10" of the archived-day viewer): sends the day copy at
    // the path to the remote database and tells the operator how it went.
    std::function<void(const QString &copyPath)> uploadArchivedDay;
};

Openers &openers();

// The members of openers() that are not set.
QStringList unsetOpeners();
