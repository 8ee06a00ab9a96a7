#pragma once

#include "platform/db/Connection.h"
#include "platform/text/Money.h"

#include <QString>

#include <optional>

struct Module1State;

// The small look-ups of the charging windows while a row is entered, priced or saved.
namespace charging {

// True when the item's price may be typed (its exam-listing row says the rate is not fixed). Never for
// the pharmacy ("PH") and the supply room ("CS"), whose prices come from the stock.
bool IsNonFixedRateItem(db::Connection& c, const QString& revenueCode, const QString& itemCode);

// The laboratory section of an examination, trimmed; empty when none.
QString GetLabSectionID(db::Connection& c, const QString& labExamID);

// True when the doctor code (as given, not trimmed) is in the doctors' file.
bool DoctorExists(db::Connection& c, const QString& doctorID);

// The requesting doctor's code at Save, taken as its Enter takes it: without the blanks around it. True for
// "0" (a doctor not on file, whose name is typed) and for a code the doctors' file has.
bool RequestingDoctorAccepted(db::Connection& c, const QString& doctorID);

// True when the company account has item rates of its own.
bool CanAddItems(db::Connection& c, const QString& accountNum);

// The company account's own rate of an item; 0 when it has none.
Money GetItemRate(db::Connection& c, const QString& accountNum, const QString& revenueCode, const QString& itemCode);

// Empties the assessment-slip lines of one user (and only that user's).
void ClearUserChargeSlipRows(db::Connection& c, const QString& employeeCode);

// The hospital switches of the module.
struct HospitalSwitches {
    bool AllowZeroOnHand = false;
    bool AllowHMORate = false;
    bool AllowHMOPriceToAllPatients = false;
    bool ActivatePNF = false;
    bool IsForBIR = false;
};
// The switch row (a missing value is off); nothing when there is no row.
std::optional<HospitalSwitches> ReadHospitalSwitches(db::Connection& c);
// Puts the switches into the shared state, all five together; false, with the shared values as they
// were, when there is no switch row.
bool LoadHospitalSwitches(db::Connection& c, Module1State& state);

// The national-formulary questions about a medicine.
bool IsPNFItem(db::Connection& c, const QString& drugCode);
bool IsValidPHICPatient(db::Connection& c, const QString& idNum);
bool IsClassificationType(db::Connection& c, const QString& drugCode);
// True when the charge window must ask whether to go on with a medicine: its classification needs the
// question, the patient is an insurance patient and the medicine is not on the formulary list. Asked
// in that order, each only after the one before answered yes.
bool FormularyQuestionNeeded(db::Connection& c, const QString& drugCode, const QString& idNum);
// The question asked then.
QString FormularyQuestion(const QString& drugName);

} // namespace charging
