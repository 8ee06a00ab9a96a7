#include "platform/ui/ListView.h"
#include "support/Drive.h"

#include <gtest/gtest.h>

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
