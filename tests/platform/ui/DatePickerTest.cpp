#include "platform/ui/DatePicker.h"
#include "platform/ui/Keys.h"

#include "support/Drive.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using ui::DatePicker;

TEST(DatePicker, ShowsAndGivesTheProgramsTexts) {
    DatePicker date;
    date.setValue(QDateTime(QDate(2026, 3, 7), QTime(15, 5, 9)));
    EXPECT_EQ(date.text(), "03/07/2026");
    EXPECT_EQ(date.DateText(), "03/07/2026");
    EXPECT_EQ(date.TimeText(), "03:05:09 PM");
    EXPECT_TRUE(date.calendarPopup());

    DatePicker time(nullptr, DatePicker::Mode::Time);
    time.setTime(QTime(9, 30, 0));
    EXPECT_EQ(time.text(), "09:30:00 AM");
    time.setFormat("hh:mm AP");
    EXPECT_EQ(time.text(), "09:30 AM");
    EXPECT_FALSE(time.calendarPopup());
}

TEST(DatePicker, ChangeFiresForEveryNewValueOnly) {
    DatePicker date;
    date.setDate(QDate(2026, 1, 1));
    int changes = 0;
    QObject::connect(&date, &DatePicker::Change, [&] { ++changes; });
    date.setDate(QDate(2026, 1, 1));
    EXPECT_EQ(changes, 0);
    date.userPick(QDate(2026, 1, 2));
    date.setTime(QTime(8, 0));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(date.Value(), QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
}

TEST(DatePicker, NeverGoesPastTheLatestDate) {
    DatePicker date;
    date.setLatest(QDate(2026, 12, 14));
    date.setDate(QDate(2027, 1, 5));
    EXPECT_EQ(date.Date(), QDate(2026, 12, 14));
    date.setDate(QDate(2026, 11, 30));
    EXPECT_EQ(date.Date(), QDate(2026, 11, 30));
    date.setLatest(QDate());
    date.setDate(QDate(2027, 1, 5));
    EXPECT_EQ(date.Date(), QDate(2027, 1, 5));
}

TEST(DatePicker, TabLeavesThePickerFromAnyOfItsParts) {
    for (DatePicker::Mode mode : {DatePicker::Mode::Date, DatePicker::Mode::Time}) {
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* picker = new DatePicker(&window, mode);
        auto* after = new QLineEdit(&window);
        window.show();
        picker->setFocus();
        testsupport::pressKey(picker, Qt::Key_Tab);
        EXPECT_EQ(window.focusWidget(), after);
        picker->setFocus();
        testsupport::pressKey(picker, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(window.focusWidget(), before);
    }
}

// Coming back into the picker from either side, its first part is selected, to be typed over.
TEST(DatePicker, ComingBackSelectsItsFirstPart) {
    QWidget window;
    auto* date = new DatePicker(&window);
    auto* after = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window); // focus events reach only the active window
    after->setFocus();
    testsupport::pressKey(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window.focusWidget(), date);
    EXPECT_EQ(date->currentSection(), QDateTimeEdit::MonthSection);
}

// A date typed in full, separators included, as a clerk types it: the separator after a filled part does
// not skip the next part. Digits alone give the same dates.
TEST(DatePicker, ADateTypedWithItsSeparators) {
    const struct {
        const char* typed;
        QDate expected;
    } cases[] = {
        {"11/01/2026", QDate(2026, 11, 1)},
        {"11012026", QDate(2026, 11, 1)},
        {"3/5/2026", QDate(2026, 3, 5)},
        {"12/31/2025", QDate(2025, 12, 31)},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* date = new DatePicker(&window);
        date->setDate(QDate(2026, 12, 15));
        window.show();
        QApplication::setActiveWindow(&window);
        date->setFocus();
        date->setCurrentSectionIndex(0);
        date->setSelectedSection(date->currentSection());
        testsupport::type(date, QString::fromLatin1(c.typed));
        EXPECT_EQ(date->Date(), c.expected) << c.typed;
    }
}

// A date typed past the latest date stays as typed, digit for digit, over the first part or over the whole
// text (Ctrl+A): it is never turned into another date (the window that takes it refuses it). Dates up to
// the latest are taken as before.
TEST(DatePicker, ADateTypedPastTheLatestStaysAsTyped) {
    const QDate latest(2026, 12, 16);
    const struct {
        const char* typed;
        bool overAll; // typed over the whole text, else over the first part
        QDate expected;
    } cases[] = {
        {"12/31/2026", false, QDate(2026, 12, 31)}, {"12/31/2026", true, QDate(2026, 12, 31)},
        {"12/17/2026", true, QDate(2026, 12, 17)},  {"01/05/2027", false, QDate(2027, 1, 5)},
        {"12/16/2026", false, QDate(2026, 12, 16)}, {"11/30/2026", true, QDate(2026, 11, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << (c.overAll ? ", over the whole text" : ""));
        QWidget window;
        auto* date = new DatePicker(&window);
        date->setDate(latest);
        date->setLatest(latest);
        window.show();
        QApplication::setActiveWindow(&window);
        date->setFocus();
        if (c.overAll) {
            date->setCurrentSectionIndex(2); // where the caret was
            testsupport::pressKey(date, 'A', Qt::ControlModifier);
        } else {
            date->setCurrentSectionIndex(0);
            date->setSelectedSection(date->currentSection());
        }
        testsupport::type(date, QString::fromLatin1(c.typed));
        EXPECT_EQ(date->Date(), c.expected);
        EXPECT_EQ(date->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(date->latest(), latest);
    }
}

// The calendar offers no date after the latest, each time it opens, without changing the date by itself;
// an arrow key's step that would go past it is not made.
TEST(DatePicker, TheCalendarAndTheArrowsStopAtTheLatestDate) {
    QWidget window;
    auto* date = new DatePicker(&window);
    date->setDate(QDate(2026, 11, 20));
    date->setLatest(QDate(2026, 12, 16));
    window.show();
    QApplication::setActiveWindow(&window);
    date->setFocus();
    QList<QDate> changes;
    QObject::connect(date, &DatePicker::Change, [&] { changes << date->Date(); });
    for (int opening = 0; opening < 2; ++opening) {
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 5, date->height() / 2)); // its arrow
        ASSERT_TRUE(date->calendarWidget()->isVisible());
        EXPECT_EQ(date->calendarWidget()->maximumDate(), QDate(2026, 12, 16));
        date->calendarWidget()->window()->hide();
    }
    EXPECT_EQ(date->Date(), QDate(2026, 11, 20));

    date->setCurrentSection(QDateTimeEdit::MonthSection);
    testsupport::pressKey(date, ui::vbKeyUp); // December the 20th would be past it
    EXPECT_EQ(date->Date(), QDate(2026, 11, 20));
    date->setCurrentSection(QDateTimeEdit::DaySection);
    testsupport::pressKey(date, ui::vbKeyDown);
    EXPECT_EQ(date->Date(), QDate(2026, 11, 19));
    date->setDate(QDate(2026, 12, 16));
    changes.clear();
    testsupport::pressKey(date, ui::vbKeyUp);
    EXPECT_EQ(date->Date(), QDate(2026, 12, 16));
    testsupport::pressKey(date, ui::vbKeyDown);
    EXPECT_EQ(date->Date(), QDate(2026, 12, 15));
    EXPECT_EQ(changes, (QList<QDate>{QDate(2026, 12, 15)}));
}

