#pragma once
// The copy window: once shown it copies the live database to the path in Text1 and the day log to
// its twin, with a progress bar, reports the outcome and closes itself. Every database copy of the
// program goes through it.
#include <QDialog>
#include <QString>
#include <functional>

#include "settings/databasecopy.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

class CopiaArquivo : public QDialog {
    Q_OBJECT
  public:
    CopiaArquivo();

    // The box of a copy that failed, from what stopped it.
    using FailureText = std::function<QString(DatabaseCopy::Failure failure)>;

    // Fills the boxes, shows the window modally and waits; true only when both files were written
    // whole, else `failure` gets what stopped the copy. origem is what the caller names as source (only
    // tested for being empty). made(written) runs as soon as both files are whole, before the window
    // says so. failureText gives the box of a copy that failed, for a caller that offers no second
    // try; without it the box is DatabaseCopy::failureMessage.
    static bool copy(const QString &destination, const QString &origem = QStringLiteral("pdv.db"),
                     const std::function<void(const QString &written)> &made = {},
                     const FailureText &failureText = {}, DatabaseCopy::Failure *failure = nullptr);

    QLineEdit *caminhoOrigem;   // source named by the caller
    QLineEdit *caminhoDestino;  // destination named by the caller
    QLineEdit *Text1;           // destination used by the copy
    QProgressBar *pbCopiaArquivos;
    QPushButton *Copiar;   // "Copiar &Arquivo"
    QPushButton *Encerra;  // "&Encerrar"

    void Copiar_Click();
    bool CopiarArquivo();
    bool copiado() const { return copied_; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    std::function<void(const QString &written)> made_;
    FailureText failureText_;
    DatabaseCopy::Failure failure_ = DatabaseCopy::Failure::WriteFailed;
    bool copied_ = false;
    bool started_ = false;
};
