#pragma once
// Windows-1252, the single-byte code page of the system's peers and of its byte-level scrambler.
// Decoding maps every byte to one character: 0x80-0x9F as Windows-1252 defines them, and the five
// codes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the C1 controls of the same number,
// as Windows itself does; so any byte string survives decode then encode unchanged.
// Encoding writes each UTF-16 unit as one byte; a character the code page lacks becomes "?".
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class Cp1252 {
  public:
    static QString decode(QByteArrayView bytes);
    static QByteArray encode(QStringView text);
    static QChar toChar(quint8 code);
    static quint8 toCode(QChar c);
};
