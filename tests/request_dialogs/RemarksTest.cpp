#include "RequestDialogsFixture.h"

#include "request_dialogs/ui/frmRemarks.h"
#include "request_orders/RequestChecks.h"
#include "request_orders/ui/RequestRoutines.h"

using rdtest::Fixture;
using testsupport::click;
using testsupport::pressEsc;
using testsupport::type;

namespace {

class Remarks : public Fixture {
  protected:
    // Opens the dialog for the department (and laboratory examination), lets `drive` act on it and
    // returns whether it was accepted.
    bool ask(const QString& dept, const QString& exam, const std::function<void(frmRemarks&)>& drive) {
        dialogs.onModal([&](QWidget* w) { drive(static_cast<frmRemarks&>(*w)); });
        return frmRemarks::Ask(dept, exam);
    }
};

} // namespace

// Which controls the dialog offers, by department.
TEST_F(Remarks, ControlsFollowTheDepartment) {
    struct Case {
        QString dept, exam;
        bool amPickUp, portable, specimenOpen;
        QString specimen;
    };
    const Case cases[] = {
        {"LB", "102", true, false, true, "None"},        // no specimen
        {"LB", "103", true, false, true, "Urine"},       // exactly one
        {"XR", "", false, true, false, ""},
        {"US", "", false, true, false, ""},
        {"PT", "", false, false, false, ""},
        {"MI", "", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dept.toStdString());
        bool seen = false;
        EXPECT_TRUE(ask(c.dept, c.exam, [&](frmRemarks& r) {
            seen = true;
            EXPECT_EQ(r.chkAMPickUp->isVisible(), c.amPickUp);
            EXPECT_EQ(r.chkPortable->isVisible(), c.portable);
            EXPECT_EQ(r.cmdSpecimen->isEnabled(), c.specimenOpen);
            EXPECT_EQ(r.lblSpecimen[1]->text(), c.specimen);
            EXPECT_FALSE(r.Picture1->isVisible());
            click(r.Command1);
        }));
        EXPECT_TRUE(seen);
        EXPECT_EQ(Module1.ExamSpecimenID, c.dept == "LB" && c.exam == "103" ? "S3" : "0");
    }
}

TEST_F(Remarks, PriorityRemarksAndReasonAsTyped) {
    EXPECT_TRUE(ask("XR", "", [&](frmRemarks& r) {
        type(r.txtRemarks, "first line's\rsecond");
        type(r.txtReason, "fall it's");
        click(r.chkPortable);
        click(r.Command1);
    }));
    EXPECT_EQ(Module1.ExamStat, "N");
    // Upper case, no apostrophe, the line break kept.
    EXPECT_EQ(Module1.ExamRemarks, "FIRST LINES\r\nSECOND");
    EXPECT_EQ(Module1.ProcedureReason, "FALL ITS");
    EXPECT_TRUE(Module1.UsePortable);
    EXPECT_FALSE(Module1.AMPickUp);
    EXPECT_EQ(frmRemarks::DeptID, "");

    // Stat replaces what was typed with "STAT"; Routine empties the box again.
    EXPECT_TRUE(ask("PT", "", [&](frmRemarks& r) {
        type(r.txtRemarks, "abc");
        r.Option1[1]->click();
        EXPECT_EQ(r.txtRemarks->toPlainText(), "STAT");
        r.Option1[0]->click();
        EXPECT_EQ(r.txtRemarks->toPlainText(), "");
        r.Option1[1]->click();
        click(r.Command1);
    }));
    EXPECT_EQ(Module1.ExamStat, "Y");
    EXPECT_EQ(Module1.ExamRemarks, "STAT");
    EXPECT_FALSE(Module1.UsePortable);
}

TEST_F(Remarks, RemarksHoldAtMostOneHundredCharacters) {
    EXPECT_TRUE(ask("PT", "", [&](frmRemarks& r) {
        type(r.txtRemarks, QString(98, 'a') + "\r" + "bcd");
        click(r.Command1);
    }));
    // The line break counts two characters, so nothing typed after it fits.
    EXPECT_EQ(Module1.ExamRemarks, QString(98, 'A') + "\r\n");

    // A paste that ends with a character of two units, one of which would still fit, keeps neither.
    EXPECT_TRUE(ask("PT", "", [&](frmRemarks& r) {
        r.txtRemarks->insertPlainText(QString(99, 'a') + QString::fromUcs4(U"\U0001F600"));
        EXPECT_EQ(r.txtRemarks->toPlainText(), QString(99, 'a'));
        click(r.Command1);
    }));
    EXPECT_EQ(Module1.ExamRemarks, QString(99, 'a')) << "a paste keeps its letters as pasted";
}

TEST_F(Remarks, SeveralSpecimensMustBeChosen) {
    EXPECT_TRUE(ask("LB", "101", [&](frmRemarks& r) {
        EXPECT_TRUE(r.Picture1->isVisible());
        EXPECT_EQ(r.lblSpecimen[1]->text(), "");
        EXPECT_EQ(testsupport::cell(r.mshflexSpecimen, 1, 2), "Serum");
        EXPECT_EQ(testsupport::cell(r.mshflexSpecimen, 2, 2), "Whole blood");
        // Clicking beside the controls hides the list with nothing chosen.
        r.Form_Click();
        EXPECT_FALSE(r.Picture1->isVisible());
        click(r.Command1);
        EXPECT_EQ(dialogs.last().prompt, "Please select specimen!");
        EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
        EXPECT_EQ(dialogs.last().title, "Notification");
        EXPECT_TRUE(r.Picture1->isVisible());
        testsupport::clickCell(r.mshflexSpecimen, 2, 2);
        EXPECT_FALSE(r.Picture1->isVisible());
        EXPECT_EQ(r.lblSpecimen[1]->text(), "Whole blood");
        click(r.Command1);
    }));
    EXPECT_EQ(Module1.ExamSpecimenID, "S1");
}

