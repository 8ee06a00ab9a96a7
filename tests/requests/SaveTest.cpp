#include "RequestFormFixture.h"

#include "request_dialogs/ui/frmRequest.h"
#include "requests/ui/frmRequestingDoctor.h"
#include "shell/PendingCheck.h"

using rftest::Fixture;
using testsupport::click;

namespace {

class Save : public Fixture {
  protected:
    // The doctor prompt answered with a code and (for code "0") a typed name.
    void doctor(const QString& code, const QString& name = {}) {
        dialogs.onModal([code, name](QWidget* w) {
            auto& d = static_cast<frmRequestingDoctor&>(*w);
            testsupport::type(d.txtRequestingDoctor[1], code);
            testsupport::pressEnter(d.txtRequestingDoctor[1]);
            if (!name.isEmpty())
                d.txtRequestingDoctor[0]->setText(name);
            testsupport::click(d.cmdOption);
        });
    }
    void validation(const QString& userID) {
        dialogs.onModal([userID](QWidget*) { Module1.ValidatedUserID = userID; });
    }
    // Lab 102, x-ray 201 and ultrasound 301 ordered, each with the remarks dialog's Enter.
    frmFinal& orderThree(const QString& hospNum = "H1", const QString& idNum = "1001") {
        frmFinal& f = open(hospNum, idNum);
        clickLine(f.lstListLaboratory, "102", accept);
        clickLine(f.lstListXray, "201", accept);
        clickLine(f.lstListUltra, "301", accept);
        return f;
    }
};

} // namespace

TEST_F(Save, EveryOrderGoesToTheLogBookInOneSave) {
    // A user of the ultrasound department, whose Pending Requests button blinks while requests wait.
    conn->execute("INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID) VALUES ('E300', 'US')");
    EXPECT_FALSE(PendingCheck().run(*conn, "E300").pending);
    frmFinal& f = orderThree();
    doctor("0", "DR O'NEIL");
    validation("E200");
    click(f.cmdSave);

    // One entry per order row, in the list's order, each under its own request number.
    EXPECT_EQ(rows("SELECT RequestNum, RevenueID, itemid, PatientType, Amount, Quantity, SectionID, DoctorID, "
                   "RequestDoctorName, UserID, RequestingDept, Stat, Mark, Dosage, PortableMachine, MorningPickUp "
                   "FROM STATION..TbNurseLogbook WHERE idnum = '1001' ORDER BY RequestNum"),
              "500|LB|102|I|90|1|CHE|0|DR O'NEIL|E200|GC|N|0| |0|0\n"
              "501|XR|201|I|320|1||0|DR O'NEIL|E200|GC|N|0| |0|0\n"
              "502|US|301|I|950|1||0|DR O'NEIL|E200|GC|N|0| |0|0");
    EXPECT_EQ(rows("SELECT count(DISTINCT RequestDate) FROM STATION..TbNurseLogbook WHERE idnum = '1001'"), "1");
    EXPECT_EQ(rows("SELECT RequestNum, RevenueID, ItemID, RecordStatus FROM STATION..tbNurseCommunicationFile "
                   "WHERE CAST(RequestNum AS INTEGER) >= 500 ORDER BY RequestNum"),
              "500|LB|102|\n501|XR|201|\n502|US|301|");
    // Audit lines in the signed-in user's name; a stat request for the laboratory row only.
    EXPECT_EQ(rows("SELECT UserID, remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY rowid"),
              "E100|Request Exam to Department for Patient : Dela Cruz,Juan ( LB - 102 ) \n"
              "E100|Request Exam to Department for Patient : Dela Cruz,Juan ( XR - 201 ) \n"
              "E100|Request Exam to Department for Patient : Dela Cruz,Juan ( US - 301 ) ");
    EXPECT_EQ(rows("SELECT UserID, ItemID, SectionID, Stat FROM STATION..tbNurse_StatRequest"), "E200|102|CHE|N");

    // The form starts over and the requests show as pending.
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocDept), "");
    EXPECT_FALSE(ticked(f.lstListLaboratory, "102"));
    EXPECT_EQ(f.lblTotalRequests->text(), "0");
    EXPECT_EQ(f.mshflexProcessed[1]->Rows(), 4);
    EXPECT_TRUE(f.cmdSave->isEnabled());
    EXPECT_EQ(Module1.PatientType, ""); // the charge windows' patient type is not the save's business
    EXPECT_TRUE(PendingCheck().run(*conn, "E300").pending);
}

