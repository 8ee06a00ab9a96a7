// An examination is ordered, priced, saved and checked for repeats by its whole code, whatever its
// length: the lines of the form's lists carry a code of more than four characters whole.
#include "RequestFormFixture.h"

#include "requests/ui/frmRequestingDoctor.h"

using rftest::Fixture;
using testsupport::click;

namespace {

// Codes of three to eight characters beside codes that share their first or last four characters.
// An open request stands for x-ray 0555, the last four characters of 10555.
const QString LongCodesSql = R"SQL(
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, Common, RateC) VALUES
  ('XR', 'ABC', 'Three char code', 'A', 'Y', 30),
  ('XR', '1055', 'Chest short code', 'A', 'Y', 77),
  ('XR', '10555', 'Chest long code', 'A', 'Y', 500),
  ('XR', '0555', 'Chest tail code', 'A', 'Y', 55),
  ('US', 'US1234', 'Six char code', 'A', 'Y', 600),
  ('US', '1234567', 'Seven char code', 'A', 'Y', 700),
  ('LB', 'CBC0', 'Cbc short code', 'A', 'Y', 40),
  ('LB', 'CBC01', 'Cbc long code', 'A', 'Y', 150),
  ('LB', '12345678', 'Eight char code', 'A', 'Y', 800);
INSERT INTO Build_File..tbcoLabExam (LabExamID, LabExam, LabSectionID, Stat) VALUES
  ('CBC0', 'CBC SHORT CODE', 'HEM', 'N'), ('CBC01', 'CBC LONG CODE', 'HEM', 'N'),
  ('12345678', 'EIGHT CHAR CODE', 'CHE', 'N');
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, RequestDate, RecordStatus)
  VALUES ('91', '1001', 'XR', '0555', '2024-03-05 09:00:00', '');
)SQL";

struct Exam {
    const char* list; // "lab", "xray", "ultra"
    QString description, dept, code, amount, section;
};

class OrderLine : public Fixture {
  protected:
    void SetUp() override { useHospital(LongCodesSql); }
    ui::CheckList* listOf(frmFinal& f, const Exam& e) {
        const QString l = QString::fromLatin1(e.list);
        return l == "lab" ? f.lstListLaboratory : l == "xray" ? f.lstListXray : f.lstListUltra;
    }
    // The line of an examination, found by its description (not by the code the test is about).
    static int lineOf(ui::CheckList* list, const QString& description) {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i).left(45).trimmed() == description)
                return i;
        return -1;
    }
    void tick(frmFinal& f, const Exam& e, bool answerRemarks = true) {
        if (answerRemarks)
            dialogs.onModal([](QWidget* w) { click(static_cast<frmRemarks&>(*w).Command1); });
        ui::CheckList* list = listOf(f, e);
        const int i = lineOf(list, e.description);
        ASSERT_GE(i, 0) << e.description.toStdString();
        list->userClick(i);
    }
    bool ticked(frmFinal& f, const Exam& e) {
        ui::CheckList* list = listOf(f, e);
        return list->Selected(lineOf(list, e.description));
    }
};

} // namespace

