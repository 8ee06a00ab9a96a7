#pragma once

#include <QString>

// H100 (DELA CRUZ, JUAN SANTOS) with his admission 5001 in room 301 (class B) and his visit 7001B: the patient
// the posted-charges tests charge and cancel for.
inline const QString PatientStays = R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H100', 'DELA CRUZ', 'JUAN', 'SANTOS');
INSERT INTO Build_File..TbCoRoom (RoomID, RoomClassID) VALUES ('301', 'B');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate)
  VALUES ('5001', 'H100', '301', 'H100', '2024-03-01 08:00:00');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate) VALUES ('7001B', 'H100', 'H100', '2024-03-05 08:00:00');
)SQL";
