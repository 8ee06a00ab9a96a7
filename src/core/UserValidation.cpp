/*
 * Enciphers the typed access code and lets a stored procedure compare it with the user's, so the
 * plain code is not part of the query. Any returned row means acceptance, and the name is built
 * from that row.
 */
#include "core/UserValidation.h"

#include "core/modEncryption.h"
#include "platform/db/Connection.h"

namespace UserValidation {

Outcome ValidateUser(db::Connection& conn, const QString& userCode, const QString& accessCode) {
    const QString user = userCode.trimmed();
    // Read from the settings file on every call; a missing or malformed setting throws
    // SettingsError before the database is asked.
    const modEncryption::DeploymentSettings settings = modEncryption::DeploymentSettings::current();
    const QString cipher = modEncryption::EncryptDecrypt(QStringLiteral("E"), settings.AccessCodeKey,
                                                         accessCode.trimmed(), settings.AccessCodeStartValue)
                               .trimmed();
    db::Recordset rs = conn.exec(QStringLiteral("Clinical_Area..sp_Check_User_Department_Access"),
                                 {user, cipher, QStringLiteral("GC")});
    Outcome out;
    if (rs.Eof())
        return out;
    out.Accepted = true;
    out.UserID = user;
    out.UserName = rs.Fields(QStringLiteral("LastName")).toString() + QStringLiteral(", ") +
                   rs.Fields(QStringLiteral("FirstName")).toString() + QStringLiteral(" ") +
                   rs.Fields(QStringLiteral("MiddleName")).toString();
    return out;
}

// For the department " GC " the text ends in "department(GC-)".
QString RefusalMessage(const QString& deptCode) {
    return QStringLiteral("Unauthorized User for this department(") + deptCode.trimmed() +
           QStringLiteral("-)");
}

} // namespace UserValidation
