#include "platform/ui/FlexGrid.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Twips.h"
#include "support/Drive.h"

#include <QHeaderView>
#include <gtest/gtest.h>

using testsupport::gridRow;
using testsupport::gridRows;
using ui::FlexGrid;

namespace {

// An entry grid as the charging windows lay it out: one fixed row of titles, one fixed column.
void entryLayout(FlexGrid& g) {
    g.setRows(2);
    g.setCols(4);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setTextMatrix(0, 1, "Department");
    g.setTextMatrix(0, 2, "Code");
    g.setTextMatrix(0, 3, "Description");
}

} // namespace

TEST(FlexGrid, FixedCellsAreCellsLikeTheOthers) {
    FlexGrid g;
    entryLayout(g);
    g.setTextMatrix(0, 0, "#");
    g.setTextMatrix(1, 0, " 1");
    g.setTextMatrix(1, 1, "LB");
    EXPECT_EQ(gridRows(&g),
              (std::vector<QStringList>{{"#", "Department", "Code", "Description"}, {" 1", "LB", "", ""}}));
    // Changing the fixed layout keeps every cell's text where it was.
    g.setFixedRows(0);
    g.setFixedCols(0);
    EXPECT_EQ(gridRow(&g, 0), (QStringList{"#", "Department", "Code", "Description"}));
    EXPECT_EQ(gridRow(&g, 1), (QStringList{" 1", "LB", "", ""}));
    g.setFixedRows(2);
    EXPECT_EQ(g.TextMatrix(1, 1), "LB");
    EXPECT_EQ(g.TextMatrix(0, 3), "Description");
}

TEST(FlexGrid, RowsAndColsGrowAndShrink) {
    struct Case {
        int rows, cols;
        std::vector<QStringList> expected;
    };
    const std::vector<Case> cases = {
        {3, 4, {{"", "Department", "Code", "Description"}, {"", "LB", "X1", ""}, {"", "", "", ""}}},
        {2, 3, {{"", "Department", "Code"}, {"", "LB", "X1"}}},
        {1, 4, {{"", "Department", "Code", "Description"}}}, // only the title row is left
    };
    for (const auto& c : cases) {
        FlexGrid g;
        entryLayout(g);
        g.setTextMatrix(1, 1, "LB");
        g.setTextMatrix(1, 2, "X1");
        g.setRows(c.rows);
        g.setCols(c.cols);
        EXPECT_EQ(g.Rows(), c.rows);
        EXPECT_EQ(g.Cols(), c.cols);
        EXPECT_EQ(gridRows(&g), c.expected) << c.rows << "x" << c.cols;
    }
    // Cells dropped by shrinking come back empty.
    FlexGrid g;
    entryLayout(g);
    g.setTextMatrix(1, 3, "CBC");
    g.setCols(3);
    g.setCols(4);
    EXPECT_EQ(g.TextMatrix(1, 3), "");
}

TEST(FlexGrid, AddItemAndRemoveItem) {
    FlexGrid g;
    entryLayout(g);
    g.setTextMatrix(1, 1, "first");
    g.AddItem("\tLB\tCBC\tComplete blood count");
    g.AddItem("\tXR\tCHEST", 2); // before row 2
    g.AddItem("x\ty\tz\tw\textra parts are dropped");
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(gridRows(&g), (std::vector<QStringList>{{"", "Department", "Code", "Description"},
                                                      {"", "first", "", ""},
                                                      {"", "XR", "CHEST", ""},
                                                      {"", "LB", "CBC", "Complete blood count"},
                                                      {"x", "y", "z", "w"}}));
    g.RemoveItem(2);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(2, 1), "LB");
    // The title row and the last data row cannot be removed, as in the original.
    EXPECT_THROW(g.RemoveItem(0), ui::GridError);
    g.RemoveItem(1);
    g.RemoveItem(1);
    EXPECT_EQ(g.Rows(), 2);
    try {
        g.RemoveItem(1);
        ADD_FAILURE() << "removed the last data row";
    } catch (const ui::GridError& e) {
        EXPECT_EQ(e.Number, 30015);
    }
    EXPECT_THROW(g.TextMatrix(2, 0), ui::GridError);
    EXPECT_THROW(g.setTextMatrix(0, 4, "x"), ui::GridError);
}

