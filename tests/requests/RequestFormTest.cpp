#include "RequestFormFixture.h"

#include "shell/ui/frmGenMain.h"
#include "shell/ui/frmSearchPatient.h"
#include "request_orders/ui/RequestForm.h"

#include <tuple>

using rftest::Fixture;
using testsupport::click;

namespace {

class RequestForm : public Fixture {};

QStringList header(frmFinal& f) {
    QStringList out;
    for (QLineEdit* box : {f.txtLastName, f.txtFirstName, f.txtMiddleName, f.txtSex, f.txtStatus, f.txtDob,
                           f.txtAddress, f.txtRoom, f.txtDateAdmitted, f.txtAttendingDr, f.txtCompanyName})
        out << box->text();
    return out;
}

} // namespace

TEST_F(RequestForm, OpensForAnInPatientAnOutPatientAndOneNotFound) {
    Module1.RoomClassID = "B"; // another window's patient: the form keeps the class of its own
    frmFinal& f = open("H1", "1001");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    EXPECT_EQ(header(f), (QStringList{"Dela Cruz", "Juan", "Santos", "M", "Married", "05/01/1980",
                                      "12 Mabini St., San Roque, Quezon City, Metro Manila", "301",
                                      "03/01/2024 08:00:00 AM", "Santos, Jose Rizal", "Acme Corp"}));
    EXPECT_FALSE(f.txtAge->text().isEmpty());
    EXPECT_EQ(f.RoomClassID(), "c");
    EXPECT_EQ(Module1.TransplantID, "1");
    EXPECT_EQ(Module1.DialysisID, "2");
    EXPECT_TRUE(f.PatientLoaded());

    // The lists, sorted and laid out at their fixed positions.
    EXPECT_EQ(f.lstListLaboratory->ListCount(), 4);
    EXPECT_EQ(f.lstListLaboratory->List(0), "Cbc" + QString(47, ' ') + "LBHEM 101");
    EXPECT_EQ(f.lstListXray->ListCount(), 2); // the inactive one is left out
    EXPECT_EQ(f.lstListUltra->ListCount(), 1); // so is the one that is not common
    EXPECT_EQ(f.lstListOthers->ListCount(), 3);
    EXPECT_EQ(f.lstListOthers->List(0), "EYE CENTER" + QString(100, ' ') + "EY");
    EXPECT_EQ(frmPTFile::get().lstListPT->ListCount(), 3);
    EXPECT_EQ(f.lblTotalRequests->text(), "0");

    // An out-patient visit of another hospital number in the open form.
    open("H2", "2001B");
    EXPECT_EQ(header(f), (QStringList{"Reyes", "Maria", "Lopez", "F", "Single", "", "", "ER/OPD", "03/02/2024",
                                      "Garcia, Ana", ""}));
    EXPECT_EQ(f.RoomClassID(), "A");
    EXPECT_EQ(Module1.TransplantID, "0");

    // An admission that does not exist: no header, no room class, nothing can be ordered.
    open("H1", "9999");
    EXPECT_EQ(header(f), QStringList(11, QString()));
    EXPECT_EQ(f.RoomClassID(), "");
    EXPECT_EQ(Module1.RoomClassID, "B");
    EXPECT_FALSE(f.PatientLoaded());
    clickLine(f.lstListXray, "201");
    EXPECT_FALSE(ticked(f.lstListXray, "201"));
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocDept), "");
}

TEST_F(RequestForm, CaptionTellsThePatientsNotes) {
    conn->execute("INSERT INTO Build_File..tbExecPackageCode (PackageID, Description) VALUES ('P1', 'GOLD')");
    conn->execute("INSERT INTO Build_File..tbCoADmPackage (PackageID, Package) VALUES ('P1', 'Maternity')");
    conn->execute("UPDATE Patient_Data..tbPatient2 SET PackageId = 'P1', VIP = 1 WHERE IdNum = '1001'");
    frmFinal& f = open("H1", "1001");
    EXPECT_EQ(f.Caption(), "Executive Package Type : GOLD" + QString(10, ' ') +
                               "( Patient is Tag As VIP PATIENT )Executive Package Type : Maternity");
}