// The laboratory examination's stat flag decides the priority it opens with.
TEST_F(Remarks, StatFlagOfTheExamination) {
    EXPECT_TRUE(ask("LB", "101", [&](frmRemarks& r) {
        EXPECT_TRUE(r.Option1[1]->isChecked());
        EXPECT_FALSE(r.Option1[0]->isEnabled());
        EXPECT_EQ(r.txtRemarks->toPlainText(), "STAT");
        testsupport::clickCell(r.mshflexSpecimen, 1, 2);
        click(r.Command1);
    }));
    EXPECT_EQ(Module1.ExamStat, "Y");
    EXPECT_TRUE(ask("LB", "102", [&](frmRemarks& r) {
        EXPECT_TRUE(r.Option1[0]->isChecked());
        EXPECT_FALSE(r.Option1[1]->isEnabled());
        click(r.Command1);
    }));
    EXPECT_EQ(Module1.ExamStat, "N");
}

TEST(StatRule, DayAndHourOfTheServer) {
    using request_orders::StatDefault;
    const QDate friday(2024, 3, 8), saturday(2024, 3, 9);
    struct Case {
        QString flag;
        QDateTime now;
        StatDefault expected;
    } cases[] = {
        {"Y", {friday, QTime(9, 0)}, StatDefault::StatOnly},
        {"N", {saturday, QTime(20, 0)}, StatDefault::RoutineOnly},
        {"", {friday, QTime(17, 0, 0)}, StatDefault::RoutineProposed},
        {"", {friday, QTime(17, 0, 1)}, StatDefault::StatProposed},
        {"X", {saturday, QTime(8, 0)}, StatDefault::StatProposed},
        {"", {friday.addDays(2), QTime(8, 0)}, StatDefault::RoutineProposed}, // Sunday is day 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(request_orders::StatDefaultFor(c.flag, c.now), c.expected)
            << c.flag.toStdString() << " " << c.now.toString().toStdString();
}

TEST_F(Remarks, MorningPickUpKeepsTheExaminationRoutine) {
    EXPECT_TRUE(ask("LB", "103", [&](frmRemarks& r) {
        r.Option1[1]->click();
        click(r.chkAMPickUp);
        EXPECT_TRUE(r.Option1[0]->isChecked());
        EXPECT_FALSE(r.Option1[1]->isEnabled());
        EXPECT_EQ(r.txtRemarks->toPlainText(), "In AM PICK UP");
        EXPECT_TRUE(Module1.AMPickUp);
        click(r.chkAMPickUp);
        EXPECT_TRUE(r.Option1[1]->isEnabled());
        EXPECT_FALSE(Module1.AMPickUp);
        click(r.chkAMPickUp);
        click(r.Command1);
    }));
    EXPECT_EQ(Module1.ExamStat, "N");
    EXPECT_EQ(Module1.ExamRemarks, "In AM PICK UP");
    EXPECT_TRUE(Module1.AMPickUp);
}

TEST_F(Remarks, EscStoresNothing) {
    Module1.ExamStat = "Y";
    Module1.ProcedureReason = "EARLIER";
    EXPECT_FALSE(ask("LB", "103", [&](frmRemarks& r) {
        type(r.txtRemarks, "typed");
        r.Option1[0]->click();
        pressEsc(r.txtRemarks);
    }));
    EXPECT_FALSE(Module1.RemarksCancelled); // cleared again for the next examination
    EXPECT_EQ(Module1.ExamStat, "Y");
    EXPECT_EQ(Module1.ExamRemarks, "");
    EXPECT_EQ(Module1.ProcedureReason, "EARLIER");
    EXPECT_EQ(frmRemarks::DeptID, "LB");
    EXPECT_EQ(frmRemarks::ExamID, "103");
    EXPECT_FALSE(frmRemarks::loaded());
}

// Enter stores the marks for the request form's patient and reads them back; a patient without
// details has none, never the previous patient's.
TEST_F(Remarks, EnterStoresAndReloadsTheFormPatientsMarks) {
    EXPECT_EQ(Module1.TransplantID, "1"); // as stored for the form's patient
    EXPECT_EQ(Module1.DialysisID, "2");
    Module1.DialysisID = "1";
    EXPECT_TRUE(ask("PT", "", [&](frmRemarks& r) { click(r.Command1); }));
    EXPECT_EQ(scalar("SELECT transplantID || '/' || dialysisID FROM Patient_Data..tbPatient2 WHERE IdNum = '1001'"),
              "1/1");
    EXPECT_EQ(Module1.TransplantID, "1");

    // Another patient is loaded on the form: its marks are its own ("0" without details).
    opener->id = "2001B";
    request_orders::LoadOtherInfo();
    EXPECT_EQ(Module1.TransplantID, "0");
    EXPECT_EQ(Module1.DialysisID, "0");
    EXPECT_TRUE(ask("PT", "", [&](frmRemarks& r) { click(r.Command1); }));
    EXPECT_EQ(scalar("SELECT transplantID || '/' || dialysisID FROM Patient_Data..tbPatient2 WHERE IdNum = '2001B'"),
              "0/0");
}
