#pragma once

#include "charging/ChargeSave.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

namespace Tolmera {
class clsDrugItem;
}

namespace charging {

// What every write of one save carries besides the row.
struct SaveValues {
    QString hospNum;     // txtPno
    QString idNum;       // txtId
    QString room;        // txtRoom
    QString doctor;      // txtDoctorID
    QString patientType; // "I", "O" or "C"
    QString employee;    // the signed-in user
    QString slip;        // the number the rows are written under
    QDateTime serverDate; // the server's date and time, read once for the save
    bool statBox = false; // the (never shown) Stat box
    bool allowShowLabSpecimen = false;
};

// The writes of one saved row that the charge and receivable saves share: the department requests,
// the stock card, the laboratory, the charging line and the master record, each followed by a look at
// the connection's error list. They run on the caller's transaction. The values are read at each write,
// so a slip number set after the writers were made goes with the rows.
class SaveWriters {
  public:
    SaveWriters(db::Connection& c, Tolmera::clsDrugItem& drug, const SaveValues& values)
        : c_(c), drug_(drug), v_(values) {}

    // The date-time every row is written with, "MM/DD/YYYY hh:mm:ss AM/PM" (written out once per date).
    QString dateTime() const;

    // Runs a procedure, then raises the first entry of the connection's error list, if any.
    db::Recordset run(const QString& procedure, const db::Params& values);
    db::Recordset query(const QString& sql, const db::Params& values);
    // Runs a statement that returns no rows, then the same look; the number of rows it changed.
    long execute(const QString& sql, const db::Params& values);
    void checkErrors() const;

    // The tax-numbering set-up counter of the patient class ("I" in-patient, else out-patient) advances by
    // one; a missing set-up row of the department fails the save.
    void advanceTaxSlip(const QString& patientClass);

    // The row's charging line (17 values; the row's request number as an 18th when asked).
    void chargingLine(const ChargeEntryRow& row, bool withRequestNumber);
    // A stock row: the stock-card line under `stockSlip` with the dosage given, and its charge-print line.
    void stockCard(const ChargeEntryRow& row, const QString& location, const QString& stockSlip,
                   const QString& dosage);
    // The laboratory master line, the specimen barcode when specimens are asked, and the charging line.
    void laboratory(const ChargeEntryRow& row);
    // One radiology charge of exam type "1" CT, "2" x-ray, "3" ultrasound (no charging line).
    void radiologyCharge(const ChargeEntryRow& row, const QString& examType);
    // Pulmonary and endoscopy: a request number drawn from the department's counter, the request, the line.
    void pulmonary(const ChargeEntryRow& row);
    void endoscopy(const ChargeEntryRow& row);
    // Ear care, eye care: the counter advanced, the request, the line. EMG: the counter, the line.
    void earOrEyeCare(const ChargeEntryRow& row);
    void emg(const ChargeEntryRow& row);
    // Heart station: the request (amount and quantity as numbers), the line.
    void heartStation(const ChargeEntryRow& row);
    // Every other department: the charging line, the charge-print line, and the MRI or mammography request.
    void otherDepartment(const ChargeEntryRow& row, bool withRequestNumber);
    // The row in the module's master of charges.
    void masterRecord(const ChargeEntryRow& row);

    // The radiology exam type of a department ("" for none).
    static QString radiologyExamType(const QString& department);

  private:
    double requestNumber(const db::Recordset& current, const QString& advanceProcedure);

    db::Connection& c_;
    Tolmera::clsDrugItem& drug_;
    const SaveValues& v_;
    mutable QDate writtenDate_; // the date-time that written_ holds
    mutable QTime writtenTime_;
    mutable QString written_;
};

} // namespace charging
