/*
 * Checks a cash assessment, writes it under a newly drawn number and prepares the lines its slip
 * is printed from. CheckAssessment only reads and returns the first message that stops the entry;
 * SaveAssessment does not run it, so a caller has to do so beforehand. SaveAssessment calls
 * CheckStock itself, inside its transaction, and returns the number that DumpAssessmentSlip later
 * takes for its audit line. Both writers commit as their last step, so an early return or an
 * exception keeps none of their work. Rows with an empty department are passed over throughout.
 */
#include "assessment/AssessmentSave.h"

#include "charging/ChargePricing.h"
#include "charging/ChargeSave.h"
#include "charging/ChargeWindowHelpers.h"
#include "charging/ChargingLookups.h"
#include "charging/PricingHelpers.h"
#include "charging/RevenueCodes.h"
#include "core/clsGlobal.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"

namespace assessment {

namespace {

// One value with four uses: prefix of the assessment number, DepartmentCode of the tax-numbering
// set-up row, an argument of the assessment procedure and the module code of the audit lines.
// Changing it changes all four.
const QString ModuleCode = QStringLiteral("GC");

// A cell written to the database: its value in plain decimal form, 0 when it is no number.
QString plainNumber(const QString& cellText) {
    return Money::parse(cellText).toPlain();
}

// The tax-numbering patient class: "I" for an admission (a numeric ID number), "O" for a visit.
QString patientClass(const QString& idNum) {
    // The class decides twice in one save: which number format is loaded and which counter,
    // IPDSlip or OPDSlip, is advanced. Both calls must be given the same ID number, or the number
    // would come from one series and the other would move.
    return fmt::IsNumeric(idNum.trimmed()) ? QStringLiteral("I") : QStringLiteral("O");
}

bool taxNumbering(db::Connection& c) {
    // When the hospital switches come back empty the answer is false, and the save is numbered
    // from the assessment counter.
    const auto switches = charging::ReadHospitalSwitches(c);
    return switches && switches->IsForBIR;
}

} // namespace

std::optional<QString> CheckAssessment(db::Connection& c, const AssessmentHeader& header,
                                       const std::vector<AssessmentRow>& rows) {
    // A lone comma is what is left of "Last, First" when both parts are blank. The text is trimmed
    // first, so " , " is stopped as well.
    if (header.PatientName.trimmed() == QLatin1String(","))
        return QStringLiteral("Please enter the patient's lastname.");
    if (!charging::RequestingDoctorAccepted(c, header.DoctorID))
        return NoRequestingDoctor;
    // The test is on the amount although the message asks for the quantity: a row with quantity 3
    // and amount 0 is stopped too.
    for (const AssessmentRow& row : rows)
        if (row.complete() && charging::CellAmount(row.Amount).isZero())
            return QStringLiteral("Please enter the quantity for the exam ") + row.Particular + QLatin1Char('.');
    // A row is never assessed under a department the hospital does not have.
    for (const AssessmentRow& row : rows)
        if (row.complete() && !charging::RevenueExists(c, row.Department))
            return charging::ChargeSave::message(charging::SaveRefusal::UnknownDepartment,
                                                 row.Department.trimmed());
    return std::nullopt;
}

QString StockMessage(double onHand) {
    return QStringLiteral("Available stockOnhand for this item is : (") + Money::fromDouble(onHand).toPlain() +
           QStringLiteral(") \r\n Please enter quantity not greater than the stock onhand");
}

std::optional<StockRefusal> CheckStock(db::Connection& c, const std::vector<AssessmentRow>& rows) {
    // Every row gets a take, an empty one when it is incomplete or its department has no location,
    // so that takes and rows share their indexes. With a blank second row, a shortfall in the
    // third is reported as index 2; skipping the blank row would make it 1 and point at the wrong
    // line.
    std::vector<charging::StockTake> takes;
    takes.reserve(rows.size());
    for (const AssessmentRow& row : rows) {
        QString location;
        if (row.complete() && charging::LoadRevenueLocation(c, row.Department, location))
            takes.push_back({row.Code, location, charging::CellNumber(row.Quantity)});
        else
            takes.push_back({});
    }
    if (const auto shortfall = charging::StockShortfallOf(c, takes))
        return StockRefusal{shortfall->row, StockMessage(shortfall->available)};
    return std::nullopt;
}

SavedAssessment SaveAssessment(db::Connection& c, const AssessmentHeader& header,
                               const std::vector<AssessmentRow>& rows, const QString& employeeCode,
                               const QString& packageCode) {
    SavedAssessment saved;
    db::Transaction t(c);
    // Held to the stock as it stands under the save's write lock, every row of an item together.
    saved.ShortOfStock = CheckStock(c, rows);
    if (saved.ShortOfStock)
        return saved; // nothing drawn or written
    const bool tax = taxNumbering(c);
    if (tax) {
        // The number comes back through the last argument. The set-up counter is advanced
        // separately, after the rows are written.
        if (!charging::LoadChargeSlipFormat(c, ModuleCode, patientClass(header.IdNum), saved.Number))
            throw db::Error(0, QStringLiteral("Assessment"),
                            QStringLiteral("The hospital's number format gives no assessment number. Nothing was "
                                           "saved."));
    } else {
        // RETURNING sees the row after the update, so subtracting 1 gives the value before it: a
        // counter at 41 becomes 42 and this save is "GC41". Reading and advancing in two
        // statements could give two workstations the same number.
        db::Recordset counter = c.open(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = "
                                                      "AssessmentNum + 1 RETURNING AssessmentNum - 1 AS AssessmentNum"),
                                       db::Params{});
        if (counter.Eof())
            throw db::Error(0, QStringLiteral("Assessment"),
                            QStringLiteral("There is no assessment counter (BILLING..tbAssessmentNum has no row). "
                                           "Nothing was saved."));
        saved.Number = ModuleCode + fmt::Format(counter.Fields(QStringLiteral("AssessmentNum")), QStringLiteral("0"));
    }

