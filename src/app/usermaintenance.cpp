#include "app/usermaintenance.h"

#include "app/startupchecks.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/passwords.h"

namespace {
const QString kNovo = QStringLiteral("Novo Usuario");
const QString kSalvaUsuario = QStringLiteral("Salva Usuario");
const QString kApagar = QStringLiteral("Apagar Usuario");
const QString kTrocar = QStringLiteral("Trocar Senha");
const QString kSalvaSenha = QStringLiteral("Salva Senha");
const QString kSair = QStringLiteral("Sair");
const QString kCancelar = QStringLiteral("Cancelar");

constexpr int kUsuario = 2;
// The name column's size, as the table has always had it.
constexpr int kNameMax = 50;

// The three check messages: OK only, empty title.
void tell(const QString &text) {
    msgBox(text, MsgButtons::OK, MsgIcon::None, QString());
}

QVariant storedAdmin(const QString &typed) {
    // An empty administrator password is no password: NULL matches nothing.
    return typed.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(passwords::hash(typed));
}

// A stored value written back as it was read (an empty one was NULL).
QVariant kept(const QString &stored) {
    return stored.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(stored);
}

// No key, no code: the window stays as it is.
bool refuseWithoutSalesKey() {
    tell(StartupChecks::salesKeyNeededText());
    return false;
}

QString maskOf(const QString &stored) {
    return stored.isEmpty() ? QString() : UserMaintenance::mask();
}
}  // namespace

const QString &UserMaintenance::mask() {
    static const QString m(8, QLatin1Char('*'));
    return m;
}

const QStringList &UserMaintenance::levelEntries() {
    static const QStringList entries{QStringLiteral("Administrador"), QStringLiteral("Gerente"),
                                     QStringLiteral("Usuario")};
    return entries;
}

QString UserMaintenance::levelText(int nivel) {
    // Level 0 is shown as the system has always shown it.
    switch (nivel) {
        case 0:
            return QStringLiteral("Adminstrador");
        case 1:
            return QStringLiteral("Gerente");
        case 2:
            return QStringLiteral("Usuario");
        default:
            return {};
    }
}

QString UserMaintenance::Controls::levelText() const {
    return levelIndex >= 0 && levelIndex < levelItems.size() ? levelItems.at(levelIndex) : QString();
}

UserMaintenance::UserMaintenance(const Database &db) : db_(db) {
    returnToIdle();
}

void UserMaintenance::activate() {
    returnToIdle();
}

void UserMaintenance::fillList() {
    c.userNames.clear();
    listKeys_.clear();
    SqlQuery q(db_, QStringLiteral("SELECT codigo, usuario FROM usuarios ORDER BY usuario, codigo"));
    if (!q.exec()) return;
    while (q.next()) {
        listKeys_.append(q.value(0).toLongLong());
        c.userNames.append(q.value(1).toString());
    }
}

void UserMaintenance::returnToIdle() {
    state_ = State::Idle;
    loadedKey_ = -1;
    c.nameEnabled = c.levelEnabled = c.salesPasswordEnabled = c.adminPasswordEnabled = false;
    c.userButtonCaption = kNovo;
    c.userButtonEnabled = true;
    c.passwordButtonCaption = kTrocar;
    c.passwordButtonEnabled = false;
    c.leaveButtonCaption = kSair;
    c.userListEnabled = true;
    fillList();
    c.name.clear();
    c.levelItems.clear();
    c.levelIndex = -1;
    c.salesPassword.clear();
    c.adminPassword.clear();
    c.storedSalesPassword.clear();
    c.storedAdminPassword.clear();
    c.acceptedUser.clear();
    c.loadedName.clear();
    c.focus = Focus::None;
}

void UserMaintenance::chooseLevel(int index) {
    if (index < 0 || index >= c.levelItems.size()) return;
    c.levelIndex = index;
    // The admin box keeps its text either way.
    c.adminPasswordEnabled = index != kUsuario;
}

