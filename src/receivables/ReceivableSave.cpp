#include "receivables/ReceivableSave.h"

#include "charging/ChargePricing.h"
#include "charging/ChargeWindowHelpers.h"
#include "charging/ChargingLookups.h"
#include "charging/EntryRowAmount.h"
#include "charging/PricingHelpers.h"
#include "charging/RevenueCodes.h"
#include "charging/SaveWriters.h"
#include "platform/components/clsDrug.h"
#include "platform/text/Format.h"
#include "receivables/EntryRows.h"

namespace receivables {

namespace {

charging::ChargeEntryRow entryRow(const QStringList& cells) {
    charging::ChargeEntryRow row;
    for (int c = 0; c < 16 && c < cells.size(); ++c)
        row[c] = cells[c];
    return row;
}

// The centre-for-women charge: the OB charge of an out-patient or of every other patient.
void womensCentre(charging::SaveWriters& w, const charging::SaveValues& v, const charging::ChargeEntryRow& row) {
    const QString slip = v.slip.trimmed();
    if (v.patientType == QLatin1String("O")) {
        db::Params values = {v.idNum, row[colCode], row[colQuantity], row[colAmount], v.hospNum, v.doctor,
                             v.employee, slip, v.room};
        for (int i = 0; i < 10; ++i)
            values.push_back(QString());
        values.push_back(row[colDepartment]);
        w.run("RADIOLOGY..spOB_SaveOutCharge", values);
    } else {
        db::Params values = {QStringLiteral("4"), v.idNum, row[colCode], row[colQuantity], row[colAmount], v.hospNum,
                             8, v.doctor, v.employee, slip, v.room};
        for (int i = 0; i < 10; ++i)
            values.push_back(QString());
        values.push_back(row[colDepartment]);
        w.run("RADIOLOGY..spOB_SaveInCharge", values);
    }
}

// The department's writes of a row that is not a stock item; the department code compared exactly.
void departmentWrites(charging::SaveWriters& w, const charging::SaveValues& v, const charging::ChargeEntryRow& row) {
    const QString& department = row[colDepartment];
    if (department == QLatin1String("LB"))
        w.laboratory(row);
    else if (department == QLatin1String("WC"))
        womensCentre(w, v, row);
    else if (department == QLatin1String("PA"))
        w.pulmonary(row);
    else if (department == QLatin1String("EY"))
        w.endoscopy(row);
    else if (department == QLatin1String("US") || department == QLatin1String("CT") ||
             department == QLatin1String("XR"))
        w.radiologyCharge(row, charging::SaveWriters::radiologyExamType(department));
    else if (department == QLatin1String("HC") || department == QLatin1String("EC"))
        w.earOrEyeCare(row);
    else if (department == QLatin1String("MG"))
        w.emg(row);
    else if (department == QLatin1String("HS"))
        w.heartStation(row);
    else
        w.otherDepartment(row, false);
}

} // namespace

QString RefusalMessage(SaveRefusal refusal, const QString& row) {
    switch (refusal) {
    case SaveRefusal::BlankCharge: return QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first.....");
    case SaveRefusal::ZeroAmount: return QStringLiteral("Can't Save Zero/Blank Amount...");
    case SaveRefusal::NoSlipNumber: return charging::ChargeSave::message(charging::SaveRefusal::NoSlipNumber);
    case SaveRefusal::AmountNoPrice: return charging::ChargeSave::message(charging::SaveRefusal::AmountNoPrice, row);
    case SaveRefusal::DiscountNotBuilt: return charging::ChargeSave::message(charging::SaveRefusal::DiscountNotBuilt);
    case SaveRefusal::UnknownDepartment:
        return charging::ChargeSave::message(charging::SaveRefusal::UnknownDepartment, row);
    case SaveRefusal::None: break;
    }
    return {};
}

ReceivableSaveResult SaveCharges(db::Connection& conn, Tolmera::clsDrugItem& drug, const ReceivableSaveInput& in) {
    ReceivableSaveResult result;
    // Every check comes before anything is drawn or written. The discount's own steps are not built: a
    // ticked box would post the charges without it.
    if (in.discountBox) {
        result.refused = SaveRefusal::DiscountNotBuilt;
        return result;
    }
    // Every row the total counts is saved or named; a typed row with no amount is refused, while a
    // package's free item is saved as it is. A slip with no complete row is blank, also of ward
    // requests: nothing would be posted, yet the late-charge mark would go.
    bool anyComplete = false;
    for (const QStringList& cells : in.rows) {
        const charging::ChargeEntryRow row = entryRow(cells);
        if (const std::optional<QString> name = charging::ChargeSave::amountWithoutPrice(row)) {
            result.refused = SaveRefusal::AmountNoPrice;
            result.refusedRow = *name;
            return result;
        }
        // A row with its item but no quantity yet has no amount: it is refused, not left out unsaid.
        if (row.typed() && charging::ItemWithoutAmount({row[colDepartment], row[colCode], row[colPrice],
                                                        row[colQuantity], row[colAmount]})) {
            result.refused = SaveRefusal::ZeroAmount;
            return result;
        }
        if (!CompleteRow(cells))
            continue;
        anyComplete = true;
        if (row.typed() && charging::CellAmount(row[colAmount]).isZero()) {
            result.refused = SaveRefusal::ZeroAmount;
            return result;
        }
    }
    if (!anyComplete) {
        result.refused = SaveRefusal::BlankCharge;
        return result;
    }
    // A row is never charged to a department the hospital does not have.
    for (const QStringList& cells : in.rows)
        if (CompleteRow(cells) && !charging::RevenueExists(conn, cellOf(cells, colDepartment))) {
            result.refused = SaveRefusal::UnknownDepartment;
            result.refusedRow = cellOf(cells, colDepartment).trimmed();
            return result;
        }

    db::Transaction transaction(conn);
    charging::SaveValues values;
    values.hospNum = in.hospNum;
    values.idNum = in.idNum;
    values.room = in.room;
    values.doctor = in.doctor;
    values.patientType = in.patientType;
    values.employee = in.employee;
    values.serverDate = in.serverDate;
    values.allowShowLabSpecimen = in.allowShowLabSpecimen;
    charging::SaveWriters w(conn, drug, values);

    const std::optional<charging::HospitalSwitches> switches = charging::ReadHospitalSwitches(conn);
    result.isForBIR = switches ? switches->IsForBIR : in.isForBIR;
    const QString patientClass = charging::ChargeSave::patientClassOf(in.idNum);

    QString drawn;
    if (result.isForBIR) {
        if (charging::LoadChargeSlipFormat(conn, QStringLiteral("GC"), patientClass, result.chargeSlipFormat))
            drawn = result.chargeSlipFormat;
    } else {
        const db::Recordset counter = w.query("UPDATE Clinical_Area..tbGenericChargeslip SET ChargeSlip = ChargeSlip + 1 "
                                              "RETURNING ChargeSlip - 1 AS ChargeSlip",
                                              {});
        if (!counter.Eof()) {
            drawn = "G" + counter.Fields("ChargeSlip").toString().trimmed() + "C";
            // Only this user's lines of this slip: the other workstations' lines stay for their slips.
            w.execute("DELETE FROM Patient_Data..tberChargePrint WHERE UserID = ? AND ChargeSlip = ?",
                      {in.employee, drawn});
        }
    }
    if (drawn.trimmed().isEmpty()) {
        result.refused = SaveRefusal::NoSlipNumber;
        return result; // rolled back: nothing drawn stays drawn
    }
    result.drawn = drawn;
    result.slip = drawn;
    // A slip whose last row before the entry row is a recovery-room charge is printed under an RR number.
    if (in.rows.size() >= 2 && cellOf(in.rows[in.rows.size() - 2], colDepartment) == QLatin1String("RR")) {
        result.slip = charging::NextRRChargeSlip(conn);
        if (result.slip.trimmed().isEmpty()) {
            result.refused = SaveRefusal::NoSlipNumber;
            return result;
        }
    }
    values.slip = result.slip;

    for (const QStringList& cells : in.rows) {
        const charging::ChargeEntryRow row = entryRow(cells);
        const bool complete = CompleteRow(cells);
        if (complete) {
            const QString location = row[colLocation];
            if (!location.trimmed().isEmpty())
                w.stockCard(row, location, drawn, QString());
            else
                departmentWrites(w, values, row);
            w.masterRecord(row);
            // The ward requests of the item are closed once its row is written, never for a row left out.
            if (in.nurseRequestMode) {
                w.execute("UPDATE Station..tbNursecommunicationfile SET recordstatus = 'X', ReferenceNum = ? "
                          "WHERE idnum = ? AND RevenueID = ? AND itemid = ? AND ISNULL(recordstatus, '') = ''",
                          {result.slip, in.idNum, row[colDepartment], row[colCode]});
            }
        }
        if (in.audit) {
            in.audit("Save / Print Charges for Patient: " + in.lastName + "," + in.firstName + " ( " + drawn + " - " +
                     row[colCode].trimmed() + " ) ");
            w.checkErrors();
        }
    }

    w.run("Clinical_Area..spGeneric_SaveChargeRemarks", {in.idNum, result.slip, in.remarks});

    const std::optional<charging::HospitalSwitches> after = charging::ReadHospitalSwitches(conn);
    if (after ? after->IsForBIR : result.isForBIR) {
        result.isForBIR = true;
        result.slipPatientClass = patientClass;
        w.advanceTaxSlip(patientClass);
    } else {
        result.isForBIR = false;
    }

    // The patient's late charges are posted: the mark goes, in the table of the patient's type.
    w.execute(in.patientType == QLatin1String("I") ? "UPDATE PATIENT_DATA..tbpatient SET LateCharges = '0' WHERE IdNum = ?"
                                                   : "UPDATE PATIENT_DATA..tbOutpatient SET LateCharges = '0' WHERE IdNum = ?",
              {in.idNum});

    transaction.commit();
    return result;
}

QString NextResultID(db::Connection& conn, const QString& masterTable) {
    // The master table's name is the module's own setting, never typed text.
    db::Recordset rs = conn.open("Select max(resultID) + 1 as ResultID from " + masterTable, {});
    if (rs.empty())
        return {};
    rs.MoveFirst();
    const db::Value id = rs.Fields(QStringLiteral("ResultID"));
    return id.isNull() ? QStringLiteral("0") : id.toString();
}

QString SaveAsGenericRequest(db::Connection& conn, const GenericRequest& r) {
    auto cell = [&r](int c) { return cellOf(r.cells, c); };
    auto check = [&conn] {
        db::ThrowIfErrors(conn);
    };
    const QString dateTime = fmt::Format(r.serverDate, QStringLiteral("MM/DD/YYYY hh:mm:ss AM/PM"));
    db::Transaction transaction(conn);
    QString requestNum;
    db::Recordset counter = conn.open("SELECT NurseRequestCtr FROM Clinical_Area..tbGenericModuleSettings", {});
    if (!counter.empty()) {
        counter.MoveFirst();
        requestNum = "GR" + counter.Fields(QStringLiteral("NurseRequestCtr")).toString();
    }
    // The result number is drawn by the statement that writes it, so two saves never take the same one.
    db::Recordset written = conn.open(
        "INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, Refnum, "
        "Amount, UserID, RoomID, DoctorID, PatientType, requestnum, ResultID, recordstatus) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "(SELECT coalesce(max(ResultID), 0) + 1 FROM Clinical_Area..tbGenericMaster), 'X') RETURNING ResultID",
        {r.hospNum, r.idNum, r.serverDate, cell(colDepartment), cell(colCode), cell(colQuantity), r.slip.trimmed(),
         cell(colAmount), r.employee, r.room, r.doctor, r.patientType, requestNum});
    check();
    const QString resultID = written.empty() ? QString() : written.Fields(QStringLiteral("ResultID")).toString();
    conn.exec("Clinical_Area..spGeneric_SaveChargePrint",
              {cell(colCode), cell(colAmount), cell(colQuantity), cell(colDepartment), cell(colDescription)});
    check();
    conn.execute("INSERT INTO Clinical_Area..tbGenericOAEResults (ResultID) VALUES (?)", {resultID});
    check();
    conn.exec("Clinical_Area..spGeneric_AppendCharging",
              {r.hospNum, r.idNum, cell(colCode), cell(colAmount), cell(colQuantity), dateTime, cell(colDepartment),
               QStringLiteral("X"), r.employee, cell(colDescription), r.patientType, QStringLiteral("D"), r.room,
               QString(), r.doctor, r.slip.trimmed(), QString()});
    check();
    transaction.commit();
    return resultID;
}

} // namespace receivables
