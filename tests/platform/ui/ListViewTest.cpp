#include "platform/ui/ListView.h"
#include "support/Drive.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <tuple>

namespace {

QStringList column(const ui::ListView& lv, int c) {
    QStringList out;
    for (int i = 0; i < lv.count(); ++i)
        out << lv.item(i)->text(c);
    return out;
}

QStringList lines(const ui::CheckList& l) {
    QStringList out;
    for (int i = 0; i < l.ListCount(); ++i)
        out << (l.Selected(i) ? "[x] " : "[ ] ") + l.List(i);
    return out;
}

// 3,000 rows in no order, with names equal but for letter case.
std::vector<QStringList> longList() {
    const char* names[] = {"cruz, ana", "Cruz, Ana", "abad, carlo", "BAUTISTA, BEN", "dizon, dan"};
    std::vector<QStringList> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back({QString::number(100000 + (i * 7919) % 3000), names[i % 5], QString::number(i % 3)});
    return rows;
}

// A shown list of the long list's three columns whose column click sorts by it, flipping the order.
void make(ui::ListView& lv) {
    lv.addColumn("Hospital No.", 1200);
    lv.addColumn("Name", 3000);
    lv.addColumn("Class", 600);
    lv.resize(400, 300);
    lv.show();
    QObject::connect(&lv, &ui::ListView::ColumnClick, [&lv](int c) {
        lv.setSortKey(c);
        lv.setSortDescending(!lv.SortDescending());
        lv.setSorted(true);
    });
}

} // namespace

TEST(ListView, ColumnClickSortsByThatColumnFlippingTheOrder) {
    ui::ListView lv;
    lv.addColumn("Hospital No.", 1200);
    lv.addColumn("Name", 3000);
    lv.addItem("000300", {"cruz, ana"});
    lv.addItem("000100", {"Bautista, Ben"});
    lv.addItem("000200", {"abad, carlo"});
    EXPECT_EQ(column(lv, 0), (QStringList{"000300", "000100", "000200"})); // unsorted: as added
    // The window's handler, as the patient list does it.
    QObject::connect(&lv, &ui::ListView::ColumnClick, [&](int c) {
        lv.setSortKey(c);
        lv.setSortDescending(!lv.SortDescending());
        lv.setSorted(true);
    });
    lv.setSortDescending(true);
    lv.userColumnClick(1);
    EXPECT_EQ(column(lv, 1),
              (QStringList{"abad, carlo", "Bautista, Ben", "cruz, ana"})); // letter case ignored
    lv.userColumnClick(1);
    EXPECT_EQ(column(lv, 1), (QStringList{"cruz, ana", "Bautista, Ben", "abad, carlo"}));
    lv.userColumnClick(0);
    EXPECT_EQ(column(lv, 0), (QStringList{"000100", "000200", "000300"}));
    lv.addItem("000150", {"Dizon, Dan"}); // a sorted list puts a new item in its place
    EXPECT_EQ(column(lv, 0), (QStringList{"000100", "000150", "000200", "000300"}));

    int clicks = 0, dbl = 0;
    QObject::connect(&lv, &ui::ListView::Click, [&] { ++clicks; });
    QObject::connect(&lv, &ui::ListView::DblClick, [&] { ++dbl; });
    EXPECT_EQ(lv.SelectedItem(), nullptr);
    lv.userDblClick(lv.item(2));
    EXPECT_EQ(lv.SelectedItem()->text(1), "abad, carlo");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dbl, 1);
}

