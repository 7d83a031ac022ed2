#pragma once
// The supplier register (table fornecedores) without its widgets: the list in name order, the
// search, and the three states (browse, new, edit) of the window fornecedores. A supplier's name
// is what its expenses (despesas.fornecedor) carry, so a rename carries them along in the same
// transaction. The home address of a new supplier follows the partner register's rule.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "registers/recordregister.h"
#include "tickets/partners.h"

class Database;
struct ReportDefinition;

// A supplier is a contact row: the partner's columns but paga.
using Supplier = ContactRow;

namespace Suppliers {
// Every supplier in name order (as the database orders names), then by key.
QList<Supplier> all(const Database &db);
// Every supplier in the table's stored order (the expenses window's list).
QList<Supplier> inStoredOrder(const Database &db);
std::optional<Supplier> byKey(const Database &db, qint64 codigo);
// The supplier sheet, report file "fornecedores.rpt": one supplier chosen by its key ("codigo").
const ReportDefinition &sheet();
}  // namespace Suppliers

class SupplierRegister : public RecordRegister<Supplier, ContactBoxes> {
  public:
    using Boxes = ContactBoxes;
    using Field = PartnerRegister::Field;

    explicit SupplierRegister(const Database &db);

    // The window becomes active: browse, the list read again, its first supplier current.
    using RegisterModel::activate;

    const QList<Supplier> &suppliers() const { return rows_; }
    const Supplier *currentSupplier() const { return currentRow(); }

    // What the boxes show: the current (or edited) supplier; for a new one empty boxes with
    // today's date as its registration date.
    static Boxes boxesOf(const Supplier &s) { return Contacts::boxesOf(s); }

    // Salvar shows why a save is refused, stores the supplier (a rename with its expenses) in one
    // transaction, and goes back to browse at the first supplier by name. Apagar deletes at once,
    // without a question.

    // Imprimir: the sheet of the supplier on display as stored, in the preview window.
    void imprimir() const;

    // The text a box takes when it gets the focus (the home address of a new supplier).
    QString focusDefault(Field field, const QString &text) const;

  private:
    std::optional<QList<Supplier>> read() const override;
    Boxes shown(const Supplier &s) const override { return boxesOf(s); }
    Boxes newBoxes() const override;
    void preparingNew() override;
    bool validate(Boxes &boxes) override;
    bool write(const Boxes &boxes) override;
    bool remove(qint64 key) override;

    QDate stamped_;                   // the registration date Novo put on the new supplier
    std::optional<Supplier> stored_;  // the edited supplier as stored, read by the save
    QDate date_;                      // the registration date the save stores
};
