#include "RequestDialogsFixture.h"

#include "platform/ui/CellEditor.h"
#include "platform/ui/Keys.h"
#include "request_dialogs/RequestQuantity.h"
#include "request_orders/ExamLines.h"
#include "request_dialogs/ui/frmRemarks.h"
#include "request_dialogs/ui/frmRequest.h"

#include <optional>

using rdtest::Fixture;
using testsupport::click;
using testsupport::type;

namespace {

class RequestGrid : public Fixture {
  protected:
    // Opens the grid for a department as the request form does; `work` acts on it while it is shown.
    void open(const QString& dept, const std::function<void(frmRequest&)>& work) {
        frmRequest& r = frmRequest::get();
        r.setCaption("Request Entry");
        r.txtDept->setText(dept);
        frmRequest::Department = dept;
        dialogs.onModal([&](QWidget*) { work(r); });
        r.Show(ui::vbModal);
    }
    // Queues the remarks dialog's answer, then types into the editor.
    void typeWithRemarks(frmRequest& r, const QString& text, std::function<void(frmRemarks&)> remarks) {
        dialogs.onModal([remarks](QWidget* w) { remarks(static_cast<frmRemarks&>(*w)); });
        type(r.txtEntry, text);
    }
    static void accept(frmRemarks& m) { click(m.Command1); }
    static QStringList entryRow(frmRequest& r, int row) {
        QStringList cells;
        for (int c = 1; c <= frmRequest::colReason; ++c)
            cells << r.mshflexEntry->TextMatrix(row, c);
        return cells;
    }
};

} // namespace

// Whatever is typed in the remarks arrives whole, upper-cased; the window drops an apostrophe everywhere.
TEST_F(RequestGrid, EveryPrintableCharacterTypedInACellArrivesWhole) {
    open("LB", [&](frmRequest& r) {
        typeWithRemarks(r, "101\r", [](frmRemarks& m) {
            testsupport::clickCell(m.mshflexSpecimen, 2, 2);
            click(m.Command1);
        });
        type(r.txtEntry, "\r");
        ASSERT_EQ(r.mshflexEntry->Col(), frmRequest::colRemarks);
        const auto inRemarks = [&] {
            testsupport::clickCell(r.mshflexEntry, 1, frmRequest::colRemarks);
            r.txtEntry->clear();
        };
        EXPECT_EQ(testsupport::typedNotWhole(r.txtEntry, inRemarks,
                                             [](const QString& t) { return t.toUpper().remove(QLatin1Char('\'')); }),
                  QStringList{});
        click(r.cmdOption[1]);
    });
}

// Two coded rows typed and accepted become two order rows of the request form.
TEST_F(RequestGrid, TwoCodedRowsBecomeTwoOrderRows) {
    open("LB", [&](frmRequest& r) {
        EXPECT_TRUE(r.txtEntry->isVisible());
        EXPECT_EQ(r.lblMessage->text(), "Type the Examination Code or first few Letter(s) of the Examination name then "
                                         "press the <Enter> Key.");
        typeWithRemarks(r, "101\r", [](frmRemarks& m) {
            testsupport::clickCell(m.mshflexSpecimen, 2, 2); // whole blood
            testsupport::type(m.txtReason, "fever");
            click(m.Command1);
        });
        // One unit only: the cursor skips QTY for STAT.
        EXPECT_EQ(r.mshflexEntry->Row(), 1);
        EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colStat);
        EXPECT_EQ(r.txtEntry->text(), "Y");
        type(r.txtEntry, "\r");
        EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colRemarks);
        type(r.txtEntry, "urgent\r"); // typed over the remarks
        EXPECT_EQ(r.mshflexEntry->Row(), 2); // the next input row, numbered
        EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colCode);
        EXPECT_EQ(r.mshflexEntry->TextMatrix(2, 0), "2");

        // Routine chosen: what the dialog proposes for this examination depends on the hour.
        typeWithRemarks(r, "103\r", [](frmRemarks& m) {
            m.Option1[0]->click();
            click(m.Command1);
        });
        EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colQty); // up to three units
        type(r.txtEntry, "2\r");
        EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colStat);
        click(r.cmdOption[0]);
    });
    EXPECT_FALSE(frmRequest::loaded());
    ASSERT_EQ(opener->orders->Rows(), 3);
    EXPECT_EQ(orderRow(1), (QStringList{"LB", "101", "Cbc", "1", "120", "HEM", "Y", "URGENT", "", "", "", "S1", "1",
                                        "2", "0", "0", "FEVER", "", ""}));
    EXPECT_EQ(orderRow(2), (QStringList{"LB", "103", "Urinalysis", "2", "140", "CM", "N", "", "", "", "", "S3", "1",
                                        "2", "0", "0", "", "", ""}));
    EXPECT_EQ(opener->counted, 1);
}

