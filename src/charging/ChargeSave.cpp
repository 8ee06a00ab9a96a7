#include "charging/ChargeSave.h"

#include "charging/ChargePricing.h"
#include "charging/ChargeWindowHelpers.h"
#include "charging/ChargingLookups.h"
#include "charging/EntryRowAmount.h"
#include "charging/PricingHelpers.h"
#include "charging/RevenueCodes.h"
#include "charging/SaveWriters.h"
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

} // namespace

HandedOverRequest HandedOverRequest::of(const ChargeEntryRow& row) {
    return {row[RequestNum], row[Department], row[Code],   row[Description],
            row[Price],      row[Quantity],   row[Amount], row.cells};
}

bool HandedOverRequest::chargedBy(const ChargeEntryRow& row) const {
    return row[Department] == department && row[Code] == code;
}

QString HandedOverRequest::name() const {
    const QString named = description.trimmed().isEmpty()
                              ? department.trimmed() + QLatin1Char(' ') + code.trimmed()
                              : description.trimmed();
    return named + QStringLiteral(" (Request No. ") + requestNum.trimmed() + QLatin1Char(')');
}

std::optional<Money> ChargeEntryRow::requestedAmount() const {
    // The price shown is the requested amount divided to cents; price times quantity would lose them.
    if (!handedOver || !handedOver->chargedBy(*this) ||
        CellAmount((*this)[Price]) != CellAmount(handedOver->price) ||
        CellNumber((*this)[Quantity]) != CellNumber(handedOver->quantity))
        return std::nullopt;
    return CellAmount(handedOver->amount);
}

bool ChargeEntryRow::complete() const {
    const QString& department = (*this)[Department];
    const bool described = !(*this)[Amount].isEmpty() && !(*this)[Description].isEmpty() && !department.isEmpty();
    if (department == QLatin1String("MD") && described)
        return true;
    return described && !(*this)[Price].isEmpty();
}

QString ChargeSave::message(SaveRefusal refusal, const QString& row) {
    switch (refusal) {
    case SaveRefusal::BlankCharge: return QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first.....");
    case SaveRefusal::ZeroAmount: return QStringLiteral("Can't Save Zero/Blank Amount...");
    case SaveRefusal::NoSlipNumber:
        return QStringLiteral("Can't Save: there is no Charge Slip number to draw. Please notify the system administrator.");
    case SaveRefusal::AmountNoPrice:
        return QStringLiteral("Can't Save ") + row +
               QStringLiteral(": the row has an Amount but no Price or Description. Delete the row to save the "
                              "others.");
    case SaveRefusal::DiscountNotBuilt:
        return QStringLiteral("Can't Save with a Discount: the senior citizen discount is not available. Untick "
                              "Discount to save.");
    case SaveRefusal::RowChanged:
        return QStringLiteral("Can't Save: the row of ") + row +
               QStringLiteral(
                   " no longer matches its request: its department or code was changed. Nothing was "
                   "saved. Put the row back as it was requested, or delete it.");
    case SaveRefusal::UnknownDepartment:
        return QStringLiteral("Can't Save: there is no department ") + row +
               QStringLiteral(". Enter the row's department again, or delete the row.");
    case SaveRefusal::NoLongerPending:
        return QStringLiteral("Can't Save: the request for ") + row +
               QStringLiteral(
                   " is no longer pending; it was charged or revoked meanwhile. Nothing was saved. "
                   "Delete its row, or close this window and process the pending requests again.");
    case SaveRefusal::BeyondStock:
        return QStringLiteral("Available stockOnhand for this item is : (") + row +
               QStringLiteral(") \n Please enter quantity not greater than the stock onhand");
    case SaveRefusal::None: break;
    }
    return {};
}

QString ChargeSave::onHandText(double onHand) {
    return QString::number(onHand, 'g', 15);
}

std::optional<QString> ChargeSave::amountWithoutPrice(const ChargeEntryRow& row) {
    // An amount of nothing (a code not found, re-priced at 0.00) adds nothing that would go unsaved.
    if (row.complete() || CellAmount(row[Amount]).isZero())
        return std::nullopt;
    const QString name = row[Description].trimmed();
    return name.isEmpty() ? row[Department].trimmed() + QLatin1Char(' ') + row[Code].trimmed() : name;
}

QString ChargeSave::patientClassOf(const QString& idNum) {
    return fmt::IsNumeric(idNum.trimmed()) ? QStringLiteral("I") : QStringLiteral("O");
}

