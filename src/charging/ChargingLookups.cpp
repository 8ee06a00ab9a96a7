/*
 * Answers the charging windows' questions with one query or stored procedure each, on the caller's
 * connection. Several answers are simply whether a row came back, so the row's contents don't
 * matter there. The combined checks are built from the single ones: RequestingDoctorAccepted on
 * DoctorExists, FormularyQuestionNeeded on three procedures, LoadHospitalSwitches on
 * ReadHospitalSwitches. Only LoadHospitalSwitches touches shared state, and only
 * ClearUserChargeSlipRows changes the database.
 */
#include "charging/ChargingLookups.h"

#include "core/Module1.h"

namespace charging {

bool IsNonFixedRateItem(db::Connection& c, const QString& revenueCode, const QString& itemCode) {
    if (revenueCode == QLatin1String("CS") || revenueCode == QLatin1String("PH")) return false;
    db::Recordset rs = c.open("SELECT FixRate FROM Billing..tbBillExamListing WHERE RevenueID = ? AND ItemID = ?",
                              {revenueCode, itemCode});
    // An item without a listing row counts as fixed, as does any FixRate other than exactly "N",
    // so its price stays closed.
    return !rs.Eof() && rs.Fields("FixRate").toString() == QLatin1String("N");
}

QString GetLabSectionID(db::Connection& c, const QString& labExamID) {
    db::Recordset rs = c.open("SELECT LabSectionID FROM Build_File..tbcoLabExam WHERE LabExamID = ?", {labExamID});
    return rs.Eof() ? QString() : rs.Fields("LabSectionID").toString().trimmed();
}

bool DoctorExists(db::Connection& c, const QString& doctorID) {
    return !c.open("SELECT DoctorID FROM Build_File..tbCoDoctor WHERE DoctorID = ?", {doctorID}).Eof();
}

bool RequestingDoctorAccepted(db::Connection& c, const QString& doctorID) {
    const QString code = doctorID.trimmed();
    // "0" is accepted without reading the doctors' file. The trimming has to happen here because
    // DoctorExists compares the code as given.
    return code == QLatin1String("0") || DoctorExists(c, code);
}

bool CanAddItems(db::Connection& c, const QString& accountNum) {
    return !c.exec("Build_File..spBuild_CanAddItems", {accountNum}).Eof();
}

Money GetItemRate(db::Connection& c, const QString& accountNum, const QString& revenueCode, const QString& itemCode) {
    db::Recordset rs = c.exec("Build_File..spBuild_GetItemRate", {accountNum, revenueCode, itemCode});
    // A result of 0 does not tell a missing rate from a stored rate of zero.
    return rs.Eof() ? Money() : rs.Fields("RateA").toMoney();
}

void ClearUserChargeSlipRows(db::Connection& c, const QString& employeeCode) {
    c.execute("DELETE FROM REPORTS..tbChargeSlip WHERE UserID = ?", {employeeCode});
}

std::optional<HospitalSwitches> ReadHospitalSwitches(db::Connection& c) {
    db::Recordset rs = c.open("Select * From Clinical_Area..tbHospitalInfo", {});
    if (rs.Eof()) return std::nullopt;
    HospitalSwitches s;
    s.AllowZeroOnHand = rs.Fields("AllowZeroOnHand").toBool();
    s.AllowHMORate = rs.Fields("IsAllowHMORate").toBool();
    s.AllowHMOPriceToAllPatients = rs.Fields("IsAllowHMOPriceToAllPatients").toBool();
    s.ActivatePNF = rs.Fields("ActivatePNF").toBool();
    s.IsForBIR = rs.Fields("isForBIR").toBool();
    return s;
}

bool LoadHospitalSwitches(db::Connection& c, Module1State& state) {
    // Read into a separate copy first, so that the shared state is written only once a row is
    // known to exist.
    const std::optional<HospitalSwitches> s = ReadHospitalSwitches(c);
    if (!s) return false;
    state.AllowZeroOnHand = s->AllowZeroOnHand;
    state.AllowHMORate = s->AllowHMORate;
    state.AllowHMOPriceToAllPatients = s->AllowHMOPriceToAllPatients;
    state.ActivatePNF = s->ActivatePNF;
    state.IsForBIR = s->IsForBIR;
    return true;
}

bool IsPNFItem(db::Connection& c, const QString& drugCode) {
    return !c.exec("STATION..CheckIfPNF", {drugCode}).Eof();
}

bool IsValidPHICPatient(db::Connection& c, const QString& idNum) {
    return !c.exec("STATION..CheckIfValidPHICPatient", {idNum}).Eof();
}

bool IsClassificationType(db::Connection& c, const QString& drugCode) {
    return !c.exec("Hemodialysis..CheckClassificationType", {drugCode.trimmed()}).Eof();
}

bool FormularyQuestionNeeded(db::Connection& c, const QString& drugCode, const QString& idNum) {
    // The && stops at the first answer that settles it: a medicine whose classification needs no
    // question costs one procedure call instead of three.
    return IsClassificationType(c, drugCode) && IsValidPHICPatient(c, idNum) && !IsPNFItem(c, drugCode);
}

QString FormularyQuestion(const QString& drugName) {
    return drugName + " is not under PNF List. Do you want to Proceed?";
}

} // namespace charging