TEST_F(RequestGrid, RefusedCodesEmptyTheRow) {
    opener->orders->setTextMatrix(1, request_orders::ocDept, "XR");
    opener->orders->setTextMatrix(1, request_orders::ocCode, "201");
    open("XR", [&](frmRequest& r) {
        // Nothing found: no message, the text stays.
        type(r.txtEntry, "999\r");
        EXPECT_TRUE(dialogs.messages().size() == 1); // only the grid's own showing
        EXPECT_EQ(r.txtEntry->text(), "999");
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colCode), "");

        type(r.txtEntry, "\b\b\b201\r");
        EXPECT_EQ(dialogs.last().prompt, "Examination is already in the Orders List!");
        EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
        EXPECT_EQ(entryRow(r, 1).mid(0, 11), QStringList(11, QString()));
        EXPECT_EQ(r.txtEntry->text(), "");
        click(r.cmdOption[1]); // Exit
    });
    EXPECT_EQ(opener->orders->Rows(), 2);
}

TEST_F(RequestGrid, TheSameCodeTwiceAndEscInTheRemarks) {
    open("US", [&](frmRequest& r) {
        typeWithRemarks(r, "301\r", [](frmRemarks& m) {
            EXPECT_TRUE(m.chkPortable->isVisible());
            click(m.chkPortable);
            click(m.Command1);
        });
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colPortable), "1");
        type(r.txtEntry, "\r\r"); // STAT, REMARKS: on to row 2
        ASSERT_EQ(r.mshflexEntry->Row(), 2);
        type(r.txtEntry, "301\r");
        EXPECT_EQ(dialogs.last().prompt, "Can't Request the Same Examination!");
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colCode), "301");

        // Esc ends the row's ordering: nothing of it stays to be handed over.
        conn->execute("INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateC) VALUES "
                      "('US', '302', 'Pelvic', 700)");
        typeWithRemarks(r, "302\r", [](frmRemarks& m) { testsupport::pressEsc(m.Command1); });
        EXPECT_EQ(entryRow(r, 2), QStringList(13, QString()));
        click(r.cmdOption[0]);
    });
    ASSERT_EQ(opener->orders->Rows(), 2);
    EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocCode), "301");
}

TEST_F(RequestGrid, QuantityWithinTheMaximumPricedFromThePriceOfOne) {
    open("LB", [&](frmRequest& r) {
        typeWithRemarks(r, "103\r", accept);
        for (const char* bad : {"4", "0"}) {
            type(r.txtEntry, QString(bad) + "\r");
            EXPECT_EQ(dialogs.last().prompt, "Quantity should be > 0 and <=  3!");
            EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
            EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colQty);
            EXPECT_EQ(r.txtEntry->text(), "1"); // the stored quantity, to be typed over
        }
        type(r.txtEntry, "x2\r"); // letters do not pass
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colQty), "2");
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colAmount), "140");
        testsupport::pressKey(r.txtEntry, ui::vbKeyHome);
        EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colQty);
        type(r.txtEntry, "3\r");
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colAmount), "210");

        // An examination of one unit locks QTY again, for every row.
        type(r.txtEntry, "\r\r");
        typeWithRemarks(r, "102\r", accept);
        EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colStat);
        EXPECT_EQ(r.exemptColumns(), (std::set<int>{0, 2, 3, 4, 5}));
        click(r.cmdOption[1]);
    });
}

TEST_F(RequestGrid, NoPriceForTheRateClassLeavesTheRowIncomplete) {
    opener->id = "1003"; // room class G: no laboratory rate
    opener->room = "701";
    open("LB", [&](frmRequest& r) {
        typeWithRemarks(r, "102\r", accept);
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colAmount), "");
        EXPECT_EQ(r.mshflexEntry->Rows(), 2); // no new row after an incomplete one
        EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colStat);
        click(r.cmdOption[1]);
    });
}

