#pragma once
// The partner register (table clientes) without its widgets: the list in name order, the search,
// and the three states of the register (browse, new, edit) with Novo, Modificar, Salvar, Apagar
// and the cancel, over the register of records. The full register (cliente) and the quick register
// of the ticket desk (cliente2) share it.
//
// A partner's name is the key that tickets (passagens.agente) and the agent ledger (credito.agente,
// debito.agente) hold, so a rename rewrites those rows in the same transaction as the partner row,
// and no two partners may carry the same name.
//
// A partner is a contact row, the row the supplier register keeps too (table fornecedores, the same
// columns but paga): the shared columns are read, listed, shown and written here, once.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "registers/recordregister.h"

class Database;
class SqlQuery;
struct ReportDefinition;

// A contact row: the columns the partner table (clientes) and the supplier table (fornecedores)
// share, CódigoCliente to comissao, in table order.
struct ContactRow {
    qint64 codigo = -1;  // CódigoCliente; -1 for a row not stored yet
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
    QDate datacadastro;  // registration date; the partner's "Data Nasc.:" box edits it too
    QString bairro;
    QVariant comissao;  // commission percent; null when never set
};

struct Partner : ContactRow {
    bool paga = false;  // the commission is paid on board
};

// The entry boxes both registers show for a contact row, in their texts.
struct ContactBoxes {
    QString name;  // cliente
    QString endereco;
    QString cidade;
    QString bairro;
    QString estado;
    QString telefone;  // masked texts are empty when nothing was typed
    QString celular;
    QString cep;
    QString cnpj;              // cpf, the "CNPJ :" box
    QString registrationDate;  // nascimento: "dd/MM/yyyy" or empty
    QString email;
    QString obs;

    bool operator==(const ContactBoxes &) const = default;
};

// The partner register's boxes: the contact's, its commission and where it is paid.
struct PartnerBoxes : ContactBoxes {
    QString commission;        // id
    bool paidOnBoard = false;  // paga

    bool operator==(const PartnerBoxes &) const = default;
};

namespace Contacts {
// The shared column names in table order, as the lists head them.
extern const QStringList kColumns;
// The SELECT of the shared columns in table order, then `more`, from `table`.
QString select(const QString &table, const QStringList &more = {});
// The shared columns of the query's current row, from its first value on.
void read(const SqlQuery &q, ContactRow &row);
// The texts of one list row, column by column.
QStringList rowTexts(const ContactRow &row);
// What the boxes show for a stored row.
ContactBoxes boxesOf(const ContactRow &row);

// What a register stores for a box left empty: the empty text, or NULL.
enum class Blank { Text, Null };
// The INSERT of the shared columns a save writes, then `more`, into `table`; its values are
// written(), then those of `more`.
QString insert(const QString &table, const QStringList &more = {});
// The UPDATE of those columns, then `more`, of the row whose key is bound last.
QString update(const QString &table, const QStringList &more = {});
// The values of the written columns from the boxes, with the registration date to store.
QVariantList written(const ContactBoxes &boxes, const QDate &registered, Blank blank);
// Whether a row of `table` other than `except` carries exactly this name (case and blanks count).
bool nameTaken(const Database &db, const QString &table, const QString &nome, qint64 except = -1);
}  // namespace Contacts

namespace Partners {
// The operating firm's own address: what an empty city, state or postal code of a new partner
// becomes.
extern const QString kHomeCity;        // "BRUMEL"
extern const QString kHomeState;       // two-letter state code
extern const QString kHomePostalCode;  // "#####-###"

// Every partner in name order (as the database orders names), then by key.
QList<Partner> all(const Database &db);
std::optional<Partner> byKey(const Database &db, qint64 codigo);
// The names in the table's stored order (the ticket desk's agent list).
QStringList namesInStoredOrder(const Database &db);
// Whether a partner other than `except` carries exactly this name (case and blanks count).
bool nameTaken(const Database &db, const QString &nome, qint64 except = -1);
// The partner sheet, report file "cliente.rpt": the partner of that name (parameter "nome"; no two
// partners carry one name).
const ReportDefinition &sheet();
// A phone box as it is left: 10 digits read "(24) 3333-4444", 11 (a mobile) "(24) 99988-7766";
// any other text stays as typed.
QString phoneText(const QString &typed);
}  // namespace Partners

