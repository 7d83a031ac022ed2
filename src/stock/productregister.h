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

#include "registers/recordregister.h"
#include "stock/productrows.h"

class Database;

// The boxes of the register's window, as texts and ticks.
struct ProductBoxes {
    QString name;                  // cliente
    QString price;                 // vlrvenda, as typed ("6,00", "R$6,00")
    QString group;                 // Combo1
    QString obs;                   // notes
    bool available = false;        // Check1 "Disponivel"
    bool noServiceCharge = false;  // Check2 "Não Tributa 10 % (comissão)"
    bool noOrderSlip = false;      // Check3 "Não imprimi comprovante"
    bool printsReceipt = false;    // Check4 "Iimprimi recibo"
    QString crewPercentage;        // Text6
    QString optionList;            // Combo2, the option-list number
    QString picture;               // Text5, the picture name
    bool operator==(const ProductBoxes &) const = default;
};

class ProductRegister : public RecordRegister<ProductRow, ProductBoxes> {
  public:
    using Boxes = ProductBoxes;

    explicit ProductRegister(const Database &db);

    // Form_Load: browse, the list in name order with its first product current, the groups read.
    void load();

    bool codeOrder() const { return codeOrder_; }
    const QList<ProductRow> &products() const { return rows_; }
    const QStringList &groups() const { return groups_; }
    const ProductRow *currentProduct() const { return currentRow(); }
    // A line of the list chosen: browse only (the list is disabled otherwise). The search (case,
    // accents and blanks count) moves the list only in new and edit.

    // What the boxes show: the current product in browse (empty boxes when none); the pending
    // product in new and edit.
    static Boxes boxesOf(const ProductRow &p);

    // Why the crew-percentage box's text is refused, where it is typed and at Salvar; empty when it
    // is taken (also empty: no share). The crew's share is a percentage of the product's sales from 0
    // to 100 (orders/linequantity.h): "Valor inválido em \"Porcentagem paga à tripulação\"" for a
    // text that is no number or a negative one, "Porcentagem paga à tripulação acima do limite (no
    // máximo 100 %)" past it.
    static QString crewRefusal(const QString &text);
    // The last Salvar was refused for its crew percentage (the window puts the focus there).
    bool crewRefused() const { return crewRefused_; }

    // The number the last Novo computed (the hidden Text2); 0 before any.
    qint64 newNumber() const { return newNumber_; }

    // Novo: the list turns to code order (the current product stays current), a blank product with
    // the next number. Salvar checks the boxes (says why a save is refused; the state stays), then
    // stores the product and reprices its lines in one transaction; the terminals are refreshed.
    // Apagar asks first; the terminals are refreshed as after a save. The cancel makes the product
    // current before Novo or Modificar current again. The exit caption is "Cancelar" while a product
    // is pending.

    // The picture file a product's picture name shows, under imagens/: the named file; "Sem Imagem.jpg"
    // for an empty name, a name with a folder part, a missing file or one of the live database's
    // files; empty when that is missing too.
    static QString picturePath(const QString &imagem);

  private:
    std::optional<QList<ProductRow>> read() const override;
    Boxes shown(const ProductRow &p) const override { return boxesOf(p); }
    Boxes newBoxes() const override { return boxesOf(pending_); }
    void preparingNew() override;
    void startingEdit(int index) override;
    bool validate(Boxes &boxes) override;
    bool write(const Boxes &boxes) override;
    bool remove(qint64 key) override;
    void cancelled() override;
    void committed(Change change) override;
    // Makes the product with this key current; none when it is not in the list.
    void selectKey(qint64 codigo);

    bool codeOrder_ = false;
    QStringList groups_;
    ProductRow pending_;  // the product being added or edited
    qint64 before_ = -1;  // key of the product current at Novo or Modificar
    qint64 newNumber_ = 0;
    bool crewRefused_ = false;
};
