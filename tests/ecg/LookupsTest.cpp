/*
 * Checks the look-ups of the ECG program against known rows: request, doctor, exam, cash patient,
 * out-patient visit and admission. The usual pattern is a hit followed by a miss on the same
 * object, which would expose values left over from the hit. Database Nulls are expected as empty
 * texts. The admission search follows another rule, keeping its last hit on a miss. It and the
 * out-patient look-up are reached through Module1, while the others are created by the tests.
 */
#include "EcgFixture.h"
#include "ecg/clsCashPatient.h"
#include "ecg/clsCoDoctor.h"
#include "ecg/clsECGExam.h"
#include "ecg/clsECGMaster.h"

namespace {

using ecgtest::EcgTest;

// Lists the nine properties in a fixed order that the expected lists repeat. A property added here
// also changes the count of the empty list expected after a miss.
QStringList masterProperties(const clsECGMaster& m) {
    return {m.RequestNum(), m.HospNum(), m.IdNum(), m.RefNum(), m.ResultStatus(),
            m.ItemID(), m.TransDate(), m.PatientType(), m.DoctorID()};
}

TEST_F(EcgTest, RequestLookUpReadsTheRequestAndEmptiesEveryPropertyOnAMiss) {
    clsECGMaster m;
    m.Search("E1");
    EXPECT_EQ(masterProperties(m), (QStringList{"E1", "H1001", "300001", "G1C", "", "4001", "12/01/2026", "I", "D01"}));
    // A Null date and a Null status read as empty texts; the key is used as given.
    m.Search("E7");
    EXPECT_EQ(masterProperties(m), (QStringList{"E7", "H1001", "300001", "G7C", "z", "4001", "", "I", "D01"}));
    m.Search("E3");
    EXPECT_EQ(m.ResultStatus(), "");
    // A hit then a miss: nothing of the hit is left.
    m.Search("E99");
    // A null QString compares equal to an empty one, so this accepts either form of emptiness.
    EXPECT_EQ(masterProperties(m), QStringList(9, QString()));
}

TEST_F(EcgTest, DoctorExamAndCashPatientLookUps) {
    clsCoDoctor d;
    d.Search("D02");
    EXPECT_EQ((QStringList{d.DoctorID(), d.LastName(), d.FirstName(), d.MiddleName()}),
              (QStringList{"D02", "TAN", "GRACE", ""})); // a Null middle name
    d.Search("D99");
    EXPECT_EQ((QStringList{d.DoctorID(), d.LastName(), d.FirstName(), d.MiddleName()}), QStringList(4, QString()));

    clsECGExam e;
    e.Search("4001");
    EXPECT_EQ((QStringList{e.ExamID(), e.Exam(), e.RecordStatus()}), (QStringList{"4001", "12-LEAD ECG", "A"}));
    // No exam is found for 4002 here, and the object still holds 4001 from the search before, so
    // all three properties have to be emptied.
    e.Search("4002");
    EXPECT_EQ((QStringList{e.ExamID(), e.Exam(), e.RecordStatus()}), QStringList(3, QString()));

    clsCashPatient c;
    c.Search("H1001");
    EXPECT_EQ((QStringList{c.HospNum(), c.LastName(), c.FirstName(), c.MiddleName(), c.CivilStatus(), c.Sex(),
                           c.BirthDate(), c.Age(), c.HouseStreet(), c.Barangay(), c.Town(), c.Province()}),
              (QStringList{"H1001", "DELA CRUZ", "JUAN", "SANTOS", "M", "M", "03/05/1970", "56", "12 RIZAL ST.",
                           "SAN ROQUE", "QUEZON CITY", "METRO MANILA"}));
    c.Search("C-301"); // Null columns read as empty texts
    // The sex comes back as stored, here a lower-case "m". Turning the code into "Male" or
    // "Female" is left to the request header, where only an upper-case "M" counts as male.
    EXPECT_EQ((QStringList{c.HospNum(), c.MiddleName(), c.BirthDate(), c.Barangay(), c.Town(), c.Sex()}),
              (QStringList{"C-301", "", "", "", "", "m"}));
    c.Search("NOBODY");
    EXPECT_EQ((QStringList{c.HospNum(), c.LastName(), c.Age(), c.HouseStreet()}), QStringList(4, QString()));
}

TEST_F(EcgTest, OutpatientLookUpReadsTheVisitWithItsPatientAndAccount) {
    clsOutpatientSearch& o = Module1.OutpatientSearch.get();
    // A failed look-up ends the test here, as the long comparison below would only repeat that
    // failure.
    ASSERT_TRUE(o.ValidatePatient("400001B"));
    // The visit's date and time come as two texts, and the time has a space before AM, unlike the
    // ledger's "08:30AM". Discharge and billing dates that are not there read as empty.
    EXPECT_EQ((QStringList{o.IDNumber(), o.HospitalNumber(), o.LastName(), o.FirstName(), o.MiddleName(),
                           o.AccountNum(), o.Company(), o.AdmDate(), o.AdmTime(), o.DcrDate(), o.DcrTime(),
                           o.BillingDate(), o.Sex(), o.BirthDate(), o.HouseStreet(), o.Barangay(), o.Town(),
                           o.Province(), o.CivilStatus()}),
              (QStringList{"400001B", "20001", "LOPEZ", "MARIA", "PAZ", "C0500", "ACME HEALTH", "12/01/2026",
                           "10:00 AM", "", "", "", "F", "11/20/1988", "", "POBLACION", "QUEZON CITY",
                           "METRO MANILA", ""}));
    EXPECT_FALSE(o.Age().isEmpty());
    // An admission's number, an empty ID: no visit, and nothing of the last one is left.
    for (const char* id : {"300001", ""}) {
        // The second pass starts from an object already emptied by the first, so it is the number
        // 300001 that tests the clearing after a hit.
        EXPECT_FALSE(o.ValidatePatient(id)) << id;
        EXPECT_EQ((QStringList{o.IDNumber(), o.HospitalNumber(), o.LastName(), o.AdmDate(), o.Sex()}),
                  QStringList(5, QString()));
    }
    // The program holds one look-up.
    EXPECT_EQ(&Module1.OutpatientSearch.get(), &o);
}

TEST_F(EcgTest, PatientSearchOffersTheWholeAdmissionWithAddressAndDischarge) {
    Karbeno::clsPatientSearch& s = *Module1.PatientSearch;
    ASSERT_TRUE(s.ValidateAdmission("300001"));
    // Refers to the record inside the search object and is no copy, so a later ValidateAdmission
    // shows through it.
    const Karbeno::clsAdmission& a = s.Admission;
    EXPECT_EQ(a.Room.RoomID, "R201");
    EXPECT_EQ(a.AdmissionDate, QDateTime(QDate(2026, 11, 2), QTime(8, 30)));
    EXPECT_FALSE(a.DischargeDate.isValid()); // not discharged
    EXPECT_EQ(a.account.AccountNum, "H1001");
    EXPECT_EQ((QStringList{a.Patient.LastName, a.Patient.Sex, a.Patient.address.HouseStreet, a.Patient.address.Barangay,
                           a.Patient.address.Town, a.Patient.address.Province, a.Patient.address.CompleteAddress}),
              (QStringList{"DELA CRUZ", "M", "12 RIZAL ST.", "SAN ROQUE", "QUEZON CITY", "METRO MANILA",
                           "12 RIZAL ST., SAN ROQUE, QUEZON CITY, METRO MANILA"}));
    // The row is changed behind the search object's back and the same number looked up again. The
    // discharge can only appear if the search reads the database anew instead of answering from
    // the admission it holds.
    db->execute("UPDATE Patient_Data..tbPatient SET DcrDate = '2026-12-03 15:05:00' WHERE IdNum = '300001'", db::Params{});
    ASSERT_TRUE(s.ValidateAdmission("300001"));
    EXPECT_EQ(s.Admission.DischargeDate, QDateTime(QDate(2026, 12, 3), QTime(15, 5)));
    // A miss leaves the admission found last.
    EXPECT_FALSE(s.ValidateAdmission("399999"));
    // This is the opposite of ValidatePatient, which empties its values on a miss. Callers must
    // therefore go by the returned bool and not by whether Admission is filled.
    EXPECT_EQ(s.Admission.IDNumber, "300001");
}

} // namespace