class PartnerRegister : public RecordRegister<Partner, PartnerBoxes> {
  public:
    enum class Kind { Full, Quick };
    using Boxes = PartnerBoxes;
    // The boxes whose text a focus can default.
    enum class Field { Cidade, Estado, Cep };

    PartnerRegister(const Database &db, Kind kind);

    Kind kind() const { return kind_; }

    // The window becomes active: back to browse with the list read again and its first partner
    // current; the quick register goes on into Novo with the name typed at the desk. A partner being
    // typed is kept (false).
    bool activate(const QString &quickName = {});

    const QList<Partner> &partners() const { return rows_; }
    const Partner *currentPartner() const { return currentRow(); }

    // What the boxes show: the current partner in browse; in new, empty boxes (the quick register's
    // with the desk's name).
    static Boxes boxesOf(const Partner &p);

    // Novo: a blank partner stamped with today's date. The quick register puts quickName in its name.
    bool novo(const QString &quickName = {});
    // Salvar checks the boxes, shows why a save is refused, and stores the partner (with the rename
    // of its tickets and ledger rows) in one transaction; then the terminals' partner list is
    // rebuilt. Apagar: the full register asks first.

    // Why the commission box's text is refused, where it is typed and at Salvar; empty when it is
    // taken (also empty, or the empty two-digit mask: 0). A commission is a percentage of the fare
    // from 0 to 100 (orders/linequantity.h): "Valor inválido em \"Comissão\"" for a text that is no
    // number or a negative one, "Comissão acima do limite (no máximo 100 %)" past it.
    static QString commissionRefusal(const QString &box);
    // The last Salvar was refused for its commission (the window puts the focus there).
    bool commissionRefused() const { return commissionRefused_; }

    // The commission the last save stored, as the quick register hands it to the desk ("0" for none).
    QString savedCommission() const { return savedCommission_; }
    // The name the last save was asked to store.
    QString savedName() const { return savedName_; }
    // Imprimir: the sheet of the partner whose name is in the name box (typed, saved or not), as
    // stored, in the preview window. Shows why when the report cannot run.
    void imprimir(const QString &name) const;

    // The partner's name when Modificar began.
    QString nameBeforeEdit() const { return nameBeforeEdit_; }

    // The text a box takes when it gets the focus: the home city, state or postal code, but only
    // for an empty box of a new partner. Any other box keeps its text.
    QString focusDefault(Field field, const QString &text) const;
    // The rule itself, for any register whose new rows default to the home address.
    static QString homeDefault(Field field, bool newRow, const QString &text);

  private:
    std::optional<QList<Partner>> read() const override;
    Boxes shown(const Partner &p) const override { return boxesOf(p); }
    Boxes newBoxes() const override;
    void preparingNew() override;
    void startingEdit(int index) override;
    bool validate(Boxes &boxes) override;
    bool write(const Boxes &boxes) override;
    bool remove(qint64 key) override;
    void committed(Change change) override;

    Kind kind_;
    QDate stamped_;    // the registration date Novo put on the new partner
    QString newName_;  // the quick register's new partner starts with the desk's text
    QString nameBeforeEdit_;
    QString savedName_;
    QString savedCommission_;
    // What the save's check found, for its write: the edited partner as stored, the registration
    // date, the commission, and the commission box as the desk gets it.
    std::optional<Partner> stored_;
    QDate date_;
    double commission_ = 0;
    QString commissionBox_;
    bool commissionRefused_ = false;
};
