/*
 * Checks the row rules of the entry grid on plain string lists, with no window or database. The
 * helpers build rows in the grid's layout, and each test passes them to functions that judge
 * completeness, add up totals and discounts, reprice rows, find duplicates or classify a
 * department. Only the repricing changes its grid; the other calls are checked by what they
 * return.
 */
#include "receivables/EntryRows.h"

#include <gtest/gtest.h>

using namespace receivables;

namespace {

// A row from its first cells (department, code, description, price, quantity, amount, ...).
QStringList row(QStringList cells) {
    // Cell 0 stays empty so that the first value lands in column 1, where the column constants
    // expect it.
    cells.prepend(QString());
    // The padding gives late columns a cell: tests assign to colDiscount and colStat by index,
    // which is out of range on a shorter list.
    while (cells.size() < 16)
        cells << QString();
    return cells;
}

// Row 0 holds the headings, so the first row passed in is g[1] and row numbers given to the checks
// count from 1.
EntryRows grid(std::initializer_list<QStringList> rows) {
    EntryRows g{row({"Department", "Code", "Description", "Price", "Quantity", "Amount"})};
    for (const QStringList& r : rows)
        g.push_back(r);
    return g;
}

TEST(EntryRows, CompleteRowNeedsDepartmentDescriptionPriceAndAmount) {
    // Apart from the blank row, each false case empties one cell of a row that is otherwise
    // complete, so a failure points to a single condition.
    struct Case {
        QStringList row;
        bool complete;
    } cases[] = {
        {row({"LB", "CBC", "COMPLETE BLOOD COUNT", "150.00", "1", "150.00"}), true},
        {row({"LB", "", "COMPLETE BLOOD COUNT", "150.00", "", "150.00"}), true}, // code, quantity not needed
        {row({"LB", "CBC", "COMPLETE BLOOD COUNT", "", "1", "150.00"}), false},
        {row({"MD", "D01", "(PF) DR. RAMOS, LUIS", "", "1", "500.00"}), true}, // a fee needs no price
        {row({"MD", "D01", "(PF) DR. RAMOS, LUIS", "", "1", ""}), false},
        {row({"", "CBC", "COMPLETE BLOOD COUNT", "150.00", "1", "150.00"}), false},
        {row({}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.join('|').toStdString());
        EXPECT_EQ(CompleteRow(c.row), c.complete);
    }
}

TEST(EntryRows, TotalsOfCompleteRowsOrOfEveryRow) {
    const EntryRows g = grid({row({"LB", "CBC", "CBC", "150.00", "2", "300.00"}),
                              row({"MD", "D01", "(PF) DR. RAMOS", "", "1", "934.50"}),
                              row({"XR", "CHEST", "", "", "", "99.00"}), // no description: not complete
                              row({})});
    EXPECT_EQ(CompleteRowsTotal(g, Money()).toString("###,###.00"), "1,234.50");
    // The second argument is taken off the total: 300.00 + 934.50 - 34.50 = 1,200.00.
    EXPECT_EQ(CompleteRowsTotal(g, Money::parse("34.50")).toString("###,###.00"), "1,200.00");
    // The incomplete XR row counts here: 1,234.50 + 99.00 = 1,333.50.
    EXPECT_EQ(AllRowsTotal(g).toString("0.00"), "1333.50");
    EXPECT_EQ(CompleteRowsTotal(grid({row({})}), Money()).toString("###,###.00"), ".00");
}

TEST(EntryRows, DiscountOfCompleteRowsRoundedEach) {
    QStringList a = row({"LB", "CBC", "CBC", "150.00", "1", "150.00"});
    a[colDiscount] = "3.456";
    // With no description this row is incomplete, so its 9.99 stays out and only 3.456, rounded to
    // 3.46, is left.
    QStringList b = row({"LB", "FBS", "", "80.00", "1", "80.00"});
    b[colDiscount] = "9.99";
    EXPECT_EQ(GetDiscountAmount(grid({a, b})).toString("0.00"), "3.46");
}

TEST(EntryRows, RepricingSetsAmountsAndStatOfRowsWithACode) {
    QStringList typedStat = row({"XR", "CHEST", "CHEST PA", "350.00", "", ""});
    typedStat[colStat] = "Y";
    EntryRows g = grid({row({"LB", "CBC", "CBC", "150.50", "2", ""}), row({"MD", "D01", "(PF)", "", "1", "500"}),
                        row({"MD", "D02", "(PF)", "", "1", "see"}), row({"LB", "", "", "9.00", "3", "1.00"}),
                        typedStat});
    ApplyStatRates(g);
    // Price times quantity: 150.50 x 2.
    EXPECT_EQ(g[1][colAmount], "301.00");
    EXPECT_EQ(g[1][colStat], "N");
    // A fee has no price to multiply, so its typed 500 is kept and only formatted; text that is no
    // number, as in the next row, stays as typed.
    EXPECT_EQ(g[2][colAmount], "500.00");
    EXPECT_EQ(g[2][colStat], "");
    EXPECT_EQ(g[3][colAmount], "see");
    EXPECT_EQ(g[4][colAmount], "1.00"); // no code: untouched
    EXPECT_EQ(g[5][colAmount], "0.00"); // an empty quantity counts 0 here
    // The Y set above is overwritten: repricing resets the stat mark of this row.
    EXPECT_EQ(g[5][colStat], "N");
}

TEST(EntryRows, DuplicateTests) {
    const EntryRows g = grid({row({"LB", "CBC", "", "", "", ""}), row({"PH", " PAR500 ", "", "", "", ""}),
                              row({"LB", "FBS", "", "", "", ""}), row({"CS", "GAUZE", "", "", "", ""})});
    // Check_Code trims both sides and looks at every other row, the last one too.
    EXPECT_TRUE(CheckCode(grid({row({"PH", "PAR500", "", "", "", ""}), g[2]}), 1, "PAR500"));
    // The department compared is that of the row given: row 1 is LB, and so is FBS in row 3.
    EXPECT_TRUE(CheckCode(g, 1, "FBS"));
    EXPECT_FALSE(CheckCode(g, 3, "FBS")); // only itself
    EXPECT_FALSE(CheckCode(g, 1, "GAUZE")); // another department
    // The exact tests do not trim.
    EXPECT_FALSE(ExamAlreadyEntered(g, 4, "PH", "PAR500"));
    EXPECT_TRUE(ExamAlreadyEntered(g, 1, "LB", "FBS"));
    // Here the department comes from the argument, so row 1 being LB does not matter; the row
    // number only names the row to skip.
    EXPECT_TRUE(ExamAlreadyEntered(g, 1, "CS", "GAUZE"));
    EXPECT_FALSE(ExamAlreadyEntered(g, 3, "LB", "FBS"));
    // The answer is the reverse of the checks above: true means that no row other than the one
    // given holds the item.
    EXPECT_FALSE(IsUniqueItem(g, "CS", "GAUZE", 1));
    EXPECT_TRUE(IsUniqueItem(g, "CS", "GAUZE", 4));
}

TEST(EntryRows, DepartmentKinds) {
    EXPECT_TRUE(AmountTypedByHand("ER", "N", false));
    EXPECT_FALSE(AmountTypedByHand("LB", "N", false));
    EXPECT_FALSE(AmountTypedByHand("MD", "N", false));
    EXPECT_FALSE(AmountTypedByHand("ER", "Y", false));
    EXPECT_FALSE(AmountTypedByHand("ER", "N", true));
    // LB is refused above despite the same flags; in lower case it does not match, so it is
    // treated like ER.
    EXPECT_TRUE(AmountTypedByHand("lb", "N", false)); // codes compare exactly
}

} // namespace
