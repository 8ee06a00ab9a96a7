#include "core/Module1.h"

#include "platform/db/Connection.h"

Module1State Module1;

QString Module1State::GetPatientAccountNum(const QString& idNum) {
    db::Recordset rs = CurrentUser->sqlconnection->exec(QStringLiteral("Clinical_Area..spGlobal_SearchAccount"), {idNum});
    if (rs.Eof()) return {};
    return rs.Fields(QStringLiteral("AccountNum")).toString();
}

void Module1State::LoadAllowPersonalAccountCharging() {
    TransactionMode[1] = false;
    db::Recordset rs = CurrentUser->sqlconnection->open(
        QStringLiteral("SELECT [Status] FROM Clinical_Area..tblGenericSettings WHERE [ID] = '3'"), db::Params{});
    if (!rs.Eof()) TransactionMode[1] = rs.Fields(QStringLiteral("Status")).toInt() == 1;
}