    for (const AssessmentRow& row : rows) {
        if (!row.complete())
            continue;
        // The values are matched to the procedure's parameters by position, so their order here
        // must not change on its own.
        c.exec(QStringLiteral("Patient_Data..spPatient_data_Assessment"),
               {saved.Number, header.PatientName.trimmed(), row.Code, row.Department, plainNumber(row.Quantity),
                plainNumber(row.Amount), ModuleCode, employeeCode, header.IdNum, header.HospNum, header.DoctorID,
                header.DoctorName.trimmed(), row.Specimen, packageCode});
        // Written on the same connection as the row, so the audit line disappears with it when a
        // later row fails.
        clsGlobal::SaveAuditTrail_UserLogFile(c, ModuleCode, employeeCode,
                                              QStringLiteral("Save Assessment for Patient: ") + header.PatientName +
                                                  QStringLiteral("( ") + saved.Number + QStringLiteral(" - ") +
                                                  row.Code + QStringLiteral(" ) "));
    }

    if (taxNumbering(c)) {
        saved.SlipPatientClass = patientClass(header.IdNum);
        const QString advance =
            saved.SlipPatientClass == QLatin1String("I")
                ? QStringLiteral("UPDATE CLINICAL_AREA..tbChargeSlipSetUp SET IPDSlip = IPDSlip + 1 WHERE DepartmentCode = ?")
                : QStringLiteral("UPDATE CLINICAL_AREA..tbChargeSlipSetUp SET OPDSlip = OPDSlip + 1 WHERE DepartmentCode = ?");
        // A count of 0 means no set-up row was advanced. The throw then also takes back the
        // assessment lines written above, since the next save would otherwise be given the same
        // number.
        if (c.execute(advance, db::Params{ModuleCode}) == 0)
            throw db::Error(0, QStringLiteral("Assessment"),
                            QStringLiteral("The tax-numbering set-up has no row for the department GC. Nothing was "
                                           "saved."));
    }
    t.commit();
    return saved;
}

void DumpAssessmentSlip(db::Connection& c, const AssessmentHeader& header, const std::vector<AssessmentRow>& rows,
                        const QString& number, const QString& employeeCode) {
    db::Transaction t(c);
    // Emptying comes first and in the same transaction: lines of an earlier slip would otherwise
    // stay among the new ones, and a failure further down brings the old lines back.
    charging::ClearUserChargeSlipRows(c, employeeCode);
    for (const AssessmentRow& row : rows) {
        if (!row.complete())
            continue;
        // Department and code are joined without a separator: "LB" and "12" give "LB12". Both
        // dumps use this key.
        const QString key = row.Department + row.Code;
        // Quantity, price and amount go in as the cells show them, not through plainNumber as in
        // the save.
        c.exec(QStringLiteral("Hemodialysis..spKidney_GlobalDumpChargeSlip"),
               {key, row.Particular, row.Quantity, row.Price, row.Amount, employeeCode});
        c.exec(QStringLiteral("Hemodialysis..spkidney_DumpChargeSlip"), {key, row.Particular, row.Quantity, row.Amount});
    }
    clsGlobal::SaveAuditTrail_UserLogFile(c, ModuleCode, employeeCode,
                                          QStringLiteral("Save/Print Assessment for Patient: ") + header.PatientName +
                                              QStringLiteral("( ") + number + QStringLiteral(" ) "));
    t.commit();
}

} // namespace assessment