SaveRefusal ChargeSave::check(const ChargeSaveInput& in, QString& refusedRow) const {
    // A handed-over row changed to another department or code charges no request: it is put back or
    // deleted before anything is saved, and its request stays pending.
    for (const ChargeEntryRow& row : in.rows)
        if (row.handedOver && !row.handedOver->chargedBy(row)) {
            refusedRow = row.handedOver->name() + QStringLiteral(", requested as ") +
                         row.handedOver->department.trimmed() + QLatin1Char(' ') +
                         row.handedOver->code.trimmed() + QLatin1Char(',');
            return SaveRefusal::RowChanged;
        }
    // Every row the total counts is saved or named; a row typed here or handed over from the pending list
    // with no amount is refused, while a package's free item is saved as it is.
    bool anyComplete = false;
    for (const ChargeEntryRow& row : in.rows) {
        if (const std::optional<QString> name = amountWithoutPrice(row)) {
            refusedRow = *name;
            return SaveRefusal::AmountNoPrice;
        }
        // A row with its item but no quantity yet has no amount: it is refused, not left out unsaid.
        if ((row.typed() || row.handedOver) &&
            ItemWithoutAmount({row[Department], row[Code], row[Price], row[Quantity], row[Amount]}))
            return SaveRefusal::ZeroAmount;
        if (!row.complete())
            continue;
        anyComplete = true;
        if ((row.typed() || row.handedOver) && CellAmount(row[Amount]).isZero())
            return SaveRefusal::ZeroAmount;
    }
    // One finished row is a charge, wherever the cursor stands; a slip with none is blank.
    if (!anyComplete)
        return SaveRefusal::BlankCharge;
    // A row is never charged to a department the hospital does not have.
    for (const ChargeEntryRow& row : in.rows)
        if (row.complete() && !RevenueExists(c_, row[Department])) {
            refusedRow = row[Department].trimmed();
            return SaveRefusal::UnknownDepartment;
        }
    return SaveRefusal::None;
}

SaveRefusal ChargeSave::checkStock(const ChargeSaveInput& in, QString& refusedRow, int& refusedIndex) const {
    // Each complete row takes from the location its stock-card line is written to (writeRow).
    std::vector<StockTake> takes;
    takes.reserve(in.rows.size());
    for (const ChargeEntryRow& row : in.rows)
        takes.push_back(row.complete() ? StockTake{row[Code], GetRevenueLocationID(c_, row[Department].trimmed()),
                                                   CellNumber(row[Quantity])}
                                       : StockTake{});
    const std::optional<StockShortfall> shortfall = StockShortfallOf(c_, takes);
    if (!shortfall)
        return SaveRefusal::None;
    refusedRow = onHandText(shortfall->available);
    refusedIndex = static_cast<int>(shortfall->row);
    return SaveRefusal::BeyondStock;
}

