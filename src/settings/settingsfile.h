#pragma once
// main.dll: the remote-connection settings as one scrambled line of ";"-separated fields.
// Every writer and reader uses one field order:
//   0 server address, 1 user, 2 password, 3 database name,
//   then, from "Salvar" only: 4 cover-charge discount, 5 service-charge discount, 6 and 7 free texts,
//   and a trailing ";".
// The line is stored as Windows-1252 bytes followed by CR LF; the whole file is the line, so a
// scrambled character that happens to be a line break still reads back.
#include <QString>
#include <QStringList>
#include <utility>

class SettingsFile {
  public:
    enum Position { Server = 0, User = 1, Password = 2, DatabaseName = 3 };

    static QString path();  // <root>/main.dll

    // The unscrambled line: the values joined by ";", with one more ";" when trailingSeparator.
    static QString line(const QStringList &values, bool trailingSeparator);
    // Scrambles the line and replaces the file with it (mode 0600). The scrambled line goes to
    // *scrambled. False when the file could not be written; the old file is then left as it was.
    [[nodiscard]] static bool write(const QStringList &values, bool trailingSeparator,
                                    QString *scrambled = nullptr);
    // The unscrambled line; empty when the file is missing, empty or unreadable.
    static QString read();
    // Field at position of a line split at every ";"; empty when the line lacks it.
    static QString field(const QString &line, int position);
    // Whether a value reads back as written: it holds neither the separator ";" nor a line break.
    static bool storable(const QString &value);
    // The captions of the four connection boxes of the settings window, in field order.
    static QStringList connectionCaptions();
};

// The settings window's buttons over connectionSettings() (server, user, password, databaseName, writtenLine,
// readLine).
namespace settingsfile {
// "Testa arquivo": empties the four boxes, reads the file into readLine and fills the boxes from it.
void testaArquivo();
// "Gera arquivo": after the operator's OK writes the four connection values. True when written.
// A value that would not read back as written is refused first, naming its box; nothing is written.
[[nodiscard]] bool geraArquivo();
// The boxes (caption, value) of a writer of the file: the first whose value is not storable is named
// to the operator and true returned; the writer then writes nothing.
[[nodiscard]] bool refuseUnstorable(const QList<std::pair<QString, QString>> &boxes);
// The four connection boxes of connectionSettings() with their captions.
QList<std::pair<QString, QString>> connectionBoxes();
}  // namespace settingsfile