// A second click on Save, coming while the orders are saved, is one click too many: they are sent once,
// and no refusal of an empty list follows.
TEST_F(Save, ASecondClickWhileTheSaveRunsSendsNothingMore) {
    frmFinal& f = orderThree();
    doctor("D1");
    validation("E200");
    testsupport::queueClick(f.cmdSave);
    click(f.cmdSave);
    testsupport::runEvents();
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
    EXPECT_EQ(rows("SELECT RequestNum, itemid FROM STATION..TbNurseLogbook WHERE idnum = '1001' ORDER BY "
                   "RequestNum"),
              "500|102\n501|201\n502|301");
    EXPECT_TRUE(f.cmdSave->isEnabled());
}

TEST_F(Save, AnOutPatientsRequestsAreOfTypeO) {
    for (const char* id : {"2001B", "2001b"}) {
        SCOPED_TRACE(id);
        useHospital(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET IdNum = '%1'").arg(id));
        frmFinal& f = open("H2", id);
        clickLine(f.lstListXray, "201", accept);
        doctor("D1");
        validation("E200");
        click(f.cmdSave);
        EXPECT_EQ(rows("SELECT PatientType, DoctorID, RequestDoctorName FROM STATION..TbNurseLogbook "
                       "WHERE itemid = '201'"),
                  "O|D1|Santos, Jose");
    }
}

// A statement that fails anywhere in the save leaves nothing of it, and the user keeps the orders.
TEST_F(Save, AFailureLeavesNothingWrittenAndTheOrdersKept) {
    const char* const triggers[] = {
        "CREATE TRIGGER t BEFORE DELETE ON STATION..tbNurse_StatRequest BEGIN SELECT RAISE(ABORT, 'boom'); END",
        "CREATE TRIGGER t BEFORE INSERT ON STATION..TbNurseLogbook WHEN NEW.itemid = '301' "
        "BEGIN SELECT RAISE(ABORT, 'boom'); END",
        "CREATE TRIGGER t BEFORE INSERT ON Clinical_Area..tbGenericAuditTrail WHEN NEW.remarks LIKE '%US - 301%' "
        "BEGIN SELECT RAISE(ABORT, 'boom'); END",
        "CREATE TRIGGER t BEFORE INSERT ON STATION..tbNurse_StatRequest BEGIN SELECT RAISE(ABORT, 'boom'); END",
    };
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        useHospital(QStringLiteral("INSERT INTO STATION..tbNurse_StatRequest (UserID, ItemID) VALUES ('E200', 'OLD');"));
        frmFinal& f = orderThree();
        conn->execute(QString::fromLatin1(trigger));
        doctor("D1");
        validation("E200");
        click(f.cmdSave);
        EXPECT_TRUE(dialogs.last().prompt.startsWith("Error While Saving Request  ")) << dialogs.last().prompt.toStdString();
        EXPECT_TRUE(dialogs.last().prompt.contains("boom"));
        EXPECT_EQ(rows("SELECT count(*) FROM STATION..TbNurseLogbook WHERE idnum = '1001'"), "0");
        EXPECT_EQ(rows("SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE CAST(RequestNum AS INTEGER) >= 500"),
                  "0");
        EXPECT_EQ(rows("SELECT count(*) FROM Clinical_Area..tbGenericAuditTrail"), "0");
        EXPECT_EQ(rows("SELECT ItemID FROM STATION..tbNurse_StatRequest"), "OLD");
        EXPECT_EQ(rows("SELECT RequestNum FROM STATION..tbNurseRequestCtr"), "500");
        EXPECT_EQ(f.lblTotalRequests->text(), "3");
        EXPECT_TRUE(ticked(f.lstListXray, "201"));
        EXPECT_TRUE(f.cmdSave->isEnabled());
    }
}

