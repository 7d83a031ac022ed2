#pragma once
// The reversible text scrambler of the settings file main.dll. It works on Windows-1252 codes,
// so a scrambled line is meant to be stored as Windows-1252 bytes.
#include <QString>

// mode 1 scrambles, mode 2 unscrambles, any other mode gives the empty text. Each character's
// code moves up (down) by the code of a key character, wrapping by 255; the key positions run
// 1, 2, 1, 2 ... (counted from 1; the key's last character is never used by a longer key, and
// a key of one character always uses it). An empty key leaves the codes as they are.
QString CodificaTexto(const QString &key, const QString &text, int mode);

// The scrambler key from pdv.ini (key "cripto/key"); the built-in default when unset or empty.
// Files scrambled with one key read back only with the same key: never change it in place.
QString criptoKey();
