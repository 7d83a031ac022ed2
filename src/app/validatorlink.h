#pragma once
// The console's side of the validator link: the listener Winsock10 on the validator port, the
// state shown under "VALIDADOR" (Label55), its own 5-second supervision and the answers to the
// validator's requests, read from table reservas and the console's reservations board:
//   "vendidos"        "&&" + per reservation in name order: code in 11 digits, " - ", name in 20
//   "nomes"           "**" + per board row: the name in 20
//   ">>code"          per reservation of that code: "%% code/nome/adulto/meia/free/cod_age/status/extra/"
//   "%%code[/...]"    the same, also before the board has been filled
// The first three are answered only once the board holds reservations; anything else gets nothing.
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "platform/portsocket.h"

class ReservationsBoard;

class ValidatorLink : public QObject {
    Q_OBJECT
  public:
    static const QColor green;  // RGB 0, 255, 0
    static const QColor red;    // RGB 255, 0, 0
    static constexpr int supervisionMs = 5000;

    // The board gives the names and tells whether it has been filled; the requests that read the
    // table in name order switch the board to name order for good.
    explicit ValidatorLink(ReservationsBoard &board, QObject *parent = nullptr);

    PortSocket &socket() { return socket_; }

    QString status;         // Label55: "Conectado" / "desconectado"
    QColor statusColor;     // Label55's text colour; invalid until the first check
    QString listenError;    // why the port could not be opened; empty when it listens
    QString lastRequest;    // Text7: the last request, as received
    QString lastReplyBody;  // Text10: the reply body last built

    // The console's load: listen and start the supervision, which runs whatever window is active
    // and whether or not the synchronisation is on, so a validator can always come back.
    void start();
    // Listen on the validator port. A failure does not stop the console; the next check tries again.
    void listen();
    // The link check: connected shows "Conectado" in green; anything else shows "desconectado" in
    // red, closes the socket and listens again (Command2_Click).
    void check();
    QTimer supervision;

    // The messages that answer one request, in sending order (none for most failures).
    QStringList answer(const QString &request);

  signals:
    void changed();

  private:
    void requestArrived(const QString &request);  // Winsock10_DataArrival
    QStringList reservationRecords(double code);

    ReservationsBoard &board_;
    PortSocket socket_;  // Winsock10
};
