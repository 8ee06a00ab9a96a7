// The examination pickers order, price and check for repeats an examination by its whole code,
// whatever its length.
#include "RequestDialogsFixture.h"

#include "request_dialogs/ui/ExamPicker.h"
#include "request_dialogs/ui/frmRemarks.h"
#include "request_orders/ExamLines.h"

using rdtest::Fixture;
using testsupport::click;

namespace {

class PickerCodes : public Fixture {
  protected:
    // The line of an examination, found by its description (not by the code the test is about).
    static int lineOf(ui::CheckList* list, const QString& description) {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i).left(45).trimmed() == description)
                return i;
        return -1;
    }
};

} // namespace

TEST_F(PickerCodes, CodesOfThreeToEightCharactersAreOrderedAndCheckedWhole) {
    // Open requests stand for physical therapy 0011 (the last four characters of 10011) and for CT
    // CT123456.
    conn->execute(R"SQL(
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateC) VALUES
  ('PT', 'PT1', 'Short pt code', 130), ('PT', '10011', 'Long hot pack', 275), ('PT', '1001', 'Hot pack four', 99),
  ('CT', 'CT12', 'Ct four code', 50), ('CT', 'CT1234', 'Ct six code', 5800), ('CT', 'CT123456', 'Ct eight code', 6100),
  ('NE', 'NE12345', 'Neuro seven code', 780);
INSERT INTO Build_File..tbCoCTExam (CtExamID, rateF) VALUES ('CT12', 1), ('CT1234', 5900);
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, RequestDate, RecordStatus)
  VALUES ('92', '1001', 'PT', '0011', '2024-03-05 09:00:00', ''),
         ('93', '1001', 'CT', 'CT123456', '2024-03-05 11:30:00', ''),
         ('94', '1002', 'CT', 'CT123456', '2024-03-05 11:30:00', '');
)SQL");
    struct Case {
        QString id, listName, dept, code, description;
        QString amount; // the order row's AMOUNT; "refused" when the repeat check refuses the tick
    };
    const Case cases[] = {
        {"1001", "lstListPT", "PT", "PT1", "Short pt code", " 130"},
        {"1001", "lstListPT", "PT", "10011", "Long hot pack", " 275"},
        {"1001", "lstListCT", "CT", "CT1234", "Ct six code", " 5800"},
        // A special patient: the exam table's rateF.
        {"1002", "lstListCT", "CT", "CT1234", "Ct six code", " 5900"},
        {"1001", "lstListNeuro", "NE", "NE12345", "Neuro seven code", " 780"},
        {"1001", "lstListCT", "CT", "CT123456", "Ct eight code", "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.id + " " + c.code).toStdString());
        opener->id = c.id;
        ui::CheckList* list = request_dialogs::pickerList(c.listName);
        list->Clear();
        for (const QString& code : {c.code, QStringLiteral("1001"), QStringLiteral("CT12")}) {
            db::Recordset rs =
                conn->open("SELECT Description FROM Billing..tbBillExamListing WHERE RevenueID = ? "
                           "AND ItemID = ?",
                           {c.dept, code});
            if (!rs.Eof())
                list->AddItem(*request_orders::ExamListLine(rs.Fields(0), c.dept, code));
        }
        const int index = lineOf(list, c.description);
        ASSERT_GE(index, 0);
        const QString line = list->List(index);
        const qsizetype before = dialogs.prompts().size();
        if (c.amount != "refused")
            dialogs.onModal([](QWidget* w) { click(static_cast<frmRemarks&>(*w).Command1); });
        list->userClick(index);

        if (c.amount == "refused") {
            ASSERT_GT(dialogs.prompts().size(), before);
            EXPECT_EQ(dialogs.last().prompt, "Item is already requested. Time: 03/05/2024 11:30:00 AM");
            EXPECT_FALSE(list->Selected(lineOf(list, c.description)));
            EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocDept), "");
            continue;
        }
        EXPECT_EQ(dialogs.prompts().size(), before); // no message: no repeat check stood in the way
        EXPECT_EQ(opener->orders->Rows(), 2);
        EXPECT_EQ(orderRow(1).mid(0, 5), (QStringList{c.dept, c.code, c.description, "1", c.amount}));
        EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocString), line);
        // Unticked: its own row goes.
        list->userClick(lineOf(list, c.description));
        EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocDept), "");
    }
}
