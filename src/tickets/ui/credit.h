#pragma once
// The credit dialog: "Valor do credito" with the amount box and "Ok", which takes only an amount the
// desk stores as it shows it.
#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

class credit : public QDialog {
    Q_OBJECT
  public:
    explicit credit(const QString &current, QWidget *parent = nullptr);
    // Shows the dialog modally: the text confirmed with "Ok", nothing when it was closed otherwise.
    static std::optional<QString> ask(const QString &current, QWidget *parent);

    QLineEdit *Text1;
    QPushButton *Command1;  // "Ok"

  private:
    void Command1_Click();
};
