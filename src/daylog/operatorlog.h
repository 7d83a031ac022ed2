#pragma once
// The operator log channel (the server window's logimp): every operation worth recording is filed
// as one line, which is printed on the general printer when the settings mirror switches the log
// printout on (its generalPrinting exactly 1), appended to the day log logdiario.txt and added to
// the console's day log. Most lines are the time HH:MM directly followed by a token and the event's details:
//     OperatorLog::logimp(OperatorLog::stamped(LogToken::ticketSaved + details));
#include <QString>
#include <QStringList>

// The tokens of the day log, blanks included; each writer adds its own details after the token.
namespace LogToken {
inline const QString consumption = QStringLiteral(" Lança C-");  // consumption line recorded
inline const QString ticketSaved = QStringLiteral(" Ab");        // ticket saved at the desk
inline const QString credit = QStringLiteral(" cred");           // credit recorded on a ticket
inline const QString courtesy = QStringLiteral(" Cortesia-C");
inline const QString returned = QStringLiteral(" Devolvido-C");
inline const QString writtenOff = QStringLiteral(" Retirado-C");
inline const QString moved = QStringLiteral(" troca_item_com ");
inline const QString settled = QStringLiteral(" Fecha C-");
inline const QString goodsIn = QStringLiteral(" Entrada ");
inline const QString goodsOut = QStringLiteral(" Saida ");
inline const QString backup = QStringLiteral(" Backup efetuado");
inline const QString uploadCopy = QStringLiteral(" Finalizado, arquivo de envio criado");
// " T-1;C-" .. " T-4;C-": an order of terminal 1..4 (1 also for an external order text).
QString terminalOrder(int terminal);
// "Ter.1 abriu com.:" .. : a ticket opened or changed from a terminal.
QString terminalTicket(int terminal);
}  // namespace LogToken

namespace OperatorLog {
// Files one line. Every call files its line, also when it repeats the previous one. Control
// characters (CR, LF and the rest) become blanks, so no text can break or forge a line.
void logimp(const QString &line);

// The first five characters of the current time ("14:05") followed by rest.
QString stamped(const QString &rest);

// The line as it is filed: control characters replaced by blanks.
QString cleaned(const QString &line);

// The printed lines of one log line: up to 48 characters, then continuation lines of three blanks
// and up to 45 characters, broken at a blank or after a ";" (Printout::brokenLines); a line longer
// than 183 characters is not printed (empty result).
QStringList printedLines(const QString &line);

// The day log file.
QString dayLogPath();
}  // namespace OperatorLog
