#pragma once

#include "platform/db/Value.h"

#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The patient and admission (or visit) shown at the top of the charge, receivable and result windows,
// as Clinical_Area..spGeneric_GetPatientInfo gives them (a null text reads as "").
struct PatientInfo {
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Sex;
    QString CivilStatus;
    db::Value BirthDate;
    QString Age;
    QString Room;
    QString Account; // the company's name
    db::Value AdmDate;
    QString Barangay;
    QString Doctor;
    QString RoomClassID;
    QString AccountNum;
};

namespace charging {

// The header of the admission ("I") or visit (any other type) of that patient; nothing when the
// procedure returns no row. A failure raises db::Error.
std::optional<PatientInfo> GetPatientInfo(db::Connection& conn, const QString& patientType, const QString& hospNum,
                                          const QString& idNum);

} // namespace charging
