/*
 * Checks the EAN-13 encoding of comanda numbers and its drawing. The module tests rebuild the
 * expected bar string from the standard digit patterns and compare it with the encoder's modules.
 * The drawing tests end the document and then read back the filled boxes and texts the recording
 * printer captured.
 */
#include <gtest/gtest.h>

#include "reports/ean13.h"
#include "support/qt_print.h"
#include "support/recording_printer.h"

namespace {
// The modules of one digit in number set A, B or C (ISO/IEC 15420), 1 = bar.
QString pattern(char set, int digit) {
    // Set A patterns indexed by digit; C is derived as A with every module inverted and B as C
    // reversed, so digit 5 goes from A "0110001" to C "1001110" and B "0111001".
    static const char *a[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                              "0110001", "0101111", "0111011", "0110111", "0001011"};
    QString p = QString::fromLatin1(a[digit]);
    if (set == 'A') return p;
    QString c;
    for (QChar ch : p) c += ch == '1' ? '0' : '1';
    if (set == 'C') return c;
    std::reverse(c.begin(), c.end());
    return c;
}

QString modules(const Ean13 &e) {
    QString s;
    // One character per module, so a whole code gives 3 + 42 + 5 + 42 + 3 = 95 characters to
    // compare.
    for (bool m : e.modules) s += m ? '1' : '0';
    return s;
}
}  // namespace

TEST(Ean13Test, CodesOfComandaNumbers) {
    struct Case {
        const char *number;
        const char *code;
        const char *sets;  // of the left half
    };
    // Short numbers are left-padded and long ones cut to twelve digits before the check digit is
    // appended: for "123" the data 000000000123 weighs 3·3 + 2·1 + 1·3 = 14, so the check digit is
    // 6. Only a first digit other than 0 changes the left-half sets, as "AABABB" shows for 1.
    for (const Case &c :
         {Case{"5", "0000000000055", "AAAAAA"}, Case{"123", "0000000001236", "AAAAAA"},
          Case{"55", "0000000000550", "AAAAAA"}, Case{"1234567890123", "1234567890128", "AABABB"}}) {
        SCOPED_TRACE(c.number);
        const std::optional<Ean13> e = Ean13::forNumber(c.number);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, c.code);
        QString expected = "101";
        // Positions 1 to 6 make the left half in the case's sets; position 0 draws no bars and
        // only chooses those sets.
        for (int j = 1; j <= 6; ++j) expected += pattern(c.sets[j - 1], e->code.at(j).digitValue());
        expected += "01010";
        for (int j = 7; j <= 12; ++j) expected += pattern('C', e->code.at(j).digitValue());
        expected += "101";
        EXPECT_EQ(modules(*e), expected);
    }
}

TEST(Ean13Test, DataDigitsArePaddedCutAndReadNonDigitsAsZero) {
    EXPECT_EQ(Ean13::dataDigits("5"), "000000000005");
    EXPECT_EQ(Ean13::dataDigits("1234567890123"), "123456789012");
    // A non-digit still takes its place as 0, so "2,5" keeps three characters and pads to
    // 000000000205.
    EXPECT_EQ(Ean13::dataDigits("-3"), "000000000003");  // "-" counts as 0
    EXPECT_EQ(Ean13::dataDigits("2,5"), "000000000205");
    EXPECT_FALSE(Ean13::forNumber("abc"));
    EXPECT_FALSE(Ean13::forNumber(""));
    // libzint is only ever given 12 digits.
    EXPECT_FALSE(Ean13::encode("5"));
    EXPECT_FALSE(Ean13::encode("1234567890123"));
}

class Ean13DrawingTest : public RecordingPrinterTest {};

TEST_F(Ean13DrawingTest, BarsFallOnTheModuleGridAtTheirHeights) {
    // The cursor is set before drawing and checked after it, so drawEan13 must leave the printer
    // position as it found it.
    const Ean13 e = *Ean13::forNumber("5");
    printer().setCurrentX(500);
    printer().setCurrentY(700);
    drawEan13(printer(), e, QPointF(200, 1900));
    EXPECT_EQ(printer().currentX(), 500);
    EXPECT_EQ(printer().currentY(), 700);
    ASSERT_TRUE(printer().endDoc());
    QList<double> xs;
    for (const PrintItem &i : printers->documents()[0].items) {
        ASSERT_EQ(i.kind, PrintItem::FilledBox);
        // Each bar is one module, 15 units wide, and starts 90 below the given origin.
        EXPECT_EQ(i.to.x() - i.at.x(), 15);
        EXPECT_EQ(i.at.y(), 1990);
        xs << i.at.x() - 200;
    }
    // Where the bars stand: the guards, and digit 5 (set C "1001110") at right position 6.
    EXPECT_EQ(xs.mid(0, 2), QList<double>({135, 165}));
    // With 15-unit modules, x 135 and 165 are modules 9 and 11, after nine blank modules. The
    // centre guard's bars fall on modules 55 and 57, and the end guard's on 101 and 103.
    EXPECT_TRUE(xs.contains(825) && xs.contains(855));
    EXPECT_EQ(xs.mid(xs.size() - 2), QList<double>({1515, 1545}));
    // The right half opens at module 59 (x 885). The sixth right digit starts five 105-unit digits
    // later, and its bars at pattern modules 0, 3, 4 and 5 give k = 1, 4, 5, 6 counted from 870.
    for (int k : {1, 4, 5, 6}) EXPECT_TRUE(xs.contains(870 + 105 * 5 + 15 * k)) << k;
    const QList<PrintItem> items = printers->documents()[0].items;
    EXPECT_EQ(items.first().to.y(), 1900 + 840);
    for (const PrintItem &i : items) {
        const double x = i.at.x() - 200;
        const double bottom = i.to.y() - 1900;
        // Outer guard bars reach 840 below the origin, centre guard bars 765 and data bars 690.
        const double expected = x <= 165 || x >= 1515 ? 840 : x == 825 || x == 855 ? 765 : 690;
        EXPECT_EQ(bottom, expected) << x;
    }
    EXPECT_TRUE(printers->documents()[0].texts().isEmpty());  // first digit 0: no text
}

TEST_F(Ean13DrawingTest, AFirstDigitOtherThanZeroIsPrintedLeftOfTheStartGuard) {
    drawEan13(printer(), *Ean13::forNumber("1234567890123"), QPointF(200, 1900));
    ASSERT_TRUE(printer().endDoc());
    const QList<PrintItem> texts = printers->documents()[0].texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].text, "1");
    // The digit stands 20 units left of the origin and 700 below it.
    EXPECT_EQ(texts[0].at, QPointF(180, 2600));
}
