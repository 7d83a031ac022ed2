#pragma once
// What other windows tell the ticket desk. The terminal server, after storing a ticket opened at a
// terminal, calls ticketStored with the persons total it computed: the desk, when it is open,
// re-runs its list's query (so the new ticket shows) and shows that total beside "Total de
// Passageiros". reloadList asks it only to re-run its list's query. Nothing happens while the desk
// is closed: it reads everything afresh when it opens.
#include <QObject>
#include <QString>

class DeskEvents : public QObject {
    Q_OBJECT
  public:
    static DeskEvents &instance();
    void ticketStored(const QString &personsTotal) { Q_EMIT ticketStoredElsewhere(personsTotal); }
    void reloadList() { Q_EMIT listReloadAsked(); }

  Q_SIGNALS:
    void ticketStoredElsewhere(const QString &personsTotal);
    void listReloadAsked();
};

inline DeskEvents &deskEvents() {
    return DeskEvents::instance();
}