TEST(FlexGrid, ClearEmptiesCellsButKeepsTheLayout) {
    FlexGrid g;
    entryLayout(g);
    g.setColWidth(2, 1000);
    g.setRow(1);
    g.setCol(1);
    g.setText("LB");
    g.setCellBackColor(ui::vbRed);
    g.setCellFontBold(true);
    g.Clear();
    EXPECT_EQ(gridRows(&g), (std::vector<QStringList>{{"", "", "", ""}, {"", "", "", ""}}));
    EXPECT_EQ(g.CellBackColor(), ui::vbWindowBackground);
    EXPECT_FALSE(g.CellFontBold());
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.ColWidth(2), 1000);
}

TEST(FlexGrid, ColumnWidthsInTwips) {
    FlexGrid g;
    entryLayout(g);
    g.setColWidth(0, 300);
    g.setColWidth(1, 1000);
    g.setColWidth(2, 0);
    EXPECT_EQ(g.ColWidth(0), 300);
    EXPECT_EQ(g.ColWidth(1), 1000);
    EXPECT_EQ(g.ColWidth(2), 0);
    EXPECT_TRUE(g.isColumnHidden(1)); // column 2 of the grid is the view's second column
    EXPECT_EQ(g.columnWidth(0), ui::twipsToPx(1000));
    g.setColWidth(2, 500);
    EXPECT_FALSE(g.isColumnHidden(1));
    // Column properties need no rows.
    g.setRows(0);
    EXPECT_EQ(g.ColWidth(1), 1000);
    EXPECT_THROW(g.ColWidth(4), ui::GridError);
    g.setRows(2);
    // A hidden fixed column takes the row titles away.
    g.setColWidth(0, 0);
    EXPECT_TRUE(g.verticalHeader()->isHidden());
}

TEST(FlexGrid, FormatStringSetsTitlesAlignmentsAndWidths) {
    struct Case {
        QString format;
        QStringList titles;
        std::vector<int> alignments;
    };
    const std::vector<Case> cases = {
        {"|<Code |Employee Name",
         {"", "Code ", "Employee Name"},
         {ui::flexAlignGeneral, ui::flexAlignLeftCenter, ui::flexAlignGeneral}},
        {"^No.|>Amount|<Name",
         {"No.", "Amount", "Name"},
         {ui::flexAlignCenterCenter, ui::flexAlignRightCenter, ui::flexAlignLeftCenter}},
    };
    for (const auto& c : cases) {
        FlexGrid g;
        g.setFormatString(c.format);
        EXPECT_EQ(g.Cols(), c.titles.size());
        EXPECT_EQ(gridRow(&g, 0), c.titles) << c.format.toStdString();
        for (int col = 0; col < g.Cols(); ++col)
            EXPECT_EQ(g.ColAlignment(col), c.alignments[col]);
        EXPECT_EQ(g.FormatString(), c.format);
    }
    // A longer title makes a wider column.
    FlexGrid g;
    g.setFormatString("<A|<A much longer title");
    EXPECT_GT(g.ColWidth(1), g.ColWidth(0));
}

TEST(FlexGrid, GeneralAlignmentPutsNumbersRight) {
    FlexGrid g;
    entryLayout(g);
    g.setTextMatrix(1, 1, "1,250.00");
    g.setTextMatrix(1, 2, "CBC");
    g.setColAlignment(3, ui::flexAlignCenterCenter);
    g.setTextMatrix(1, 3, "12");
    EXPECT_TRUE(g.item(0, 0)->textAlignment() & Qt::AlignRight);
    EXPECT_TRUE(g.item(0, 1)->textAlignment() & Qt::AlignLeft);
    EXPECT_TRUE(g.item(0, 2)->textAlignment() & Qt::AlignHCenter);
}

