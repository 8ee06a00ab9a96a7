#pragma once

#include "core/SelectedPatient.h"
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
class PartialResult;
class Recordset;
}

// The result list's work, free of widgets: the user's revenues, the rows awaiting a result or already
// resulted, and which result window a chosen row opens with which values.
namespace results {

// The module's master table: the one name a list statement may join (the shared state holds it as text).
inline const QString MasterTableName = QStringLiteral("Clinical_Area..tbGenericMaster");

// Columns of a list row, as the grid shows them.
enum ListColumn : int {
    colPatientName = 0,
    colFirstName,
    colMiddleName,
    colRevenueID,
    colDescription,
    colTransDate,
    colItemID,
    colQuantity,
    colType,
    colHospNum,
    colIdNum,
    colUserID,
    colRefNum,
    colResultID,
    colAmount,
    ListColumnCount
};

// The grid's titles, widths (twips; 0 hides) and the columns shown centred.
inline const QString PatientGridFormat = QStringLiteral(
    "Patient Name|FisrtName|Middle Name|Revenue ID|Description|Transaction Date|Item ID|Quantity|Type|"
    "Hospital No.|ID No.|User ID|Ref No.|Ref No.|Amount");
inline constexpr int PatientGridWidths[ListColumnCount] = {4000, 0, 0, 1200, 4560, 2000, 1300, 1400,
                                                           0,    1200, 1000, 0, 900, 0, 900};
inline constexpr int PatientGridCentred[] = {colRevenueID, colItemID, colQuantity, colHospNum,
                                             colIdNum,     colRefNum, colAmount};

// One of the user's revenues, as the revenue combo lists it.
struct Revenue {
    QString RevenueID;
    QString RevenueName;
};
// The distinct revenues granted to the user, by name. A failure raises db::Error.
std::vector<Revenue> LoadRevenueList(db::Connection& conn, const QString& employeeCode);

// The search kinds of the search-by combo: "2" last name, "3" admission number, "4" hospital number.
inline const QStringList SearchByEntries = {QString(), QStringLiteral("Last Name"), QStringLiteral("Admission No."),
                                            QStringLiteral("Hospital No.")};
// The kind an entry of the combo sets; the blank entry keeps the current one.
QString SearchKindOf(const QString& entry, const QString& current);

// What a list load filters on.
struct ListFilter {
    QString Mode;         // "Entry"; any other mode lists written results
    QString RevenueID;    // empty: all of the user's revenues
    QString SearchKind;   // "2", "3" or "4"
    QString SearchText;   // used only with a non-blank search-by entry
    bool SearchByChosen = false;
    QString EmployeeCode; // the signed-in user
    QString MasterTable;  // the shared state's master-table name
};

// The statement of a list load with its values. A master-table name other than the module's is refused
// (db::Error) before it is put into a statement.
QString ListStatement(const ListFilter& filter, db::Params& params);

// The rows of the list, each as the grid shows it (ListColumnCount texts), by patient name; with
// `lines`, the cash-assessment line behind each row as well (see ListRows::readMore).
// A failure raises db::Error.
std::vector<QStringList> LoadList(db::Connection& conn, const ListFilter& filter,
                                  std::vector<QString>* lines = nullptr);

// A list read a part at a time, so the first screen shows before the rest is read.
class ListRows {
  public:
    ListRows(db::Connection& conn, const ListFilter& filter);
    ~ListRows();
    // Appends up to `count` more rows; true while rows may remain. With `lines`, appends for each row
    // the transaction number of the cash-assessment line it lists (empty for a charge): a slip may
    // assess the same examination more than once, and each of its rows is resulted on its own line.
    // A failure raises db::Error.
    bool readMore(qsizetype count, std::vector<QStringList>& rows, std::vector<QString>* lines = nullptr);

  private:
    std::unique_ptr<db::PartialResult> parts_;
    class Reader;
};

// The result window a row opens, by its revenue code and item compared exactly. No row opens the EEG
// or the standard window; their opener hands a Dispatch to the same opening steps.
enum class ResultWindow { EarCare, EMG, Template, EEG, Standard };
ResultWindow WindowFor(const QString& revenueID, const QString& itemID);

// What the dispatch takes from a chosen row (every value trimmed) and hands on.
struct Dispatch {
    SelectedPatient Patient; // hospital number, ID number, name, type
    QString ResultDeptCode;  // the row's revenue code
    QString ResultItemID;
    QString ResultAmount;
    QString RefNum;
    QString TransNum; // the cash-assessment line of the row; empty for a charge or when not known
    bool ResultInquiryMode = false;
    QString SelectedResultID; // "NEW", or the written result's number
    ResultWindow Window = ResultWindow::Template;
};
Dispatch DispatchOf(const QStringList& row, const QString& mode);

// The patient header of the template window, read by the ID number's kind (a visit ends in "B").
struct TemplatePatient {
    QString LastName, FirstName, MiddleName, Address, Dob, Sex, Age, Status, DoctorID, AttendingDr, CompanyName,
        Room, DateAdmitted;
};
// Nothing when the query finds no row. A failure raises db::Error.
std::optional<TemplatePatient> ReadTemplatePatient(db::Connection& conn, const QString& hospNum,
                                                   const QString& idNum);

} // namespace results
