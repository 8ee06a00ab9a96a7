#include "charging/ChargeSave.h"

#include "charging/ChargePricing.h"
#include "charging/ChargeWindowHelpers.h"
#include "charging/ChargingLookups.h"
#include "charging/PricingHelpers.h"
#include "charging/StockLocation.h"
#include "platform/components/clsDrug.h"
#include "platform/text/Format.h"

namespace charging {

namespace {

enum Col : int {
    Department = 1,
    Code = 2,
    Description = 3,
    Price = 4,
    Quantity = 5,
    Amount = 6,
    Location = 10,
    Specimen = 12,
    LabSection = 13,
    Discount = 14,
    RequestNum = 15,
    Dosage = 16
};

// An amount as the master records and discount details take it: the cell's value rounded to cents.
double centsOf(const QString& cell) {
    return CellAmount(cell).rounded(2).toDouble();
}

// A cell that must read as a number (heart-station amounts and quantities): a text that does not
// stops the save before its request is written.
double strictNumber(const QString& cell) {
    if (!fmt::IsNumeric(cell))
        throw db::Error(13, "charging", "Type mismatch");
    return fmt::Val(cell);
}

// Radiology exam types of the departments that write a radiology charge.
QString radiologyExamType(const QString& department) {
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

} // namespace

bool ChargeEntryRow::complete() const {
    const QString& department = (*this)[Department];
    const bool described = !(*this)[Amount].isEmpty() && !(*this)[Description].isEmpty() && !department.isEmpty();
    if (department == QLatin1String("MD") && described)
        return true;
    return described && !(*this)[Price].isEmpty();
}

QString ChargeSave::message(SaveRefusal refusal) {
    switch (refusal) {
    case SaveRefusal::BlankCharge: return QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first.....");
    case SaveRefusal::ZeroAmount: return QStringLiteral("Can't Save Zero/Blank Amount...");
    case SaveRefusal::NoSlipNumber:
        return QStringLiteral("Can't Save: there is no Charge Slip number to draw. Please notify the system administrator.");
    case SaveRefusal::None: break;
    }
    return {};
}

QString ChargeSave::patientClassOf(const QString& idNum) {
    return fmt::IsNumeric(idNum.trimmed()) ? QStringLiteral("I") : QStringLiteral("O");
}

void ChargeSave::checkErrors() const {
    db::ThrowIfErrors(c_);
}

db::Recordset ChargeSave::run(const QString& procedure, const db::Params& values) {
    db::Recordset rs = c_.exec(procedure, values);
    checkErrors();
    return rs;
}

db::Recordset ChargeSave::query(const QString& sql, const db::Params& values) {
    db::Recordset rs = c_.open(sql, values);
    checkErrors();
    return rs;
}

SaveRefusal ChargeSave::check(const ChargeSaveInput& in) const {
    if (!in.nurseRequestMode) {
        const bool onlyEntryRow = in.rows.size() <= 1;
        const bool currentWithoutCode =
            in.currentRow >= 0 && static_cast<size_t>(in.currentRow) < in.rows.size() &&
            !in.rows[static_cast<size_t>(in.currentRow)][Department].isEmpty() &&
            in.rows[static_cast<size_t>(in.currentRow)][Code].isEmpty();
        if (onlyEntryRow || currentWithoutCode)
            return SaveRefusal::BlankCharge;
    }
    bool anyComplete = false;
    for (const ChargeEntryRow& row : in.rows) {
        if (!row.complete())
            continue;
        anyComplete = true;
        if (CellAmount(row[Amount]).isZero())
            return SaveRefusal::ZeroAmount;
    }
    // A slip with nothing to charge is blank too: no number is drawn for it.
    if (!anyComplete)
        return SaveRefusal::BlankCharge;
    return SaveRefusal::None;
}

ChargeSaveResult ChargeSave::run(const ChargeSaveInput& in) {
    ChargeSaveResult result;
    // Every check comes before anything is drawn or written.
    result.refused = check(in);
    if (result.refused != SaveRefusal::None)
        return result;

    db::Transaction transaction(c_);

    const std::optional<HospitalSwitches> switches = ReadHospitalSwitches(c_);
    result.isForBIR = switches ? switches->IsForBIR : in.isForBIR;
    const QString patientClass = patientClassOf(in.idNum);

    // One slip, one number: a slip whose last row is a recovery-room charge takes the RR number
    // alone, and no module number is drawn for it.
    const ChargeEntryRow* lastComplete = nullptr;
    for (const ChargeEntryRow& row : in.rows)
        if (row.complete())
            lastComplete = &row;
    result.rrSave = lastComplete && (*lastComplete)[Department] == QLatin1String("RR");

    QString drawn;
    if (result.rrSave) {
        drawn = NextRRChargeSlip(c_);
    } else if (result.isForBIR) {
        if (LoadChargeSlipFormat(c_, QStringLiteral("GC"), patientClass, result.chargeSlipFormat))
            drawn = result.chargeSlipFormat;
    } else {
        const db::Recordset counter = query(
            "UPDATE Clinical_Area..tbGenericChargeslip SET ChargeSlip = ChargeSlip + 1 "
            "RETURNING ChargeSlip - 1 AS ChargeSlip",
            {});
        if (!counter.Eof()) {
            drawn = "G" + fmt::Format(db::Value(counter.Fields("ChargeSlip").toString().trimmed()), "0") + "C";
            // Only this user's lines of this slip: other workstations' lines stay for their slips.
            c_.execute("DELETE FROM Patient_Data..tberChargePrint WHERE UserID = ? AND ChargeSlip = ?",
                       {in.employee, drawn});
            checkErrors();
        }
    }
    if (drawn.trimmed().isEmpty()) {
        result.refused = SaveRefusal::NoSlipNumber;
        return result; // the transaction rolls back: nothing drawn stays drawn
    }
    slip_ = drawn;
    result.slip = drawn;
    dateTime_ = fmt::Format(in.serverDate, "MM/DD/YYYY hh:mm:ss AM/PM");

    for (const ChargeEntryRow& row : in.rows) {
        const bool complete = row.complete();
        if (complete)
            writeRow(in, row);
        if (complete && in.allowShowDiscount && in.discountBox)
            run("Patient_Data..sp_TULV_SaveSeniorDiscountDetails",
                {in.idNum, slip_.trimmed(), row[Department], row[Code], strictNumber(row[Quantity]),
                 centsOf(row[Amount]), centsOf(row[Price]), centsOf(row[Discount]), row[Location]});
        if (in.audit)
            in.audit("Save / Print Charges for Patient: " + in.lastName + "," + in.firstName + " ( " + drawn +
                     " - " + row[Code].trimmed() + " ) ");
        // A ward request is closed once its own row is written, never for a row left unwritten.
        if (complete && in.nurseRequestMode) {
            for (const char* table : {"STATION..tbNurseCommunicationFile", "STATION..TbNurseLogbook"}) {
                c_.execute(QStringLiteral("UPDATE %1 SET recordstatus = 'X', ReferenceNum = ? "
                                          "WHERE idnum = ? AND RevenueID = ? AND itemid = ? "
                                          "AND ISNULL(recordstatus, '') = '' AND RequestNum = ?")
                               .arg(QLatin1String(table)),
                           {slip_, in.idNum, row[Department], row[Code], row[RequestNum]});
                checkErrors();
            }
        }
    }

    if (in.discountBox) {
        run("Clinical_Area..spGeneric_AppendCharging",
            {in.hospNum, in.idNum, QString(), Money::fromDouble(in.discountAmount).toPlain(), "1", dateTime_,
             in.discountType.trimmed(), "X", in.employee, in.discountTypeDesc.trimmed(), in.patientType, "C", in.room,
             QString(), in.doctor, slip_.trimmed(), QString()});
    }

    run("Clinical_Area..spGeneric_SaveChargeRemarks", {in.idNum, slip_, in.remarks});

    // The tax-numbering set-up counter of the patient class advances once the rows are written.
    const std::optional<HospitalSwitches> after = ReadHospitalSwitches(c_);
    const bool forBIR = after ? after->IsForBIR : result.isForBIR;
    if (forBIR && !result.rrSave) {
        result.slipPatientClass = patientClass;
        const long changed =
            c_.execute(patientClass == QLatin1String("I")
                           ? "UPDATE Clinical_Area..tbChargeSlipSetUp SET IPDSlip = IPDSlip + 1 WHERE DepartmentCode = 'GC'"
                           : "UPDATE Clinical_Area..tbChargeSlipSetUp SET OPDSlip = OPDSlip + 1 WHERE DepartmentCode = 'GC'",
                       db::Params{});
        checkErrors();
        if (changed == 0)
            throw db::Error(3021, "Clinical_Area..tbChargeSlipSetUp",
                            "There is no charge slip set-up row for the department GC.");
    }
    result.isForBIR = forBIR;

    transaction.commit();
    return result;
}

void ChargeSave::writeRow(const ChargeSaveInput& in, const ChargeEntryRow& row) {
    const QString location = GetRevenueLocationID(c_, row[Department].trimmed());
    if (!location.isEmpty())
        stockCardWrites(in, row, location);
    else if (row[Department] == QLatin1String("LB"))
        laboratoryWrites(in, row);
    else
        departmentWrites(in, row);

    run("Clinical_Area..spGeneric_MasterInsertion",
        {in.hospNum, in.idNum, row[Code], centsOf(row[Amount]), row[Quantity], dateTime_, row[Department], "X",
         in.employee, in.patientType, in.room, in.doctor, slip_.trimmed()});
}

void ChargeSave::chargingLine(const ChargeSaveInput& in, const ChargeEntryRow& row, bool withRequestNumber) {
    db::Params values = {in.hospNum,       in.idNum,   row[Code],      row[Amount], row[Quantity], dateTime_,
                         row[Department], "X",        in.employee,    row[Description], in.patientType, "D",
                         in.room,          QString(), in.doctor,      slip_.trimmed(), QString()};
    if (withRequestNumber)
        values.push_back(row[RequestNum]);
    run("Clinical_Area..spGeneric_AppendCharging", values);
}

double ChargeSave::requestNumber(const db::Recordset& current, const QString& advanceProcedure) {
    // Read and advanced inside the save's transaction, which holds the write lock: no other save reads
    // the same number in between.
    const QString value = current.Eof() ? QString() : current.Fields(0).toString().trimmed();
    if (value.isEmpty() || !fmt::IsNumeric(value))
        throw db::Error(13, advanceProcedure, "The request number could not be read.");
    run(advanceProcedure, {});
    return fmt::Val(value);
}

void ChargeSave::departmentWrites(const ChargeSaveInput& in, const ChargeEntryRow& row) {
    const QString department = row[Department];
    const QString slip = slip_.trimmed();

    const QString examType = radiologyExamType(department);
    if (!examType.isEmpty()) {
        run(in.patientType == QLatin1String("O") ? "Clinical_Area..spGeneric_Radio_SaveOutCharge"
                                                 : "Clinical_Area..spGeneric_Radio_SaveInCharge",
            {examType, in.idNum, row[Code], row[Quantity], row[Amount], in.hospNum, in.doctor, in.employee, slip,
             in.room, department});
        return;
    }
    if (department == QLatin1String("PA")) {
        const QString number = Money::fromDouble(requestNumber(run("Clinical_Area..sp_pulmogetrequestnum", {}),
                                                               "Clinical_Area..sp_pulmoincrequestnum"))
                                   .toPlain();
        run("Clinical_Area..sp_PulmoAddRequest",
            {in.hospNum.trimmed(), in.idNum.trimmed(), number, row[Code], row[Amount], in.doctor.trimmed(),
             in.patientType, slip, in.employee, number, QString(), row[Amount], "0", department, QString(), QString(),
             QString(), QString()});
        chargingLine(in, row, false);
        return;
    }
    if (department == QLatin1String("EY")) {
        const QString number =
            Money::fromDouble(requestNumber(query("SELECT requestnum FROM Clinical_Area..tbEndoSlip", {}),
                                            "Clinical_Area..sp_Endo_IncRequestNum"))
                .toPlain();
        run("Clinical_Area..sp_Endo_AddRequest",
            {department, in.hospNum.trimmed(), in.idNum.trimmed(), number, row[Code], row[Amount], in.doctor.trimmed(),
             in.patientType, slip, in.employee, number, QString(), row[Amount], "0", department});
        chargingLine(in, row, false);
        return;
    }
    if (department == QLatin1String("HC") || department == QLatin1String("EC")) {
        const bool ear = department == QLatin1String("HC");
        run(ear ? "Clinical_Area..spGeneric_EarCareIncRequestNum" : "Clinical_Area..spGeneric_EyeCareIncRequestNum", {});
        run(ear ? "Clinical_Area..spGeneric_EarCareAddRequest" : "Clinical_Area..spGeneric_EyeCareAddRequest",
            {in.hospNum.trimmed(), in.idNum.trimmed(), slip, row[Code], row[Amount], dateTime_, in.patientType,
             in.employee, in.doctor.trimmed()});
        chargingLine(in, row, false);
        return;
    }
    if (department == QLatin1String("MG")) {
        run("Clinical_Area..spGeneric_EMGIncRequestNum", {});
        chargingLine(in, row, false);
        return;
    }
    if (department == QLatin1String("HS")) {
        const double amount = strictNumber(row[Amount]);
        const double quantity = strictNumber(row[Quantity]);
        run("Clinical_Area..spGeneric_HrtAddRequest",
            {in.hospNum, in.idNum, row[Code], amount, QString(), "O", slip, in.employee, quantity, "HS",
             in.statBox ? "Y" : "N"});
        chargingLine(in, row, false);
        return;
    }

    // Every other department: the charging line with the row's request number, the slip-report row,
    // and the MRI or mammography request.
    chargingLine(in, row, true);
    run("Clinical_Area..spGeneric_SaveChargePrint",
        {row[Code], row[Amount], row[Quantity], department, row[Description]});
    if (department == QLatin1String("MI")) {
        run("Radiology..spMRI_SaveOutRequest",
            {in.idNum, row[Code], row[Quantity], row[Amount], in.hospNum, in.doctor, in.employee, slip_, in.room, 0, 0,
             0, 0, 0, 0, 0, QString(), department});
    } else if (department == QLatin1String("MM")) {
        run("Radiology..spMammo_SaveRequest",
            {in.idNum, in.hospNum, slip_, row[Code], row[Amount], in.doctor, in.patientType, in.room, QString(),
             in.employee});
    }
}

void ChargeSave::stockCardWrites(const ChargeSaveInput& in, const ChargeEntryRow& row, const QString& location) {
    QString revenue = GetStockCardRevenueID(c_, row[Department].trimmed());
    const db::Value none;
    drug_.AppendStockCard(in.hospNum, in.idNum, row[Code], fmt::Format(in.serverDate, "mm/dd/yyyy hh:mm:ss AM/PM"),
                          slip_, fmt::Val(row[Quantity]), 0, fmt::Val(row[Amount]), in.employee, row[Dosage],
                          QString(), location, QString(), in.room, 1, revenue, revenue, none, none, none, none,
                          in.patientType, none, none, none, 0);
    checkErrors();
    run("Patient_Data..sp_ER_SaveChargePrint", {row[Code], row[Amount], row[Quantity], row[Department], row[Description]});
    if (in.discountBox) {
        c_.execute("UPDATE Inventory..tbInvStockCard SET DiscountRate = ? WHERE IDNum = ? AND ItemID = ? AND RefNum = ?",
                   {in.discountRate, in.idNum, row[Code], slip_});
        checkErrors();
    }
}

void ChargeSave::laboratoryWrites(const ChargeSaveInput& in, const ChargeEntryRow& row) {
    const QString slip = slip_.trimmed();
    run("Laboratory..lab_appendlabmaster",
        {in.hospNum, in.idNum, row[Code], row[Amount], in.employee, in.patientType, in.room, in.doctor,
         in.statBox ? "Y" : "N", slip, row[Quantity], dateTime_, QString(), QString(), QString(), QString(), QString(),
         QString()});
    if (in.allowShowLabSpecimen) {
        const QString barcode = GetBarcodePrefix(c_, row[LabSection]) + slip + row[Specimen].trimmed();
        run("Laboratory..Lab_Barcode_Update", {barcode, slip, row[Specimen].trimmed(), row[LabSection].trimmed()});
        run("Laboratory..Lab_Barcode_SaveMaster",
            {slip, in.idNum, in.hospNum, barcode, row[Code], row[Specimen], row[LabSection]});
    }
    chargingLine(in, row, false);
}

} // namespace charging
