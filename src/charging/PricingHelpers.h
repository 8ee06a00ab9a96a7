#pragma once

#include "platform/db/Connection.h"
#include "platform/text/Money.h"

#include <QString>

// The questions that pricing and charging ask of the hospital database, shared by the charge, cash
// assessment and receivable windows. Each runs one read on the connection and catches no error.
// The loaders write their answer into the value passed (the window passes the shared Module1 value)
// only when they find one.
namespace charging {

// True when the account number belongs to a company account.
bool IsCompanyAccount(db::Connection& c, const QString& accountNum);

// The stock location of a revenue code (trimmed): when the code has one, it goes into LocationID and
// the answer is true; otherwise LocationID keeps its value and the answer is false.
bool LoadRevenueLocation(db::Connection& c, const QString& revenueCode, QString& LocationID);

// True when the patient of the admission or visit (ID trimmed) is an HMO patient.
bool IsHMOAccount(db::Connection& c, const QString& idNum);

// True when the ID number is an out-patient visit with an emergency-room number.
bool IsERPatient(db::Connection& c, const QString& idNum);

// The HMO rate of an other-revenue item of a section (the section trimmed) for a room-class letter
// "A" to "J"; 0 for no item, a missing rate or any other letter.
Money GetOtherRevenueHMORate(db::Connection& c, const QString& otherRevenueCode, const QString& roomClass,
                             const QString& sectionCode);

// True when the admission's room belongs to an intensive-care station (ICU, NUR, PICU).
bool IsInICU(db::Connection& c, const QString& idNum);

// The HMO intensive-care rate and the intensive-care rate of a physical-therapy (or other-revenue)
// code; 0 when there is none. The rate name the callers pass changes nothing.
Money GetPTExamHMOIcuRate(db::Connection& c, const QString& itemCode, const QString& rateName);
Money GetPTExamIcuRate(db::Connection& c, const QString& itemCode, const QString& rateName);

// The account number and the company mark-up (percent; MarkupIn of an open admission, else MarkupOut
// of an open visit) of the ID number. False, with both values unchanged, when the ID number has no open
// admission or visit.
bool LoadPatientAccountMarkup(db::Connection& c, const QString& idNum, QString& AccountNum, double& AccountMarkup);

// The next slip number in the hospital's tax-numbering format for a department and patient class
// ("I" or "O"). When the format gives none, ChargeSlipFormat is emptied and the answer is false, so
// that a save never reuses the number of an earlier one.
bool LoadChargeSlipFormat(db::Connection& c, const QString& departmentCode, const QString& patientClass,
                          QString& ChargeSlipFormat);

// The business class of the company of the ID number's account (visits first). False, with the value
// unchanged, when the ID number is neither a visit nor an admission.
bool LoadBusinessClass(db::Connection& c, const QString& idNum, QString& BusinessClass);

// True when the revenue code's stock card is the pharmacy's ("PH").
bool IsPharmacyStockRevenue(db::Connection& c, const QString& revenueCode);

// The rate class of the patient being charged, as the patient header gives it (the room's class; "A"
// for a visit without a room), or "H" for a company account when the hospital prices company accounts
// at the HMO rate; empty when the header finds no patient.
QString PatientRoomClass(db::Connection& c, const QString& patientType, const QString& hospNum,
                         const QString& idNum, bool isHmoRate);

// True when inventory switch 89 is on (medicine searches then name the patient).
bool GetInventorySwitch89(db::Connection& c);

} // namespace charging