// What stops a save before anything is written.
TEST_F(Save, RefusalsBeforeTheSave) {
    struct Case {
        const char* name;
        QString sql;
        QString message;
        bool ordersKept;
    };
    const Case cases[] = {
        {"account closed", "UPDATE Patient_Data..tbPatient SET BillingDate = '2024-03-05' WHERE IdNum = '1001'",
         "The patient's account has already been closed. \r\n\r\nIf you have transactions to make, please notify the "
         "Billing staff immediately for further instructions.",
         true},
        {"discharge order", "INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('1001', 'P')",
         "Final discharge order was already sent for Dela Cruz Juan.\r\n\r\nYou have to revoke the discharge order to "
         "send additional requests.",
         true},
        {"transferred", "UPDATE Patient_Data..tbPatient SET RoomID = '701' WHERE IdNum = '1001'",
         "Patient is transfered to room 701  -W7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useHospital();
        frmFinal& f = open("H1", "1001");
        clickLine(f.lstListXray, "201", accept);
        conn->execute(c.sql);
        click(f.cmdSave);
        EXPECT_EQ(dialogs.last().prompt, c.message);
        EXPECT_EQ(rows("SELECT count(*) FROM STATION..TbNurseLogbook"), "0");
        EXPECT_EQ(f.lblTotalRequests->text(), c.ordersKept ? "1" : "0");
    }

    // A discharge notice of another status does not count; an empty list has nothing to save.
    useHospital("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('1001', 'R');");
    frmFinal& f = open("H1", "1001");
    click(f.cmdSave);
    EXPECT_EQ(dialogs.last().prompt, "No data to save!");
    EXPECT_EQ(dialogs.last().title, "Notification");
}

TEST_F(Save, TheDoctorPromptAndTheAccessCode) {
    frmFinal& f = orderThree();

    // Esc in the doctor prompt ends the save: nothing written, the orders kept.
    dialogs.onModal([](QWidget* w) { testsupport::pressEsc(static_cast<frmRequestingDoctor&>(*w).cmdOption); });
    click(f.cmdSave);
    EXPECT_EQ(rows("SELECT count(*) FROM STATION..TbNurseLogbook"), "0");
    EXPECT_EQ(f.lblTotalRequests->text(), "3");

    // Refused access code, and No to trying again: nothing written, the orders kept.
    doctor("D1");
    validation("");
    dialogs.answer(ui::vbNo);
    click(f.cmdSave);
    EXPECT_EQ(dialogs.last().prompt, "Entered request(s) were not saved! \r\nDo you want to save and send the request(s)?");
    EXPECT_EQ(dialogs.last().title, "Confirmation");
    EXPECT_EQ(rows("SELECT count(*) FROM STATION..TbNurseLogbook"), "0");
    EXPECT_EQ(f.lblTotalRequests->text(), "3");

    // Refused, Yes, then accepted: saved in the accepted user's name.
    doctor("D1");
    validation("");
    dialogs.answer(ui::vbYes);
    validation("E200");
    click(f.cmdSave);
    EXPECT_EQ(rows("SELECT DISTINCT UserID FROM STATION..TbNurseLogbook"), "E200");
}

// The prompt's own rules: the doctor list, code "0" with a name, upper case, no apostrophe.
TEST_F(Save, RequestingDoctorPrompt) {
    frmRequestingDoctor& d = frmRequestingDoctor::get();
    d.Show();
    EXPECT_EQ(d.windowTitle(), "Enter Requesting Doctor");

    testsupport::pressEnter(d.cmdOption);
    EXPECT_EQ(dialogs.last().prompt, "Please provide requesting doctor.");
    EXPECT_EQ(dialogs.last().title, "Notification");

    testsupport::type(d.txtRequestingDoctor[1], "x9");
    testsupport::pressEnter(d.txtRequestingDoctor[1]);
    EXPECT_EQ(d.txtRequestingDoctor[1]->text(), "X9");
    EXPECT_EQ(dialogs.last().prompt, "Doctor code not exist!");

    d.txtRequestingDoctor[1]->clear();
    testsupport::type(d.txtRequestingDoctor[1], "d1");
    testsupport::pressEnter(d.txtRequestingDoctor[1]);
    EXPECT_EQ(d.txtRequestingDoctor[1]->text(), "D1");
    EXPECT_EQ(d.txtRequestingDoctor[0]->text(), "Santos, Jose");
    EXPECT_FALSE(d.txtRequestingDoctor[0]->isEnabled());

    d.txtRequestingDoctor[1]->setText("0");
    testsupport::pressEnter(d.txtRequestingDoctor[1]);
    EXPECT_EQ(dialogs.last().prompt, "Please Enter the Name of the requesting Doctor!");
    EXPECT_TRUE(d.txtRequestingDoctor[0]->isEnabled());
    EXPECT_EQ(d.txtRequestingDoctor[0]->text(), "");

    // A name of blanks names nobody.
    testsupport::type(d.txtRequestingDoctor[0], "   ");
    testsupport::click(d.cmdOption);
    EXPECT_EQ(dialogs.last().prompt, "Please provide requesting doctor.");
    EXPECT_TRUE(frmRequestingDoctor::loaded());

    d.txtRequestingDoctor[0]->clear();
    testsupport::type(d.txtRequestingDoctor[0], "dr o'neil");
    EXPECT_EQ(d.txtRequestingDoctor[0]->text(), "DR ONEIL");
    testsupport::click(d.cmdOption);
    EXPECT_EQ(Module1.RequestingDoctorCode, "0");
    EXPECT_EQ(Module1.RequestingDoctorName, "DR ONEIL");
}

// The Other Departments list and the search buttons: what each click opens or refuses, and the item
// never stays ticked.
TEST_F(Save, OtherDepartmentsAndSearchButtons) {
    struct Case {
        const char* name;
        QString sql;
        QString id, code;       // the patient's visit or admission; the item's department code
        QString opens;          // the title of the window opened, or
        QString message;        // the refusal's start
        QString currentDept;
    };
    const QString eye = "EYE CENTER" + QString(100, ' ');
    const Case cases[] = {
        {"picker", "", "1001", "PT", "", "", "PT"},
        {"cash basis", "INSERT INTO Patient_Data..tbPatientCashBasis (IdNum, RevenueID) VALUES ('1001', 'PT')", "1001",
         "PT", "",
         "The patient's account has been placed under cash basis for ( Physical Therapy Charges ) by the Billing "
         "Officer. Please advice",
         "PT"},
        {"out-patient: no admission's cash basis",
         "INSERT INTO Patient_Data..tbPatientCashBasis (IdNum, RevenueID) VALUES ('1001', 'PT')", "2001B", "PT", "", "",
         "PT"},
        {"MRI", "", "1001", "MI", "MRI Request Entry", "", "MI"},
        {"another department", "", "1001", "EY", eye, "", "XX"},
        {"cleared", "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, RevenueID, ClearDate) "
                    "VALUES ('1001', 'EY', '2024-03-05')",
         "1001", "EY", "", "Patient is already cleared by (" + eye + " Department). If you have requests", "XX"},
        {"discharge", "INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('1001', 'F')", "1001",
         "MI", "", "Final discharge order was already sent for Dela Cruz Juan.", "MI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useHospital(c.sql);
        frmFinal& f = open(c.id == "1001" ? "H1" : "H2", c.id);
        Module1.CurrentDeptCode = "XX";
        dialogs.clear();
        QString opened, department;
        if (!c.opens.isEmpty() || (c.message.isEmpty()))
            dialogs.onModal([&](QWidget* w) {
                opened = w->windowTitle();
                department = frmRequest::Department;
                w->close();
            });
        clickLine(f.lstListOthers, c.code);
        if (!c.message.isEmpty()) {
            ASSERT_FALSE(dialogs.messages().empty());
            EXPECT_TRUE(dialogs.last().prompt.startsWith(c.message)) << dialogs.last().prompt.toStdString();
        } else if (c.code == "PT") {
            EXPECT_TRUE(frmPTFile::loaded() && opened == frmPTFile::get().windowTitle()) << opened.toStdString();
        } else {
            EXPECT_EQ(opened, c.opens);
            EXPECT_EQ(department, c.code);
        }
        EXPECT_FALSE(ticked(f.lstListOthers, c.code));
        EXPECT_EQ(Module1.CurrentDeptCode, c.currentDept);
    }

    // The search buttons open the request grid for their department.
    useHospital();
    frmFinal& f = open("H1", "1001");
    QString opened;
    dialogs.onModal([&](QWidget* w) { opened = w->windowTitle() + "/" + frmRequest::Department; w->close(); });
    click(f.cmdXrayMore);
    EXPECT_EQ(opened, "Xray Request Entry/XR");
    conn->execute("INSERT INTO Patient_Data..tbPatientCashBasis (IdNum, RevenueID) VALUES ('1001', 'LB')");
    click(f.cmdLabMore);
    EXPECT_TRUE(dialogs.last().prompt.startsWith("The patient's account has been placed under cash basis for ( "
                                                 "Laboratory Charges )"));
}

// Once the save has committed, the orders leave the list at once: a history reload that fails afterwards
// shows its error, and a second Save finds nothing to send again.
TEST_F(Save, AReloadThatFailsAfterTheCommitLeavesNothingToSendTwice) {
    frmFinal& f = open("H1", "1001");
    clickLine(f.lstListXray, "201", accept);
    doctor("D1");
    dialogs.onModal([](QWidget*) {
        Module1.ValidatedUserID = "E200";
        Module1.NursingRequests->Connection = nullptr; // the reload after the commit fails
    });
    click(f.cmdSave);
    EXPECT_TRUE(dialogs.last().prompt.contains("No connection to the database."))
        << dialogs.last().prompt.toStdString();
    EXPECT_EQ(rows("SELECT itemid FROM STATION..TbNurseLogbook WHERE idnum = '1001'"), "201");
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocDept), "");
    EXPECT_EQ(f.lblTotalRequests->text(), "0");
    EXPECT_FALSE(ticked(f.lstListXray, "201"));
    EXPECT_TRUE(f.cmdSave->isEnabled());

    Module1.NursingRequests->Connection = conn.get();
    click(f.cmdSave);
    EXPECT_EQ(dialogs.last().prompt, "No data to save!");
    EXPECT_EQ(rows("SELECT count(*) FROM STATION..TbNurseLogbook WHERE idnum = '1001'"), "1");
}