// A long list given at once shows its first screens as items and the rest as the user scrolls; sorting
// sorts every row exactly as a list of items sorts (letter case ignored, equal texts kept in order) and
// keeps the current row.
TEST(ListView, LongListsShowEveryRowAsScrolledAndSortEveryRow) {
    const std::vector<QStringList> rows = longList();
    ui::ListView all; // the same rows as items, one by one: what the list must equal
    make(all);
    for (const QStringList& r : rows)
        all.addItem(r[0], r.mid(1));
    ui::ListView lv;
    make(lv);
    lv.setRows(rows);
    ASSERT_GT(lv.count(), 0);
    EXPECT_LT(lv.count(), 3000);
    EXPECT_EQ(lv.count() + lv.rowsNotShown(), 3000);
    auto scrollToEnd = [](ui::ListView& l) {
        for (int guard = 0; guard < 10000 && l.rowsNotShown() > 0; ++guard) {
            l.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QApplication::processEvents();
        }
    };
    auto every = [](const ui::ListView& l) {
        QStringList out;
        for (int i = 0; i < l.count(); ++i)
            out << l.item(i)->text(0) + "|" + l.item(i)->text(1) + "|" + l.item(i)->text(2);
        return out;
    };
    // Scrolling reaches every row, in the order given.
    scrollToEnd(lv);
    EXPECT_EQ(lv.rowsNotShown(), 0);
    EXPECT_EQ(every(lv), every(all));

    // Sorting while rows are still to come: by name ascending then descending, then by class, each time
    // the current row stays current; then a new search into the sorted list comes sorted.
    struct Step {
        int column;
    } steps[] = {{1}, {1}, {2}, {0}};
    lv.setRows(rows);
    lv.setCurrentItem(lv.item(3));
    all.setCurrentItem(all.item(3));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.column);
        ASSERT_GT(lv.rowsNotShown(), 0);
        lv.userColumnClick(s.column);
        all.userColumnClick(s.column);
        ASSERT_NE(lv.SelectedItem(), nullptr);
        EXPECT_EQ(lv.indexOfTopLevelItem(lv.SelectedItem()), all.indexOfTopLevelItem(all.SelectedItem()));
        EXPECT_EQ(lv.SelectedItem()->text(0), all.SelectedItem()->text(0));
        const int first = lv.count();
        scrollToEnd(lv);
        EXPECT_EQ(every(lv), every(all));
        // The next search, in the order the list is sorted in, as adding the rows one by one gives.
        lv.setRows(rows);
        all.clearItems();
        for (const QStringList& r : rows)
            all.addItem(r[0], r.mid(1));
        EXPECT_EQ(lv.count(), std::min(first, 256));
        lv.setCurrentItem(lv.item(3));
        all.setCurrentItem(all.item(3));
        EXPECT_EQ(lv.SelectedItem()->text(0), all.SelectedItem()->text(0));
    }
    scrollToEnd(lv);
    EXPECT_EQ(every(lv), every(all));
    lv.clearItems();
    EXPECT_EQ(lv.count(), 0);
    EXPECT_EQ(lv.rowsNotShown(), 0);
}