// A column of general alignment puts what reads as a number to the right and anything else to the
// left, whether the cell was typed or bound.
TEST(FlexGrid, GeneralAlignmentTellsNumbersFromText) {
    const std::vector<std::pair<QString, bool>> cases = {
        {"12", true},           {"-3.5", true},        {"1,250.00", true}, {",5", true},     {"5.", true},
        {" 2 ,", true},         {"1e3", true},         {"inf", true},      {"-.5", true},    {"01/02/2026", false},
        {"10:30:00 AM", false}, {"A-1", false},        {"12.5.1", false},  {"-", false},     {"1 000", false},
        {"- 5", false},         {"G100C", false},      {"1002", true},     {"3-4", false},   {"12a", false}};
    std::vector<std::vector<db::Value>> records;
    for (const auto& c : cases)
        records.push_back({c.first});
    FlexGrid bound;
    bound.bind(db::Recordset({"Value"}, std::move(records)));
    FlexGrid typed;
    typed.setRows(static_cast<int>(cases.size()) + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const int row = static_cast<int>(i);
        typed.setTextMatrix(row + 1, 1, cases[i].first);
        const Qt::Alignment side = cases[i].second ? Qt::AlignRight : Qt::AlignLeft;
        EXPECT_TRUE(bound.item(row, 0)->textAlignment() & side) << cases[i].first.toStdString();
        EXPECT_TRUE(typed.item(row, 0)->textAlignment() & side) << cases[i].first.toStdString();
    }
}

// The title row is as tall as its tallest title, measured again when a title changes.
TEST(FlexGrid, TitleRowFollowsItsTitles) {
    FlexGrid g;
    g.resize(600, 300);
    g.show();
    g.bind(db::Recordset({"Code", "Name"}, {{"1", "A"}}));
    const int oneLine = g.horizontalHeader()->sizeHint().height();
    g.setTextMatrix(0, 2, "Patient\nName");
    EXPECT_GT(g.horizontalHeader()->sizeHint().height(), oneLine);
    g.bind(db::Recordset({"Code", "Name"}, {{"2", "B"}}));
    EXPECT_EQ(g.horizontalHeader()->sizeHint().height(), oneLine);
    QFont big = g.font();
    big.setPointSize(big.pointSize() * 3);
    g.horizontalHeaderItem(0)->setFont(big); // a title in a larger font
    EXPECT_GT(g.horizontalHeader()->sizeHint().height(), oneLine);
}

TEST(FlexGrid, BindShowsFieldNamesAndOneRowPerRecord) {
    db::Recordset rs({"HospNum", "IDNum", "Name"},
                     {{"000123", "A-1", "DELA CRUZ, JUAN"}, {"000124", db::Value(), 42}});
    FlexGrid g;
    g.setRows(5); // what was there before goes
    g.setTextMatrix(4, 1, "old");
    g.setColWidth(0, 0);
    g.bind(rs);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 4); // the fixed column, then the fields
    EXPECT_EQ(gridRows(&g), (std::vector<QStringList>{{"", "HospNum", "IDNum", "Name"},
                                                      {"", "000123", "A-1", "DELA CRUZ, JUAN"},
                                                      {"", "000124", "", "42"}}));
    EXPECT_EQ(g.ColWidth(0), 0); // widths set before binding stay
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);

    // No fixed column: the fields start at column 0. An empty result leaves the titles only.
    FlexGrid plain;
    plain.setFixedCols(0);
    plain.bind(db::Recordset({"Code", "Name"}, {}));
    EXPECT_EQ(plain.Rows(), 1);
    EXPECT_TRUE(plain.verticalHeader()->isHidden()); // no row titles without a fixed column
    EXPECT_EQ(gridRow(&plain, 0), (QStringList{"Code", "Name"}));
}

