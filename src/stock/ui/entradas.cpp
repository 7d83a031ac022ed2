#include "stock/ui/entradas.h"

#include "platform/formats.h"
#include "platform/money.h"
#include "platform/ui/forms.h"

namespace {
const StockMovementFace kGoodsInFace{
    .direction = StockDirection::goodsIn,
    .objectName = "ENTRADAS",
    .caption = QStringLiteral("Entrada de Mercadorias"),
    .stockTitles = {QStringLiteral("artigo"), QStringLiteral("quantidade")},
    .stockCells =
        [](const StockItem &i) {
            return QStringList{i.artigo, StockItems::quantityText(i.quantidade)};
        },
    .stockBackground = QColor(255, 255, 128),
    .stockWidth = 4000,
    .stockHeight = 5000,
    .itemTitle = QStringLiteral("Produtos a Incluir"),
    .itemInitial = QColor(128, 255, 128),
    .inputInitial = QColor(128, 128, 255),
    .dateShown = true,
    .valorTitle = QStringLiteral("Valor"),
    .placeTitle = QStringLiteral("Origem"),
    .bookedTitle = QStringLiteral("Lista de Produtos"),
    .bookedTitles = {QStringLiteral("artigo"), QStringLiteral("quantidade"), QStringLiteral("data"),
                     QStringLiteral("valor"), QStringLiteral("admin")},
    .bookedFields = {BookedField::Artigo, BookedField::Quantidade, BookedField::Data, BookedField::Valor,
                     BookedField::Admin},
    .bookedCells =
        [](const StockMovementRow &r) {
            return QStringList{r.artigo, StockItems::quantityText(r.quantidade),
                               r.data.isValid() ? Format::shortDate(r.data) : QString(),
                               r.valor.isNull() ? QString() : Format::currency(Money::fromVariant(r.valor)),
                               r.admin};
        },
    .choosesOnMove = false,
    .removal = true,
};
}  // namespace

ENTRADAS::ENTRADAS() : StockMovementWindow(kGoodsInFace) {}

void ENTRADAS::leave() {
    leaving_ = true;
    forms().unload<::ENTRADAS>();
}