TEST_F(OrderLine, CodesOfThreeToEightCharactersAreOrderedSavedAndCheckedWhole) {
    const Exam exams[] = {
        {"xray", "Three char code", "XR", "ABC", " 30", ""},
        {"xray", "Chest short code", "XR", "1055", " 77", ""},
        {"xray", "Chest long code", "XR", "10555", " 500", ""},
        {"ultra", "Six char code", "US", "US1234", " 600", ""},
        {"ultra", "Seven char code", "US", "1234567", " 700", ""},
        {"lab", "Cbc short code", "LB", "CBC0", " 40", "HEM"},
        {"lab", "Cbc long code", "LB", "CBC01", " 150", "HEM"},
        {"lab", "Eight char code", "LB", "12345678", " 800", "CHE"},
    };
    frmFinal& f = open("H1", "1001");

    // Ticked: each row holds the examination of its line, at its own price; the open request of 0555
    // does not stand in the way of 10555.
    for (const Exam& e : exams)
        tick(f, e);
    ASSERT_EQ(f.mshflexOrders->Rows(), 1 + static_cast<int>(std::size(exams)));
    for (int r = 1; r < f.mshflexOrders->Rows(); ++r) {
        const Exam& e = exams[r - 1];
        EXPECT_EQ(orderRow(r).mid(0, 6),
                  (QStringList{e.dept, e.code, e.description, "1", e.amount, e.section}))
            << e.code.toStdString();
        EXPECT_TRUE(ticked(f, e)) << e.code.toStdString();
    }

    // Unticking the long code takes out its own row, not the row of the code its first four make; ticked
    // again it comes back as the last row.
    tick(f, exams[2], false);
    EXPECT_FALSE(ticked(f, exams[2]));
    ASSERT_EQ(f.mshflexOrders->Rows(), static_cast<int>(std::size(exams)));
    EXPECT_EQ(f.mshflexOrders->TextMatrix(2, request_orders::ocCode), "1055");
    tick(f, exams[2]);
    std::vector<Exam> saved;
    for (const Exam& e : exams)
        if (e.code != "10555")
            saved.push_back(e);
    saved.push_back(exams[2]);

    // Saved: one log-book entry, open request, audit line and (laboratory) stat request per examination,
    // each under its whole code and its own price.
    dialogs.onModal([](QWidget* w) {
        auto& d = static_cast<frmRequestingDoctor&>(*w);
        testsupport::type(d.txtRequestingDoctor[1], "D1");
        testsupport::pressEnter(d.txtRequestingDoctor[1]);
        click(d.cmdOption);
    });
    dialogs.onModal([](QWidget*) { Module1.ValidatedUserID = "E200"; });
    click(f.cmdSave);
    QStringList logBook, open, audit, stat;
    for (const Exam& e : saved) {
        logBook << e.dept + "|" + e.code + "|" + e.amount.trimmed() + "|" + e.section + "|" + e.description;
        open << e.dept + "|" + e.code + "|";
        audit << "Request Exam to Department for Patient : Dela Cruz,Juan ( " + e.dept + " - " + e.code +
                     " ) ";
        if (e.dept == "LB")
            stat << e.code + "|" + e.section;
    }
    EXPECT_EQ(rows("SELECT RevenueID, itemid, Amount, SectionID, Description FROM STATION..TbNurseLogbook "
                   "WHERE idnum = '1001' ORDER BY CAST(RequestNum AS INTEGER)"),
              logBook.join('\n'));
    EXPECT_EQ(rows("SELECT RevenueID, ItemID, RecordStatus FROM STATION..tbNurseCommunicationFile "
                   "WHERE CAST(RequestNum AS INTEGER) >= 500 ORDER BY CAST(RequestNum AS INTEGER)"),
              open.join('\n'));
    EXPECT_EQ(rows("SELECT remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY rowid"),
              audit.join('\n'));
    EXPECT_EQ(rows("SELECT ItemID, SectionID FROM STATION..tbNurse_StatRequest ORDER BY rowid"),
              stat.join('\n'));

    // Ticked again after the save: each examination's own open request is found and the tick refused.
    for (const Exam& e : exams) {
        SCOPED_TRACE(e.code.toStdString());
        const qsizetype before = dialogs.prompts().size();
        tick(f, e, false);
        ASSERT_GT(dialogs.prompts().size(), before);
        EXPECT_TRUE(dialogs.last().prompt.startsWith("Item is already requested. Time: "))
            << dialogs.last().prompt.toStdString();
        EXPECT_FALSE(ticked(f, e));
        EXPECT_EQ(f.mshflexOrders->TextMatrix(1, request_orders::ocDept), "");
    }
}
