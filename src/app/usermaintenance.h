#pragma once
// The logic of the user-maintenance window usuario: the controls' contents as plain values, and the
// handlers that move between the four states (idle, new user, user loaded, password change). The
// window copies these values into its widgets and the operator's typing back.
//
// Passwords are stored as hashes (passwords::salesCode, passwords::hash); a stored password is shown
// as a mask of fixed length, so the mask tells nothing of the password. A box that still holds its
// mask at "Salva Senha" keeps the stored password. An empty administrator password is stored as NULL,
// and so is that of every user of level "Usuario". A new user's name must be visible, unique and fit
// its column.
#include <QList>
#include <QString>
#include <QStringList>

class Database;

class UserMaintenance {
  public:
    enum class State { Idle, NewUser, Loaded, PasswordChange };
    enum class Focus { None, List1, Text1, Combo1, Text2, Text3 };

    // The mask of a stored password, whatever its length.
    static const QString &mask();
    // The entries offered for a new user; the position is the stored level.
    static const QStringList &levelEntries();
    // The level box's text for a stored level: "Adminstrador", "Gerente", "Usuario"; empty otherwise.
    static QString levelText(int nivel);

    // The window's controls, by their names.
    struct Controls {
        QStringList List1;  // user names in name order
        bool List1Enabled = true;
        QString Text1;  // name
        bool Text1Enabled = false;
        QStringList Combo1Items;  // level box entries; its text is the entry at Combo1Index
        int Combo1Index = -1;
        bool Combo1Enabled = false;
        QString Text2;  // sales password box
        bool Text2Enabled = false;
        QString Text3;  // admin password box
        bool Text3Enabled = false;
        QString Text4;  // the loaded user's stored sales password (a hash)
        QString Text5;  // the loaded user's stored admin password (a hash)
        QString Text6;  // the user the prompt accepted; kept only to be cleared
        QString Text7;  // the loaded user's name
        QString Command1Caption;
        bool Command1Enabled = true;
        QString Command2Caption;
        bool Command2Enabled = false;
        QString Command3Caption;
        Focus focus = Focus::None;

        QString levelText() const;
    };

    explicit UserMaintenance(const Database &db);

    Controls c;
    State state() const { return state_; }

    // Prepares the idle state with the list filled.
    void Form_Activate();
    // An entry of the level box chosen.
    void Combo1_Click(int index);
    // Loads the user named by entry `row` of List1 (-1: nothing selected).
    void List1_DblClick(int row);
    // "Novo Usuario" / "Salva Usuario" / "Apagar Usuario".
    void Command1_Click();
    // "Trocar Senha" / "Salva Senha".
    void Command2_Click();
    // "Sair" / "Cancelar". True when the window is to close ("Sair").
    bool Command3_Click();

  private:
    void returnToIdle();
    void fillList();
    void beginNewUser();
    [[nodiscard]] bool saveNewUser();
    void deleteLoaded();
    void beginPasswordChange();
    [[nodiscard]] bool savePasswords();
    bool nameTaken(const QString &name) const;
    // The check messages; false (with the focus set) when one was shown.
    bool checkName();
    bool checkSales(bool unchanged);
    // Another user (any row but exceptKey) already holds this sales code.
    bool salesCodeTaken(const QString &code, qint64 exceptKey) const;
    bool checkSalesCodeFree(qint64 exceptKey);
    bool checkAdmin(bool unchanged);

    const Database &db_;
    State state_ = State::Idle;
    qint64 loadedKey_ = -1;
    QList<qint64> listKeys_;  // the row key of each List1 entry
};
