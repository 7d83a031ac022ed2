/*
 * Hashes passwords with PBKDF2-SHA256 over 16 random salt bytes and stores the result as four
 * '$'-separated text fields. matches parses such text and re-derives the key with the stored
 * iteration count and salt, so a hash made with another count still verifies. The two master
 * passwords are such texts kept under their own settings keys.
 */
#include "app/passwords.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include "platform/inisettings.h"

namespace {
constexpr int kIterations = 20000;
constexpr int kHashBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations) {
    // Derives 32 bytes from the UTF-8 form of the password.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kHashBytes);
}

QString masterKey(passwords::Master which) {
    return which == passwords::Master::First ? QStringLiteral("security/master1")
                                             : QStringLiteral("security/master2");
}

// Constant-time comparison, so the time taken does not tell how much of a hash matched.
bool sameBytes(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
}  // namespace

QString passwords::hash(const QString &password) {
    QByteArray salt(16, '\0');
    // Each salt byte is drawn from the system random source in the range 0 to 255.
    for (auto &c : salt) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()),
             QString::fromLatin1(derive(password, salt, kIterations).toHex()));
}

bool passwords::matches(const QString &password, const QString &stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Anything other than exactly four fields with this tag matches nothing; hex fields cannot
    // hold a '$', so a valid hash always splits into four.
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The iteration count must parse as a positive integer, so a field such as "0" or "abc" is
    // rejected.
    if (!ok || iterations <= 0) return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    // The stored hash must decode to exactly kHashBytes, the same length derive returns.
    if (salt.isEmpty() || expected.size() != kHashBytes) return false;
    return sameBytes(derive(password, salt, iterations), expected);
}

bool passwords::masterIsSet(Master which) {
    // Any non-empty text counts as set, even one that matches nothing.
    return !IniSettings::value(masterKey(which)).toString().isEmpty();
}

void passwords::setMaster(Master which, const QString &password) {
    IniSettings::setValue(masterKey(which), hash(password));
}

bool passwords::matchesMaster(Master which, const QString &password) {
    // An unset key reads as empty text, which splits into one field and so matches no password.
    return matches(password, IniSettings::value(masterKey(which)).toString());
}
