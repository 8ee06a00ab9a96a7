/*
 * Turns the three patient-type flags into a letter and runs the patient search with it as the
 * first of four parameters. The recordset is copied into plain rows, so the caller holds no
 * database object afterwards.
 */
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
    // Returns before the columns are looked up, so a wrong column name raises only when at least
    // one row came back.
    if (rs.Eof())
        return rows;
    // The columns found by name once (an unknown one raises here), not on every one of thousands of rows.
    int col[5];
    // The order must match the members of PatientListRow, which is filled by position below:
    // names[2] becomes PatientName.
    const char16_t* names[5] = {u"hospital #", u"Admission #", u"Patient Name", u"admission date", u"Billing Date"};
    for (int k = 0; k < 5; ++k) {
        const QString name = QString::fromUtf16(names[k]);
        rs.Fields(name);
        col[k] = rs.indexOf(name);
    }
    rows.reserve(rs.rows().size());
    for (const std::vector<db::Value>& r : rs.rows()) {
        auto text = [&r](int c) { return r[static_cast<std::size_t>(c)].toString(); };
        rows.push_back({text(col[0]), text(col[1]), text(col[2]), text(col[3]), text(col[4])});
    }
    return rows;
}

} // namespace PatientSearch