// A typed quantity is a whole number from one to the examination's largest: a fraction or a sign is
// refused, never priced.
TEST(RequestQuantity, WholeNumbersUpToTheLargest) {
    struct Case {
        QString typed;
        double largest;
        std::optional<QString> refusal;
    };
    const QString upTo3 = "Quantity should be > 0 and <=  3!";
    const QString one = "You can only enter one(1) as quantity for this procedure.";
    const Case cases[] = {
        {"2", 3, std::nullopt}, {"3", 3, std::nullopt}, {" 1", 1, std::nullopt}, {".5", 3, upTo3},
        {"1/2", 3, upTo3},      {"1/", 3, upTo3},       {"0", 3, upTo3},         {"abc", 3, upTo3},
        {"", 3, upTo3},         {"4", 3, upTo3},        {"2", 1, one},           {".5", 1, one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(request_dialogs::QuantityRefusal(c.typed, c.largest), c.refusal);
    }
    // A second entry is priced from the price of one, not from the amount of the first.
    EXPECT_EQ(request_dialogs::AmountForQuantity("210", "3", 2).toPlain(), "140");
    EXPECT_EQ(request_dialogs::AmountForQuantity("33.3333", "1", 3).toPlain(), "99.9999");
}

TEST_F(RequestGrid, AFractionIsRefusedNotPriced) {
    open("LB", [&](frmRequest& r) {
        typeWithRemarks(r, "103\r", accept);
        for (const char* typed : {".5", "1/2"}) {
            r.txtEntry->clear();
            type(r.txtEntry, QString(typed) + "\r");
            EXPECT_EQ(dialogs.last().prompt, "Quantity should be > 0 and <=  3!");
            EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colQty), "1");
            EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colAmount), "70");
            EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colQty);
        }
        click(r.cmdOption[1]);
    });
}

// The MRI departments keep a typed quantity up to the item's largest (one when it has none).
TEST_F(RequestGrid, MriQuantityUpToTheItemsLargest) {
    for (const char* maxQty : {"NULL", "3"}) {
        SCOPED_TRACE(maxQty);
        conn->execute(QStringLiteral("DELETE FROM Build_File..tbCoOtherRevenue"));
        conn->execute(
            QStringLiteral("INSERT INTO Build_File..tbCoOtherRevenue (OtherRevenueID, OtherSectionid, "
                           "OtherRevenue, MaxQty) VALUES ('601', 'MI', 'Mri brain', %1)")
                .arg(QString::fromLatin1(maxQty)));
        opener->orders->Clear();
        opener->orders->setRows(2);
        open("MI", [&](frmRequest& r) {
            typeWithRemarks(r, "601\r", [](frmRemarks& m) {
                EXPECT_FALSE(m.cmdSpecimen->isEnabled());
                click(m.Command1);
            });
            EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colAmount), "8500");
            EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colQty);
            type(r.txtEntry, "99\r");
            EXPECT_EQ(dialogs.last().prompt,
                      QString(maxQty) == "3" ? "Quantity should be > 0 and <=  3!"
                                             : "You can only enter one(1) as quantity for this procedure.");
            EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colAmount), "8500");
            r.txtEntry->clear();
            type(r.txtEntry, "2\r");
            click(r.cmdOption[0]);
        });
        EXPECT_EQ(orderRow(1).mid(0, 5), QString(maxQty) == "3"
                                             ? (QStringList{"MI", "601", "Mri brain", "2", "17000"})
                                             : (QStringList{"MI", "601", "Mri brain", "1", "8500"}));
    }
}

TEST_F(RequestGrid, ProfilesAndDeletingRows) {
    open("LB", [&](frmRequest& r) {
        typeWithRemarks(r, "102\r", accept);
        type(r.txtEntry, "\r\r");
        // A profile holding the examination of row 1: the warning, and the member row goes.
        type(r.txtEntry, "110\r");
        EXPECT_EQ(dialogs.last().prompt, "The Exam FBS in the ORDER LIST is included in this Profile(LIPID PROFILE)");
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colCode), "110");
        EXPECT_EQ(r.mshflexEntry->Row(), 1);
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colStat), ""); // no remarks yet
        // Enter again on the profile asks for its remarks.
        typeWithRemarks(r, "\r", accept);
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colStat), "N");
        type(r.txtEntry, "\r\r");
        ASSERT_EQ(r.mshflexEntry->Row(), 2);
        // A member of the profile on its own is refused.
        type(r.txtEntry, "103\r");
        EXPECT_EQ(dialogs.last().prompt, "This Exam URINALYSIS is included in this Profile(LIPID PROFILE)");
        EXPECT_EQ(r.mshflexEntry->TextMatrix(2, frmRequest::colCode), "");

        // Delete: a blank row cannot be deleted; No keeps the row.
        click(r.cmdOption[2]);
        EXPECT_EQ(dialogs.last().prompt, "Row cannot be deleted because there are no entries yet.");
        r.mshflexEntry->setRow(1);
        dialogs.answer(ui::vbNo);
        click(r.cmdOption[2]);
        EXPECT_EQ(dialogs.last().prompt, "Are you sure to delete the request?");
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colCode), "110");
        click(r.cmdOption[0]);
    });
    // The profile and its members reach the request form.
    EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocCode), "110");
    ASSERT_EQ(opener->profiles->Rows(), 5); // two members, loaded by both look-ups of the profile
    EXPECT_EQ(opener->profiles->TextMatrix(1, 3), "110");
}

