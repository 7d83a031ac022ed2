/*
 * Keeps the connection settings as one line of ";"-separated fields in a file under the data root,
 * passed through CodificaTexto with criptoKey. write joins the values, encodes them with mode 1
 * and writes the result as Windows-1252 readable only by the owner. read strips the line ending,
 * decodes cp1252 and applies mode 2. testaArquivo splits the line into ConnectionSettings, and
 * geraArquivo checks, confirms and writes it. A value holding ";" or a line break is refused
 * because it would shift the fields when read back.
 */
#include "settings/settingsfile.h"

#include <QFile>

#include "platform/cp1252.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "settings/cripto.h"
#include "state/connectionsettings.h"

namespace {
const QString Sep = QStringLiteral(";");
}

QString SettingsFile::path() {
    return DataRoot::file(QStringLiteral("main.dll"));
}

// For example, {"a","b"} gives "a;b", and with trailingSeparator it gives "a;b;".
QString SettingsFile::line(const QStringList &values, bool trailingSeparator) {
    QString l = values.join(Sep);
    if (trailingSeparator) l += Sep;
    return l;
}

// scrambled is set only after the write succeeded, so a failure leaves the caller's text
// unchanged.
bool SettingsFile::write(const QStringList &values, bool trailingSeparator, QString *scrambled) {
    const QString s = CodificaTexto(criptoKey(), line(values, trailingSeparator), 1);
    if (!TextFile::writeLines(path(), {s}, TextEncoding::Windows1252, /*ownerOnly=*/true)) return false;
    if (scrambled) *scrambled = s;
    return true;
}

QString SettingsFile::read() {
    QFile f(path());
    // A file that cannot be opened reads as an empty line, so every field comes out empty.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QByteArray bytes = f.readAll();
    // The file is the line and its CR LF; anything before the end belongs to the line.
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);
    else if (bytes.endsWith('\n'))
        bytes.chop(1);
    return CodificaTexto(criptoKey(), Cp1252::decode(bytes), 2);
}

// A position past the fields gives an empty text. For example, "a;b" at position 3 gives "".
QString SettingsFile::field(const QString &line, int position) {
    const QStringList fields = line.split(Sep);
    return position >= 0 && position < fields.size() ? fields.at(position) : QString();
}

bool SettingsFile::storable(const QString &value) {
    return !value.contains(Sep) && !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'));
}

QStringList SettingsFile::connectionCaptions() {
    return {QStringLiteral("ip server"), QStringLiteral("us server"), QStringLiteral("pw svr"),
            QStringLiteral("db srv")};
}

// Only the first unstorable box is reported. true means the caller must not write anything.
bool settingsfile::refuseUnstorable(const QList<std::pair<QString, QString>> &boxes) {
    for (const auto &[caption, value] : boxes) {
        if (SettingsFile::storable(value)) continue;
        msgBox(QStringLiteral("O campo \"%1\" não pode conter \";\" nem quebra de linha. Nada foi gravado.")
                   .arg(caption),
               MsgButtons::OK, MsgIcon::Exclamation);
        return true;
    }
    return false;
}

QList<std::pair<QString, QString>> settingsfile::connectionBoxes() {
    const ConnectionSettings &c = connectionSettings();
    const QStringList captions = SettingsFile::connectionCaptions();
    // The same constants index both the captions and the line's fields, so each caption stays
    // paired with its value.
    return {{captions.at(SettingsFile::Server), c.server},
            {captions.at(SettingsFile::User), c.user},
            {captions.at(SettingsFile::Password), c.password},
            {captions.at(SettingsFile::DatabaseName), c.databaseName}};
}

void settingsfile::testaArquivo() {
    ConnectionSettings &c = connectionSettings();
    // The raw decoded line is kept in readLine alongside the split fields.
    c.readLine = SettingsFile::read();
    c.server = SettingsFile::field(c.readLine, SettingsFile::Server);
    c.user = SettingsFile::field(c.readLine, SettingsFile::User);
    c.password = SettingsFile::field(c.readLine, SettingsFile::Password);
    c.databaseName = SettingsFile::field(c.readLine, SettingsFile::DatabaseName);
}

bool settingsfile::geraArquivo() {
    // The order is check, then confirm, then write, and a refusal or "Cancel" leaves the file
    // untouched. writtenLine is updated only when the write succeeds.
    if (refuseUnstorable(connectionBoxes())) return false;
    if (msgBox(
            QStringLiteral(
                "Confira os Dados, o bom funcionamento do sistema depende desta configurações!  Continuar?"),
            MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("Aviso")) != MsgResult::OK)
        return false;
    ConnectionSettings &c = connectionSettings();
    if (!SettingsFile::write({c.server, c.user, c.password, c.databaseName}, false, &c.writtenLine)) {
        msgBox(QStringLiteral("Erro ao gravar o arquivo de configuração !!"), MsgButtons::OK,
               MsgIcon::Critical);
        return false;
    }
    msgBox(QStringLiteral("Arquivo de configuração gerado com sucesso !!"));
    return true;
}
