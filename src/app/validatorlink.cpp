#include "app/validatorlink.h"

#include "platform/tcpports.h"

const QColor ValidatorLink::green(0, 255, 0);
const QColor ValidatorLink::red(255, 0, 0);

ValidatorLink::ValidatorLink(QObject *parent) : QObject(parent) {
    // The connection request shows the state at once; the colour follows at the next check.
    connect(&Winsock10, &PortSocket::connected, this, [this] {
        Label55 = QStringLiteral("Conectado");
        Q_EMIT changed();
    });
}

void ValidatorLink::listen() {
    Winsock10.close();
    if (Winsock10.listen(servicePort(TcpService::Validator))) {
        listenError.clear();
    } else {
        listenError = Winsock10.errorString();
        Label55 = QStringLiteral("desconectado");
        Label55Color = red;
    }
    Q_EMIT changed();
}

void ValidatorLink::Command2_Click() {
    if (Winsock10.state() == PortSocket::Connected) {
        Label55 = QStringLiteral("Conectado");
        Label55Color = green;
        Q_EMIT changed();
        return;
    }
    Label55 = QStringLiteral("desconectado");
    Label55Color = red;
    listen();
}
