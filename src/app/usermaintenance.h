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
    enum class Focus { None, UserList, Name, Level, SalesPassword, AdminPassword };  // List1 .. Text3

    // The mask of a stored password, whatever its length.
    static const QString &mask();
    // The entries offered for a new user; the position is the stored level.
    static const QStringList &levelEntries();
    // The level box's text for a stored level: "Adminstrador", "Gerente", "Usuario"; empty otherwise.
    static QString levelText(int nivel);

    // What the window's controls show (their names in the comments).
    struct Controls {
        QStringList userNames;  // List1: user names in name order
        bool userListEnabled = true;
        QString name;  // Text1
        bool nameEnabled = false;
        QStringList levelItems;  // Combo1: level box entries; its text is the entry at levelIndex
        int levelIndex = -1;
        bool levelEnabled = false;
        QString salesPassword;  // Text2: sales password box
        bool salesPasswordEnabled = false;
        QString adminPassword;  // Text3: admin password box
        bool adminPasswordEnabled = false;
        QString storedSalesPassword;  // Text4: the loaded user's stored sales password (a hash)
        QString storedAdminPassword;  // Text5: the loaded user's stored admin password (a hash)
        QString acceptedUser;         // Text6: the user the prompt accepted; kept only to be cleared
        QString loadedName;           // Text7: the loaded user's name
        QString userButtonCaption;    // Command1
        bool userButtonEnabled = true;
        QString passwordButtonCaption;  // Command2
        bool passwordButtonEnabled = false;
        QString leaveButtonCaption;  // Command3
        Focus focus = Focus::None;

        QString levelText() const;
    };

    explicit UserMaintenance(const Database &db);

    Controls c;
    State state() const { return state_; }

    // Prepares the idle state with the list filled (Form_Activate).
    void activate();
    // An entry of the level box chosen (Combo1_Click).
    void chooseLevel(int index);
    // Loads the user named by entry `row` of the user list (-1: nothing selected; List1_DblClick).
    void loadUser(int row);
    // "Novo Usuario" / "Salva Usuario" / "Apagar Usuario" (Command1_Click).
    void pressUserButton();
    // "Trocar Senha" / "Salva Senha" (Command2_Click).
    void pressPasswordButton();
    // "Sair" / "Cancelar" (Command3_Click). True when the window is to close ("Sair").
    bool pressLeaveButton();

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
    QList<qint64> listKeys_;  // the row key of each user-list entry
};