void UserMaintenance::beginNewUser() {
    state_ = State::NewUser;
    c.levelItems = levelEntries();
    chooseLevel(kUsuario);
    c.levelEnabled = c.nameEnabled = c.salesPasswordEnabled = true;
    c.adminPasswordEnabled = false;
    c.userListEnabled = false;
    c.leaveButtonCaption = kCancelar;
    c.userButtonCaption = kSalvaUsuario;
    c.focus = Focus::Name;
}

bool UserMaintenance::checkSales(bool unchanged) {
    if (unchanged || c.salesPassword.size() == 3) return true;
    tell(QStringLiteral("Senha de venda não tem 3 caracteres!"));
    if (c.salesPasswordEnabled) c.focus = Focus::SalesPassword;
    return false;
}

bool UserMaintenance::salesCodeTaken(const QString &code, qint64 exceptKey) const {
    // The terminals find the seller by the code alone: two users of one code would be mixed up.
    SqlQuery q(db_, QStringLiteral("SELECT senhavenda FROM usuarios WHERE codigo IS NOT ? ORDER BY codigo"));
    q.bind(exceptKey);
    if (!q.exec()) return true;
    while (q.next())
        if (passwords::matchesSalesCode(code, q.value(0).toString())) return true;
    return false;
}

bool UserMaintenance::checkSalesCodeFree(qint64 exceptKey) {
    if (!salesCodeTaken(c.salesPassword, exceptKey)) return true;
    tell(QStringLiteral("Este código de vendas já pertence a outro usuário."));
    if (c.salesPasswordEnabled) c.focus = Focus::SalesPassword;
    return false;
}

bool UserMaintenance::checkAdmin(bool unchanged) {
    if (unchanged || c.adminPassword.size() >= 3 || c.levelText() == QLatin1String("Usuario")) return true;
    tell(QStringLiteral("Senha do admin tem menos de 3 caracteres!"));
    if (c.adminPasswordEnabled) c.focus = Focus::AdminPassword;
    return false;
}

bool UserMaintenance::nameTaken(const QString &name) const {
    // Names compare as everywhere else in the tables: without regard to case or accents.
    SqlQuery q(db_, QStringLiteral("SELECT count(*) FROM usuarios WHERE usuario = ?"));
    q.bind(name);
    return !q.exec() || !q.next() || q.value(0).toInt() > 0;
}

bool UserMaintenance::checkName() {
    QString problem;
    if (c.name.trimmed().isEmpty())
        problem = QStringLiteral("Nome do usuario não pode ser em branco");
    else if (c.name.size() > kNameMax)
        problem = QStringLiteral("Nome do usuario tem mais de %1 caracteres!").arg(kNameMax);
    else if (nameTaken(c.name))
        problem = QStringLiteral("Já existe um usuario com este nome!");
    if (problem.isEmpty()) return true;
    tell(problem);
    c.focus = Focus::Name;
    return false;
}

bool UserMaintenance::saveNewUser() {
    // The name tells the users apart everywhere (the list, the login's name on the console), so it
    // must be one that can be seen and that no other user has.
    if (!checkName()) return false;
    if (!checkSales(false) || !checkSalesCodeFree(-1) || !checkAdmin(false)) return false;
    // A Usuario has no administrator password, whatever the disabled box still holds.
    const QVariant admin = c.levelIndex == kUsuario ? storedAdmin(QString()) : storedAdmin(c.adminPassword);
    const QString salesCode = passwords::salesCode(c.salesPassword);
    if (salesCode.isEmpty()) return refuseWithoutSalesKey();
    SqlQuery q(db_, QStringLiteral("INSERT INTO usuarios (usuario, nivel, senhavenda, senhaadmin) "
                                   "VALUES (?, ?, ?, ?)"));
    q.bind(c.name).bind(c.levelIndex).bind(salesCode).bind(admin);
    if (!q.exec()) return false;  // logged; the window stays as it is
    returnToIdle();
    return true;
}