// A grid bound again keeps nothing of its former rows: their colours, fonts and own alignments, their
// heights and hidden rows, cells the new records leave empty; the view is back at the top with the first
// cell current, and no cell event was raised.
TEST(FlexGrid, RefillKeepsNothingOfTheFormerRows) {
    FlexGrid g;
    g.resize(400, 200);
    g.show();
    std::vector<std::vector<db::Value>> many;
    for (int i = 0; i < 30; ++i)
        many.push_back({QString("C%1").arg(i), QString::number(i), "SANTOS, ANA"});
    g.bind(db::Recordset({"Code", "Qty", "Name"}, many));
    g.setRow(3);
    g.setCol(3);
    g.setCellBackColor(ui::vbRed);
    g.setCellFontBold(true);
    g.setCellAlignment(ui::flexAlignCenterCenter);
    g.setRowHeight(3, 0);
    g.setRowHeight(4, 600);
    g.setRow(1);
    g.setCol(1);
    g.setTopRow(20); // scrolled down, the first cell still current
    int events = 0;
    QObject::connect(&g, &FlexGrid::EnterCell, [&] { ++events; });
    QObject::connect(&g, &FlexGrid::LeaveCell, [&] { ++events; });

    many[1][1] = db::Value(); // 2nd row: quantity now empty
    many[1][2] = "REYES, BEN";
    g.bind(db::Recordset({"Code", "Qty", "Name"}, many));
    EXPECT_EQ(g.Rows(), 31);
    EXPECT_EQ(gridRow(&g, 2), (QStringList{"", "C1", "", "REYES, BEN"}));
    FlexGrid fresh; // the same records bound to a new grid
    fresh.bind(db::Recordset({"Code", "Qty", "Name"}, many));
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c) {
            g.restoreCell(r, c);
            fresh.restoreCell(r, c);
            EXPECT_EQ(g.TextMatrix(r, c), fresh.TextMatrix(r, c)) << r << "," << c;
            EXPECT_EQ(g.CellBackColor(), fresh.CellBackColor()) << r << "," << c;
            EXPECT_EQ(g.CellFontBold(), fresh.CellFontBold()) << r << "," << c;
            EXPECT_EQ(g.CellAlignment(), fresh.CellAlignment()) << r << "," << c;
            EXPECT_EQ(g.item(r - 1, c - 1) ? g.item(r - 1, c - 1)->textAlignment() : 0,
                      fresh.item(r - 1, c - 1) ? fresh.item(r - 1, c - 1)->textAlignment() : 0)
                << r << "," << c;
            EXPECT_EQ(g.RowHeight(r), fresh.RowHeight(r)) << r;
        }
    g.restoreCell(1, 1);
    EXPECT_EQ(g.item(1, 1), nullptr); // the emptied cell holds nothing
    EXPECT_EQ(g.RowHeight(3), g.RowHeight(1));
    EXPECT_EQ(g.RowHeight(4), g.RowHeight(1));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.TopRow(), 1);
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(g.currentColumn(), 0);
}