// The patient list opens the form on its double-click, after its own account rule.
TEST_F(RequestForm, PatientListOpensTheForm) {
    frmGenMain& main = frmGenMain::get(); // the patient list is the main window's child, as when the program runs
    frmSearchPatient& list = frmSearchPatient::get();
    list.ListView1->clear();
    list.ListView1->addItem("H2", {"2001B", "Reyes, Maria", "", ""});
    list.ListView1->userDblClick(list.ListView1->item(0));
    ASSERT_TRUE(frmFinal::loaded());
    EXPECT_EQ(frmFinal::get().txtPno->text(), "H2");
    EXPECT_EQ(frmFinal::get().txtId->text(), "2001B");
    EXPECT_EQ(frmFinal::get().txtLastName->text(), "Reyes");
    main.ProgramEnding = true;
}

TEST_F(RequestForm, TickingAndUntickingTheCommonLists) {
    frmFinal& f = open("H1", "1001");
    Module1.RoomClassID = "A"; // left by another window: the form prices by its own patient's class
    const int fbs = indexOf(f.lstListLaboratory, "102");
    clickLine(f.lstListLaboratory, "102", accept);
    EXPECT_EQ(orderRow(1), (QStringList{"LB", "102", "Fbs", "1", " 90", "CHE", "N", "", "lstListLaboratory",
                                        f.lstListLaboratory->List(fbs), QString::number(fbs), "0", "1", "2", "0", "0",
                                        "", "", ""}));
    EXPECT_EQ(f.lblTotalRequests->text(), "1");

    // An x-ray examination with the laboratory's code is another examination.
    clickLine(f.lstListXray, "101", [](frmRemarks& r) {
        EXPECT_TRUE(r.chkPortable->isVisible());
        click(r.chkPortable);
        testsupport::type(r.txtReason, "trauma");
        click(r.Command1);
    });
    ASSERT_EQ(f.mshflexOrders->Rows(), 3);
    EXPECT_EQ(orderRow(2).mid(0, 8), (QStringList{"XR", "101", "Skull series", "1", " 410", "", "N", ""}));
    EXPECT_EQ(orderRow(2).mid(14, 3), (QStringList{"0", "1", "TRAUMA"}));

    // The same line ticked again (its row stands in the list) is refused.
    f.lstListXray->setSelected(indexOf(f.lstListXray, "101"), false);
    clickLine(f.lstListXray, "101");
    EXPECT_EQ(dialogs.last().prompt, "Examination is already in the Orders List!");
    EXPECT_EQ(dialogs.last().title, "Message");
    EXPECT_FALSE(ticked(f.lstListXray, "101"));
    f.lstListXray->setSelected(indexOf(f.lstListXray, "101"), true);

    // Unticking removes exactly its own row; the last one left is blanked in every column.
    clickLine(f.lstListLaboratory, "102");
    ASSERT_EQ(f.mshflexOrders->Rows(), 2);
    EXPECT_EQ(orderRow(1)[0], "XR");
    clickLine(f.lstListXray, "101");
    EXPECT_EQ(orderRow(1), QStringList(19, QString()));
    EXPECT_EQ(f.lblTotalRequests->text(), "0");

    // Esc in the remarks dialog: no row, and the tick taken back.
    clickLine(f.lstListUltra, "301", [](frmRemarks& r) { testsupport::pressEsc(r.Command1); });
    EXPECT_FALSE(ticked(f.lstListUltra, "301"));
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocDept), "");
}

// Refusals of a list click, as a table: the message, and the tick given back.
TEST_F(RequestForm, RefusedClicksGiveTheTickBack) {
    struct Case {
        const char* name;
        QString sql;
        QString list, code;
        QString message;
        int icon;
        int answer = 0;
    };
    const Case cases[] = {
        {"cleared", "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, RevenueID, ClearDate) "
                    "VALUES ('1001', 'LB', '2024-03-05')",
         "lab", "102",
         "Patient is already cleared by (Laboratory Department). If you have requests to make, notify the Billing "
         "staff immediately for further instructions.....",
         ui::vbInformation},
        {"closed", "UPDATE Patient_Data..tbPatient SET BillingDate = '2024-03-05' WHERE IdNum = '1001'", "lab", "102",
         "The patient's account has already been closed . If you have charges to make, notify the Billing staff "
         "immediately for further instructions.....",
         ui::vbExclamation},
        {"cash basis", "INSERT INTO Patient_Data..tbPatientCashBasis (IdNum, RevenueID) VALUES ('1001', 'XR')", "xray",
         "201",
         "The patient's account has been placed under cash basis for ( Xray Charges ) by the Billing Officer. Please "
         "advice the patient/watcher to see the Billing staff immediately for further instructions.",
         ui::vbExclamation},
        {"requested", "INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                      "RequestDate, RecordStatus) VALUES ('90', '1001', 'US', '301', '2024-03-05 09:00:00', '')",
         "ultra", "301", "Item is already requested. Time: 03/05/2024 09:00:00 AM", 0},
        {"processed today", "INSERT INTO Clinical_Area..tbGenericMaster (IdNum, RevenueID, ItemID, TransDate) "
                            "VALUES ('1001', 'LB', '102', GETDATE())",
         "lab", "102", "This Request has been PROCCESSED TODAY AT ", ui::vbCritical, ui::vbNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useHospital(c.sql);
        frmFinal& f = open("H1", "1001");
        ui::CheckList* list = c.list == "lab" ? f.lstListLaboratory : c.list == "xray" ? f.lstListXray : f.lstListUltra;
        if (c.answer)
            dialogs.answer(c.answer);
        clickLine(list, c.code);
        EXPECT_TRUE(dialogs.last().prompt.startsWith(c.message)) << dialogs.last().prompt.toStdString();
        EXPECT_EQ(dialogs.last().icon, c.icon);
        EXPECT_FALSE(ticked(list, c.code));
        EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocDept), "");
    }
}