void UserMaintenance::loadUser(int row) {
    if (state_ != State::Idle || row < 0 || row >= listKeys_.size()) return;
    // The entry's own row, even where an older table holds two users of one name.
    SqlQuery q(db_, QStringLiteral("SELECT codigo, usuario, senhavenda, nivel, senhaadmin FROM usuarios "
                                   "WHERE codigo = ?"));
    q.bind(listKeys_.at(row));
    if (!q.exec()) return;
    if (q.next()) {
        state_ = State::Loaded;
        loadedKey_ = q.value(0).toLongLong();
        c.storedAdminPassword = q.value(4).toString();
        c.storedSalesPassword = q.value(2).toString();
        c.name = c.loadedName = q.value(1).toString();
        const QVariant nivel = q.value(3);
        const QString level = nivel.isNull() ? QString() : levelText(nivel.toInt());
        c.levelItems = level.isEmpty() ? QStringList() : QStringList{level};
        c.levelIndex = level.isEmpty() ? -1 : 0;
        c.userButtonCaption = kApagar;
        c.passwordButtonEnabled = true;
        c.leaveButtonCaption = kCancelar;
        c.salesPassword = maskOf(c.storedSalesPassword);
        c.adminPassword = maskOf(c.storedAdminPassword);
        c.userListEnabled = false;
    }
}

void UserMaintenance::deleteLoaded() {
    SqlQuery q(db_, QStringLiteral("DELETE FROM usuarios WHERE codigo = ?"));
    q.bind(loadedKey_);
    if (!q.exec()) return;
    returnToIdle();
}

void UserMaintenance::beginPasswordChange() {
    state_ = State::PasswordChange;
    c.userButtonEnabled = false;
    c.passwordButtonCaption = kSalvaSenha;
    c.salesPasswordEnabled = true;
    c.focus = Focus::SalesPassword;
    // Only a manager's admin password can be changed here.
    if (c.levelText() == QLatin1String("Gerente")) c.adminPasswordEnabled = true;
}

bool UserMaintenance::savePasswords() {
    const bool salesKept = c.salesPassword == maskOf(c.storedSalesPassword);
    const bool adminKept = c.adminPassword == maskOf(c.storedAdminPassword);
    if (!checkSales(salesKept) || (!salesKept && !checkSalesCodeFree(loadedKey_)) || !checkAdmin(adminKept))
        return false;
    const QString salesCode = salesKept ? QString() : passwords::salesCode(c.salesPassword);
    if (!salesKept && salesCode.isEmpty()) return refuseWithoutSalesKey();
    SqlQuery q(db_, QStringLiteral("UPDATE usuarios SET senhavenda = ?, senhaadmin = ? WHERE codigo = ?"));
    q.bind(salesKept ? kept(c.storedSalesPassword) : QVariant(salesCode));
    if (c.levelText() == QLatin1String("Usuario"))
        q.bind(storedAdmin(QString()));  // a Usuario has no administrator password
    else
        q.bind(adminKept ? kept(c.storedAdminPassword) : storedAdmin(c.adminPassword));
    q.bind(loadedKey_);
    if (!q.exec()) return false;
    returnToIdle();
    return true;
}

void UserMaintenance::pressUserButton() {
    if (!c.userButtonEnabled) return;
    if (c.userButtonCaption == kNovo) {
        beginNewUser();
    } else if (c.userButtonCaption == kSalvaUsuario) {
        // A refused save has told the operator and keeps the window in its state.
        (void)saveNewUser();
    } else if (c.userButtonCaption == kApagar) {
        deleteLoaded();
    }
}

void UserMaintenance::pressPasswordButton() {
    if (!c.passwordButtonEnabled) return;
    if (c.passwordButtonCaption == kTrocar) {
        beginPasswordChange();
    } else if (c.passwordButtonCaption == kSalvaSenha) {
        // A refused save has told the operator and keeps the window in its state.
        (void)savePasswords();
    }
}

bool UserMaintenance::pressLeaveButton() {
    if (c.leaveButtonCaption == kSair) return true;
    returnToIdle();
    return false;
}
