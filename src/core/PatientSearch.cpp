#include "core/PatientSearch.h"

#include "platform/db/Connection.h"

namespace PatientSearch {

QString PatientTypeOf(bool inPatient, bool outPatient, bool cash) {
    if (inPatient)
        return QStringLiteral("I");
    if (outPatient)
        return QStringLiteral("O");
    if (cash)
        return QStringLiteral("C");
    return {};
}

std::vector<PatientListRow> Search(db::Connection& conn, const QString& patientType, const QString& lastName,
                                   const QString& hospitalNum, const QString& admissionNum) {
    db::Recordset rs = conn.exec(QStringLiteral("Clinical_Area..spGeneric_GetPatient"),
                                 {patientType, lastName, hospitalNum, admissionNum});
    std::vector<PatientListRow> rows;
    rows.reserve(static_cast<std::size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        rows.push_back({rs.Fields(QStringLiteral("hospital #")).toString(),
                        rs.Fields(QStringLiteral("Admission #")).toString(),
                        rs.Fields(QStringLiteral("Patient Name")).toString(),
                        rs.Fields(QStringLiteral("admission date")).toString(),
                        rs.Fields(QStringLiteral("Billing Date")).toString()});
    }
    return rows;
}

} // namespace PatientSearch
