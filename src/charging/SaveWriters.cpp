/*
 * Turns one entry row, together with the values shared by the whole save, into the
 * stored-procedure calls its department needs. The calls pass through run, query or execute, which
 * hand each result to db::checked with the connection; only the stock card goes through the drug
 * component and checks the error list itself. Most department methods write their request first
 * and end with chargingLine, while otherDepartment starts with it. No transaction is opened or
 * committed here, so when a call throws, undoing the earlier writes of the row is up to the
 * caller.
 */
#include "charging/SaveWriters.h"

#include "charging/ChargePricing.h"
#include "charging/ChargeWindowHelpers.h"
#include "charging/StockLineLinks.h"
#include "charging/StockLocation.h"
#include "platform/components/clsDrug.h"
#include "platform/text/Format.h"

namespace charging {

namespace {

// Cell positions in a ChargeEntryRow, which must stay in step with the entry grid's columns. The
// gaps are columns these writers do not read, such as the price in 4.
enum Col : int {
    Department = 1,
    Code = 2,
    Description = 3,
    Quantity = 5,
    Amount = 6,
    Specimen = 12,
    LabSection = 13,
    RequestNum = 15,
};

// A cell that must read as a number (heart-station amounts and quantities): a text that does not
// stops the save before its request is written.
double strictNumber(const QString& cell) {
    if (!fmt::IsNumeric(cell))
        throw db::Error(13, "charging", "Type mismatch");
    return fmt::Val(cell);
}

} // namespace

// Formats on the first call and returns the kept text until serverDate changes. The values are
// held by reference, so the caller can set another date between rows and the comparison picks it
// up.
QString SaveWriters::dateTime() const {
    // Compared by its parts: comparing two date-times would look the time-zone rules up.
    const QDate date = v_.serverDate.date();
    const QTime time = v_.serverDate.time();
    // The null test forces the first formatting: an unset serverDate would otherwise equal the
    // default date and time members and the null text would be returned.
    if (written_.isNull() || date != writtenDate_ || time != writtenTime_) {
        written_ = fmt::Format(v_.serverDate, "MM/DD/YYYY hh:mm:ss AM/PM");
        writtenDate_ = date;
        writtenTime_ = time;
    }
    return written_;
}

void SaveWriters::checkErrors() const {
    db::ThrowIfErrors(c_);
}

db::Recordset SaveWriters::run(const QString& procedure, const db::Params& values) {
    return db::checked(c_, c_.exec(procedure, values));
}

db::Recordset SaveWriters::query(const QString& sql, const db::Params& values) {
    return db::checked(c_, c_.open(sql, values));
}

long SaveWriters::execute(const QString& sql, const db::Params& values) {
    return db::checked(c_, c_.execute(sql, values));
}

// Only an exact "I" advances IPDSlip; every other class, "C" included, advances OPDSlip.
void SaveWriters::advanceTaxSlip(const QString& patientClass) {
    const long changed = execute(
        patientClass == QLatin1String("I")
            ? "UPDATE Clinical_Area..tbChargeSlipSetUp SET IPDSlip = IPDSlip + 1 WHERE DepartmentCode = 'GC'"
            : "UPDATE Clinical_Area..tbChargeSlipSetUp SET OPDSlip = OPDSlip + 1 WHERE DepartmentCode = 'GC'",
        db::Params{});
    // An UPDATE that matches no row is no error to the database, so the row count is the only sign
    // that the counter did not move.
    if (changed == 0)
        throw db::Error(3021, "Clinical_Area..tbChargeSlipSetUp",
                        "There is no charge slip set-up row for the department GC.");
}

// Gives the text that radiologyCharge takes as its exam type. Codes are compared exactly, so "XR"
// gives "2" but "XR " with a blank gives the empty text.
QString SaveWriters::radiologyExamType(const QString& department) {
    if (department == QLatin1String("WC"))
        return QStringLiteral("6");
    if (department == QLatin1String("US"))
        return QStringLiteral("3");
    if (department == QLatin1String("CT"))
        return QStringLiteral("1");
    if (department == QLatin1String("XR"))
        return QStringLiteral("2");
    return {};
}

// The procedure takes its values by position, so the empty texts hold places and must stay where
// they are. Amount and quantity go as the cells' own text, without conversion.
void SaveWriters::chargingLine(const ChargeEntryRow& row, bool withRequestNumber) {
    db::Params values = {v_.hospNum,       v_.idNum,        row[Code],        row[Amount],       row[Quantity],
                         dateTime(),       row[Department], "X",              v_.employee,       row[Description],
                         v_.patientType,   "D",             v_.room,          QString(),         v_.doctor,
                         v_.slip.trimmed(), QString()};
    // The 18th value is the cell in column 15, not a number drawn by requestNumber; pulmonary and
    // endoscopy keep theirs for the request and pass false here.
    if (withRequestNumber)
        values.push_back(row[RequestNum]);
    run("Clinical_Area..spGeneric_AppendCharging", values);
}

// Writes the stock line through the drug component, finds its number, then has the print line
// written and linked to it. Adding 0.0 to the amount turns a negative zero into plus zero and
// leaves any other amount unchanged.
void SaveWriters::stockCard(const ChargeEntryRow& row, const QString& location, const QString& stockSlip,
                            const QString& dosage) {
    QString revenue = GetStockCardRevenueID(c_, row[Department].trimmed());
    const db::Value none;
    // Must be read before AppendStockCard: with 500 as the highest number here, the new line is
    // looked for among those above 500.
    const long long before = NewestRowNumber(c_, QStringLiteral("Inventory..tbInvStockCard"), QStringLiteral("LineID"));
    // A charge's amount goes as plus zero at least: minus zero is how a reversal tells itself apart.
    drug_.AppendStockCard(
        v_.hospNum, v_.idNum, row[Code], fmt::Format(v_.serverDate, "mm/dd/yyyy hh:mm:ss AM/PM"), stockSlip,
        fmt::Val(row[Quantity]), 0, fmt::Val(row[Amount]) + 0.0, v_.employee, dosage, QString(), location,
        QString(), v_.room, 1, revenue, revenue, none, none, none, none, v_.patientType, none, none, none, 0);
    // The component's write does not pass through run, so its errors are looked for here, before
    // the new line is searched.
    checkErrors();
    // The line names the print line written with it, which names an item typed at the ward.
    SaveStockPrintLine(c_, WrittenStockLine(c_, before, v_.idNum, row[Code], stockSlip),
                       {row[Code], row[Amount], row[Quantity], row[Department], row[Description]});
}

void SaveWriters::laboratory(const ChargeEntryRow& row) {
    const QString slip = v_.slip.trimmed();
    run("Laboratory..lab_appendlabmaster",
        {v_.hospNum, v_.idNum, row[Code], row[Amount], v_.employee, v_.patientType, v_.room, v_.doctor,
         v_.statBox ? "Y" : "N", slip, row[Quantity], dateTime(), QString(), QString(), QString(), QString(), QString(),
         QString()});
    if (v_.allowShowLabSpecimen) {
        // The parts are joined without a separator: prefix "H", slip "1234" and specimen "7" give
        // "H12347".
        const QString barcode = GetBarcodePrefix(c_, row[LabSection]) + slip + row[Specimen].trimmed();
        run("Laboratory..Lab_Barcode_Update", {barcode, slip, row[Specimen].trimmed(), row[LabSection].trimmed()});
        run("Laboratory..Lab_Barcode_SaveMaster",
            {slip, v_.idNum, v_.hospNum, barcode, row[Code], row[Specimen], row[LabSection]});
    }
    chargingLine(row, false);
}

void SaveWriters::radiologyCharge(const ChargeEntryRow& row, const QString& examType) {
    // Only "O" takes the out-patient procedure; "I" and "C" both go to the in-patient one.
    run(v_.patientType == QLatin1String("O") ? "Clinical_Area..spGeneric_Radio_SaveOutCharge"
                                              : "Clinical_Area..spGeneric_Radio_SaveInCharge",
        {examType, v_.idNum, row[Code], row[Quantity], row[Amount], v_.hospNum, v_.doctor, v_.employee,
         v_.slip.trimmed(), v_.room, row[Department]});
}

// Returns the number as it stood before the advance: a counter reading 57 gives 57 to this
// request, and the procedure then moves it on. A missing row or a text that is no number throws
// before the counter is touched.
double SaveWriters::requestNumber(const db::Recordset& current, const QString& advanceProcedure) {
    // Read and advanced inside the save's transaction, which holds the write lock: no other save reads
    // the same number in between.
    const QString value = current.Eof() ? QString() : current.Fields(0).toString().trimmed();
    if (value.isEmpty() || !fmt::IsNumeric(value))
        throw db::Error(13, advanceProcedure, "The request number could not be read.");
    run(advanceProcedure, {});
    return fmt::Val(value);
}

// The drawn number is turned into text through Money, because QString::number with its default
// precision would write 1234567 as 1.23457e+06.
void SaveWriters::pulmonary(const ChargeEntryRow& row) {
    const QString number = Money::fromDouble(requestNumber(run("Clinical_Area..sp_pulmogetrequestnum", {}),
                                                           "Clinical_Area..sp_pulmoincrequestnum"))
                               .toPlain();
    run("Clinical_Area..sp_PulmoAddRequest",
        {v_.hospNum.trimmed(), v_.idNum.trimmed(), number, row[Code], row[Amount], v_.doctor.trimmed(), v_.patientType,
         v_.slip.trimmed(), v_.employee, number, QString(), row[Amount], "0", row[Department], QString(), QString(),
         QString(), QString()});
    chargingLine(row, false);
}

// Works like pulmonary, except that the counter is read straight from its table and the department
// goes both first and last in the request.
void SaveWriters::endoscopy(const ChargeEntryRow& row) {
    const QString number = Money::fromDouble(requestNumber(query("SELECT requestnum FROM Clinical_Area..tbEndoSlip", {}),
                                                           "Clinical_Area..sp_Endo_IncRequestNum"))
                               .toPlain();
    run("Clinical_Area..sp_Endo_AddRequest",
        {row[Department], v_.hospNum.trimmed(), v_.idNum.trimmed(), number, row[Code], row[Amount],
         v_.doctor.trimmed(), v_.patientType, v_.slip.trimmed(), v_.employee, number, QString(), row[Amount], "0",
         row[Department]});
    chargingLine(row, false);
}

// Any department other than "HC" is handled as eye care, so the caller must send only those two
// kinds of row. The advanced counter is not read back; the request carries the slip number
// instead.
void SaveWriters::earOrEyeCare(const ChargeEntryRow& row) {
    const bool ear = row[Department] == QLatin1String("HC");
    run(ear ? "Clinical_Area..spGeneric_EarCareIncRequestNum" : "Clinical_Area..spGeneric_EyeCareIncRequestNum", {});
    run(ear ? "Clinical_Area..spGeneric_EarCareAddRequest" : "Clinical_Area..spGeneric_EyeCareAddRequest",
        {v_.hospNum.trimmed(), v_.idNum.trimmed(), v_.slip.trimmed(), row[Code], row[Amount], dateTime(),
         v_.patientType, v_.employee, v_.doctor.trimmed()});
    chargingLine(row, false);
}

void SaveWriters::emg(const ChargeEntryRow& row) {
    run("Clinical_Area..spGeneric_EMGIncRequestNum", {});
    chargingLine(row, false);
}

// Both cells are converted before the first call, so a bad quantity also leaves no request behind.
// The charging line still gets the cells' text.
void SaveWriters::heartStation(const ChargeEntryRow& row) {
    const double amount = strictNumber(row[Amount]);
    const double quantity = strictNumber(row[Quantity]);
    run("Clinical_Area..spGeneric_HrtAddRequest",
        {v_.hospNum, v_.idNum, row[Code], amount, QString(), "O", v_.slip.trimmed(), v_.employee, quantity, "HS",
         v_.statBox ? "Y" : "N"});
    chargingLine(row, false);
}

void SaveWriters::otherDepartment(const ChargeEntryRow& row, bool withRequestNumber) {
    chargingLine(row, withRequestNumber);
    run("Clinical_Area..spGeneric_SaveChargePrint",
        {row[Code], row[Amount], row[Quantity], row[Department], row[Description]});
    // Departments other than MI and MM end with the print line and get no request.
    if (row[Department] == QLatin1String("MI")) {
        run("Radiology..spMRI_SaveOutRequest",
            {v_.idNum, row[Code], row[Quantity], row[Amount], v_.hospNum, v_.doctor, v_.employee, v_.slip, v_.room, 0, 0,
             0, 0, 0, 0, 0, QString(), row[Department]});
    } else if (row[Department] == QLatin1String("MM")) {
        run("Radiology..spMammo_SaveRequest",
            {v_.idNum, v_.hospNum, v_.slip, row[Code], row[Amount], v_.doctor, v_.patientType, v_.room, QString(),
             v_.employee});
    }
}

// The amount is rounded to two decimals here, so 12.346 is stored as 12.35, whereas chargingLine
// sends the cell as typed.
void SaveWriters::masterRecord(const ChargeEntryRow& row) {
    run("Clinical_Area..spGeneric_MasterInsertion",
        {v_.hospNum, v_.idNum, row[Code], CellAmount(row[Amount]).rounded(2).toDouble(), row[Quantity], dateTime(),
         row[Department], "X", v_.employee, v_.patientType, v_.room, v_.doctor, v_.slip.trimmed()});
}

} // namespace charging
