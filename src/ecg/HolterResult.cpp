/*
 * Saves, prints and reads back Holter results through the signed-in user's component. Procedure
 * calls, both those built here and those from LogBook, go through one helper that turns a name and
 * its values into an EXEC statement. The save wraps its calls in the component's transaction,
 * which must be ended by hand on success and on failure alike.
 */
#include "ecg/HolterResult.h"

#include "platform/components/clsCurrentUser.h"
#include "platform/text/Format.h"

namespace ecg {

namespace {

// Runs a procedure through the component, its values bound in order.
void run(Varnex_User::clsCurrentUser& user, const ProcedureCall& call) {
    // One placeholder is written for each value, so three values give "EXEC name ?, ?, ?". The
    // values' order must be that of the procedure's parameters.
    QString sql = QStringLiteral("EXEC ") + call.Procedure;
    for (std::size_t i = 0; i < call.Values.size(); ++i)
        sql += i == 0 ? QStringLiteral(" ?") : QStringLiteral(", ?");
    user.Execute(sql, call.Values);
}

} // namespace

// With "1 Main St", an empty barangay, "Town" and no province the text is built as "1 Main St,
// Town, " and comes back as "1 Main St, Town". With a province nothing is cut, and four empty
// parts give an empty text.
QString HolterAddress(const QString& houseStreet, const QString& barangay, const QString& town,
                      const QString& province) {
    QString address;
    for (const QString* part : {&houseStreet, &barangay, &town})
        if (!part->isEmpty())
            address += *part + QStringLiteral(", ");
    address += province;
    const QString trimmed = address.trimmed();
    if (!address.isEmpty() && trimmed.endsWith(QLatin1Char(',')))
        return trimmed.chopped(1);
    return address;
}

void SaveHolterResult(Varnex_User::clsCurrentUser& user, const HolterEntries& e, bool viewingMode) {
    // Begun outside the try block, so a transaction that fails to start is not rolled back.
    user.BeginTrans();
    try {
        run(user, LogBookCall(e, user.employeecode()));
        run(user, {QStringLiteral("spECG_SaveHolterReport"),
                   {viewingMode ? QStringLiteral("1") : QStringLiteral("0"), e.RequestNum, BackQuoted(e.Height),
                    BackQuoted(e.Weight), BackQuoted(e.BP), BackQuoted(e.ExamTime), BackQuoted(e.FinalReport)}});
        if (!viewingMode)
            for (const ProcedureCall& step : FirstResultCalls(e, user.employeecode()))
                run(user, step);
        user.CommitTrans();
    } catch (...) {
        // An error raised by the rollback itself is dropped, so that the caller gets the one that
        // made the save fail.
        try {
            user.RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

void PrepareHolterReport(Varnex_User::clsCurrentUser& user, const HolterEntries& e) {
    // The address passes as it was built; the other texts as the stored results keep them.
    run(user, {QStringLiteral("spECG_PrintHolter"),
               {BackQuoted(e.LastName + QStringLiteral(", ") + e.FirstName + QLatin1Char(' ') + e.MiddleName),
                e.Address, ResultDateText(e.ResultDate), BackQuoted(e.Age), BackQuoted(e.Sex), BackQuoted(e.Height),
                BackQuoted(e.Weight), BackQuoted(e.BP), BackQuoted(e.FinalReport),
                BackQuoted(e.Reader + QStringLiteral(", M.D.")), user.employeecode()}});
}

std::optional<StoredHolterReport> LoadHolterReport(Varnex_User::clsCurrentUser& user, const QString& requestNum) {
    const db::Recordset rs =
        user.Execute(QStringLiteral("SELECT Height, Weight, BP, FinalReport, ExamTime FROM tbECGHolterReport "
                                    "WHERE RequestNum = ?"),
                     {requestNum.trimmed()});
    if (rs.Eof())
        return std::nullopt;
    // The struct is filled by position and its fields are all texts, so a swapped pair would still
    // compile; keep this order equal to the declaration's.
    return StoredHolterReport{rs.Fields("Height").toString(), rs.Fields("Weight").toString(),
                              rs.Fields("BP").toString(), rs.Fields("FinalReport").toString(),
                              rs.Fields("ExamTime").toString()};
}

// The number is compared as it is given, without the trimming that LoadHolterReport does. The
// table is named with its database, so the look-up does not depend on the connection's default
// one.
std::optional<MasterPatient> LoadMasterPatient(Varnex_User::clsCurrentUser& user, const QString& hospNum) {
    const db::Recordset rs = user.Execute(QStringLiteral("SELECT LastName, FirstName, MiddleName, BirthDate, Age, Sex "
                                                         "FROM Patient_Data..tbMaster WHERE Hospnum = ?"),
                                          {hospNum});
    if (rs.Eof())
        return std::nullopt;
    // The birth date alone is formatted; the other fields are taken as plain text.
    return MasterPatient{rs.Fields("LastName").toString(), rs.Fields("FirstName").toString(),
                         rs.Fields("MiddleName").toString(),
                         fmt::Format(rs.Fields("BirthDate"), QStringLiteral("mm/dd/yyyy")),
                         rs.Fields("Age").toString(), rs.Fields("Sex").toString()};
}

} // namespace ecg
