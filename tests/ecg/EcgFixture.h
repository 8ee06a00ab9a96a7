#pragma once

#include "core/CoreFixture.h"
#include "ecg/ECGResult.h"
#include "ecg/clsOutpatientSearch.h"
#include "platform/components/clsCodeSearch.h"
#include "support/RecordingConnection.h"
#include "support/Rows.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPickLists.h"

#include <QString>
#include <gtest/gtest.h>

namespace ecgtest {

// Doctors, the ECG examination, an admitted patient (H1001, admission 300001), an out-patient
// (20001, visit 400001B), a cash patient (C-301), the user 1005, and ECG requests:
//   E1 the admission's, waiting;  E2 the admission's, resulted with its log book and readings;
//   E3 the visit's, waiting;      E4 the cash patient's;  E5 the out-patient with an ID beginning "T";
//   E6 an admission that does not exist;  E7 no date, status "z";  E8 status "Z" without readings.
// The ward has the exam of admission 300001 open in its communication file and log-book.
inline const QString EcgSql = R"SQL(
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES
 ('D01', 'RAMOS', 'LUIS', 'GARCIA'), ('D02', 'TAN', 'GRACE', NULL),
 ('C01', 'CRUZ', 'JOSE', 'MARI'), ('R01', 'LIM', 'ANNA', 'BEA');
INSERT INTO Build_File..tbCoOtherRevenue (OtherRevenueID, OtherSectionid, OtherRevenue, Status) VALUES
 ('4001', 'HS', '12-LEAD ECG', 'A');
INSERT INTO Build_File..tbCoAddress (Zipcode, Town, Province) VALUES ('1100', 'QUEZON CITY', 'METRO MANILA');
INSERT INTO Build_File..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('M', 'MARRIED');
INSERT INTO Build_File..TbCoRoom (RoomID, StationID, RoomClassID, Description) VALUES ('R201', '2F', 'B', 'Semi-private');
INSERT INTO Build_File..tbCoCompany (AccountNum, Company) VALUES ('C0500', 'ACME HEALTH');
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, Sex, Age, CivilStatus, HouseStreet, Barangay, Zipcode) VALUES
 ('H1001', 'DELA CRUZ', 'JUAN', 'SANTOS', '1970-03-05 00:00:00', 'M', '56', 'M', '12 RIZAL ST.', 'SAN ROQUE', '1100'),
 ('20001', 'LOPEZ', 'MARIA', 'PAZ', '1988-11-20 00:00:00', 'F', '38', NULL, NULL, 'POBLACION', '1100'),
 ('C-301', 'REYES', 'PEDRO', NULL, NULL, 'm', '41', NULL, '5 MABINI ST.', NULL, NULL);
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate, AttendingDr1) VALUES
 ('300001', 'H1001', 'R201', 'H1001', '2026-11-02 08:30:00', 'D01');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate, DoctorID1) VALUES
 ('400001B', '20001', 'C0500', '2026-12-01 10:00:00', 'D02');
INSERT INTO tbECGMaster (RequestNum, HospNum, IdNum, RefNum, ResultStatus, ItemID, TransDate, PatientType, DoctorID) VALUES
 ('E1', 'H1001', '300001', 'G1C', '', '4001', '2026-12-01 09:15:00', 'I', 'D01'),
 ('E2', 'H1001', '300001', 'G2C', 'Z', '4001', '2026-11-20 07:00:00', 'I', 'D01'),
 ('E3', '20001', '400001B', 'G3C', NULL, '4001', '2026-12-02 11:00:00', 'O', 'D02'),
 ('E4', 'C-301', 'CASH', 'G4C', '', '4001', '2026-12-03 13:00:00', 'C', 'D02'),
 ('E5', '20001', 'T5001', 'G5C', '', '4001', '2026-12-04 08:00:00', 'O', 'D02'),
 ('E6', 'H1001', '399999', 'G6C', '', '4001', '2026-12-05 08:00:00', 'I', 'D01'),
 ('E7', 'H1001', '300001', 'G7C', 'z', '4001', NULL, 'I', 'D01'),
 ('E8', 'H1001', '300001', 'G8C', 'Z', '4001', '2026-11-21 07:00:00', 'I', 'D01');
INSERT INTO tbECGLogBook (RequestNum, HospNum, IdNum, ItemID, TransDate, resultdate, PatientType, UserID, DoctorID, LogStatus, CardioID) VALUES
 ('E2', 'H1001', '300001', '4001', '2026-11-20 07:00:00', '2026-11-20 15:05:00', 'I', 'U9', 'D01', 'A', 'C01');
INSERT INTO tbHrtECG (RequestNum, atrial, ventric, pwave, pr_inter, qrs, st_seg, twave, qt_inter, interpret, Rhythm, BP,
  ResidentID, ExamTime, WT, QT, axis, TransitionalZone, Position, resultdate, diagnosis, CardioID) VALUES
 ('E2', '72', '74', '0.08', '0.16', 'NARROW', 'ISOELECTRIC', 'UPRIGHT', '0.09', 'NORMAL ECG', 'SINUS RHYTHM', '120/80',
  'R01', '15:05', '70', '0.38', '+60', 'V3-V4', 'SUPINE', '2026-11-20 15:05:00', 'CHEST PAIN', 'C01');
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, HospNum, RevenueID, ItemID, RecordStatus, PatientType) VALUES
 ('N1', '300001', 'H1001', 'HS', '4001', '', 'I');
INSERT INTO STATION..TbNurseLogbook (RequestNum, HospNum, idnum, PatientType, itemid, RevenueID, recordstatus) VALUES
 ('N1', 'H1001', '300001', 'I', '4001', 'HS', '');
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName)
  VALUES ('1005', 'GC', 'MENDOZA', 'ANTONIO', 'RAMOS');
INSERT INTO Password..tbPasswordMaster (EmployeeID) VALUES ('1005');
)SQL";

// The entries of a new result of request E1 (the admission's) as its window holds them.
inline ecg::ECGEntries entriesOfE1() {
    ecg::ECGEntries e;
    e.RequestNum = e.RequestNumBox = "E1";
    e.HospNum = "H1001";
    e.IdNum = "300001";
    e.ItemID = "4001";
    e.PatientType = "I";
    e.TransDate = "12/01/2026";
    e.ResultDate = QDate(2026, 12, 2);
    e.ExamTime = QTime(15, 5);
    return e;
}

// The hospital with the ECG requests, the technician 1005 signed in on a connection that records
// the procedures called, the code search connected, and the dialogs and pick lists answered from
// scripts.
class EcgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db = coretest::hospital(EcgSql + extraSql());
        recorder = std::make_shared<testsupport::RecordingConnection>(*db);
        coretest::signInAs(recorder, "1005");
        Module1.CodeSearch = std::make_unique<Vistrel::clsCodeSearch>();
        Module1.CodeSearch->Initialize_Classes();
        Module1.CodeSearch->Connection = db.get();
    }
    void TearDown() override { coretest::closeEverything(); }
    virtual QString extraSql() const { return {}; }

    testsupport::Rows rows(const QString& sql, const db::Params& params = {}) {
        return testsupport::query(*db, sql, params);
    }

    std::shared_ptr<db::Connection> db;
    std::shared_ptr<testsupport::RecordingConnection> recorder;
    testsupport::ScriptedDialogs dialogs;
    testsupport::ScriptedPickLists pickLists;
};

} // namespace ecgtest
