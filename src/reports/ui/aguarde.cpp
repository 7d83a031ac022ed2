#include "reports/ui/aguarde.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/forms.h"

aguarde::aguarde() {
    setObjectName(QStringLiteral("aguarde"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Imprimindo..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);
    setFixedSize(twipsToPixels(3300, 900));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(1500);
    connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
    Timer1->start();
}

void aguarde::wait() {
    aguarde notice;
    notice.exec();
}

void aguarde::keyPressEvent(QKeyEvent *event) {
    // Nothing to press: Escape does not close it before its time.
    event->accept();
}
