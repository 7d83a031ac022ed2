#include "server/ui/servidor.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/ui/forms.h"
#include "state/serverlists.h"

::servidor &Forms::servidor() {
    return form<::servidor>();
}

servidor::servidor() {
    setWindowTitle(QStringLiteral("Servidor"));
    auto *layout = new QGridLayout(this);
    QListWidget **lists[] = {&List8, &List9, &List10, &List11, &List12};
    for (int t = 0; t < ServerLists::kTerminals; ++t) {
        *lists[t] = new QListWidget(this);
        (*lists[t])->setObjectName(QStringLiteral("List%1").arg(8 + t));
        layout->addWidget(
            new QLabel(t < 4 ? QStringLiteral("TERMINAL %1").arg(t + 1) : QStringLiteral("COZINHA"), this), 0,
            t);
        layout->addWidget(*lists[t], 1, t);
    }
    sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("sair"));
    layout->addWidget(sair, 2, ServerLists::kTerminals - 1);
    connect(sair, &QPushButton::clicked, this, [this] { sair_Click(); });

    // The load fills the lists from the terminal files, unless that already happened.
    serverLists().ensureLoaded();
    connect(&serverLists(), &ServerLists::changed, this, [this] { showLists(); });
    showLists();
}

void servidor::showLists() {
    QListWidget *lists[] = {List8, List9, List10, List11, List12};
    for (int t = 0; t < ServerLists::kTerminals; ++t) {
        lists[t]->clear();
        lists[t]->addItems(serverLists().list(t + 1));
    }
}

void servidor::sair_Click() {
    hide();
}
