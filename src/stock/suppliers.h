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

#include "registers/registerstate.h"
#include "tickets/partners.h"

class Database;
struct ReportDefinition;

struct Supplier {
    qint64 codigo = -1;  // CódigoCliente; -1 for a supplier not stored yet
    QString nome;
    QString endereco;
    QString cidade;
    QString estado;
    QString cep;
    QString cpf;
    QString cnpj;
    QString telefone;
    QString ramal;
    QString celular;
    QString email;
    QString observacoes;
    QDate datacadastro;
    QString bairro;
    QVariant comissao;
};

namespace Suppliers {
// The column names in table order, as the lists head them.
extern const QStringList kColumns;
// Every supplier in name order (as the database orders names), then by key.
QList<Supplier> all(const Database &db);
// Every supplier in the table's stored order (the expenses window's list).
QList<Supplier> inStoredOrder(const Database &db);
std::optional<Supplier> byKey(const Database &db, qint64 codigo);
// The texts of one supplier's list row, column by column.
QStringList rowTexts(const Supplier &s);
// The supplier sheet, report file "fornecedores.rpt": one supplier chosen by its key ("codigo").
const ReportDefinition &sheet();
}  // namespace Suppliers

class SupplierRegister {
  public:
    using State = RegisterMode;
    using Field = PartnerRegister::Field;

    // The entry boxes as the window shows them, in their texts.
    struct Boxes {
        QString cliente;
        QString endereco;
        QString cidade;
        QString bairro;
        QString estado;
        QString telefone;  // masked texts are empty when nothing was typed
        QString celular;
        QString cep;
        QString cpf;         // the "CNPJ :" box (column cnpj)
        QString nascimento;  // registration date "dd/MM/yyyy" or empty
        QString email;
        QString obs;
        bool operator==(const Boxes &) const = default;
    };

    explicit SupplierRegister(const Database &db);

    State state() const { return reg_.mode(); }
    const RegisterState &states() const { return reg_; }

    // The window becomes active: browse, the list read again, its first supplier current.
    void activate();

    const QList<Supplier> &suppliers() const { return suppliers_; }
    int current() const { return reg_.current(); }
    const Supplier *currentSupplier() const;
    bool listVisible() const { return reg_.listVisible(); }
    void select(int index);
    // Each change of the search text; see RegisterState::search. While a supplier is pending the
    // boxes keep showing it.
    bool search(const QString &text);

    // What the boxes show: the current (or edited) supplier; for a new one empty boxes with
    // today's date as its registration date.
    Boxes shownBoxes() const;
    static Boxes boxesOf(const Supplier &s);

    // Novo: a blank supplier registered today. False outside browse.
    bool novo();
    // Modificar: edits the current supplier. False when none is current or outside browse.
    bool modificar();
    // Salvar: shows why a save is refused, stores the supplier (a rename with its expenses) in
    // one transaction, and goes back to browse at the first supplier by name.
    bool salvar(const Boxes &boxes);
    // Apagar (edit only): deletes at once, without a question.
    bool apagar();
    void cancel();
    // Imprimir: the sheet of the supplier on display as stored, in the preview window.
    void imprimir() const;

    QString sairCaption() const { return reg_.exitCaption(); }
    // The text a box takes when it gets the focus (the home address of a new supplier).
    QString focusDefault(Field field, const QString &text) const;

  private:
    void reload();
    const Supplier *edited() const;

    const Database &db_;
    RegisterState reg_;
    QList<Supplier> suppliers_;
    qint64 editing_ = -1;
    QDate stamped_;
};