// A grid bound again shows the new rows only, with the row titles empty (never the view's row numbers),
// numbers to the right and names to the left, as a cell set by hand would be.
TEST(FlexGrid, BindingAgainShowsTheNewRowsAlignedAsTyped) {
    FlexGrid g;
    g.resize(600, 300);
    g.show();
    std::vector<std::vector<db::Value>> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({QString::number(i), "SANTOS, ANA"});
    g.bind(db::Recordset({"Code", "Name"}, std::move(many)));
    g.bind(db::Recordset({"Code", "Amount", "Note"},
                         {{"LB001", "1,250.00", "INFANT"}, {"XR002", " -3.5", "nan"}, {"", 42, ",5"}}));
    EXPECT_EQ(gridRows(&g), (std::vector<QStringList>{{"", "Code", "Amount", "Note"},
                                                      {"", "LB001", "1,250.00", "INFANT"},
                                                      {"", "XR002", " -3.5", "nan"},
                                                      {"", "", "42", ",5"}}));
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.verticalHeader()->count(), 3); // the view was told of the rows
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(g.model()->headerData(r, Qt::Vertical).toString(), "") << r;
    // The grid's own alignment of a typed cell is the reference.
    FlexGrid typed;
    typed.setRows(2);
    typed.setCols(2);
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c) {
            const QString text = g.TextMatrix(r, c);
            if (text.isEmpty())
                continue;
            typed.setTextMatrix(1, 1, text);
            EXPECT_EQ(g.item(r - 1, c - 1)->textAlignment(), typed.item(0, 0)->textAlignment()) << text.toStdString();
        }
    EXPECT_TRUE(g.item(0, 1)->textAlignment() & Qt::AlignRight);  // 1,250.00
    EXPECT_TRUE(g.item(0, 2)->textAlignment() & Qt::AlignLeft);   // INFANT
    EXPECT_TRUE(g.item(2, 2)->textAlignment() & Qt::AlignRight);  // ,5
}

TEST(FlexGrid, CurrentCellRaisesCellEventsAndCarriesFormatting) {
    FlexGrid g;
    entryLayout(g);
    g.setRows(4);
    QStringList events;
    QObject::connect(&g, &FlexGrid::LeaveCell,
                     [&] { events << QString("leave %1,%2").arg(g.Row()).arg(g.Col()); });
    QObject::connect(&g, &FlexGrid::EnterCell,
                     [&] { events << QString("enter %1,%2").arg(g.Row()).arg(g.Col()); });
    QObject::connect(&g, &FlexGrid::RowColChange, [&] { events << "change"; });
    QObject::connect(&g, &FlexGrid::Click,
                     [&] { events << QString("click %1,%2").arg(g.MouseRow()).arg(g.MouseCol()); });
    QObject::connect(&g, &FlexGrid::DblClick, [&] { events << "dblclick"; });

    g.setRow(2);
    g.setRow(2); // no change, no events
    testsupport::dblClickCell(&g, 3, 2);
    testsupport::clickCell(&g, 0, 2); // a title: Click only, the current cell stays
    EXPECT_EQ(events, (QStringList{"leave 1,1", "enter 2,1", "change", "leave 2,1", "enter 3,2", "change",
                                   "click 3,2", "dblclick", "click 0,2"}));
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.RowSel(), 3);

    // Formatting belongs to the current cell, fixed cells included.
    g.setCellForeColor(ui::vbRed);
    g.setCellFontUnderline(true);
    g.setRow(0);
    g.setCellFontBold(true);
    g.setCellBackColor(12632256);
    EXPECT_TRUE(g.CellFontBold());
    EXPECT_EQ(g.CellBackColor(), 12632256);
    EXPECT_EQ(ui::bgr(12632256), QColor(192, 192, 192));
    g.setRow(3);
    EXPECT_EQ(g.CellForeColor(), ui::vbRed);
    EXPECT_TRUE(g.CellFontUnderline());
    EXPECT_FALSE(g.CellFontBold());
    g.setCol(1);
    EXPECT_EQ(g.CellForeColor(), ui::vbWindowText);

    QPixmap check(8, 8);
    check.fill(Qt::black);
    g.setCellPicture(check);
    EXPECT_EQ(g.CellPicture().size(), QSize(8, 8));
    g.setCellPicture(QPixmap());
    EXPECT_TRUE(g.CellPicture().isNull());
}

