#pragma once
// The product register (table produtos) without its widgets: the list, the search, the three states
// browse / new / edit with Novo, Modificar, Salvar, Apagar and the cancel, and what a save or a
// delete does beyond the row: the product's open consumption lines repriced in the same
// transaction, the terminals' product list rebuilt, and terminals 1 to 4 dropped so that they
// reconnect and fetch it.
//
// The list is in name order until the first Novo, in code order from then on for as long as the
// register lives (the window is loaded once per run).
#include <QList>
#include <QString>
#include <QStringList>

#include "registers/registerstate.h"
#include "stock/productrows.h"

class Database;

class ProductRegister {
  public:
    using State = RegisterMode;

    // The boxes of the window, as texts and ticks.
    struct Boxes {
        QString cliente;      // name
        QString vlrvenda;     // price, as typed ("6,00", "R$6,00")
        QString Combo1;       // group
        QString obs;          // notes
        bool Check1 = false;  // "Disponivel"
        bool Check2 = false;  // "Não Tributa 10 % (comissão)"
        bool Check3 = false;  // "Não imprimi comprovante"
        bool Check4 = false;  // "Iimprimi recibo"
        QString Text6;        // crew percentage
        QString Combo2;       // option-list number
        QString Text5;        // picture name
        bool operator==(const Boxes &) const = default;
    };

    explicit ProductRegister(const Database &db);

    // Form_Load: browse, the list in name order with its first product current, the groups read.
    void load();

    State state() const { return reg_.mode(); }
    // The buttons the state allows, and the exit caption.
    const RegisterState &states() const { return reg_; }
    bool codeOrder() const { return codeOrder_; }
    const QList<ProductRow> &products() const { return products_; }
    const QStringList &groups() const { return groups_; }
    // Index of the current product in products(); -1 when none.
    int current() const { return reg_.current(); }
    const ProductRow *currentProduct() const;
    // A line of the list chosen (browse only: the list is disabled otherwise).
    void select(int index);

    // Each change of the search text: the first product in the list's order whose name begins with
    // the text (case, accents and blanks count); an empty text the first product. Without a match no
    // product is current. In new and edit it moves the list only. True on a match.
    bool search(const QString &text);

    // What the boxes show: the current product in browse (empty boxes when none); the pending
    // product in new and edit.
    Boxes shownBoxes() const;
    static Boxes boxesOf(const ProductRow &p);

    // The number the last Novo computed (the hidden Text2); 0 before any.
    qint64 newNumber() const { return newNumber_; }

    // Novo: the list turns to code order (the current product stays current), a blank product with
    // the next number.
    void novo();
    // Modificar: edits the current product. False (nothing changes) when none is current.
    bool modificar();
    // Salvar: checks the boxes (says why a save is refused; the state stays), then stores the product
    // and reprices its lines in one transaction. True when saved: browse at the list's first product,
    // the terminals refreshed.
    bool salvar(const Boxes &typed);
    // Apagar (edit only): asks first. True when the product was deleted; the terminals are
    // refreshed as after a save.
    bool apagar();
    // The cancel of new and edit: nothing stored; the product current before Novo or Modificar is
    // current again.
    void cancel();

    // "Cancelar" in new and edit; in browse "&Sair" until the first save, cancel or delete, "Sair"
    // afterwards.
    QString sairCaption() const;

    // The picture file a product's picture name shows, under imagens/: the named file; "Sem Imagem.jpg"
    // for an empty name, a name with a folder part or a missing file; empty when that is missing too.
    static QString picturePath(const QString &imagem);

  private:
    bool reload();
    // Makes the product with this key current; none when it is not in the list.
    void selectKey(qint64 codigo);
    void refreshTerminals();

    const Database &db_;
    RegisterState reg_;
    bool codeOrder_ = false;
    QList<ProductRow> products_;
    QStringList groups_;
    ProductRow pending_;  // the product being added or edited
    qint64 before_ = -1;  // key of the product current at Novo or Modificar
    qint64 newNumber_ = 0;
};
