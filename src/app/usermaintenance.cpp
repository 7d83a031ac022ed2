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
    return Combo1Index >= 0 && Combo1Index < Combo1Items.size() ? Combo1Items.at(Combo1Index) : QString();
}

UserMaintenance::UserMaintenance(const Database &db) : db_(db) {
    returnToIdle();
}

void UserMaintenance::Form_Activate() {
    returnToIdle();
}

void UserMaintenance::fillList() {
    c.List1.clear();
    listKeys_.clear();
    SqlQuery q(db_, QStringLiteral("SELECT codigo, usuario FROM usuarios ORDER BY usuario, codigo"));
    if (!q.exec()) return;
    while (q.next()) {
        listKeys_.append(q.value(0).toLongLong());
        c.List1.append(q.value(1).toString());
    }
}

void UserMaintenance::returnToIdle() {
    state_ = State::Idle;
    loadedKey_ = -1;
    c.Text1Enabled = c.Combo1Enabled = c.Text2Enabled = c.Text3Enabled = false;
    c.Command1Caption = kNovo;
    c.Command1Enabled = true;
    c.Command2Caption = kTrocar;
    c.Command2Enabled = false;
    c.Command3Caption = kSair;
    c.List1Enabled = true;
    fillList();
    c.Text1.clear();
    c.Combo1Items.clear();
    c.Combo1Index = -1;
    c.Text2.clear();
    c.Text3.clear();
    c.Text4.clear();
    c.Text5.clear();
    c.Text6.clear();
    c.Text7.clear();
    c.focus = Focus::None;
}

void UserMaintenance::Combo1_Click(int index) {
    if (index < 0 || index >= c.Combo1Items.size()) return;
    c.Combo1Index = index;
    // The admin box keeps its text either way.
    c.Text3Enabled = index != kUsuario;
}

void UserMaintenance::beginNewUser() {
    state_ = State::NewUser;
    c.Combo1Items = levelEntries();
    Combo1_Click(kUsuario);
    c.Combo1Enabled = c.Text1Enabled = c.Text2Enabled = true;
    c.Text3Enabled = false;
    c.List1Enabled = false;
    c.Command3Caption = kCancelar;
    c.Command1Caption = kSalvaUsuario;
    c.focus = Focus::Text1;
}

bool UserMaintenance::checkSales(bool unchanged) {
    if (unchanged || c.Text2.size() == 3) return true;
    tell(QStringLiteral("Senha de venda não tem 3 caracteres!"));
    if (c.Text2Enabled) c.focus = Focus::Text2;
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
    if (!salesCodeTaken(c.Text2, exceptKey)) return true;
    tell(QStringLiteral("Este código de vendas já pertence a outro usuário."));
    if (c.Text2Enabled) c.focus = Focus::Text2;
    return false;
}

bool UserMaintenance::checkAdmin(bool unchanged) {
    if (unchanged || c.Text3.size() >= 3 || c.levelText() == QLatin1String("Usuario")) return true;
    tell(QStringLiteral("Senha do admin tem menos de 3 caracteres!"));
    if (c.Text3Enabled) c.focus = Focus::Text3;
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
    if (c.Text1.trimmed().isEmpty())
        problem = QStringLiteral("Nome do usuario não pode ser em branco");
    else if (c.Text1.size() > kNameMax)
        problem = QStringLiteral("Nome do usuario tem mais de %1 caracteres!").arg(kNameMax);
    else if (nameTaken(c.Text1))
        problem = QStringLiteral("Já existe um usuario com este nome!");
    if (problem.isEmpty()) return true;
    tell(problem);
    c.focus = Focus::Text1;
    return false;
}

