#pragma once
// The expenses window (despesas, "LANÇAMENTOS") without its widgets: the suppliers, the chosen
// supplier's expenses by date, a new expense, storing it, and the readiness rule of "Grava
// Lançamento". The end-of-day payouts read the expenses dated on the day.
//
// The entry boxes always show the current expense (or the new one being typed, while no listed
// expense is current). Whatever leaves the row (another expense or supplier chosen, "Novo
// Lançamento", "Inclui Fornecedor", the window left) first settles it in one step (leaveRow): a
// change to a stored expense is written, and a new expense is stored once, for the supplier it was
// begun for, as "Grava Lançamento" stores it; one with no amount is given up only when the crew
// says so. Nothing is written into a row the crew did not pick.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "stock/suppliers.h"

class Database;

struct Expense {
    qint64 codigo = -1;  // CódigoDaDespesa; -1 for the new expense
    QString fornecedor;
    QString tipo;       // TipoDeDespesa
    QVariant quantia;   // QuantiaGasta; null when none
    QString descricao;  // Descrição
    QDate data;         // DataDaCompra
    QString situacao;   // situação
    QString bak2, bak3, bak4;
};

class Expenses {
  public:
    static const QStringList kTypes;     // "MANUTENÇÃO", "MELHORAMENTO", "AVULSO", "EXTRA", "AUTORIZAÇÃO"
    static const QStringList kStatuses;  // "PAGO", "A PAGAR"
    // The column names of despesas in table order, as the list heads them.
    static const QStringList kColumns;

    // The entry boxes in their texts.
    struct Boxes {
        QString tipo;       // Combo1
        QString valor;      // Text1
        QString situacao;   // Combo2
        QDate data;         // the date picker
        QString descricao;  // Text2
        bool operator==(const Boxes &) const = default;
    };

    explicit Expenses(const Database &db);

    // The window opens: no supplier chosen, every expense listed, the first one current; the boxes
    // show it, or the opening choices ("MELHORAMENTO", "A PAGAR", today) when there is none.
    void load();
    // The supplier list is read again (after the supplier register closed); the chosen supplier is
    // found again by its key, under its new name, or none is chosen when it was deleted: then every
    // expense is listed with none current, and the boxes are cleared and unusable until a row is
    // picked.
    void reloadSuppliers();

    const QList<Supplier> &suppliers() const { return suppliers_; }
    // Label1: the chosen supplier's name; empty until one is chosen.
    const QString &chosenSupplier() const { return chosenSupplier_; }
    // "Novo Lançamento" is usable once a supplier is chosen.
    bool canStartNew() const { return supplierChosen_; }
    // The entry boxes are usable from the first "Novo Lançamento" on, over the expense they show: a
    // listed one current or a new one typed.
    bool boxesEnabled() const { return boxesOpened_ && (newPending_ || current_ >= 0); }
    // "Grava Lançamento": usable once a box was left with type, status and amount holding text.
    bool canStore() const { return canStore_; }

    const QList<Expense> &expenses() const { return expenses_; }
    // The listed expense the boxes show; -1 while a new one is typed, or when none is listed.
    int current() const { return current_; }
    // The supplier list's row of the chosen supplier; -1 when none is chosen.
    int chosenSupplierRow() const;
    bool newPending() const { return newPending_; }
    // What the boxes show now.
    const Boxes &boxes() const { return boxes_; }

    // A box was left with these texts: they belong to the current (or new) expense; the
    // readiness rule is applied.
    void boxLeft(const Boxes &b);
    // A supplier of the list chosen: the row is left first (false, nothing else changes, when it
    // cannot be); the list then shows its expenses by date.
    bool chooseSupplier(int index, const Boxes &b);
    // An expense of the list chosen, after the row is left (false, nothing else changes, when it
    // cannot be).
    bool chooseExpense(int index, const Boxes &b);
    // "Novo Lançamento": the row is left as when another expense is chosen (false, nothing else
    // done, when it cannot be); then a new expense of type "MANUTENÇÃO", status "PAGO", dated today,
    // with no listed expense current.
    bool novo(const Boxes &b);
    // "Inclui Fornecedor", before the supplier register opens: the row is left as when another
    // expense is chosen (false, nothing else done, when it cannot be), but a new expense not yet
    // ready stays typed. The window then carries on as it was.
    bool keepBeforeRegister(const Boxes &b);
    // Why the amount box's text is refused, where it is typed and wherever an expense is stored;
    // empty when it is taken. An expense is an amount up to the bound of a unit price
    // (orders/linequantity.h; nothing paid out of the day's cash passes it, and the payouts' "Repasse"
    // shows it whole), counted to the cent as the list shows it: "Valor não pode ser em branco" for an
    // empty box (a stored expense keeps its amount), "Valor inválido em \"Valor\"" for a text that is
    // no amount or a negative one, "Valor acima do limite (no máximo R$ 99.999,99)" past the bound.
    static QString valueRefusal(const QString &valor);

    // "Grava Lançamento": stores the new expense (once), else the changes to the current one, with
    // the amount to the cent; a refused amount is told and nothing is stored. True when stored.
    bool grava(const Boxes &b);
    // The window is left: as when another expense is chosen. False when the row cannot be left.
    bool leave(const Boxes &b);

  private:
    // Type, status and amount hold text: a new expense can be stored.
    static bool ready(const Boxes &b);
    void readExpenses(qint64 makeCurrent = -1);
    void showCurrent();
    // The boxes with no expense to show.
    Boxes openingBoxes() const;
    // Stores the boxes into the current stored expense when they differ from it.
    bool saveChanges(const Boxes &b);
    // The one step that decides what leaving the row does, whatever leaves it. A change to the
    // current stored expense is written. A new expense with nothing typed in it is given up. One with
    // an amount is stored, a type or status emptied beside it too, as a stored expense's change is
    // (an amount that is no amount is refused as there, and stays typed). One with something typed
    // but no amount is never stored, nor given up without a word: the crew is asked "O lançamento
    // novo não tem valor. Descartar?" (yes/no, No at Enter); yes gives it up, no keeps it typed.
    // newStaysTyped: the window carries on, and a new expense not yet ready stays typed, nothing
    // asked. False, nothing else done, when the row cannot be left.
    bool leaveRow(const Boxes &b, bool newStaysTyped = false);
    bool store(const Boxes &b);

    const Database &db_;
    QList<Supplier> suppliers_;
    QString chosenSupplier_;
    qint64 chosenKey_ = -1;  // CódigoCliente of the chosen supplier
    bool supplierChosen_ = false;
    QList<Expense> expenses_;
    int current_ = -1;
    bool newPending_ = false;
    bool boxesOpened_ = false;  // by the first "Novo Lançamento"
    bool canStore_ = false;
    Boxes boxes_;
    Boxes newOpened_;  // what the new expense opened with: nothing typed in it while they are shown
};
