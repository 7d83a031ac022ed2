/*
 * Runs one database copy in a modal window that starts itself. The static copy() takes the form
 * from forms(), stores the callbacks, fills the source, destination and hidden Text1 boxes, and
 * shows the window modally. showEvent() posts Copiar_Click() once. It checks that both boxes hold
 * text and calls CopiarArquivo(), which copies to Text1's path while the bar shows the percent,
 * then closes the window with its outcome. copy() then reads copied_ and failure_ and unloads the
 * form.
 */
#include "settings/ui/CopiaArquivo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/ui/forms.h"
#include "settings/databasecopy.h"

CopiaArquivo::CopiaArquivo() {
    setWindowTitle(QStringLiteral("Copiando arquivos"));
    caminhoOrigem = new QLineEdit(this);
    caminhoOrigem->setEnabled(false);
    caminhoDestino = new QLineEdit(this);
    caminhoDestino->setEnabled(false);
    // Text1 is the path the copy really writes to; copy() sets it and caminhoDestino to the same
    // destination.
    Text1 = new QLineEdit(this);
    Text1->hide();
    pbCopiaArquivos = new QProgressBar(this);
    pbCopiaArquivos->setRange(0, 100);
    pbCopiaArquivos->setValue(0);
    Copiar = new QPushButton(QStringLiteral("Copiar &Arquivo"), this);
    Encerra = new QPushButton(QStringLiteral("&Encerrar"), this);
    // A widget that matches none of the named members gets the name "pbCopiaArquivos".
    for (QWidget *w : std::initializer_list<QWidget *>{caminhoOrigem, caminhoDestino, Text1, pbCopiaArquivos,
                                                       Copiar, Encerra})
        w->setObjectName(w == caminhoOrigem    ? "caminhoOrigem"
                         : w == caminhoDestino ? "caminhoDestino"
                         : w == Text1          ? "Text1"
                         : w == Copiar         ? "Copiar"
                         : w == Encerra        ? "Encerra"
                                               : "pbCopiaArquivos");
    connect(Copiar, &QPushButton::clicked, this, [this] { Copiar_Click(); });
    // Closing by Encerra leaves copied_ false, so copy() returns false.
    connect(Encerra, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Origem:"), caminhoOrigem);
    form->addRow(QStringLiteral("&Destino:"), caminhoDestino);
    form->addRow(QStringLiteral("Percentual completado :"), pbCopiaArquivos);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Copiar);
    buttons->addWidget(Encerra);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Text1);
    layout->addLayout(buttons);
}

void CopiaArquivo::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Guard so that showing the window again, for instance after it was minimized, does not start
    // a second copy.
    if (started_) return;
    started_ = true;
    Copiar->setFocus();
    // The copy starts once the window is on screen.
    QTimer::singleShot(0, this, [this] { Copiar_Click(); });
}

void CopiaArquivo::Copiar_Click() {
    // On an empty box the window stays open without calling done(); only Encerra closes it then.
    if (caminhoOrigem->text().isEmpty()) {
        msgBox(QStringLiteral("Você deve definir o nome e o caminho do arquivo de origem."), MsgButtons::OK,
               MsgIcon::Critical);
        return;
    }
    if (caminhoDestino->text().isEmpty()) {
        msgBox(QStringLiteral("Você deve definir o nome e caminho do arquivo de destino."), MsgButtons::OK,
               MsgIcon::Critical);
        return;
    }
    copied_ = CopiarArquivo();
    // done() ends the modal wait inside copy().
    done(copied_ ? QDialog::Accepted : QDialog::Rejected);
}

bool CopiaArquivo::CopiarArquivo() {
    pbCopiaArquivos->setValue(0);
    QString written;
    // Reset so that a copy that succeeds leaves failure_ as None.
    failure_ = DatabaseCopy::Failure::None;
    const bool ok = DatabaseCopy::copy(
        Text1->text(), [this](int percent) { pbCopiaArquivos->setValue(percent); }, &written, &failure_);
    if (ok) {
        // made_ gets the written path before the success box is shown.
        if (made_) made_(written);
        msgBox(DatabaseCopy::successMessage(Text1->text(), written), MsgButtons::OK, MsgIcon::Information,
               QStringLiteral("Copia com sucesso"));
        pbCopiaArquivos->setValue(0);
    } else {
        // The caller's failureText_ when given, else the standard message naming the path in
        // Text1.
        msgBox(failureText_ ? failureText_(failure_) : DatabaseCopy::failureMessage(failure_, Text1->text()));
    }
    return ok;
}

bool CopiaArquivo::copy(const QString &destination, const QString &origem,
                        const std::function<void(const QString &)> &made, const FailureText &failureText,
                        DatabaseCopy::Failure *failure) {
    ::CopiaArquivo &w = forms().form<CopiaArquivo>();
    // Set before showModal, because showing the window starts the copy.
    w.made_ = made;
    w.failureText_ = failureText;
    w.caminhoOrigem->setText(origem);
    w.caminhoDestino->setText(destination);
    w.Text1->setText(destination);
    showModal(&w);
    const bool ok = w.copiado();
    // failure_ is reported only when the copy did not succeed.
    if (failure) *failure = ok ? DatabaseCopy::Failure::None : w.failure_;
    forms().unload<::CopiaArquivo>();
    return ok;
}
