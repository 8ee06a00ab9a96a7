#pragma once

#include "core/CoreFixture.h"

#include <QString>

namespace rcvtest {

// Discharged patients with late charges still to post (H1001's admission, H1002's visit), one without
// (H1003), and the user's charge codes for the legend.
inline const QString PatientsSql = R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, Sex, Age, CivilStatus, Barangay) VALUES
 ('H1001', 'DELA CRUZ ', 'JUAN ', 'SANTOS ', '1970-03-05 00:00:00', 'M', '56', 'MARRIED', 'SAN ROQUE'),
 ('H1002', 'DELA PAZ', 'MARIA', 'LOPEZ', '1988-11-20 00:00:00', 'F', '37', 'SINGLE', 'POBLACION'),
 ('H1003', 'DELACRUZ', 'PEDRO', 'REYES', '1990-01-01 00:00:00', 'M', '36', 'SINGLE', 'BALITE');
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES
 ('D01', 'RAMOS', 'LUIS', 'G'), ('D02', 'TAN', 'GRACE', 'O');
INSERT INTO Build_File..TbCoRoom (RoomID, StationID, RoomClassID, Description) VALUES
 ('R201', '2F', 'B', 'Semi-private');
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, IsHMO, CanAddItems) VALUES
 ('C0500', 'ACME HEALTH', 'Y', 1);
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate, DcrDate, AttendingDr1, LateCharges) VALUES
 ('300001', 'H1001', 'R201', 'H1001', '2026-11-02 08:30:00', '2026-11-09 14:00:00', 'D01', '1'),
 ('300002', 'H1003', 'R201', 'H1003', '2026-10-01 08:00:00', '2026-10-04 10:00:00', 'D01', '0');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate, DcrDate, DoctorID1, LateCharges) VALUES
 ('400001B', 'H1002', 'C0500', '2026-11-20 10:00:00', '2026-11-20 16:00:00', 'D02', '1');
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
 ('E100', 'LB', 'LABORATORY', 'Y', 1),
 ('E100', 'XR', 'X-RAY', 'Y', 1),
 ('E100', 'PH', 'PHARMACY', 'N', 1),
 ('E100', 'US', 'ULTRASOUND', 'Y', 0);
UPDATE Clinical_Area..tbGenericModuleSettings SET HolidayRate = 25, STATRATE = 30, AfterFivePmRate = NULL, WeekendRate = 10;
)SQL";

} // namespace rcvtest
