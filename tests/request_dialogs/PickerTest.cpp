#include "RequestDialogsFixture.h"

#include "request_dialogs/ui/ExamPicker.h"
#include "request_dialogs/ui/frmRemarks.h"
#include "request_orders/ExamLines.h"

using rdtest::Fixture;
using testsupport::click;

namespace {

class Pickers : public Fixture {
  protected:
    // Fills a picker's list as the request form does.
    void fill(ui::CheckList* list, const QString& dept, const QStringList& codes) {
        for (const QString& code : codes) {
            db::Recordset rs = conn->open("SELECT Description FROM Billing..tbBillExamListing WHERE RevenueID = ? "
                                          "AND ItemID = ?",
                                          {dept, code});
            list->AddItem(*request_orders::ExamListLine(rs.Fields(0), dept, code));
        }
    }
    int indexOf(ui::CheckList* list, const QString& code) {
        for (int i = 0; i < list->ListCount(); ++i)
            if (request_orders::ReadExamLine(list->List(i)).Code == code)
                return i;
        return -1;
    }
    // Ticks or unticks the line of the code; the remarks dialog, when it opens, is answered by `remarks`.
    void clickLine(ui::CheckList* list, const QString& code, std::function<void(frmRemarks&)> remarks = {}) {
        if (remarks)
            dialogs.onModal([remarks](QWidget* w) { remarks(static_cast<frmRemarks&>(*w)); });
        list->userClick(indexOf(list, code));
    }
    static void accept(frmRemarks& r) { click(r.Command1); }
    bool ticked(ui::CheckList* list, const QString& code) { return list->Selected(indexOf(list, code)); }
};

} // namespace

TEST_F(Pickers, TickingAddsAnOrderRowAndUntickingRemovesIt) {
    frmPTFile& pt = frmPTFile::get();
    fill(pt.lstListPT, "PT", {"11", "12", "13"});
    const QString hotPack = pt.lstListPT->List(indexOf(pt.lstListPT, "11"));

    clickLine(pt.lstListPT, "11", [](frmRemarks& r) {
        EXPECT_FALSE(r.cmdSpecimen->isEnabled());
        testsupport::type(r.txtRemarks, "left knee");
        testsupport::type(r.txtReason, "pain");
        click(r.Command1);
    });
    ASSERT_EQ(opener->orders->Rows(), 2); // the free first row was used
    EXPECT_EQ(orderRow(1), (QStringList{"PT", "11", "Hot pack", "1", " 250", "", "N", "LEFT KNEE", "lstListPT",
                                        hotPack, QString::number(indexOf(pt.lstListPT, "11")), "0", "1", "2", "0", "",
                                        "PAIN", "", ""}));
    EXPECT_TRUE(ticked(pt.lstListPT, "11"));
    EXPECT_EQ(opener->counted, 1);

    // A second examination goes into a new row; unticking the first removes exactly its row.
    conn->execute("INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateC) VALUES "
                  "('PT', '14', 'Traction', 90)");
    fill(pt.lstListPT, "PT", {"14"});
    clickLine(pt.lstListPT, "14", accept);
    ASSERT_EQ(opener->orders->Rows(), 3);
    EXPECT_EQ(opener->orders->TextMatrix(2, request_orders::ocCode), "14");
    clickLine(pt.lstListPT, "11");
    ASSERT_EQ(opener->orders->Rows(), 2);
    EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocCode), "14");

    // Unticking the only ordered examination blanks every column of the row.
    clickLine(pt.lstListPT, "14");
    EXPECT_EQ(orderRow(1), QStringList(19, QString()));
    EXPECT_FALSE(ticked(pt.lstListPT, "14"));
}

