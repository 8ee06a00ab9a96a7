#pragma once

#include "results/ResultRecords.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace db {
class Connection;
}

// The rich-text results written on a revenue code's result forms, free of widgets: the forms
// themselves (which the template result window lists and the template editor keeps), the results
// saved on them, the staff who prepare them and the detail a save writes.
namespace results {

// One result form of a revenue code: its number, its description and its body as RTF.
struct ResultForm {
    QString FormatID;
    QString Description;
    QString InterPretation;
};
// The result forms of a revenue code, in the order the database returns them. A failure raises db::Error.
std::vector<ResultForm> LoadResultForms(db::Connection& conn, const QString& revenueID);
// The body of the revenue code's form with the lowest number, the one a new result starts from; empty
// when the revenue code has no form. A failure raises db::Error.
QString DefaultInterpretation(db::Connection& conn, const QString& revenueID);
// The description of the examination; empty when there is none. A failure raises db::Error.
QString GetExamDescription(db::Connection& conn, const QString& revenueID, const QString& itemID);

// The charge (or paid cash assessment) whose results the forms list marks, and the window's result
// number ("NEW" for a result not yet written).
struct FormResultKeys {
    QString HospNum, IdNum, ItemID, RefNum, ResultID;
};
// The numbers of the forms that have a saved result for that charge, as texts: saved under the window's
// result number, or under a number no master row holds (a save stopped before its master-row steps). A
// result that another line of the same slip and examination was given is that line's, not this one's.
// A failure raises db::Error.
std::set<QString> FormsWithResult(db::Connection& conn, const FormResultKeys& keys);
// The RTF saved under that result number on that form (a null as empty text); nothing when none was saved.
// A failure raises db::Error.
std::optional<QString> LoadFormResult(db::Connection& conn, const QString& hospNum, const QString& idNum,
                                      const QString& resultID, const QString& formatID);

// A written template result, as its window shows it again; a missing value is an empty text.
struct TemplateResultRecord {
    QString VerifiedBy, StaffName, ReadersID, ReaderName, VerifiedDate, Interpretation, TemplateTitle, CaseNum;
};
// Nothing when no result is written under that number. A failure raises db::Error.
std::optional<TemplateResultRecord> LoadTemplateResult(db::Connection& conn, const QString& resultID);

// A staff member who may prepare results: user ID and name ("last, first, middle").
struct Preparer {
    QString Userid, StaffName;
};
// The active staff. A failure raises db::Error.
std::vector<Preparer> LoadPreparers(db::Connection& conn);

// What the detail save writes besides the result number.
struct TemplateDetail : ResultKeys {
    QString RevenueID;
    QString Rtf;      // the whole result
    QString FormatID; // the form last chosen; empty when none was
    QString CaseNum;
};
// The detail statement of a save (run inside the save frame's transaction).
void SaveTemplateDetail(db::Connection& conn, const QString& resultID, const TemplateDetail& d);

// The audit line of a template result's save.
QString TemplateAuditRemark(const QString& lastName, const QString& firstName, const QString& refNum);

} // namespace results
