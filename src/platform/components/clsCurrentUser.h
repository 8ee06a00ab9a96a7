#pragma once

#include "platform/db/Connection.h"
#include "platform/db/StandIn.h"

#include <QDeadlineTimer>
#include <QString>

#include <memory>

namespace Varnex_User {

class clsCurrentUser;

// What the component prepares for the other components of the hospital system once the program has
// started; `InitWithDB` reads the signed-in user's module permissions.
class clsVarnexClasses {
public:
    bool UseClasses = false;
    void InitWithDB();

private:
    friend class clsCurrentUser;
    clsCurrentUser* owner_ = nullptr;
};

// The sign-in component: signs the user in and owns the program's one database connection.
class clsCurrentUser {
public:
    enum class SignInResult {
        Accepted,
        Refused,      // unknown user ID or wrong password
        NoAccess,     // a valid user without access to the department module
        Inactive,     // the right password of an account that is no longer active (status other than "A")
        TooSoon,      // asked again before the wait after repeated refusals has passed
    };

    clsCurrentUser();
    ~clsCurrentUser();
    clsCurrentUser(const clsCurrentUser&) = delete;
    clsCurrentUser& operator=(const clsCurrentUser&) = delete;

    // The department module being signed into ("GC").
    QString PasswordDeptCode;

    // (The component's own sign-in window, showmain, is in platform/components/ui/SignIn.h.)

    // Opens the database that the component's settings name (the demo database by default, created
    // when its file is missing), brought up to date when an earlier version made it (`watch` hears how
    // that goes). Throws db::Error when it cannot be opened.
    void OpenDatabase(const db::StandInWatch& watch = {});
    // Works on a database the caller has already opened (tests, tools).
    void UseDatabase(std::shared_ptr<db::Connection> connection);

    // Checks the user ID and password against the stored credentials; on success the component is
    // connected. Only an active account signs in. After three refusals in a row each further attempt must
    // wait a little longer.
    SignInResult SignIn(const QString& userId, const QString& password);
    // Seconds until the next attempt is taken (0 when it may be made now).
    int SecondsToWait() const;

    // Takes the user as signed in on `connection` without a password: for tests and tools that have
    // authenticated the user by other means. Reads the user's name like a sign-in does.
    void UseSession(std::shared_ptr<db::Connection> connection, const QString& employeeCode);

    bool Connected() const { return connected_; }
    db::Connection& sqlconnection() const;
    std::shared_ptr<db::Connection> sharedConnection() const { return connection_; }

    const QString& employeecode() const { return employeeCode_; }
    const QString& Employeename() const { return employeeName_; }
    const QString& UserID() const { return userId_; }
    // The database server's name: the embedded database's file.
    QString ServerName() const;
    // The database the connection addresses by default.
    QString Database() const;
    // True when the user may change the module settings.
    bool CheckUserSettings() const;

    clsVarnexClasses& varnexclasses() { return classes_; }

    // Statements through the component, on the same connection.
    db::Recordset Openrec(const QString& sql, const db::Params& params = {});
    db::Recordset Execute(const QString& sql, const db::Params& params = {});
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

private:
    friend class clsVarnexClasses;
    void loadUser(const QString& employeeCode);
    void loadPermissions() const;

    std::shared_ptr<db::Connection> connection_;
    bool connected_ = false;
    QString employeeCode_;
    QString employeeName_;
    QString userId_;
    mutable bool canChangeSettings_ = false;
    mutable bool permissionsLoaded_ = false;
    clsVarnexClasses classes_;

    int refusalsInARow_ = 0;
    QDeadlineTimer nextAttempt_;
};

} // namespace Varnex_User
