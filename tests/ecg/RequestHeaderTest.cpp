#include "EcgFixture.h"
#include "ecg/RequestHeader.h"
#include "ecg/clsCoDoctor.h"

namespace {

using ecgtest::EcgTest;

ecg::RequestHeader fill(const QString& requestNum, const ecg::HeaderSettings& settings) {
    clsCoDoctor doctor;
    return ecg::FillRequestHeader(requestNum, settings, *Module1.PatientSearch, Module1.OutpatientSearch.get(), doctor);
}

// The boxes of the header, in the order the window shows them.
QStringList boxes(const ecg::RequestHeader& h) {
    return {h.LastName, h.FirstName, h.MiddleName, h.BirthDate, h.Sex, h.HospNum, h.IdNum,
            h.AdmDate,  h.Room,      h.RequestNum, h.TransDate, h.ExamName, h.DoctorID, h.Doctor};
}

TEST_F(EcgTest, HeaderTakesThePatientByTheRequestsTypeNumbersAndID) {
    using B = ecg::PatientBranch;
    struct Case {
        const char* request;
        B branch;
        bool found;
        QStringList ecg;    // the boxes of the electrocardiogram window
        QString holterNumbers; // the Holter window's hospital and ID numbers
    };
    const Case cases[] = {
        {"E1", B::InPatient, true,
         {"DELA CRUZ", "JUAN", "SANTOS", "03/05/1970", "Male", "H1001", "300001", "11/02/2026 08:30:00 AM", "R201",
          "E1", "12/01/2026", "12-LEAD ECG", "D01", "LUIS RAMOS"},
         "H1001 300001"},
        // The admission does not exist: the patient boxes and, on the ECG window, the numbers stay empty.
        {"E6", B::InPatient, false,
         {"", "", "", "", "", "", "", "", "", "E6", "12/05/2026", "12-LEAD ECG", "D01", "LUIS RAMOS"},
         "H1001 399999"},
        // A numeric hospital number, an ID not beginning with "T": the visit, room "OPD".
        {"E3", B::OutPatient, true,
         {"LOPEZ", "MARIA", "PAZ", "11/20/1988", "Female", "20001", "400001B", "12/01/2026", "OPD", "E3",
          "12/02/2026", "12-LEAD ECG", "D02", "GRACE TAN"},
         "20001 400001B"},
        // A hospital number that is not numeric: the cash patient, the request's date as admission date.
        {"E4", B::CashPatient, true,
         {"REYES", "PEDRO", "", "", "Female", "C-301", "CASH", "12/03/2026", "OPD", "E4", "12/03/2026",
          "12-LEAD ECG", "D02", "GRACE TAN"},
         "C-301 CASH"},
        // An ID beginning with "T": the ECG window reads the cash patient of the numeric hospital number.
        {"E5", B::CashPatient, true,
         {"LOPEZ", "MARIA", "PAZ", "11/20/1988", "Female", "20001", "T5001", "12/04/2026", "OPD", "E5",
          "12/04/2026", "12-LEAD ECG", "D02", "GRACE TAN"},
         "20001 T5001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const ecg::RequestHeader h = fill(c.request, ecg::ECGHeader);
        EXPECT_TRUE(h.RequestFound);
        EXPECT_EQ(h.Branch, c.branch);
        EXPECT_EQ(h.PatientFound, c.found);
        EXPECT_EQ(boxes(h), c.ecg);
        EXPECT_EQ(h.ResultDate, QDate::fromString(c.ecg[10], "MM/dd/yyyy"));

        const ecg::RequestHeader holter = fill(c.request, ecg::HolterHeader);
        EXPECT_EQ(holter.HospNum + ' ' + holter.IdNum, c.holterNumbers);
        EXPECT_EQ(holter.DoctorID, c.ecg[12]); // the request's doctor, as the name box shows
        EXPECT_EQ(holter.Doctor, c.ecg[13]);
    }
    // The Holter window takes the visit for an ID beginning with "T" too; the visit does not exist.
    const ecg::RequestHeader t = fill("E5", ecg::HolterHeader);
    EXPECT_EQ(t.Branch, B::OutPatient);
    EXPECT_FALSE(t.PatientFound);
    EXPECT_EQ(t.LastName, "");
}

TEST_F(EcgTest, HeaderGivesTheAddressPartsAndTheRequestsValuesForTheSave) {
    const ecg::RequestHeader in = fill("E1", ecg::HolterHeader);
    EXPECT_EQ((QStringList{in.HouseStreet, in.Barangay, in.Town, in.Province}),
              (QStringList{"12 RIZAL ST.", "SAN ROQUE", "QUEZON CITY", "METRO MANILA"}));
    EXPECT_EQ((QStringList{in.ItemID, in.PatientType, in.RequestHospNum, in.RequestIdNum}),
              (QStringList{"4001", "I", "H1001", "300001"}));
    const ecg::RequestHeader cash = fill("E4", ecg::HolterHeader);
    EXPECT_EQ((QStringList{cash.HouseStreet, cash.Barangay, cash.Town, cash.Province}),
              (QStringList{"5 MABINI ST.", "", "", ""}));
}

TEST_F(EcgTest, ViewingModeOnlyForStatusZWithTheLogBooksCardiologist) {
    struct Case {
        const char* request;
        bool viewing;
        QString cardiologist;
    };
    const Case cases[] = {
        {"E2", true, "C01 JOSE CRUZ"}, // "Z" with its log book
        {"E8", true, " "},             // "Z" without a log-book row
        {"E7", false, " "},            // a lower-case z
        {"E1", false, " "},            // empty
        {"E3", false, " "},            // Null
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const ecg::RequestHeader h = fill(c.request, ecg::ECGHeader);
        EXPECT_EQ(h.ViewingMode, c.viewing);
        EXPECT_EQ(h.CardiologistID + ' ' + h.Reader, c.cardiologist);
    }
    const ecg::RequestHeader h = fill("E2", ecg::HolterHeader);
    EXPECT_EQ(h.LogResultDate, QDateTime(QDate(2026, 11, 20), QTime(15, 5)));
    EXPECT_EQ(h.LogDoctorID, "D01");
}

TEST_F(EcgTest, HeaderOfAMissingRequestOrARequestWithoutDate) {
    const ecg::RequestHeader none = fill("E99", ecg::ECGHeader);
    EXPECT_FALSE(none.RequestFound);
    EXPECT_EQ(boxes(none), QStringList(14, QString()));
    EXPECT_FALSE(none.ResultDate.isValid());

    const ecg::RequestHeader undated = fill("E7", ecg::ECGHeader);
    EXPECT_TRUE(undated.RequestFound);
    EXPECT_EQ(undated.TransDate, "");
    EXPECT_FALSE(undated.ResultDate.isValid());
}

TEST_F(EcgTest, SexIsMaleOnlyForAnUpperCaseM) {
    struct Case {
        const char* code;
        const char* shown;
    };
    for (const Case& c : {Case{"M", "Male"}, Case{"m", "Female"}, Case{"F", "Female"}, Case{"", "Female"}}) {
        db->execute("UPDATE Patient_Data..tbMaster SET Sex = ? WHERE HospNum = 'H1001'", {QString(c.code)});
        EXPECT_EQ(fill("E1", ecg::ECGHeader).Sex, c.shown) << c.code;
    }
}

} // namespace
