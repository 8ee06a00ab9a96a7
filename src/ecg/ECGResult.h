#pragma once

#include "ecg/LogBook.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace ecg {

// The readings of an electrocardiogram result, as its boxes hold them.
enum Reading : int {
    Atrial,           // txtArate
    Ventricular,      // txtVrate
    PWave,            // txtPwave
    PRInterval,       // txtPR
    QRSComplex,       // txtQRS
    STSegment,        // txtST_Twave
    TWave,            // txtTwave
    QRSDuration,      // txtDuration
    Comments,         // txtInterpretation
    Rhythm,           // txtRhythm
    BP,               // txtBP
    ResidentID,       // txtResidentID
    ExamTime,         // txtExamTime, the stored exam-time text
    Weight,           // txtWeight
    QT,               // txtQT
    Axis,             // txtAxis
    TransitionalZone, // txtTransitionalZone
    Position,         // txtEPosition
    Diagnosis,        // txtDiagnosis
    ReadingCount
};

// Where a reading is stored and printed: its column of tbHrtECG, its place among the values of the
// result save and of the report data (0: not printed), and whether an apostrophe typed in it is stored
// as a back-quote.
struct ReadingColumn {
    Reading reading;
    const char* column;
    int saveArgument;
    int printArgument;
    bool backQuote;
};
inline constexpr ReadingColumn ReadingColumns[ReadingCount] = {
    {Atrial, "atrial", 3, 7, true},
    {Ventricular, "ventric", 4, 8, true},
    {PWave, "pwave", 5, 11, true},
    {PRInterval, "pr_inter", 6, 12, true},
    {QRSComplex, "qrs", 7, 15, true},
    {STSegment, "st_seg", 8, 16, true},
    {TWave, "twave", 9, 17, true},
    {QRSDuration, "qt_inter", 10, 13, true},
    {Comments, "interpret", 11, 19, true},
    {Rhythm, "Rhythm", 12, 9, true},
    {BP, "BP", 13, 0, true},
    {ResidentID, "ResidentID", 14, 0, false},
    {ExamTime, "ExamTime", 15, 6, false},
    {Weight, "WT", 16, 0, false},
    {QT, "QT", 17, 14, true},
    {Axis, "axis", 18, 10, true},
    {TransitionalZone, "TransitionalZone", 19, 18, true},
    {Position, "Position", 20, 0, true},
    {Diagnosis, "diagnosis", 22, 0, true},
};

// What the electrocardiogram window saves and prints: its boxes as they stand.
struct ECGEntries : ResultRequest {
    QTime ExamTime; // the exam-time picker
    std::array<QString, ReadingCount> Readings;

    // What only the report data takes.
    QString LastName, FirstName, MiddleName, Age, Room, Doctor, Reader;
};

// The result date and exam time as the result save passes them: "mm/dd/yyyy hh:mm:ss AM/PM".
QString ResultDateTime(const ECGEntries& e);

// Saves the result in one transaction: the log-book entry, the readings ("1" when an existing result
// is edited, "0" for a new one), and for a new result the request's status and the ward's request and
// log-book entry. A failing statement rolls every one of them back and reaches the caller.
void SaveECGResult(db::Connection& c, const ECGEntries& e, bool viewingMode, const QString& employeeCode);

// Prepares the report data of the result for the user (the boxes' texts as they stand).
void PrepareECGReport(db::Connection& c, const ECGEntries& e, const QString& employeeCode);

// A stored result: its readings, and its result date and time (invalid when the row has none).
struct StoredECGResult {
    std::array<QString, ReadingCount> Readings;
    QDateTime ResultDate;
};
// The stored result of the request (its number trimmed); none when the request has no readings row.
std::optional<StoredECGResult> LoadECGResult(db::Connection& c, const QString& requestNum);

} // namespace ecg
