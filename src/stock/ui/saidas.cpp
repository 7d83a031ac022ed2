#include "stock/ui/saidas.h"

#include "platform/formats.h"
#include "platform/ui/forms.h"

namespace {
QString goodsOutCell(const QVariant &v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) return Format::plainNumber(v.toDouble());
    return v.toString();
}

const StockMovementFace kGoodsOutFace{
    .direction = StockDirection::goodsOut,
    .objectName = "saidas",
    .caption = QStringLiteral("Saida de Mercadorias"),
    .stockTitles = {QStringLiteral("codigodoproduto"), QStringLiteral("Artigo"), QStringLiteral("UINIDADE"),
                    QStringLiteral("Est."), QStringLiteral("obs"), QStringLiteral("minimo"),
                    QStringLiteral("bac"), QStringLiteral("SETOR"), QStringLiteral("BAC2"),
                    QStringLiteral("BAC3")},
    .stockCells =
        [](const StockItem &i) {
            return QStringList{
                QString::number(i.codigo), i.artigo, i.unidade, StockItems::quantityText(i.quantidade), i.obs,
                goodsOutCell(i.minimo),    i.bac,    i.setor};
        },
    .stockBackground = QColor(),
    .stockWidth = 7000,
    .stockHeight = 3000,
    .itemTitle = QStringLiteral("Produto a ser Retirado"),
    .itemInitial = QColor(0, 0, 255),
    .inputInitial = QColor(192, 255, 255),
    .dateShown = false,
    .valorTitle = QStringLiteral("Destino"),
    .placeTitle = QStringLiteral("Destino"),
    .bookedTitle = QStringLiteral("Lista de Produtos Retirados"),
    .bookedTitles = {QStringLiteral("codigo"), QStringLiteral("Artigo"), QStringLiteral("Qua"),
                     QStringLiteral("data"), QStringLiteral("valor"), QStringLiteral("admin"),
                     QStringLiteral("Destino"), QStringLiteral("bak2"), QStringLiteral("bak3")},
    .bookedFields = {BookedField::Codigo, BookedField::Artigo, BookedField::Quantidade, BookedField::Data,
                     BookedField::Valor, BookedField::Admin, BookedField::Bak, BookedField::Bak2,
                     BookedField::Bak3},
    .bookedCells =
        [](const StockMovementRow &r) {
            return QStringList{QString::number(r.codigo),
                               r.artigo,
                               StockItems::quantityText(r.quantidade),
                               r.data.isValid() ? Format::shortDate(r.data) : QString(),
                               goodsOutCell(r.valor),
                               r.admin,
                               r.bak,
                               r.bak2,
                               r.bak3};
        },
    .choosesOnMove = true,
    .removal = false,
};
}  // namespace

saidas::saidas() : StockMovementWindow(kGoodsOutFace) {}

void saidas::leave() {
    hide();
}
