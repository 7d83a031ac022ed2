#pragma once
// The partner register (table clientes) without its widgets: the list in name order, the search,
// and the three states of the register (browse, new, edit) with Novo, Modificar, Salvar, Apagar
// and the cancel. The full register (cliente) and the quick register of the ticket desk (cliente2)
// share it.
//
// A partner's name is the key that tickets (passagens.agente) and the agent ledger (credito.agente,
// debito.agente) hold, so a rename rewrites those rows in the same transaction as the partner row,
// and no two partners may carry the same name.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "registers/registerstate.h"

class Database;
struct ReportDefinition;

struct Partner {
    qint64 codigo = -1;  // CódigoCliente; -1 for a partner not stored yet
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
    QDate datacadastro;  // registration date; the "Data Nasc.:" box edits it too
    QString bairro;
    QVariant comissao;  // commission percent; null when never set
    bool paga = false;  // the commission is paid on board
};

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
// The partner sheet, report file "cliente.rpt": one partner chosen by its key (parameter "codigo").
const ReportDefinition &sheet();
// A phone box as it is left: 10 digits read "(24) 3333-4444", 11 (a mobile) "(24) 99988-7766";
// any other text stays as typed.
QString phoneText(const QString &typed);
}  // namespace Partners

class PartnerRegister {
  public:
    enum class Kind { Full, Quick };
    using State = RegisterMode;
    // The boxes whose text a focus can default.
    enum class Field { Cidade, Estado, Cep };

    // The field boxes as the window shows them, in their texts.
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
        QString nascimento;  // "dd/MM/yyyy" or empty
        QString email;
        QString obs;
        QString id;  // commission
        bool paga = false;

        bool operator==(const Boxes &) const = default;
    };

    PartnerRegister(const Database &db, Kind kind);

    Kind kind() const { return kind_; }
    State state() const { return reg_.mode(); }

    // The window becomes active: back to browse with the list read again and its first partner
    // current; the quick register goes on into Novo with the name typed at the desk.
    void activate(const QString &quickName = {});

    const QList<Partner> &partners() const { return partners_; }
    // Index of the current partner in partners(); -1 when none.
    int current() const { return reg_.current(); }
    const Partner *currentPartner() const;
    // The list is hidden after a search that matched nothing.
    bool listVisible() const { return reg_.listVisible(); }
    // A line of the list chosen.
    void select(int index);

    // Each change of the search text: the first partner in name order whose name begins with the
    // text (case and blanks count) becomes current. Without a match the list hides and no partner
    // is current. True on a match.
    bool search(const QString &text);

    // What the boxes show now: the current partner in browse; in new, empty boxes.
    Boxes shownBoxes() const;
    static Boxes boxesOf(const Partner &p);

    // Novo: a blank partner stamped with today's date. The quick register puts quickName in its name.
    void novo(const QString &quickName = {});
    // Modificar: edits the current partner. False (nothing changes) when none is current.
    bool modificar();
    // Salvar: checks the boxes, shows why a save is refused, and stores the partner (with the
    // rename of its tickets and ledger rows) in one transaction. True when saved: the register is
    // back in browse at the first partner in name order.
    bool salvar(Boxes boxes);
    // The commission the last save stored, as the quick register hands it to the desk ("0" for none).
    QString savedCommission() const { return savedCommission_; }
    QString savedName() const { return modificado_; }
    // Apagar (edit only): the full register asks first. True when the partner was deleted.
    bool apagar();
    // The cancel of new or edit: back to browse, nothing stored.
    void cancel();
    // Imprimir: the sheet of the partner on display as stored (a new partner is not stored yet, so
    // its sheet is empty), in the preview window. Shows why when the report cannot run.
    void imprimir() const;

    // "&Cancelar" in new and edit; in browse "&Sair" until the first save, cancel or delete.
    QString sairCaption() const;
    QString atual() const { return atual_; }

    // The text a box takes when it gets the focus: the home city, state or postal code, but only
    // for an empty box of a new partner. Any other box keeps its text.
    QString focusDefault(Field field, const QString &text) const;
    // The rule itself, for any register whose new rows default to the home address.
    static QString homeDefault(Field field, bool newRow, const QString &text);

  private:
    void reload();
    void toBrowse();

    const Database &db_;
    Kind kind_;
    RegisterState reg_;
    QList<Partner> partners_;
    qint64 editing_ = -1;  // key of the partner being edited
    QDate stamped_;        // the registration date Novo put on the new partner
    QString newName_;      // the quick register's new partner starts with the desk's text
    QString atual_;
    QString modificado_;
    QString savedCommission_;
};
