/*
 * Checks how logdiario.txt is printed. The whole log becomes one ended document in 8-point type.
 * Lines of up to 49 characters stay whole, and longer ones break at a blank or are cut every 48. A
 * missing file and a failing printer are each checked.
 */
#include <gtest/gtest.h>

#include "dayend/daylogprint.h"
#include "platform/dataroot.h"
#include "platform/textfile.h"
#include "support/recording_printer.h"

using DayLogPrintTest = RecordingPrinterTest;

TEST_F(DayLogPrintTest, LinesOfUpTo49CharactersStayWholeLongerOnesBreakAtABlankOrAreCutAt48) {
    const QString l48(48, QLatin1Char('a'));
    const QString l49 = QString(48, QLatin1Char('b')) + QLatin1Char('B');
    // 100 characters with no blank: cut into 48, 48 and the remaining 4.
    const QString l100 =
        QString(48, QLatin1Char('c')) + QString(48, QLatin1Char('d')) + QStringLiteral("eeee");
    const QString l50 = QString(48, QLatin1Char('f')) + QStringLiteral("gh");
    // 62 characters: the last blank that keeps the first piece within 49 follows "dinheiro" at 44,
    // and that blank is dropped.
    const QString words = QStringLiteral("14:05 Comanda 22 fechada por MARIA: dinheiro 120,00 troco 7,50");
    ASSERT_TRUE(
        TextFile::writeLines(DataRoot::file(QStringLiteral("logdiario.txt")),
                             {QString(), QStringLiteral("08:15 Sistema Aberto-09/03/2024-Caixa zerado"), l48,
                              l49, l100, l50, words}));

    ASSERT_TRUE(printDayLog());

    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_TRUE(printers->documents().first().ended);
    EXPECT_EQ(lastLines(),
              (QStringList{QString(), QStringLiteral("08:15 Sistema Aberto-09/03/2024-Caixa zerado"), l48,
                           l49, QString(48, QLatin1Char('c')), QString(48, QLatin1Char('d')),
                           QStringLiteral("eeee"), QString(48, QLatin1Char('f')), QStringLiteral("gh"),
                           QStringLiteral("14:05 Comanda 22 fechada por MARIA: dinheiro"),
                           QStringLiteral("120,00 troco 7,50")}));
    for (const PrintItem &item : printers->documents().first().texts()) EXPECT_EQ(item.font.pointSizeF(), 8);
}

TEST_F(DayLogPrintTest, MissingLogPrintsNothingAndFailingPrinterIsReported) {
    // A missing log counts as success and no document is opened.
    EXPECT_TRUE(printDayLog());
    EXPECT_TRUE(printers->documents().isEmpty());

    ASSERT_TRUE(TextFile::writeLines(DataRoot::file(QStringLiteral("logdiario.txt")), {QStringLiteral("x")}));
    printers->setFailure(QStringLiteral("offline"));
    EXPECT_FALSE(printDayLog());
}
