#pragma once
// One document that the recording and the PDF backends both print in the tests.
#include <QStringList>

#include "platform/printer.h"

// A receipt-like document: fonts changing inside lines, amounts placed by CurrentX, a line held open
// across statements, tabs, an embedded line break and an explicit new page.
inline void printSample(Printer &p) {
    p.setFontSize(18);
    p.setFontBold(true);
    p.print("        ");
    p.setFontUnderline(true);
    p.printLine("Ruzudo Quelix");
    p.setFontUnderline(false);
    p.setFontBold(false);
    p.setFontSize(8);
    p.print("      2  SUCO");
    p.setCurrentX(3380);
    p.printLine("R$ 8,50");
    p.printLine();
    p.print("  Vendedor :");
    p.print("ANA");
    p.printLine("  : Popa");
    p.printLine("  Couver \t\tR$ 5,00");
    p.printLine("um\r\ndois");
    p.newPage();
    p.setCurrentX(500);
    p.printLine("obs");
}

inline const QStringList sampleLines = {
    "        Ruzudo Quelix",
    "      2  SUCO[3380]R$ 8,50",
    "",
    "  Vendedor :ANA  : Popa",
    "  Couver \t\tR$ 5,00",
    "um",
    "dois",
    "\f",
    "[500]obs",
};
