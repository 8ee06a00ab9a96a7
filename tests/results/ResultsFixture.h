#pragma once

#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "support/Rows.h"

#include <QString>

namespace restest {

// Patients: H1 an in-patient (admission 5001), H2 an out-patient (visit 6001B), H3 a cash patient
// (visit 7001B on its own account), H4 with an apostrophe in the name and no charge.
// The user E100 works with ear care, EEG and EMG; neurology is granted with status 0.
// Awaiting a result: H1's HC 846 (with two log-book rows for its request), H2's EEG, H1's neurology
// charge, and the paid cash assessment GC500 of H3. Written: H1's HC 900 (result 4), H2's EMG (5).
// Not awaiting: an unpaid, a revoked and a resulted cash assessment, and one not made here.
inline const QString ListSql = R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, Sex, Age, CivilStatus, Barangay, Zipcode) VALUES
 ('H1', 'AQUINO', 'BEA', 'CORTEZ', '1980-02-14 00:00:00', 'F', '46', 'M', 'SAN ROQUE', '1100'),
 ('H2', 'BAUTISTA', 'CARLO', 'DIAZ', '1975-06-01 00:00:00', 'M', '51', 'S', 'POBLACION', '1100'),
 ('H3', 'CRUZ', 'DINA', 'ESPIRITU', NULL, 'F', '30', 'S', 'BALITE', NULL),
 ('H4', 'O''BRIEN', 'EDNA', 'FLORES', NULL, 'F', '60', 'W', 'MABINI', NULL);
INSERT INTO Build_File..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('M', 'MARRIED'), ('S', 'SINGLE');
INSERT INTO Build_File..tbCoAddress (Zipcode, Town) VALUES ('1100', 'QUEZON CITY');
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES
 ('D01', 'RAMOS', 'LUIS', 'GARCIA'), ('D02', 'TAN', 'GRACE', 'ONG');
INSERT INTO Build_File..TbCoRoom (RoomID, StationID, RoomClassID, Description) VALUES ('R201', '2F', 'B', 'Semi-private');
INSERT INTO Build_File..tbCoCompany (AccountNum, Company) VALUES ('C1', 'ACME HEALTH');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate, AttendingDr1) VALUES
 ('5001', 'H1', 'R201', 'C1', '2026-12-01 08:00:00', 'D01');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate, DoctorID1) VALUES
 ('6001B', 'H2', 'H2', '2026-12-02 10:00:00', 'D02'),
 ('7001B', 'H3', 'H3', '2026-12-03 11:00:00', NULL);
INSERT INTO Clinical_Area..tbgenericaudiometrist (AudioMetristID, StaffName) VALUES ('A1', 'SANTOS, MARIA'), ('A2', 'LIM, ROSA');
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description) VALUES
 ('HC', '846', 'OAE TEST'), ('HC', '847', 'OAE RESCREENING'), ('HC', '900', 'TYMPANOMETRY'),
 ('EG', '601', 'EEG ROUTINE'), ('MG', '701', 'EMG UPPER'), ('NE', '901', 'NEURO EVALUATION');
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
 ('E100', 'HC', 'EAR CARE', 'Y', 1), ('E100', 'EG', 'EEG', 'Y', 1), ('E100', 'MG', 'EMG', 'Y', 1),
 ('E100', 'NE', 'NEUROLOGY', 'Y', 0), ('E200', 'XR', 'X-RAY', 'Y', 1);
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, DoctorID, PatientType, RequestNum, ResultID, RecordStatus) VALUES
 ('H1', '5001', '2026-12-01 09:30:00', 'HC', '846', 1, 'G10C', 900, 'E100', 'R201', 'D01', 'I', 'R1', NULL, 'X'),
 ('H2', '6001B', '2026-12-02 10:15:00', 'EG', '601', 1, 'G11C', 3500, 'E100', '', 'D02', 'O', NULL, NULL, 'X'),
 ('H1', '5001', '2026-12-01 09:45:00', 'NE', '901', 1, 'G12C', 800, 'E100', 'R201', 'D01', 'I', NULL, NULL, 'X'),
 ('H1', '5001', '2026-11-30 08:00:00', 'HC', '900', 1, 'G08C', 1000, 'E100', 'R201', 'D01', 'I', NULL, 4, 'W'),
 ('H2', '6001B', '2026-11-29 08:00:00', 'MG', '701', 1, 'G09C', 5500, 'E100', '', 'D02', 'O', NULL, 5, 'W');
INSERT INTO STATION..TbNurseLogbook (RequestNum, HospNum, idnum, itemid) VALUES ('R1', 'H1', '5001', '846'), ('R1', 'H1', '5001', '846');
INSERT INTO Billing..tbCashAssessment (RefNum, HospNum, IdNum, RevenueID, ItemID, Quantity, Amount, UserID, TransDate, requestdocid, ORNumber, RecordStatus, GCResultID) VALUES
 ('GC500', 'H3', '7001B', 'HC', '847', 1, 700.5, 'E300', '2026-12-03 11:10:00', 'D01', 'OR1', '1', NULL),
 ('GC501', 'H3', '7001B', 'HC', '846', 1, 900, 'E300', '2026-12-03 11:10:00', 'D01', NULL, '1', NULL),
 ('GC502', 'H3', '7001B', 'HC', '846', 1, 900, 'E300', '2026-12-03 11:10:00', 'D01', 'OR2', '0', NULL),
 ('GC503', 'H3', '7001B', 'EG', '601', 1, 3500, 'E300', '2026-12-03 11:10:00', 'D01', 'OR3', '1', 3),
 ('A504', 'H3', '7001B', 'HC', '846', 1, 900, 'E300', '2026-12-03 11:10:00', 'D01', 'OR4', '1', NULL);
)SQL";

// A paid slip that assesses the same ear-care examination twice: two lines, 900.00 and 1,800.00 (two of
// it), each awaiting its own result.
inline const QString TwoLineSlipSql = R"SQL(
INSERT INTO Billing..tbCashAssessment (RefNum, HospNum, IdNum, RevenueID, ItemID, Quantity, Amount, UserID, TransDate, requestdocid, ORNumber, RecordStatus, GCResultID) VALUES
 ('GC700', 'H3', '7001B', 'HC', '846', 1, 900, 'E300', '2026-12-04 09:00:00', 'D01', 'OR70', '1', NULL),
 ('GC700', 'H3', '7001B', 'HC', '846', 2, 1800, 'E300', '2026-12-04 09:00:00', 'D01', 'OR70', '1', NULL);
)SQL";

// The hospital with the list's rows, the user E100 signed in, the shared state as start-up leaves it.
inline std::shared_ptr<db::Connection> openHospital(const QString& extraSql = {}) {
    std::shared_ptr<db::Connection> c = coretest::hospital(ListSql + extraSql);
    coretest::signInAs(c);
    coretest::connectEntryComponents();
    Module1.SetGenericTableNames();
    Module1.HospitalCompany = QStringLiteral("St. Anne General Hospital");
    Module1.HospitalAddress = QStringLiteral("12 Rizal Avenue, Quezon City");
    Module1.ResultDeptCode = QStringLiteral("GC");
    return c;
}

} // namespace restest