TEST(FlexGrid, CellGeometryLetsAnEditorCoverTheCell) {
    QWidget window;
    window.resize(800, 400);
    FlexGrid g(&window);
    ui::place(&g, 120, 120, 9000, 3000);
    entryLayout(g);
    g.setColWidth(0, 300);
    g.setColWidth(1, 1000);
    g.setColWidth(2, 1500);
    window.show();
    g.setRow(1);
    g.setCol(1);
    const int left1 = g.CellLeft(), top1 = g.CellTop();
    g.setCol(2);
    // The next cell starts one column width further on; both are inside the grid, below the titles.
    EXPECT_NEAR(g.CellLeft() - left1, 1000, 15);
    EXPECT_NEAR(g.CellWidth(), 1500, 15);
    EXPECT_EQ(g.CellTop(), top1);
    EXPECT_GE(left1, 300);
    EXPECT_GT(top1, 0);
    EXPECT_GT(g.CellHeight(), 0);
    // The cell's rectangle is where the view draws it.
    const QRect drawn = g.visualRect(g.model()->index(0, 1)).translated(g.viewport()->pos());
    EXPECT_NEAR(ui::twipsToPx(g.CellLeft()), drawn.left(), 1);
    EXPECT_NEAR(ui::twipsToPxY(g.CellTop()), drawn.top(), 1);

    // Reading the place of a cell further down scrolls it into view.
    g.setRows(60);
    g.setRow(50);
    const int top50 = g.CellTop();
    EXPECT_GT(g.TopRow(), 1);
    EXPECT_LT(top50, 3000);
    g.setTopRow(10);
    EXPECT_EQ(g.TopRow(), 10);
}

TEST(FlexGrid, KeysRaiseKeyDownThenKeyPress) {
    FlexGrid g;
    entryLayout(g);
    g.setRows(3);
    QStringList seen;
    QObject::connect(&g, &FlexGrid::KeyDown,
                     [&](int& code, int shift) { seen << QString("down %1/%2").arg(code).arg(shift); });
    QObject::connect(&g, &FlexGrid::KeyPress, [&](int& ascii) { seen << QString("press %1").arg(ascii); });
    testsupport::type(&g, "a");
    testsupport::pressEnter(&g);
    testsupport::pressKey(&g, Qt::Key_Down);
    EXPECT_EQ(seen, (QStringList{"down 65/0", "press 97", "down 13/0", "press 13", "down 40/0"}));
    EXPECT_EQ(g.Row(), 2); // the arrow moved the current cell
}

// A list whose current column is one it hides (width 0) walks its rows with the arrows as any list does:
// the row moves, it is the one shown selected, and the list's Click follows.
TEST(FlexGrid, ArrowsWalkAListWhoseCurrentColumnIsHidden) {
    FlexGrid g;
    g.setSelectionMode(ui::flexSelectionByRow);
    g.setClickFollowsKeys(true);
    g.bind(db::Recordset({"TransNum", "Name"}, {{"1", "ABAD"}, {"2", "BAUTISTA"}, {"3", "CRUZ"}}));
    g.setColWidth(1, 0);
    ASSERT_EQ(g.Col(), 1);
    int clicks = 0;
    QObject::connect(&g, &FlexGrid::Click, [&] { ++clicks; });
    g.show();
    const struct {
        int key;
        int row;
    } moves[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Down, 3}, {Qt::Key_Up, 2}, {Qt::Key_PageDown, 3}};
    int expectedClicks = 0;
    int before = g.Row();
    for (const auto& m : moves) {
        SCOPED_TRACE(m.key);
        testsupport::pressKey(&g, m.key);
        EXPECT_EQ(g.Row(), m.row);
        EXPECT_EQ(g.Col(), 1);
        ASSERT_EQ(g.selectedRanges().size(), 1);
        EXPECT_EQ(g.selectedRanges().first().topRow(), m.row - 1); // the row shown selected
        expectedClicks += m.row != before;
        before = m.row;
        EXPECT_EQ(clicks, expectedClicks);
    }
}
