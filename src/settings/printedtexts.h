#pragma once
// The three free texts of barco row 7 that the receipts and the closing report print.
#include <QString>

class Database;

struct PrintedTexts {
    QString comandaHeader;  // first line of the comanda receipt
    QString comandaFooter;  // last text of the comanda receipt
    QString reportHeader;   // under the closing report's title

    static PrintedTexts load(const Database &db);
    // Stores the three texts exactly as given. False when row 7 could not be written.
    [[nodiscard]] bool save(const Database &db) const;
};