ChargeSaveResult ChargeSave::run(const ChargeSaveInput& in) {
    ChargeSaveResult result;
    // Every check comes before anything is drawn or written.
    result.refused = check(in, result.refusedRow);
    if (result.refused != SaveRefusal::None)
        return result;

    db::Transaction transaction(c_);
    // A row is never charged beyond its item's stock, whatever the stock was when its quantity was typed:
    // held under the save's write lock, against the stock as it stands now, every row of an item together.
    result.refused = checkStock(in, result.refusedRow, result.refusedIndex);
    if (result.refused != SaveRefusal::None)
        return result; // nothing drawn or written yet
    SaveValues values;
    values.hospNum = in.hospNum;
    values.idNum = in.idNum;
    values.room = in.room;
    values.doctor = in.doctor;
    values.patientType = in.patientType;
    values.employee = in.employee;
    values.serverDate = in.serverDate;
    values.statBox = in.statBox;
    values.allowShowLabSpecimen = in.allowShowLabSpecimen;
    SaveWriters w(c_, drug_, values);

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
        const db::Recordset counter = w.query(
            "UPDATE Clinical_Area..tbGenericChargeslip SET ChargeSlip = ChargeSlip + 1 "
            "RETURNING ChargeSlip - 1 AS ChargeSlip",
            {});
        if (!counter.Eof()) {
            drawn = "G" + fmt::Format(db::Value(counter.Fields("ChargeSlip").toString().trimmed()), "0") + "C";
            // Only this user's lines of this slip: other workstations' lines stay for their slips.
            w.execute("DELETE FROM Patient_Data..tberChargePrint WHERE UserID = ? AND ChargeSlip = ?",
                      {in.employee, drawn});
        }
    }
    if (drawn.trimmed().isEmpty()) {
        result.refused = SaveRefusal::NoSlipNumber;
        return result; // the transaction rolls back: nothing drawn stays drawn
    }
    slip_ = drawn;
    values.slip = drawn;
    result.slip = drawn;

    for (const ChargeEntryRow& row : in.rows) {
        const bool complete = row.complete();
        if (complete)
            writeRow(w, in, row);
        if (complete && in.allowShowDiscount && in.discountBox)
            w.run("Patient_Data..sp_TULV_SaveSeniorDiscountDetails",
                  {in.idNum, slip_.trimmed(), row[Department], row[Code], strictNumber(row[Quantity]),
                   centsOf(row[Amount]), centsOf(row[Price]), centsOf(row[Discount]), row[Location]});
        if (in.audit)
            in.audit("Save / Print Charges for Patient: " + in.lastName + "," + in.firstName + " ( " + drawn +
                     " - " + row[Code].trimmed() + " ) ");
        // A ward request is closed once its own row is written, never for a row left unwritten. A
        // handed-over request that is no longer open was charged or revoked meanwhile: nothing is saved.
        if (complete && in.nurseRequestMode) {
            const auto close = [&](const char* table) {
                return w.execute(QStringLiteral("UPDATE %1 SET recordstatus = 'X', ReferenceNum = ? "
                                                "WHERE idnum = ? AND RevenueID = ? AND itemid = ? "
                                                "AND ISNULL(recordstatus, '') = '' AND RequestNum = ?")
                                     .arg(QLatin1String(table)),
                                 {slip_, in.idNum, row[Department], row[Code], row[RequestNum]});
            };
            // The communication file holds the request the pending list showed.
            const long closed = close("STATION..tbNurseCommunicationFile");
            close("STATION..TbNurseLogbook");
            if (row.handedOver && closed != 1) {
                result = {};
                result.refused = SaveRefusal::NoLongerPending;
                result.refusedRow = row.handedOver->name();
                return result; // the transaction rolls back: nothing drawn or written stays
            }
        }
    }

    if (in.discountBox) {
        w.run("Clinical_Area..spGeneric_AppendCharging",
              {in.hospNum, in.idNum, QString(), Money::fromDouble(in.discountAmount).toPlain(), "1", w.dateTime(),
               in.discountType.trimmed(), "X", in.employee, in.discountTypeDesc.trimmed(), in.patientType, "C", in.room,
               QString(), in.doctor, slip_.trimmed(), QString()});
    }

    w.run("Clinical_Area..spGeneric_SaveChargeRemarks", {in.idNum, slip_, in.remarks});

    // The tax-numbering set-up counter of the patient class advances once the rows are written.
    const std::optional<HospitalSwitches> after = ReadHospitalSwitches(c_);
    const bool forBIR = after ? after->IsForBIR : result.isForBIR;
    if (forBIR && !result.rrSave) {
        result.slipPatientClass = patientClass;
        w.advanceTaxSlip(patientClass);
    }
    result.isForBIR = forBIR;

    transaction.commit();
    return result;
}

void ChargeSave::writeRow(SaveWriters& w, const ChargeSaveInput& in, const ChargeEntryRow& row) {
    const QString department = row[Department];
    const QString location = GetRevenueLocationID(c_, department.trimmed());
    if (!location.isEmpty()) {
        w.stockCard(row, location, slip_, row[Dosage]);
        if (in.discountBox)
            w.execute("UPDATE Inventory..tbInvStockCard SET DiscountRate = ? WHERE IDNum = ? AND ItemID = ? AND RefNum = ?",
                      {in.discountRate, in.idNum, row[Code], slip_});
    } else if (department == QLatin1String("LB")) {
        w.laboratory(row);
    } else if (const QString examType = SaveWriters::radiologyExamType(department); !examType.isEmpty()) {
        w.radiologyCharge(row, examType);
    } else if (department == QLatin1String("PA")) {
        w.pulmonary(row);
    } else if (department == QLatin1String("EY")) {
        w.endoscopy(row);
    } else if (department == QLatin1String("HC") || department == QLatin1String("EC")) {
        w.earOrEyeCare(row);
    } else if (department == QLatin1String("MG")) {
        w.emg(row);
    } else if (department == QLatin1String("HS")) {
        w.heartStation(row);
    } else {
        // Every other department: the charging line with the row's request number.
        w.otherDepartment(row, true);
    }
    w.masterRecord(row);
}

} // namespace charging
