#pragma once
// Passwords are kept only as salted PBKDF2-SHA256 hashes: the users' administrator and sales
// passwords in table usuarios, the two master passwords in pdv.ini.
#include <QString>

namespace passwords {
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
QString hash(const QString &password);
// True when password hashes to stored. An empty or malformed stored value matches nothing.
bool matches(const QString &password, const QString &stored);

// The login's master password (also program exit, user maintenance and database reset) and the
// second one (ticket deletion and line removal). Unset until the operator chooses them.
enum class Master { First, Second };
bool masterIsSet(Master which);
void setMaster(Master which, const QString &password);
bool matchesMaster(Master which, const QString &password);
}  // namespace passwords
