#pragma once
// The settings window "Configuraçao" (C++ names cannot hold "ç", so the class is Configuracao):
// printer roles, receipt and charge switches, passenger kinds, tourist fee, discounts, the
// remote-connection boxes of main.dll and the database reset. Its logic is in
// settings/settingswindow.h, settings/printerroles.h, settings/settingsfile.h and
// settings/settingsreset.h; this class only moves values between controls and that code.
#include <QString>
#include <QWidget>
#include <array>

#include "settings/printerroles.h"
#include "settings/settingswindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Configuracao : public QWidget {
    Q_OBJECT
  public:
    Configuracao();

    // Every activation reloads the controls from barco and reruns "Testa arquivo".
    void Form_Activate();

    // Reads the controls that barco and main.dll store (check boxes "0"/"1").
    SettingsValues values() const;
    const PrinterRoles &roles() const { return roles_; }

    // Name accepted by the reset password prompt ("nao" when refused).
    QString usuario;

  public slots:
    void Command1_Click();   // "Salvar"
    void Command2_Click();   // "Sair"
    void Command8_Click();   // "Zera comandas"
    void Command14_Click();  // "Gera arquivo"
    void Command15_Click();  // "Testa arquivo"
    void Command16_Click();  // "Locais atendimen"

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void Form_Load();
    void applyLoginGrant();
    void setValues(const SettingsValues &values);
    void showConnection();
    void takeConnection();
    int selectedPrinter(int role) const;  // the position of the printer the list shows, marked or not
    // A choice ended: the printer chosen shown with its mark (gone, paused, rejecting).
    void markChoice(int role);
    void syncRoles();
    // The printer lists as the printer list in memory has them now, what each shows kept; a role's
    // list the operator is choosing in waits for the choice to end (choiceEnds).
    void fillPrinterLists();
    void fillList(int role, const QStringList &names);
    // A role's choice ends (its list leaves the focus, or "Grava"): a read that came meanwhile
    // reaches its list first.
    void choiceEnds(int role);

    PrinterRoles roles_;
    bool absentTold_ = false;  // the roles whose printers are gone were said at this opening
    // Per role, in the order bar, kitchen, reports, comandas, general.
    std::array<QCheckBox *, PrinterRoles::kRoles> enable_{};
    std::array<QComboBox *, PrinterRoles::kRoles> list_{};
    std::array<QPushButton *, PrinterRoles::kRoles> alterar_{};
    std::array<QPushButton *, PrinterRoles::kRoles> teste_{};
    std::array<QLineEdit *, PrinterRoles::kRoles> index_{};
    std::array<bool, PrinterRoles::kRoles> stale_{};  // a list read came while the role's list was in use
    QComboBox *Combo6 = nullptr;                      // "Impressora Acessorios": filled, never used
    QLabel *listTrouble_ = nullptr;  // why the printer list could not be read, or that it is being read
    quint64 readingListUntil_ = 0;   // the read asked at the opening: ended once this many have

    std::array<QLabel *, 4> connectionLabels_{};
    QLineEdit *ip = nullptr;
    QLineEdit *us = nullptr;
    QLineEdit *pw = nullptr;  // masked
    QLineEdit *db = nullptr;
    QLineEdit *Text3 = nullptr;  // free texts that go into main.dll
    QLineEdit *Text4 = nullptr;
};
