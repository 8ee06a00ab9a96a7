#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace Tolmera {
class clsDrugItem;
}

namespace charging {

// One row of the charge window's entry grid, its 18 cells as the grid holds them.
struct ChargeEntryRow {
    std::array<QString, 18> cells;
    const QString& operator[](int col) const { return cells[static_cast<size_t>(col)]; }
    QString& operator[](int col) { return cells[static_cast<size_t>(col)]; }
    // A row that is totalled and saved: department, description and amount, and a price unless it is a
    // doctor's fee ("MD", compared exactly).
    bool complete() const;
};

// What one save of the charge window writes: the patient, the rows, the boxes.
struct ChargeSaveInput {
    QString hospNum;     // txtPno
    QString idNum;       // txtId
    QString room;        // txtRoom
    QString doctor;      // txtDoctorID: the requesting doctor's code, or "0"
    QString patientType; // "I", "O" or "C"
    QString employee;    // the signed-in user
    QString lastName;    // for the audit lines
    QString firstName;
    QString remarks;
    QDateTime serverDate; // the database server's date and time, read once for the save

    bool nurseRequestMode = false; // the rows are ward requests, closed as they are written
    bool allowShowDiscount = false;
    bool allowShowLabSpecimen = false;
    // The Stat and Discount boxes and the discount panel (a frame the window never shows).
    bool statBox = false;
    bool discountBox = false;
    QString discountType;
    QString discountTypeDesc;
    QString discountRate;
    double discountAmount = 0;
    // The tax-numbering switch as last read, kept when the hospital has no switch row.
    bool isForBIR = false;

    std::vector<ChargeEntryRow> rows; // the grid's rows 1 to the last, the empty entry row included
    int currentRow = 0;               // index in rows of the grid's current row

    // Writes one audit line (department "GC", the user, the remark) on the same connection.
    std::function<void(const QString& remark)> audit;
};

enum class SaveRefusal {
    None,
    BlankCharge, // "Can't Save a Blank Charge!! Enter a Charge first....."
    ZeroAmount,  // "Can't Save Zero/Blank Amount..."
    NoSlipNumber // no number could be drawn
};

struct ChargeSaveResult {
    SaveRefusal refused = SaveRefusal::None;
    QString slip;             // the number written and printed
    bool rrSave = false;      // the slip is a recovery-room number
    bool isForBIR = false;    // the tax-numbering switch as the save found it
    QString chargeSlipFormat; // the format number drawn with tax numbering
    QString slipPatientClass; // the class whose set-up counter advanced
};

// The charge save: checks, the slip number, every complete row's department, stock-card or laboratory
// writes, the charging lines, master records, audit lines, ward-request closings, remarks and the
// set-up counter, all in one transaction: it commits when every write succeeded and otherwise leaves
// the database as it was (a number it drew is not used) and throws the error.
class ChargeSave {
  public:
    ChargeSave(db::Connection& c, Tolmera::clsDrugItem& drug) : c_(c), drug_(drug) {}

    ChargeSaveResult run(const ChargeSaveInput& in);

    // The message a refusal shows.
    static QString message(SaveRefusal refusal);
    // "I" when the trimmed ID number is numeric (an admission), else "O".
    static QString patientClassOf(const QString& idNum);

  private:
    SaveRefusal check(const ChargeSaveInput& in) const;
    void writeRow(const ChargeSaveInput& in, const ChargeEntryRow& row);
    void departmentWrites(const ChargeSaveInput& in, const ChargeEntryRow& row);
    void stockCardWrites(const ChargeSaveInput& in, const ChargeEntryRow& row, const QString& location);
    void laboratoryWrites(const ChargeSaveInput& in, const ChargeEntryRow& row);
    void chargingLine(const ChargeSaveInput& in, const ChargeEntryRow& row, bool withRequestNumber);
    double requestNumber(const db::Recordset& current, const QString& advanceProcedure);
    // Runs a procedure and examines the connection's error list afterwards.
    db::Recordset run(const QString& procedure, const db::Params& values);
    db::Recordset query(const QString& sql, const db::Params& values);
    void checkErrors() const;

    db::Connection& c_;
    Tolmera::clsDrugItem& drug_;
    QString slip_;
    QString dateTime_;
};

} // namespace charging
