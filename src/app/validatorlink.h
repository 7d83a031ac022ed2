#pragma once
// The console's side of the validator link: the listener Winsock10 on the validator port and the
// state shown under "VALIDADOR" (Label55). The replies to the validator's requests are not here:
// they read dataArrival() of socket().
#include <QColor>
#include <QObject>
#include <QString>

#include "platform/portsocket.h"

class ValidatorLink : public QObject {
    Q_OBJECT
  public:
    static const QColor green;  // RGB 0, 255, 0
    static const QColor red;    // RGB 255, 0, 0

    explicit ValidatorLink(QObject *parent = nullptr);

    PortSocket &socket() { return Winsock10; }

    QString Label55;      // "Conectado" / "desconectado"
    QColor Label55Color;  // invalid until the first check
    QString listenError;  // why the port could not be opened; empty when it listens

    // The console's load: listen on the validator port. A failure does not stop the console; the
    // next check tries again.
    void listen();
    // The link check: connected shows "Conectado" in green; anything else shows "desconectado" in
    // red, closes the socket and listens again.
    void Command2_Click();

  signals:
    void changed();

  private:
    PortSocket Winsock10;
};