// The search buttons: the refusals before the request grid opens, with each button's own words.
TEST_F(Save, SearchButtonsRefuseWithTheirOwnWords) {
    struct Case {
        const char* name;
        QString sql;
        QString id;
        QPushButton* frmFinal::*button;
        QString opens;   // the grid's title and department, or
        QString message; // the refusal
        int icon;
    };
    const QString advice =
        "Please advice the patient/watcher to see the Billing staff immediately for further "
        "instructions.";
    const QString advise =
        "Please advise the patient/watcher to see the Billing staff immediately for further "
        "instructions.";
    const QString cash = "The patient's account has been placed under cash basis ";
    const QString discharge =
        "Final discharge order was already sent for Dela Cruz Juan.\r\n\r\nYou have to revoke "
        "the discharge order to send additional requests.";
    const QString notify = "If you have requests to make, notify the Billing staff immediately for further "
                           "instructions.";
    auto cashBasis = [](const char* dept) {
        return QStringLiteral(
                   "INSERT INTO Patient_Data..tbPatientCashBasis (IdNum, RevenueID) VALUES ('1001', '%1')")
            .arg(QString::fromLatin1(dept));
    };
    auto cleared = [](const char* dept) {
        return QStringLiteral(
                   "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, RevenueID, ClearDate) VALUES "
                   "('1001', '%1', '2024-03-05')")
            .arg(QString::fromLatin1(dept));
    };
    const Case cases[] = {
        {"lab opens", "", "1001", &frmFinal::cmdLabMore, "Laboratory Request Entry/LB", "", 0},
        {"ultrasound opens", "", "1001", &frmFinal::cmdUltraMore, "Ultrasound Request Entry/US", "", 0},
        {"lab cash basis", cashBasis("LB"), "1001", &frmFinal::cmdLabMore, "",
         cash + "for ( Laboratory Charges ) by the Billing Officer. " + advice, ui::vbExclamation},
        {"x-ray cash basis", cashBasis("XR"), "1001", &frmFinal::cmdXrayMore, "",
         cash + "for ( Xray Charges ) by the Billing Officer. " + advise, ui::vbExclamation},
        {"ultrasound cash basis", cashBasis("US"), "1001", &frmFinal::cmdUltraMore, "",
         cash + "for ( Ultrasound Charges ) by the Billing Officer. " + advice, ui::vbExclamation},
        {"out-patient: no cash basis",
         "INSERT INTO Patient_Data..tbPatientCashBasis (IdNum, RevenueID) VALUES ('2001B', 'XR')", "2001B",
         &frmFinal::cmdXrayMore, "Xray Request Entry/XR", "", 0},
        {"x-ray cleared", cleared("XR"), "1001", &frmFinal::cmdXrayMore, "",
         "Patient is already cleared by (Xray Department). " + notify, ui::vbInformation},
        {"ultrasound cleared", cleared("US"), "1001", &frmFinal::cmdUltraMore, "",
         "Patient is already cleared by (Ultrasound Department). " + notify, ui::vbInformation},
        {"discharged",
         "INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('1001', 'P')", "1001",
         &frmFinal::cmdLabMore, "", discharge, ui::vbCritical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useHospital(c.sql);
        frmFinal& f = open(c.id == "1001" ? "H1" : "H2", c.id);
        dialogs.clear();
        QString opened;
        if (!c.opens.isEmpty())
            dialogs.onModal([&](QWidget* w) {
                opened = w->windowTitle() + "/" + frmRequest::Department;
                w->close();
            });
        click(f.*c.button);
        EXPECT_EQ(opened, c.opens);
        if (c.message.isEmpty())
            continue;
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_EQ(dialogs.last().prompt, c.message);
        EXPECT_EQ(dialogs.last().icon, c.icon);
        EXPECT_EQ(dialogs.last().title, "Notification");
    }
}