// The prices of the pickers: by rate class, from the special patients' exam table, or none.
TEST_F(Pickers, PricesByDepartmentAndRateClass) {
    struct Case {
        QString id, dept, code;
        QString amount, stat;
    };
    const Case cases[] = {
        {"1001", "PT", "11", " 250", "Y"},   // room class C
        {"1002", "PT", "11", " 999.5", "Y"}, // special patient: the exam table's rateF
        {"1002", "HS", "31", " 455", "Y"},
        {"1001", "HS", "31", " 450", "Y"},
        {"1002", "NE", "41", " 750", "Y"},   // neurology asks no rate class
        {"1001", "AU", "21", "", ""},        // audiometry: no price, no priority
        {"1002", "CT", "51", "", "Y"},       // no special price in the exam table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.id + " " + c.dept).toStdString());
        opener->id = c.id;
        ui::CheckList* list = request_dialogs::pickerList(c.dept == "PT"   ? "lstListPT"
                                                          : c.dept == "HS" ? "lstListHS"
                                                          : c.dept == "NE" ? "lstListNeuro"
                                                          : c.dept == "AU" ? "lstListAudio"
                                                                           : "lstListCT");
        list->Clear();
        fill(list, c.dept, {c.code});
        clickLine(list, c.code, [](frmRemarks& r) {
            r.Option1[1]->click();
            click(r.Command1);
        });
        EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocAmount), c.amount);
        EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocStat), c.stat);
        clickLine(list, c.code); // untick: the list and the order list are empty again
        EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocDept), "");
    }
}

TEST_F(Pickers, RefusalsTakeTheTickBack) {
    frmPTFile& pt = frmPTFile::get();
    fill(pt.lstListPT, "PT", {"11", "12", "13"});

    // Already requested: the time is told, the line unticked, no row.
    clickLine(pt.lstListPT, "12");
    EXPECT_EQ(dialogs.last().prompt, "Item is already requested. Time: 03/05/2024 10:15:00 AM");
    EXPECT_EQ(dialogs.last().title, "Message");
    EXPECT_FALSE(ticked(pt.lstListPT, "12"));

    // Processed today: No keeps it out, Yes orders it again.
    dialogs.answer(ui::vbNo);
    clickLine(pt.lstListPT, "13");
    EXPECT_TRUE(dialogs.last().prompt.startsWith("This Request has been PROCCESSED TODAY AT "));
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    EXPECT_EQ(dialogs.last().title, "Message ");
    EXPECT_FALSE(ticked(pt.lstListPT, "13"));
    EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocDept), "");

    dialogs.answer(ui::vbYes);
    clickLine(pt.lstListPT, "13", accept);
    EXPECT_TRUE(ticked(pt.lstListPT, "13"));
    EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocCode), "13");

    // Esc in the remarks dialog: no row, and the tick is taken back.
    clickLine(pt.lstListPT, "11", [](frmRemarks& r) { testsupport::pressEsc(r.Command1); });
    EXPECT_FALSE(ticked(pt.lstListPT, "11"));
    EXPECT_EQ(opener->orders->Rows(), 2);
    EXPECT_FALSE(Module1.RemarksCancelled);
}

TEST_F(Pickers, AnExaminationAlreadyOrderedIsNotAddedTwice) {
    frmHeart& hs = frmHeart::get();
    fill(hs.lstListHS, "HS", {"31"});
    clickLine(hs.lstListHS, "31", accept);
    // The same line ordered by an earlier showing (its row stands in the order list) and ticked again.
    hs.lstListHS->setSelected(indexOf(hs.lstListHS, "31"), false);
    clickLine(hs.lstListHS, "31");
    EXPECT_EQ(opener->orders->Rows(), 2);
    EXPECT_TRUE(ticked(hs.lstListHS, "31"));
}

TEST_F(Pickers, CloseUnticksItsDepartmentAndKeepsTheTicks) {
    const QString ptLine = request_orders::OtherDepartmentLine("PHYSICAL THERAPY", "PT");
    const QString ctLine = request_orders::OtherDepartmentLine("CT-SCAN", "CT");
    opener->others->AddItem(ptLine);
    opener->others->AddItem(ctLine);
    for (int i = 0; i < 2; ++i)
        opener->others->setSelected(i, true);

    frmPTFile& pt = frmPTFile::get();
    fill(pt.lstListPT, "PT", {"11"});
    pt.txtPtDept->setText(ptLine);
    dialogs.onModal([&](QWidget* w) {
        EXPECT_EQ(w, &pt);
        clickLine(pt.lstListPT, "11", accept);
        click(pt.cmdPTExit);
    });
    request_dialogs::showPicker("PT", opener.get());
    EXPECT_FALSE(pt.isVisible());
    EXPECT_TRUE(frmPTFile::loaded());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(opener->others->Selected(i), opener->others->List(i) == ctLine);
    EXPECT_TRUE(ticked(pt.lstListPT, "11"));
    EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocCode), "11");
}
