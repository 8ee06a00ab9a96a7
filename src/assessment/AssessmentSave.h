#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <optional>
#include <vector>

// The save of a cash assessment: its checks, the assessment number, one assessment line and one audit
// line per row, the tax-numbering counter; and the slip lines that Save/Print prints.
namespace assessment {

// The window's boxes, as they hold them.
struct AssessmentHeader {
    QString PatientName; // txtSname
    QString IdNum;       // txtIdnum
    QString HospNum;     // txtHospNum
    QString DoctorID;    // txtDoctorID
    QString DoctorName;  // txtDoctor
};

// One grid row, its cells as shown. A row is complete when its department is not empty.
struct AssessmentRow {
    QString Department; // column 1
    QString Code;       // column 2
    QString Particular; // column 3
    QString Price;      // column 4
    QString Quantity;   // column 5
    QString Amount;     // column 6
    QString Specimen;   // column 12
    bool complete() const { return !Department.isEmpty(); }
};

// The refusal of a requesting doctor whose code names no doctor.
inline const QString NoRequestingDoctor = QStringLiteral("Please enter patient's requesting doctor");

// The message that stops the save, or nothing when the entry may be saved: a patient without last and
// first name, a requesting doctor who is not in the doctors' file (the code "0" passes; blanks around the
// code are no part of it, as for its Enter), a complete row whose amount is 0 (the first such row), a
// complete row of a department the hospital does not have. Reads only.
std::optional<QString> CheckAssessment(db::Connection& c, const AssessmentHeader& header,
                                       const std::vector<AssessmentRow>& rows);

// "Available stockOnhand for this item is : (" + the stock in plain decimal form + ") ", a line break and
// " Please enter quantity not greater than the stock onhand": a quantity beyond its item's stock.
QString StockMessage(double onHand);

// The first complete row (its index among the rows) that takes its item beyond the stock, every row of an item
// at its department's location counted together (charging::StockShortfallOf), with the stock message and what
// the stock has left for that row; nothing when every row is within its stock. Reads only.
struct StockRefusal {
    size_t Row = 0;
    QString Message;
};
std::optional<StockRefusal> CheckStock(db::Connection& c, const std::vector<AssessmentRow>& rows);

struct SavedAssessment {
    QString Number;
    QString SlipPatientClass; // "I" or "O" when the tax-numbering counter was advanced, else empty
    // A row beyond its item's stock (CheckStock), found inside the transaction: nothing was drawn or written.
    std::optional<StockRefusal> ShortOfStock;
};

// Writes the assessment in one transaction: first holds the rows to their items' stock (CheckStock) under
// the save's write lock, and writes nothing when one goes beyond it; then draws the number ("GC" and the
// assessment counter, drawn and advanced in one statement; with tax numbering the hospital's format for
// "GC" and the patient's class), writes every complete row through Patient_Data..spPatient_data_Assessment
// with its audit line, and with tax numbering advances the class's set-up counter. A failure anywhere, a
// missing counter or a format that gives no number writes nothing; the error goes to the caller.
SavedAssessment SaveAssessment(db::Connection& c, const AssessmentHeader& header,
                               const std::vector<AssessmentRow>& rows, const QString& employeeCode,
                               const QString& packageCode);

// Save/Print's slip lines, in one transaction: the user's own slip lines emptied, two dumps per complete
// row, and the audit line of the print.
void DumpAssessmentSlip(db::Connection& c, const AssessmentHeader& header, const std::vector<AssessmentRow>& rows,
                        const QString& number, const QString& employeeCode);

} // namespace assessment
