/*
 * Reads a patient's marks and builds the one-line caption from several sources: the patient row,
 * the senior citizen check and the admission package. Each part is added only when it applies, so
 * the caption can be empty. Saving the marks is a separate call that does not touch the caption.
 */
#include "request_orders/PatientNotes.h"

#include "platform/db/Connection.h"
#include "request_orders/RequestChecks.h"

namespace request_orders {

PatientNotes LoadPatientNotes(db::Connection& conn, const QString& idNum) {
    PatientNotes notes;
    // The left join keeps a patient without a package; the description then comes back as an empty
    // text instead of a null.
    db::Recordset rs =
        conn.open(QStringLiteral("SELECT ISNULL(A.transplantID, '0') AS transplantID, "
                                 "ISNULL(A.dialysisID, '0') AS dialysisID, "
                                 "ISNULL(B.Description, '') AS Package, ISNULL(A.VIP, 0) AS VIP "
                                 "FROM PATIENT_DATA..tbPatient2 A "
                                 "LEFT JOIN build_file..tbExecPackageCode B ON A.PackageId = B.PackageID "
                                 "WHERE A.idnum = ?"),
                  {idNum});
    // Without a patient row Found stays false, the texts stay empty and the later checks are not
    // run.
    if (rs.Eof())
        return notes;
    notes.Found = true;
    notes.TransplantID = rs.Fields("transplantID").toString();
    notes.DialysisID = rs.Fields("dialysisID").toString();

    QString c;
    const QString package = rs.Fields("Package").toString().trimmed();
    if (!package.isEmpty())
        c = QStringLiteral(" Executive Package Type : ") + package;
    // The text is trimmed before ten blanks set the VIP note apart. When the note is the only
    // part, those blanks lead the caption and the trim further down removes them.
    if (rs.Fields("VIP").toBool())
        c = c.trimmed() + QString(10, QLatin1Char(' ')) + QStringLiteral("( Patient is Tag As VIP PATIENT )");
    if (IsSeniorCitizen(conn, idNum))
        c = c.trimmed() + QStringLiteral(" ( Patient is Senior Citizen )");
    const QString type = IsOutPatientID(idNum) ? QStringLiteral("O") : QStringLiteral("I");
    const QString admissionPackage = GetAdmissionPackage(conn, idNum, type);
    c = c.trimmed();
    if (!admissionPackage.trimmed().isEmpty())
        c += QStringLiteral("Executive Package Type : ") + admissionPackage;
    notes.Caption = c;
    return notes;
}

void SaveOtherInfo(db::Connection& conn, const QString& idNum, const QString& transplantID,
                   const QString& dialysisID) {
    conn.exec(QStringLiteral("STATION..sp_Nurse_Update_OtherInfo"), {idNum, transplantID, dialysisID, "I"});
}

bool IsSeniorCitizen(db::Connection& conn, const QString& idNum) {
    // The answer is whether the procedure returns a row; the row's content is not read.
    return !conn.exec(QStringLiteral("Station..sp_Nurse_Check_Patient_IsSeniorCitizen"), {idNum.trimmed()})
                .Eof();
}

QString GetAdmissionPackage(db::Connection& conn, const QString& idNum, const QString& patientType) {
    // A table name cannot be passed as a query parameter, so one of two fixed names is put into
    // the text; the ID number goes in as a parameter.
    const QString table = patientType.trimmed() == QLatin1String("I")
                              ? QStringLiteral("Patient_data..tbPatient2")
                              : QStringLiteral("Patient_data..tbOutPatient");
    db::Recordset rs =
        conn.open(QStringLiteral("SELECT ISNULL(B.Package, '') AS Package FROM %1 A "
                                 "LEFT JOIN Build_file..tbCoADmPackage B ON A.PackageID = B.PackageID "
                                 "WHERE A.IDnum = ?")
                      .arg(table),
                  {idNum.trimmed()});
    if (rs.Eof())
        return {};
    return rs.Fields("Package").toString();
}

} // namespace request_orders
