/*
 * Stores and checks passwords and sales codes with OpenSSL. hash and matches write and check the
 * "$"-separated PBKDF2 form, which the master passwords also use. salesCode and matchesSalesCode
 * use the installation key that salesKey reads, and matchesSalesCode also accepts the PBKDF2 form.
 * salesKeyState and makeSalesKey let the start-up check and create that key, and every digest
 * comparison goes through sameBytes.
 */
#include "platform/passwords.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <QLoggingCategory>
#include <QStringList>

#include "platform/inisettings.h"

Q_LOGGING_CATEGORY(lcPasswords, "pdv.passwords")

namespace {
constexpr int kHashBytes = 32;
constexpr int kSaltBytes = 16;
const QString kPbkdf2 = QStringLiteral("pbkdf2-sha256");
const QString kHmac = QStringLiteral("hmac-sha256");
const QString kSalesKey = QStringLiteral("security/sales_key");

// The program stops when the system gives no random bytes, rather than hand back an unfilled
// buffer as a salt or key.
QByteArray randomBytes(int count) {
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        qFatal("no random bytes from the system");
    return bytes;
}

QByteArray derive(const QByteArray &password, const QByteArray &salt, int iterations) {
    QByteArray out(kHashBytes, '\0');
    // A failed derivation gives an empty result, which sameBytes never counts as a match.
    if (PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        return {};
    return out;
}

// Constant time, so the time taken does not tell how much of a hash matched.
bool sameBytes(const QByteArray &a, const QByteArray &b) {
    // Two empty arrays count as different here, so the empty result of a failed hmac or derive
    // never matches.
    return a.size() == b.size() && !a.isEmpty() && CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

// The installation's sales-code key, or empty when it is missing or damaged. Never made here: a new
// key would lock out every code stored under the old one (the start-up decides, see makeSalesKey).
QByteArray salesKey() {
    // The setting holds the key as hex; whatever does not decode to exactly 32 bytes is treated as
    // absent.
    const QByteArray key = QByteArray::fromHex(IniSettings::value(kSalesKey).toString().toLatin1());
    return key.size() == kHashBytes ? key : QByteArray();
}

QByteArray hmac(const QByteArray &key, const QByteArray &data) {
    // The buffer is sized to the largest digest and then cut to the length HMAC reports, 32 bytes
    // for SHA-256.
    QByteArray out(EVP_MAX_MD_SIZE, '\0');
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char *>(data.constData()), data.size(),
              reinterpret_cast<unsigned char *>(out.data()), &length))
        return {};
    out.resize(length);
    return out;
}

QString masterKey(passwords::Master which) {
    return which == passwords::Master::First ? QStringLiteral("security/master1")
                                             : QStringLiteral("security/master2");
}
}  // namespace

QString passwords::hash(const QString &password) {
    const QByteArray salt = randomBytes(kSaltBytes);
    // Gives "pbkdf2-sha256$40000$<salt hex>$<hash hex>", with a 16-byte salt and a 32-byte hash.
    // The salt is new on every call, so one password never hashes the same way twice, and only
    // matches can compare.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kPbkdf2)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()),
             QString::fromLatin1(derive(password.toUtf8(), salt, kIterations).toHex()));
}

bool passwords::matches(const QString &password, const QString &stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    // An unset value, or any value without exactly four "$" parts and the PBKDF2 tag, fails before
    // any costly derivation.
    if (parts.size() != 4 || parts[0] != kPbkdf2) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The round count comes from the stored value, so hashes made with an earlier kIterations
    // still check.
    if (!ok || iterations <= 0) return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != kHashBytes) return false;
    return sameBytes(derive(password.toUtf8(), salt, iterations), expected);
}

QString passwords::salesCode(const QString &code) {
    const QByteArray key = salesKey();
    const QByteArray digest = key.isEmpty() ? QByteArray() : hmac(key, code.toUtf8());
    // Without a key nothing is stored that a later key could match or that tells the code.
    if (digest.isEmpty()) return QString();
    return kHmac + QLatin1Char('$') + QString::fromLatin1(digest.toHex());
}

bool passwords::matchesSalesCode(const QString &code, const QString &stored) {
    // Sales codes stored in the older PBKDF2 form are checked without the installation key.
    if (stored.startsWith(kPbkdf2 + QLatin1Char('$'))) return matches(code, stored);
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 2 || parts[0] != kHmac) return false;
    const QByteArray key = salesKey();
    // A missing or damaged key makes every keyed code fail, rather than compare against an empty
    // key.
    if (key.isEmpty()) return false;
    return sameBytes(hmac(key, code.toUtf8()), QByteArray::fromHex(parts[1].toLatin1()));
}

passwords::SalesKey passwords::salesKeyState() {
    // Missing means the setting is empty. A value that is set but does not decode to 32 bytes is
    // Damaged.
    if (IniSettings::value(kSalesKey).toString().isEmpty()) return SalesKey::Missing;
    return salesKey().isEmpty() ? SalesKey::Damaged : SalesKey::Usable;
}

bool passwords::makeSalesKey() {
    // Writes a fresh key, then reads it back through salesKey; only a key that comes back usable
    // counts as made.
    IniSettings::setValue(kSalesKey, QString::fromLatin1(randomBytes(kHashBytes).toHex()));
    if (!salesKey().isEmpty()) return true;
    qCWarning(lcPasswords) << "the sales-code key cannot be kept in" << IniSettings::filePath();
    return false;
}

bool passwords::needsSalesKey(const QString &stored) {
    return stored.startsWith(kHmac + QLatin1Char('$'));
}

bool passwords::masterIsSet(Master which) {
    // Unset means an empty value, and matchesMaster then fails for any password because matches
    // rejects the empty form.
    return !IniSettings::value(masterKey(which)).toString().isEmpty();
}

void passwords::setMaster(Master which, const QString &password) {
    IniSettings::setValue(masterKey(which), hash(password));
}

bool passwords::matchesMaster(Master which, const QString &password) {
    return matches(password, IniSettings::value(masterKey(which)).toString());
}
