#pragma once
// How passwords are kept, computed with OpenSSL:
// - administrator passwords (usuarios.senhaadmin) and the two master passwords (pdv.ini) as salted
//   PBKDF2-SHA256, "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", slow on purpose;
// - sales codes (usuarios.senhavenda, three characters) as HMAC-SHA256 under a secret of this
//   installation (pdv.ini security/sales_key, made by the start-up), "hmac-sha256$<hex>". A code has
//   one digest per installation, so a user can be looked up by it, and no copy of the database alone
//   tells the codes.
// Sales codes stored by earlier versions in the PBKDF2 form still match; they take the new form the
// next time the code is changed.
#include <QString>

namespace passwords {
// PBKDF2 rounds of a new hash: a login compares the typed password with the master's and every
// user's; over 20 users that takes 0.24 s on the 8-core development machine, leaving room for a
// slower one under half a second. Stored hashes keep their own count, so changing it locks nobody
// out.
constexpr int kIterations = 40000;

QString hash(const QString &password);
// True when password hashes to stored. An empty or malformed stored value matches nothing.
bool matches(const QString &password, const QString &stored);

// The stored form of a sales code; empty while the key is missing or damaged.
QString salesCode(const QString &code);
// True when code is the sales code stored (either form). An empty or malformed stored value
// matches nothing.
bool matchesSalesCode(const QString &code, const QString &stored);

// The sales-code key. Lookups never make one: a new key over a lost or damaged one would lock out
// every code stored under it, so only the start-up makes it, and only when no stored code needs it.
enum class SalesKey { Usable, Missing, Damaged };
SalesKey salesKeyState();
// A new random key over whatever is stored. False (and logged) when pdv.ini does not keep it.
bool makeSalesKey();
// True when stored is a sales code in the keyed form, which only this installation's key checks.
bool needsSalesKey(const QString &stored);

// The login's master password (also program exit, user maintenance and database reset) and the
// second one (ticket deletion and line removal). Unset until the operator chooses them.
enum class Master { First, Second };
bool masterIsSet(Master which);
void setMaster(Master which, const QString &password);
bool matchesMaster(Master which, const QString &password);
}  // namespace passwords