// A list still being read shows its first rows at once. The rest comes a part at a time while the program
// is idle, or at once when a column is clicked or the end of the list is reached first; either way the
// list holds every row, in the order given or sorted as a whole. A new list stops the reading of the old.
TEST(ListView, AListStillBeingReadShowsEveryRowWhicheverComesFirst) {
    const std::vector<QStringList> rows = longList();
    auto every = [](ui::ListView& l) {
        for (int guard = 0; guard < 10000 && l.rowsNotShown() > 0; ++guard) {
            l.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            QApplication::processEvents();
        }
        QStringList out;
        for (int i = 0; i < l.count(); ++i)
            out << l.item(i)->text(0) + "|" + l.item(i)->text(1) + "|" + l.item(i)->text(2);
        return out;
    };
    enum class Then { Idle, ColumnClick, End, NewList };
    for (Then then : {Then::Idle, Then::ColumnClick, Then::End, Then::NewList}) {
        SCOPED_TRACE(static_cast<int>(then));
        ui::ListView all; // the same rows as items, one by one: what the list must equal
        make(all);
        for (const QStringList& r : rows)
            all.addItem(r[0], r.mid(1));
        ui::ListView lv;
        make(lv);
        // 300 rows read before the list shows, then 500 at a time.
        size_t given = 300;
        int parts = 0;
        lv.setRows({rows.begin(), rows.begin() + 300}, {}, [&](std::vector<QStringList>& next) {
            ++parts;
            const size_t upTo = std::min(given + 500, rows.size());
            next.insert(next.end(), rows.begin() + static_cast<long>(given), rows.begin() + static_cast<long>(upTo));
            given = upTo;
            return given < rows.size();
        });
        EXPECT_EQ(lv.count(), 256);
        EXPECT_EQ(parts, 0);
        EXPECT_TRUE(lv.readingRows());
        switch (then) {
        case Then::Idle:
            for (int guard = 0; guard < 100 && lv.readingRows(); ++guard)
                QApplication::processEvents();
            EXPECT_EQ(parts, 6);
            EXPECT_EQ(lv.count(), 256);
            break;
        case Then::ColumnClick:
            lv.userColumnClick(1);
            all.userColumnClick(1);
            EXPECT_FALSE(lv.readingRows());
            break;
        case Then::End:
            lv.scrollToBottom();
            EXPECT_EQ(parts, 1);
            EXPECT_GT(lv.count(), 300);
            break;
        case Then::NewList: {
            lv.setRows({rows.begin(), rows.begin() + 10});
            for (int k = 0; k < 10; ++k)
                QApplication::processEvents();
            EXPECT_EQ(parts, 0);
            EXPECT_FALSE(lv.readingRows());
            all.clearItems();
            for (int r = 0; r < 10; ++r)
                all.addItem(rows[r][0], rows[r].mid(1));
            break;
        }
        }
        EXPECT_EQ(every(lv), every(all));
        EXPECT_FALSE(lv.readingRows());
    }
}

TEST(CheckList, SortedLinesAndUntickingByRemovingAndAddingBack) {
    ui::CheckList l;
    for (const char* t : {"Urinalysis", "CBC", "fecalysis", "Blood typing"})
        l.AddItem(t);
    EXPECT_EQ(lines(l), (QStringList{"[ ] Blood typing", "[ ] CBC", "[ ] fecalysis", "[ ] Urinalysis"}));

    QStringList events;
    QObject::connect(&l, &ui::CheckList::Click, [&] {
        events << QString("click %1 %2").arg(l.ListIndex()).arg(l.Selected(l.ListIndex()));
    });
    l.userClick(2); // the click ticks the line before Click runs
    EXPECT_EQ(events, QStringList{"click 2 1"});
    // A handler takes the tick back: remove the line and add its text again; no Click comes of it.
    const QString line = l.List(2);
    l.RemoveItem(2);
    EXPECT_EQ(l.AddItem(line), 2);
    EXPECT_EQ(lines(l), (QStringList{"[ ] Blood typing", "[ ] CBC", "[ ] fecalysis", "[ ] Urinalysis"}));
    l.userClick(1);
    l.userClick(1);
    EXPECT_FALSE(l.Selected(1));
    EXPECT_EQ(events.size(), 3);
}

// End and a typed letter reach the rows that are not items yet: End the last row, a letter its first match.
TEST(ListView, EndAndATypedLetterReachRowsNotShownYet) {
    std::vector<QStringList> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back({QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("row %1").arg(i)});
    rows[2500][0] = "MARK";
    rows.push_back({"ZED", "last"});
    for (const auto& [key, text, expected] : {std::tuple{Qt::Key_End, "", "ZED"}, std::tuple{Qt::Key_M, "m", "MARK"}}) {
        SCOPED_TRACE(expected);
        ui::ListView lv;
        lv.addColumn("Code", 1200);
        lv.addColumn("Name", 3000);
        lv.resize(400, 300);
        lv.show();
        lv.setRows(rows);
        ASSERT_GT(lv.rowsNotShown(), 0);
        lv.setFocus();
        lv.setCurrentItem(lv.item(0));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&lv, &press);
        ASSERT_NE(lv.currentItem(), nullptr);
        EXPECT_EQ(lv.currentItem()->text(0), expected);
    }
}