TEST_F(RequestForm, CashBasisForOneDepartmentLeavesTheOthers) {
    conn->execute("INSERT INTO Patient_Data..tbPatientCashBasis (IdNum, RevenueID) VALUES ('1001', 'XR')");
    frmFinal& f = open("H1", "1001");
    clickLine(f.lstListLaboratory, "102", accept);
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocCode), "102");
}

TEST_F(RequestForm, ProfilesTakeTheirMembersAlong) {
    frmFinal& f = open("H1", "1001");
    clickLine(f.lstListLaboratory, "102", accept);
    clickLine(f.lstListLaboratory, "110", accept);
    EXPECT_EQ(dialogs.messages()[dialogs.messages().size() - 2].prompt,
              "The Exam FBS in the ORDER LIST is included in this Profile(LIPID PROFILE)");
    // The member's row left and its line is unticked; the profile is ordered with its members kept apart.
    ASSERT_EQ(f.mshflexOrders->Rows(), 2);
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocCode), "110");
    EXPECT_FALSE(ticked(f.lstListLaboratory, "102"));
    ASSERT_EQ(f.mshflexProfileList->Rows(), 3);
    EXPECT_EQ(f.mshflexProfileList->TextMatrix(1, 1), "102");
    EXPECT_EQ(f.mshflexProfileList->TextMatrix(2, 1), "103");

    // A member on its own is refused.
    clickLine(f.lstListLaboratory, "103");
    EXPECT_EQ(dialogs.last().prompt, "This Exam URINALYSIS is included in this Profile(LIPID PROFILE)");
    EXPECT_FALSE(ticked(f.lstListLaboratory, "103"));

    // Unticking the profile releases its members.
    clickLine(f.lstListLaboratory, "110");
    EXPECT_EQ(f.mshflexProfileList->Rows(), 2);
    EXPECT_EQ(f.mshflexProfileList->TextMatrix(1, 1), "");
    clickLine(f.lstListLaboratory, "103", accept);
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocCode), "103");
}

TEST_F(RequestForm, AnotherPatientStartsWithoutTheFirstPatientsOrders) {
    frmFinal& f = open("H1", "1001");
    clickLine(f.lstListLaboratory, "102", accept);
    ASSERT_TRUE(ticked(f.lstListLaboratory, "102"));
    ui::CheckList* pt = frmPTFile::get().lstListPT;
    clickLine(pt, request_orders::ReadExamLine(pt->List(0)).Code, accept);
    ASSERT_TRUE(pt->Selected(0));
    open("H2", "2001B");
    EXPECT_EQ(f.mshflexOrders->Rows(), 2);
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocDept), "");
    EXPECT_FALSE(ticked(f.lstListLaboratory, "102"));
    EXPECT_FALSE(frmPTFile::get().lstListPT->Selected(0));
    EXPECT_EQ(f.lblTotalRequests->text(), "0");
    // The same patient activated again keeps what was ordered.
    clickLine(f.lstListXray, "201", accept);
    open("H2", "2001B");
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocCode), "201");
}

