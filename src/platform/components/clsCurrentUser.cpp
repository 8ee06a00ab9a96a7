/*
 * Signs a user in against the password table and keeps the session: the connection, the employee's
 * code and name, and a cached settings permission. A connection must be set by OpenDatabase,
 * UseDatabase or UseSession before SignIn. SignIn checks the waits, then the password, the account
 * status and the module access, and calls loadUser to set up the session only when all have
 * passed. Queries and transaction calls run on that same connection, so their statements share its
 * transaction.
 */
#include "platform/components/clsCurrentUser.h"

#include "platform/components/SignInSettings.h"

#include <QFileInfo>

#include <sodium.h>

#include <algorithm>

namespace Varnex_User {

namespace {

// After this many refusals in a row, each further attempt waits, twice as long each time.
constexpr int FreeAttempts = 3;
constexpr int FirstWaitSeconds = 5;
constexpr int LongestWaitSeconds = 60;

// Seconds to wait before the next attempt after `refusals` refusals in a row.
int waitAfter(int refusals) {
    if (refusals < FreeAttempts) return 0;
    // Three refusals give 5 seconds, then 10, 20 and 40; the seventh would give 80 and is cut to
    // 60. Capping the doublings at 4 keeps the shift small for large counts.
    const int doublings = std::min(refusals - FreeAttempts, 4);
    return std::min(FirstWaitSeconds << doublings, LongestWaitSeconds);
}

// Checked when the user ID is unknown or has no password yet, so that such an attempt costs what a
// wrong password costs and the answer's timing does not tell which user IDs exist. It matches no password.
constexpr char DummyHash[] =
    "$argon2id$v=19$m=65536,t=2,p=1$au7Iaj6wt7SoDgJj9Kmh+Q$jYaPilqwxOx5yDqkXyp/4jwEW+fpBFFZWC3LRbc7KtA";

} // namespace

// Reloads the permissions at once, even when cached; the owner is set by clsCurrentUser's
// constructor.
void clsVarnexClasses::InitWithDB() {
    if (UseClasses && owner_) owner_->loadPermissions();
}

clsCurrentUser::clsCurrentUser() {
    classes_.owner_ = this;
    // libsodium must be initialised before SignIn verifies a password with it.
    if (sodium_init() < 0) throw db::Error(-1, "Varnex_User.clsCurrentUser", "The password library cannot start.");
}

clsCurrentUser::~clsCurrentUser() = default;

void clsCurrentUser::OpenDatabase(const db::StandInWatch& watch) {
    connection_ = SignInSettings::openConnection(watch);
}

void clsCurrentUser::UseDatabase(std::shared_ptr<db::Connection> connection) {
    connection_ = std::move(connection);
}

db::Connection& clsCurrentUser::sqlconnection() const {
    if (!connection_) throw db::Error(3704, "Varnex_User.clsCurrentUser", "The connection is not open.");
    return *connection_;
}

int clsCurrentUser::SecondsToWait() const {
    if (nextAttempt_.isForever() || nextAttempt_.hasExpired()) return 0;
    // Rounded up, so 1 ms left still counts as 1 second and SignIn keeps refusing until the
    // deadline has passed.
    return static_cast<int>((nextAttempt_.remainingTime() + 999) / 1000);
}

clsCurrentUser::SignInResult clsCurrentUser::SignIn(const QString& userId, const QString& password) {
    if (SecondsToWait() > 0) return SignInResult::TooSoon;
    // From here on, an attempt that fails leaves nobody signed in; the early return above keeps
    // the session as it was.
    connected_ = false;
    db::Connection& c = sqlconnection();
    const QString id = userId.trimmed();

    db::Recordset user = c.open(
        "SELECT EmployeeID, PasswordHash, FailedLogins, LastFailedLogin, GETDATE() AS Now, "
        "CASE WHEN coalesce(Status, 'A') = 'A' THEN 1 ELSE 0 END AS Active "
        "FROM Password..tbPasswordMaster WHERE EmployeeID = ?",
        {id});
    if (!user.Eof()) {
        // Refusals of this user in a row, from any workstation, make the next attempt wait too.
        const long failed = static_cast<long>(user.Fields("FailedLogins").toInt());
        const QDateTime last = user.Fields("LastFailedLogin").toDateTime();
        if (failed >= FreeAttempts && last.isValid()) {
            // Both times come from the database's GETDATE(), so workstation clocks are not
            // compared. With 5 failures the wait is 20 seconds; if 8 have passed, 12 remain.
            const qint64 passed = last.secsTo(user.Fields("Now").toDateTime());
            const qint64 wait = waitAfter(static_cast<int>(failed));
            if (passed < wait) {
                nextAttempt_ = QDeadlineTimer(std::chrono::seconds(wait - passed));
                return SignInResult::TooSoon;
            }
        }
    }

    const bool known = !user.Eof() && !user.Fields("PasswordHash").isNull();
    const QByteArray hash = known ? user.Fields("PasswordHash").toString().toUtf8() : QByteArray(DummyHash);
    const QByteArray typed = password.toUtf8();
    // The verification stands left of && so that it runs even when known is false; with the
    // operands swapped, the costly hash would be skipped for unknown users.
    const bool accepted = crypto_pwhash_str_verify(hash.constData(), typed.constData(),
                                                   static_cast<unsigned long long>(typed.size())) == 0 &&
                          known;
    if (!accepted) {
        if (!user.Eof())
            c.execute("UPDATE Password..tbPasswordMaster SET FailedLogins = FailedLogins + 1, "
                      "LastFailedLogin = GETDATE() WHERE EmployeeID = ?",
                      db::Params{id});
        // This count covers whatever user IDs were typed on this object, while FailedLogins
        // belongs to one user, so both limits apply.
        ++refusalsInARow_;
        if (refusalsInARow_ >= FreeAttempts)
            nextAttempt_ = QDeadlineTimer(std::chrono::seconds(waitAfter(refusalsInARow_)));
        return SignInResult::Refused;
    }
    // A correct password ends both waits, even if the status or module check below then turns the
    // user away.
    refusalsInARow_ = 0;
    nextAttempt_ = QDeadlineTimer();
    // Later queries use the code as the table stores it, while userId_ keeps the text as typed,
    // without outer blanks.
    const QString employeeCode = user.Fields("EmployeeID").toString().trimmed();
    c.execute("UPDATE Password..tbPasswordMaster SET FailedLogins = 0, LastFailedLogin = NULL WHERE EmployeeID = ?",
              db::Params{employeeCode});

    // A deactivated account signs in no more, as the access-code check of transactions refuses it; it is told
    // only to whoever knows its password.
    if (!user.Fields("Active").toBool()) return SignInResult::Inactive;

    db::Recordset access =
        c.open("SELECT EmployeeID FROM Password..tbPasswordModuleAccess WHERE EmployeeID = ? AND ModuleID = ?",
               {employeeCode, PasswordDeptCode});
    if (access.Eof()) return SignInResult::NoAccess;

    userId_ = id;
    loadUser(employeeCode);
    return SignInResult::Accepted;
}

void clsCurrentUser::UseSession(std::shared_ptr<db::Connection> connection, const QString& employeeCode) {
    connection_ = std::move(connection);
    userId_ = employeeCode;
    loadUser(employeeCode);
}

// connected_ is set last, so a name query that throws during SignIn leaves the user signed out.
// Clearing permissionsLoaded_ stops the previous user's permission from carrying over.
void clsCurrentUser::loadUser(const QString& employeeCode) {
    employeeCode_ = employeeCode;
    db::Recordset rs =
        sqlconnection().open("SELECT Patient_Data.dbo.fn_GetEmployeeName(?) AS EmployeeName", {employeeCode});
    employeeName_ = rs.Eof() ? QString() : rs.Fields("EmployeeName").toString().trimmed();
    permissionsLoaded_ = false;
    canChangeSettings_ = false;
    connected_ = true;
}

void clsCurrentUser::loadPermissions() const {
    db::Recordset rs = sqlconnection().open(
        "SELECT CanChangeSettings FROM Password..tbPasswordModuleAccess WHERE EmployeeID = ? AND ModuleID = ?",
        {employeeCode_, PasswordDeptCode});
    canChangeSettings_ = !rs.Eof() && rs.Fields("CanChangeSettings").toBool();
    permissionsLoaded_ = true;
}

// Loads the permission on the first question and answers from the cache until loadUser clears it
// or InitWithDB reloads it.
bool clsCurrentUser::CheckUserSettings() const {
    if (!connected_) return false;
    if (!permissionsLoaded_) loadPermissions();
    return canChangeSettings_;
}

QString clsCurrentUser::ServerName() const {
    if (!connection_) return {};
    return SignInSettings::serverName(connection_->ConnectionString());
}

QString clsCurrentUser::Database() const {
    return connection_ ? connection_->DefaultDatabase() : QString();
}

db::Recordset clsCurrentUser::Openrec(const QString& sql, const db::Params& params) {
    return sqlconnection().open(sql, params);
}

db::Recordset clsCurrentUser::Execute(const QString& sql, const db::Params& params) {
    return sqlconnection().open(sql, params);
}

void clsCurrentUser::BeginTrans() {
    sqlconnection().BeginTrans();
}

void clsCurrentUser::CommitTrans() {
    sqlconnection().CommitTrans();
}

void clsCurrentUser::RollbackTrans() {
    sqlconnection().RollbackTrans();
}

} // namespace Varnex_User
