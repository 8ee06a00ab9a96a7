#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace Tolmera {
class clsDrugItem;
}

// The receivable save: late charges posted under one charge slip, the patient's late-charge mark cleared.
namespace receivables {

// What one save of the receivable entry window writes.
struct ReceivableSaveInput {
    QString hospNum;     // txtPno
    QString idNum;       // txtId
    QString room;        // txtRoom
    QString doctor;      // txtDoctorID
    QString lastName;    // for the audit lines
    QString firstName;
    QString remarks;     // txtRemarks
    QString patientType; // the window's patient type: "I" in-patient, anything else out-patient
    QString employee;    // the signed-in user
    QDateTime serverDate; // read once for the save

    bool nurseRequestMode = false; // ward requests of the patient are closed by the rows written
    bool discountBox = false;      // the (never shown) Discount box: its senior-citizen steps are not built
    bool allowShowLabSpecimen = false;
    bool isForBIR = false; // the tax-numbering switch as last read, kept when the hospital has no switch row

    // The grid's rows 1 to the last (the empty entry row included), each with its cells from column 0.
    std::vector<QStringList> rows;

    // Writes one audit line (department "GC", the user, the remark) on the same connection.
    std::function<void(const QString& remark)> audit;
};

enum class SaveRefusal {
    None,
    BlankCharge,       // "Can't Save a Blank Charge!! Enter a Charge first....."
    ZeroAmount,        // "Can't Save Zero/Blank Amount..."
    NoSlipNumber,      // no number could be drawn
    AmountNoPrice,     // a row that the total counts has an amount but no price
    DiscountNotBuilt,  // the Discount box is ticked: the senior-citizen discount steps are not built
    UnknownDepartment, // a row to be written names a department the hospital does not have
};

struct ReceivableSaveResult {
    SaveRefusal refused = SaveRefusal::None;
    QString refusedRow;       // the row a refusal names
    QString drawn;            // the number drawn: stock-card lines and audit lines carry it
    QString slip;             // the slip the rows are written and printed under (the RR number for RR slips)
    bool isForBIR = false;    // the tax-numbering switch as the save last read it
    QString chargeSlipFormat; // the tax-numbering number drawn
    QString slipPatientClass; // the class whose set-up counter advanced
};

// The message a refusal shows; `row` names the row it is about.
QString RefusalMessage(SaveRefusal refusal, const QString& row = {});

// Saves the rows in one transaction: every check first; the number drawn and advanced in one statement;
// every complete row written to the stock card or its department, with its master record; an audit line
// per row; the ward requests of the written rows closed; the remarks; the tax-numbering counter; the
// late-charge mark cleared. A failure leaves the database as it was and raises its error.
ReceivableSaveResult SaveCharges(db::Connection& conn, Tolmera::clsDrugItem& drug, const ReceivableSaveInput& in);

// The next result number of the module's master table ("0" when it has none yet; empty without a row).
QString NextResultID(db::Connection& conn, const QString& masterTable);

// One grid row saved as a generic request: a master row under the next result number (drawn and written
// in one statement), its charge-print line, its ear-care result row and its charging line, in one
// transaction.
struct GenericRequest {
    QString hospNum, idNum, room, patientType, doctor, employee, slip;
    QDateTime serverDate;
    QStringList cells; // the grid row, from column 0
};
// Returns the result number written.
QString SaveAsGenericRequest(db::Connection& conn, const GenericRequest& request);

} // namespace receivables
