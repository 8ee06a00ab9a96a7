#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace request_dialogs {

// How an examination picker prices what is ticked in it.
struct PickerPricing {
    enum class Kind {
        None,        // no price (audiometry)
        ByRateClass, // special patients (rate class "F") from the exam table's rateF, others by procedure
        Procedure    // always the amount procedure, whatever the rate class
    };
    Kind kind = Kind::None;
    QString procedure;   // amount procedure: (department, room class, exam code) -> Amount
    QString rateFTable;  // the exam table of the special patients' price
    QString rateFColumn; // its ID column
};

// The price text of an examination ticked in a picker (" 250"), empty when the sources give none.
// The rate class is asked with the request form's patient (ID number, patient type, room); the
// procedure is given the patient's room class.
QString PickerAmount(db::Connection& conn, const PickerPricing& pricing, const QString& deptCode,
                     const QString& examCode, const QString& idNum, const QString& patientType,
                     const QString& room, const QString& roomClassID);

} // namespace request_dialogs