TEST_F(RequestGrid, DeletingAProfileRowDropsItsMembers) {
    for (bool byF3 : {false, true}) {
        SCOPED_TRACE(byF3 ? "F3" : "Delete");
        open("LB", [&](frmRequest& r) {
            typeWithRemarks(r, "110\r", accept);
            type(r.txtEntry, "\r\r");
            typeWithRemarks(r, "101\r", [](frmRemarks& m) {
                testsupport::clickCell(m.mshflexSpecimen, 1, 2);
                click(m.Command1);
            });
            r.mshflexEntry->setRow(1);
            r.mshflexEntry->setCol(frmRequest::colCode);
            if (byF3) {
                testsupport::pressKey(r.txtEntry, Qt::Key_F3);
            } else {
                dialogs.answer(ui::vbYes);
                click(r.cmdOption[2]);
                EXPECT_EQ(r.mshflexEntry->TextMatrix(1, 0), "1");
            }
            click(r.cmdOption[0]);
        });
        EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocCode), "101");
        EXPECT_EQ(opener->profiles->TextMatrix(1, 1), "");
        opener->orders->setRows(2);
        opener->orders->Clear();
    }
}

// Leaving the grid without Accept gives the request form back the members that a profile looked up
// here took out of its order list, ticks included; Accept keeps them out.
TEST_F(RequestGrid, LeavingWithoutAcceptGivesTheMembersBack) {
    using namespace request_orders;
    const QString fbs = *LabExamListLine("Fbs", "CHE", "102");
    for (int button : {1, 0}) { // Exit, Accept
        SCOPED_TRACE(button == 1 ? "Exit" : "Accept");
        opener->orders->Clear();
        opener->orders->setRows(2);
        opener->lab->Clear();
        opener->lab->AddItem(fbs);
        opener->lab->setSelected(0, true);
        const std::pair<int, QString> cells[] = {{ocDept, "LB"},
                                                 {ocCode, "102"},
                                                 {ocDescription, "Fbs"},
                                                 {ocQty, "1"},
                                                 {ocList, "lstListLaboratory"},
                                                 {ocString, fbs},
                                                 {ocIndex, "0"}};
        for (const auto& [col, text] : cells)
            opener->orders->setTextMatrix(1, col, text);
        open("LB", [&](frmRequest& r) {
            type(r.txtEntry, "110\r");
            EXPECT_EQ(dialogs.last().prompt,
                      "The Exam FBS in the ORDER LIST is included in this Profile(LIPID PROFILE)");
            EXPECT_EQ(opener->orders->TextMatrix(1, ocCode), "");
            EXPECT_FALSE(opener->lab->Selected(0));
            click(r.cmdOption[button]);
        });
        EXPECT_EQ(opener->orders->TextMatrix(1, ocCode), button == 1 ? "102" : "110");
        EXPECT_EQ(opener->orders->TextMatrix(1, ocString), button == 1 ? fbs : "");
        EXPECT_EQ(opener->lab->Selected(0), button == 1);
    }
}

// A profile typed over by another examination takes its members along: Accept hands none over.
TEST_F(RequestGrid, AProfileTypedOverLeavesNoMembers) {
    open("LB", [&](frmRequest& r) {
        typeWithRemarks(r, "110\r", accept);
        ASSERT_EQ(r.mshflexProfileList->TextMatrix(1, 3), "110");
        testsupport::pressKey(r.txtEntry, ui::vbKeyHome);
        ASSERT_EQ(r.mshflexEntry->Col(), frmRequest::colCode);
        typeWithRemarks(r, "102\r", accept);
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colCode), "102");
        click(r.cmdOption[0]);
    });
    EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocCode), "102");
    EXPECT_EQ(opener->profiles->Rows(), 2);
    EXPECT_EQ(opener->profiles->TextMatrix(1, 1), "");
}