bool UserMaintenance::saveNewUser() {
    // The name tells the users apart everywhere (the list, the login's name on the console), so it
    // must be one that can be seen and that no other user has.
    if (!checkName()) return false;
    if (!checkSales(false) || !checkSalesCodeFree(-1) || !checkAdmin(false)) return false;
    // A Usuario has no administrator password, whatever the disabled box still holds.
    const QVariant admin = c.Combo1Index == kUsuario ? storedAdmin(QString()) : storedAdmin(c.Text3);
    const QString salesCode = passwords::salesCode(c.Text2);
    if (salesCode.isEmpty()) return refuseWithoutSalesKey();
    SqlQuery q(db_, QStringLiteral("INSERT INTO usuarios (usuario, nivel, senhavenda, senhaadmin) "
                                   "VALUES (?, ?, ?, ?)"));
    q.bind(c.Text1).bind(c.Combo1Index).bind(salesCode).bind(admin);
    if (!q.exec()) return false;  // logged; the window stays as it is
    returnToIdle();
    return true;
}

void UserMaintenance::List1_DblClick(int row) {
    if (state_ != State::Idle || row < 0 || row >= listKeys_.size()) return;
    // The entry's own row, even where an older table holds two users of one name.
    SqlQuery q(db_, QStringLiteral("SELECT codigo, usuario, senhavenda, nivel, senhaadmin FROM usuarios "
                                   "WHERE codigo = ?"));
    q.bind(listKeys_.at(row));
    if (!q.exec()) return;
    if (q.next()) {
        state_ = State::Loaded;
        loadedKey_ = q.value(0).toLongLong();
        c.Text5 = q.value(4).toString();
        c.Text4 = q.value(2).toString();
        c.Text1 = c.Text7 = q.value(1).toString();
        const QVariant nivel = q.value(3);
        const QString level = nivel.isNull() ? QString() : levelText(nivel.toInt());
        c.Combo1Items = level.isEmpty() ? QStringList() : QStringList{level};
        c.Combo1Index = level.isEmpty() ? -1 : 0;
        c.Command1Caption = kApagar;
        c.Command2Enabled = true;
        c.Command3Caption = kCancelar;
        c.Text2 = maskOf(c.Text4);
        c.Text3 = maskOf(c.Text5);
        c.List1Enabled = false;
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
    c.Command1Enabled = false;
    c.Command2Caption = kSalvaSenha;
    c.Text2Enabled = true;
    c.focus = Focus::Text2;
    // Only a manager's admin password can be changed here.
    if (c.levelText() == QLatin1String("Gerente")) c.Text3Enabled = true;
}

bool UserMaintenance::savePasswords() {
    const bool salesKept = c.Text2 == maskOf(c.Text4);
    const bool adminKept = c.Text3 == maskOf(c.Text5);
    if (!checkSales(salesKept) || (!salesKept && !checkSalesCodeFree(loadedKey_)) || !checkAdmin(adminKept))
        return false;
    const QString salesCode = salesKept ? QString() : passwords::salesCode(c.Text2);
    if (!salesKept && salesCode.isEmpty()) return refuseWithoutSalesKey();
    SqlQuery q(db_, QStringLiteral("UPDATE usuarios SET senhavenda = ?, senhaadmin = ? WHERE codigo = ?"));
    q.bind(salesKept ? kept(c.Text4) : QVariant(salesCode));
    if (c.levelText() == QLatin1String("Usuario"))
        q.bind(storedAdmin(QString()));  // a Usuario has no administrator password
    else
        q.bind(adminKept ? kept(c.Text5) : storedAdmin(c.Text3));
    q.bind(loadedKey_);
    if (!q.exec()) return false;
    returnToIdle();
    return true;
}

void UserMaintenance::Command1_Click() {
    if (!c.Command1Enabled) return;
    if (c.Command1Caption == kNovo) {
        beginNewUser();
    } else if (c.Command1Caption == kSalvaUsuario) {
        // A refused save has told the operator and keeps the window in its state.
        (void)saveNewUser();
    } else if (c.Command1Caption == kApagar) {
        deleteLoaded();
    }
}

void UserMaintenance::Command2_Click() {
    if (!c.Command2Enabled) return;
    if (c.Command2Caption == kTrocar) {
        beginPasswordChange();
    } else if (c.Command2Caption == kSalvaSenha) {
        // A refused save has told the operator and keeps the window in its state.
        (void)savePasswords();
    }
}

bool UserMaintenance::Command3_Click() {
    if (c.Command3Caption == kSair) return true;
    returnToIdle();
    return false;
}
