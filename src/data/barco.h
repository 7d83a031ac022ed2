#pragma once
// The settings rows of barco. A row is reached by its position in key order (1-based), a field by
// its column position (0 the key, 1..6 the values); each cell has a meaning of its own, and code
// names it by that meaning:
//     Barco::field(db, Barco::ticketPrice)
//     Barco::setFields(db, {{Barco::openingCash, "100"}, {Barco::coverCharge, 12.5}})
//     Barco::role(PrinterRole::General).index
// The names are the only place that knows the numbers; a named cell outside rows 1..13 or
// fields 1..6 does not compile.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <utility>

class Database;

[[noreturn]] void badBarcoField(int row, int field);

// One cell of barco.
struct BarcoField {
    int row;    // 1..13, position in key order
    int field;  // 1..6, column position

    constexpr BarcoField(int r, int f) : row(r), field(f) {
        // Not a constant expression, so a named cell outside the table does not compile.
        if (r < 1 || r > 13 || f < 1 || f > 6) badBarcoField(r, f);
    }
    friend constexpr bool operator==(const BarcoField &, const BarcoField &) = default;
};

// The printer roles, rows 2 to 6 in this order.
enum class PrinterRole { Bar, Kitchen, Reports, Comandas, General };
// The passenger kinds of the per-kind switches of rows 11 to 13.
enum class PassengerKind { Adulto, Meia, Free, Cortesia };

class Barco {
  public:
    static constexpr int kRows = 13;
    static constexpr int kFields = 7;

    // Row 1: the day.
    static constexpr BarcoField lastLoginUser{1, 1};  // name of the user of the last login
    static constexpr BarcoField row1Ativo{1, 2};      // written by nobody; copied to the console's boatActive
    static constexpr BarcoField ticketPrice{1, 3};    // full passage price (number)
    static constexpr BarcoField coverCharge{1, 4};    // cover charge per person (number)
    static constexpr BarcoField lastLoginTime{1, 5};  // date and time of the last login, as text
    static constexpr BarcoField openingCash{1, 6};    // opening cash, as typed

    // Rows 2 to 6: a printer role's switch (number 0/1), device name and printer index (text).
    struct RoleFields {
        BarcoField enabled;
        BarcoField deviceName;
        BarcoField index;
    };
    static constexpr RoleFields role(PrinterRole r) {
        switch (r) {
            case PrinterRole::Bar:
                return {{2, 2}, {2, 5}, {2, 6}};
            case PrinterRole::Kitchen:
                return {{3, 2}, {3, 5}, {3, 6}};
            case PrinterRole::Reports:
                return {{4, 2}, {4, 5}, {4, 6}};
            case PrinterRole::Comandas:
                return {{5, 2}, {5, 5}, {5, 6}};
            case PrinterRole::General:
                break;
        }
        return {{6, 2}, {6, 5}, {6, 6}};
    }

    // Row 7: the printed texts and the receipt's charge switches.
    static constexpr BarcoField reportHeader{7, 1};   // closing report header
    static constexpr BarcoField serviceSwitch{7, 2};  // "Imprimir taxa de serviço 10%"
    static constexpr BarcoField coverSwitch{7, 4};    // "Imprimir taxa de couvert"
    static constexpr BarcoField comandaFooter{7, 5};  // end of the comanda receipt
    static constexpr BarcoField comandaHeader{7, 6};  // first line of the comanda receipt
    // Row 8: the point of sale, and copies of row 7's two switches.
    static constexpr BarcoField pointOfSaleName{8, 1};
    static constexpr BarcoField serviceSwitchCopy{8, 2};
    static constexpr BarcoField coverSwitchCopy{8, 4};
    // Row 9 holds nothing. Row 10: tourist fee, discounts, exit stub.
    static constexpr BarcoField touristFeeSwitch{10, 2};  // "Imprimir sustentabilidade"
    static constexpr BarcoField touristFee{10, 3};        // per person (number)
    static constexpr BarcoField serviceDiscount{10, 4};   // percent (number)
    static constexpr BarcoField coverDiscount{10, 5};     // percent (text)
    static constexpr BarcoField exitStubSwitch{10, 6};    // "Imprimir comprovante de saida" ("0"/"1")
    // Rows 11 to 13: switches by passenger kind.
    static constexpr BarcoField coverChargedFor(PassengerKind k) { return {11, kindField(k)}; }
    static constexpr BarcoField coverOptionalLine{11, 3};  // "imprimir Opcional no couver"
    static constexpr BarcoField averageCounts(PassengerKind k) { return {12, kindField(k)}; }
    static constexpr BarcoField touristFeeFor(PassengerKind k) { return {13, kindField(k)}; }
    static constexpr BarcoField touristFeePerVoucher{13, 3};  // "Cobrado Por Voucher"

    // Name of the column at field position f (0..6); empty when out of range.
    static QString columnName(int field);
    // Fields 2, 3 and 4 are number columns, 5 and 6 text (switches there hold "0"/"1").
    static constexpr bool isNumberColumn(const BarcoField &f) { return f.field >= 2 && f.field <= 4; }

    // The stored value; an invalid QVariant when the row does not exist or cannot be read.
    static QVariant field(const Database &db, const BarcoField &f);
    // Writes the cells, one statement per row, all in one transaction. False, with nothing
    // written, when a row is missing or a write fails.
    [[nodiscard]] static bool setFields(const Database &db,
                                        const QList<std::pair<BarcoField, QVariant>> &values);
    // Row 1 at login: the user's name and the date and time as short date and time text.
    [[nodiscard]] static bool writeLogin(const Database &db, const QString &user, const QDateTime &when);

    static int rowCount(const Database &db);
    // Fields 1..6 of a new row n: printers switched off and none chosen, prices 0, texts empty.
    static QVariantList neutralRow(int row);
    // Adds neutral rows until the table has kRows rows; the number added, -1 on failure.
    [[nodiscard]] static int addMissingRows(const Database &db);

  private:
    static constexpr int kindField(PassengerKind k) {
        switch (k) {
            case PassengerKind::Adulto:
                return 2;
            case PassengerKind::Meia:
                return 4;
            case PassengerKind::Free:
                return 5;
            case PassengerKind::Cortesia:
                break;
        }
        return 6;
    }
};