// The editor's keys, each from a cell of a grid with two complete rows and the input row 3 (QTY locked
// by the last examination).
TEST_F(RequestGrid, KeysMoveTheEditor) {
    struct Case {
        const char* name;
        int row, col;
        QString typed; // before the key (not entered)
        int key;
        int toRow, toCol;
        QString stat; // STAT of the start row afterwards
        QString message;
    };
    const int S = frmRequest::colStat, R = frmRequest::colRemarks, C = frmRequest::colCode;
    const Case cases[] = {
        {"Home from STAT skips the locked columns", 1, S, "", ui::vbKeyHome, 1, C, "N", ""},
        {"Home in CODE stays", 2, C, "", ui::vbKeyHome, 2, C, "N", ""},
        {"End from CODE to STAT", 1, C, "", ui::vbKeyEnd, 1, S, "N", ""},
        {"End in REMARKS stays", 1, R, "", ui::vbKeyEnd, 1, R, "N", ""},
        {"Up in row 1 stays", 1, S, "", ui::vbKeyUp, 1, S, "N", ""},
        {"Up", 2, S, "", ui::vbKeyUp, 1, S, "N", ""},
        {"Down", 1, C, "", ui::vbKeyDown, 2, C, "N", ""},
        {"Down in the last row stays", 3, C, "", ui::vbKeyDown, 3, C, "N", ""},
        {"Left drops what was typed", 1, R, "ZZ", ui::vbKeyLeft, 1, R, "N", ""},
        {"Right drops what was typed", 1, S, "Y", ui::vbKeyRight, 1, S, "N", ""},
        {"STAT y", 1, S, "y", ui::vbKeyReturn, 1, R, "Y", ""},
        {"STAT X", 1, S, "X", ui::vbKeyReturn, 1, R, "N", "Please enter Y (STAT) or N (Routine)."},
        {"REMARKS to the next row", 1, R, "", ui::vbKeyReturn, 2, C, "N", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("LB", [&](frmRequest& r) {
            for (const char* code : {"103", "102"}) {
                typeWithRemarks(r, QString::fromLatin1(code) + "\r", [](frmRemarks& m) {
                    m.Option1[0]->click();
                    click(m.Command1);
                });
                while (r.mshflexEntry->Col() != C)
                    type(r.txtEntry, "\r");
            }
            ASSERT_EQ(r.mshflexEntry->Rows(), 4);
            dialogs.clear();
            r.mshflexEntry->setRow(c.row);
            r.mshflexEntry->setCol(c.col);
            r.txtEntry->selectAll();
            if (!c.typed.isEmpty())
                type(r.txtEntry, c.typed);
            testsupport::pressKey(r.txtEntry, c.key);
            EXPECT_EQ(r.mshflexEntry->Row(), c.toRow);
            EXPECT_EQ(r.mshflexEntry->Col(), c.toCol);
            // The editor stands over the cell it moved to and shows that cell's text.
            EXPECT_EQ(r.txtEntry->text(), r.mshflexEntry->TextMatrix(c.toRow, c.toCol));
            EXPECT_EQ(r.mshflexEntry->TextMatrix(c.row, S), c.row == 3 ? "" : c.stat);
            EXPECT_EQ(dialogs.messages().empty() ? QString() : dialogs.last().prompt, c.message);
            click(r.cmdOption[1]);
        });
    }
}

// F3 on a row other than the first removes it: the numbers go down by one and the editor, with the
// current cell, goes to the code of the last row.
TEST_F(RequestGrid, F3OnALaterRowRemovesIt) {
    open("XR", [&](frmRequest& r) {
        conn->execute("INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateC) VALUES "
                      "('XR', '202', 'Skull', 400)");
        for (const char* code : {"201", "202"}) {
            typeWithRemarks(r, QString::fromLatin1(code) + "\r", accept);
            type(r.txtEntry, "\r\r");
        }
        ASSERT_EQ(r.mshflexEntry->Rows(), 4);
        EXPECT_EQ(r.rowCounter(), 3);
        r.mshflexEntry->setRow(1);
        r.mshflexEntry->setCol(frmRequest::colStat);
        r.mshflexEntry->setRow(2);
        testsupport::pressKey(r.txtEntry, Qt::Key_F3);
        EXPECT_EQ(r.mshflexEntry->Rows(), 3);
        EXPECT_EQ(r.rowCounter(), 2);
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::colCode), "201");
        EXPECT_EQ(r.mshflexEntry->TextMatrix(2, frmRequest::colCode), "");
        EXPECT_EQ(r.mshflexEntry->Row(), 2);
        EXPECT_EQ(r.mshflexEntry->Col(), frmRequest::colCode);
        EXPECT_TRUE(r.txtEntry->isVisible());
        click(r.cmdOption[0]);
    });
    ASSERT_EQ(opener->orders->Rows(), 2);
    EXPECT_EQ(opener->orders->TextMatrix(1, request_orders::ocCode), "201");
}