TEST_F(RequestForm, DeleteGivesTheLineBack) {
    frmFinal& f = open("H1", "1001");
    clickLine(f.lstListXray, "201", accept);
    clickLine(f.lstListUltra, "301", accept);
    f.mshflexOrders->setRow(1);
    dialogs.answer(ui::vbYes);
    click(f.cmdDelete);
    EXPECT_EQ(dialogs.last().prompt, "This transaction will remove CHEST PA from the list. \r\n\r\nAre you sure you want "
                                     "to continue?");
    EXPECT_EQ(dialogs.last().title, "Confirmation");
    EXPECT_FALSE(ticked(f.lstListXray, "201"));
    ASSERT_EQ(f.mshflexOrders->Rows(), 2);
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocCode), "301");
    EXPECT_EQ(f.lblTotalRequests->text(), "1");

    dialogs.answer(ui::vbNo);
    click(f.cmdDelete);
    EXPECT_TRUE(ticked(f.lstListUltra, "301"));
    dialogs.answer(ui::vbYes);
    click(f.cmdDelete);
    EXPECT_EQ(orderRow(1), QStringList(19, QString()));
    EXPECT_EQ(f.lblTotalRequests->text(), "0");
}

// Esc on a profile's remarks puts back what ticking the profile took out: the member's order row, in its
// place, with its line ticked again; the profile is not ordered.
TEST_F(RequestForm, EscOnAProfilesRemarksPutsItsMembersBack) {
    frmFinal& f = open("H1", "1001");
    clickLine(f.lstListLaboratory, "102", accept);
    clickLine(f.lstListXray, "201", accept);
    const QStringList fbs = orderRow(1), chest = orderRow(2);
    clickLine(f.lstListLaboratory, "110", [](frmRemarks& r) { testsupport::pressEsc(r.Command1); });
    ASSERT_EQ(f.mshflexOrders->Rows(), 3);
    EXPECT_EQ(orderRow(1), fbs);
    EXPECT_EQ(orderRow(2), chest);
    EXPECT_TRUE(ticked(f.lstListLaboratory, "102"));
    EXPECT_FALSE(ticked(f.lstListLaboratory, "110"));
    EXPECT_EQ(f.mshflexProfileList->TextMatrix(1, 1), "");
    EXPECT_EQ(f.lblTotalRequests->text(), "2");
}

// A row source that cannot be read stops the set-up there: the lists filled before it keep their lines.
TEST_F(RequestForm, AFailingListSourceKeepsTheListsBeforeIt) {
    frmFinal& f = open("H1", "1001");
    conn->execute("DROP VIEW STATION..OtherExams");
    EXPECT_THROW(f.Form_Initialize(), std::exception);
    EXPECT_GT(f.lstListLaboratory->ListCount(), 0);
    EXPECT_GT(f.lstListXray->ListCount(), 0);
    EXPECT_GT(f.lstListUltra->ListCount(), 0);
    EXPECT_EQ(f.lstListOthers->ListCount(), 0);
    EXPECT_EQ(frmPTFile::get().lstListPT->ListCount(), 0);
}

// A list source that fails at the opening, or when another patient is opened in the form, is told in a
// message box with its description; the form opens and loads the patient all the same, the lists read
// before the failing source full, the later ones (the pickers' among them) empty.
TEST_F(RequestForm, OpensWhenAListSourceFails) {
    conn->execute("DROP VIEW STATION..OtherExams");
    for (const auto& [hospNum, idNum, lastName] : {std::tuple{"H1", "1001", "Dela Cruz"}, {"H2", "2001B", "Reyes"}}) {
        SCOPED_TRACE(idNum);
        dialogs.clear();
        frmFinal& f = open(hospNum, idNum);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.PatientLoaded());
        EXPECT_EQ(f.txtLastName->text(), lastName);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.last().prompt, "no such table: STATION.OtherExams");
        EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
        EXPECT_EQ(dialogs.last().title, "");
        EXPECT_EQ(f.lstListLaboratory->ListCount(), 4);
        EXPECT_EQ(f.lstListXray->ListCount(), 2);
        EXPECT_EQ(f.lstListUltra->ListCount(), 1);
        EXPECT_EQ(f.lstListOthers->ListCount(), 0);
        for (ui::CheckList* later : {frmPTFile::get().lstListPT, frmCTfile::get().lstListCT, frmRTfile::get().lstListRTS,
                                     frmAudio::get().lstListAudio, frmHeart::get().lstListHS,
                                     frmNuclear::get().lstListNuclear, frmNeuRoExams::get().lstListNeuro})
            EXPECT_EQ(later->ListCount(), 0) << later->objectName().toStdString();
    }
}
