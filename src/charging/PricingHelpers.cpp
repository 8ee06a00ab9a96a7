/*
 * Answers pricing and charging questions by running a stored procedure or a short query and
 * turning its first row into a flag, a rate or a code. Nothing is kept between calls, so an answer
 * reflects the database at that moment. An empty result is an ordinary answer here: false, a zero
 * rate or an empty text. The functions that fill a reference argument test the row before they
 * assign, and their return value tells whether the argument was filled. PatientRoomClass alone
 * builds on another function here, IsCompanyAccount.
 */
#include "charging/PricingHelpers.h"

namespace charging {

bool IsCompanyAccount(db::Connection& c, const QString& accountNum) {
    return !c.exec("Patient_Data..SP_TULV_CheckCompanyAccount", {accountNum}).Eof();
}

bool LoadRevenueLocation(db::Connection& c, const QString& revenueCode, QString& LocationID) {
    // ISNULL turns a null location into an empty text, so the isEmpty test below covers both.
    // LocationID is assigned only after both tests have passed, which keeps the caller's earlier
    // value on a false answer.
    db::Recordset rs = c.open("SELECT ISNULL(LocationID, '') AS LocationID FROM Build_File..tbCoRevenueCode "
                              "WHERE RevenueID = ?",
                              {revenueCode.trimmed()});
    if (rs.Eof()) return false;
    const QString location = rs.Fields("LocationID").toString();
    if (location.isEmpty()) return false;
    LocationID = location;
    return true;
}

bool IsHMOAccount(db::Connection& c, const QString& idNum) {
    db::Recordset rs = c.open("SELECT Clinical_Area.dbo.fn_IsHMO(?) AS IsHmo", {idNum.trimmed()});
    return !rs.Eof() && rs.Fields("IsHmo").toString() == QLatin1String("Y");
}

bool IsERPatient(db::Connection& c, const QString& idNum) {
    // ISNUMERIC gives 0 for a null ERNum, so a visit without a number comes back as 'N'; an ID
    // number with no row in tboutpatient is false as well.
    db::Recordset rs = c.open("SELECT CASE WHEN ISNUMERIC(ERNum) = 1 THEN 'Y' ELSE 'N' END AS ERNUM "
                              "FROM PATIENT_DATA..tboutpatient WHERE IDNum = ?",
                              {idNum});
    return !rs.Eof() && rs.Fields("ERNUM").toString() == QLatin1String("Y");
}

Money GetOtherRevenueHMORate(db::Connection& c, const QString& otherRevenueCode, const QString& roomClass,
                             const QString& sectionCode) {
    static const QString letters = QStringLiteral("ABCDEFGHIJ");
    // The letter becomes part of a column name below, so it must match one of the ten selected
    // columns. The size test comes first because at(0) needs a character, and because "AB" would
    // otherwise pass on its "A". The test is case-sensitive: "C" reads HMORateC, while "c" gives
    // zero.
    if (roomClass.size() != 1 || !letters.contains(roomClass.at(0))) return {};
    db::Recordset rs = c.open("SELECT HMORateA, HMORateB, HMORateC, HMORateD, HMORateE, HMORateF, HMORateG, "
                              "HMORateH, HMORateI, HMORateJ FROM Build_File..tbCootherRevenue "
                              "WHERE OtherRevenueID = ? AND OtherSectionid = ?",
                              {otherRevenueCode, sectionCode.trimmed()});
    if (rs.Eof()) return {};
    return rs.Fields(QStringLiteral("HMORate") + roomClass).toMoney();
}

bool IsInICU(db::Connection& c, const QString& idNum) {
    // The inner join drops an admission whose RoomID is null or not in TbCoRoom, so such a patient
    // counts as outside intensive care.
    db::Recordset rs = c.open("SELECT R.StationID FROM PATIENT_DATA..tbPatient P "
                              "JOIN BUILD_FILE..TbCoRoom R ON R.RoomID = P.RoomID WHERE P.IdNum = ?",
                              {idNum});
    if (rs.Eof()) return false;
    const QString station = rs.Fields("StationID").toString();
    return station == QLatin1String("ICU") || station == QLatin1String("NUR") || station == QLatin1String("PICU");
}

Money GetPTExamHMOIcuRate(db::Connection& c, const QString& itemCode, const QString& /*rateName*/) {
    db::Recordset rs = c.open("SELECT HMOIcuRate FROM Build_File..tbcoPTExam WHERE PTExamID = ?", {itemCode});
    return rs.Eof() ? Money() : rs.Fields("HMOIcuRate").toMoney();
}

Money GetPTExamIcuRate(db::Connection& c, const QString& itemCode, const QString& /*rateName*/) {
    db::Recordset rs = c.open("SELECT IcuRate FROM Build_File..tbcoPTExam WHERE PTExamID = ?", {itemCode});
    return rs.Eof() ? Money() : rs.Fields("IcuRate").toMoney();
}

bool LoadPatientAccountMarkup(db::Connection& c, const QString& idNum, QString& AccountNum, double& AccountMarkup) {
    // Admissions first, then visits; the first row decides.
    db::Recordset rs = c.open(
        "SELECT P.AccountNum, ISNULL(C.MarkupIn, 0) AS Markup FROM Patient_Data..tbPatient P "
        "LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = P.AccountNum WHERE P.IdNum = ? AND P.DcrDate IS NULL "
        "UNION ALL "
        "SELECT O.AccountNum, ISNULL(C.MarkupOut, 0) AS Markup FROM Patient_Data..tbOutPatient O "
        "LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = O.AccountNum WHERE O.IDNum = ? AND O.DcrDate IS NULL",
        {idNum, idNum});
    // The left joins keep a patient whose account matches no company, and ISNULL makes that
    // mark-up 0. True therefore means that an open admission or visit was found, not that a
    // mark-up applies.
    if (rs.Eof()) return false;
    AccountNum = rs.Fields("AccountNum").toString();
    AccountMarkup = rs.Fields("Markup").toDouble();
    return true;
}

bool LoadChargeSlipFormat(db::Connection& c, const QString& departmentCode, const QString& patientClass,
                          QString& ChargeSlipFormat) {
    db::Recordset rs = c.exec("Clinical_Area..spGenerateChargeSlipFormat", {departmentCode, patientClass});
    if (rs.Eof()) {
        ChargeSlipFormat.clear();
        return false;
    }
    ChargeSlipFormat = rs.Fields("ChargeSlip").toString();
    return true;
}

// Unlike LoadPatientAccountMarkup, this has no DcrDate condition, so closed visits and admissions
// answer too. An account without a company still gives a row and a true answer, with BusinessClass
// taken from a null Class.
bool LoadBusinessClass(db::Connection& c, const QString& idNum, QString& BusinessClass) {
    // Visits first, then admissions; the first row decides.
    db::Recordset rs = c.open(
        "SELECT C.Company, C.Class, B.Description FROM Patient_Data..tbOutPatient O "
        "LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = O.AccountNum "
        "LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class WHERE O.IDNum = ? "
        "UNION ALL "
        "SELECT C.Company, C.Class, B.Description FROM Patient_Data..tbPatient P "
        "LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = P.AccountNum "
        "LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class WHERE P.IdNum = ?",
        {idNum, idNum});
    if (rs.Eof()) return false;
    BusinessClass = rs.Fields("Class").toString();
    return true;
}

bool IsPharmacyStockRevenue(db::Connection& c, const QString& revenueCode) {
    db::Recordset rs = c.open("SELECT StockCardRevenueID FROM Build_File..tbCoRevenueCode WHERE RevenueID = ?",
                              {revenueCode});
    return !rs.Eof() && rs.Fields("StockCardRevenueID").toString() == QLatin1String("PH");
}

bool GetInventorySwitch89(db::Connection& c) {
    db::Recordset rs = c.open("SELECT ISNULL(KeyValue, 0) AS KeyValue FROM Inventory..tbInvSwitch WHERE IDKey = ?",
                              {QStringLiteral("89")});
    return !rs.Eof() && rs.Fields("KeyValue").toDouble() != 0;
}

QString PatientRoomClass(db::Connection& c, const QString& patientType, const QString& hospNum,
                         const QString& idNum, bool isHmoRate) {
    db::Recordset rs = c.exec("Clinical_Area..spGeneric_GetPatientInfo", {patientType, hospNum, idNum});
    if (rs.Eof()) return {};
    // The account number comes from the patient row, so that read has to come first.
    // IsCompanyAccount runs only when isHmoRate is set: for a company account in a room of class
    // "B" the answer is "H" when it is set and "B" when it is not.
    if (isHmoRate && IsCompanyAccount(c, rs.Fields("AccountNum").toString())) return QStringLiteral("H");
    return rs.Fields("RoomClassID").toString();
}

} // namespace charging
