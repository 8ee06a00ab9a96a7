// The rates window: loading the module's mark-up settings, the check boxes and the boxes they govern,
// the checks before a save, the save and what the next stat charge is priced with.
#include "admin/GenericSettings.h"
#include "admin/ui/frmGenericSettings.h"
#include "charging/ChargePricing.h"
#include "charging/RatePremiums.h"
#include "core/CoreFixture.h"
#include "support/Drive.h"
#include "support/RecordingConnection.h"
#include "support/Rows.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using namespace GenericSettings;
using testsupport::Rows;
using testsupport::ScriptedDialogs;

namespace {

// Drives the rates window with clicks, typing and pastes, and compares what it shows with what
// reaches the settings table. The fixture's open() prepares the table with the SQL it is given,
// signs in through a recorder and returns the window, so a test can read the values handed to the
// save procedure or make that save fail. Stored rows are read through the plain connection
// underneath, which bypasses the recorder. Where one test runs several cases, each ends by closing
// its window so that the next starts afresh. ValidateRates is also tested directly, without a
// window or a database.
const QString SaveProcedure = QStringLiteral("Clinical_Area..spGeneric_SaveModuleSettings");

// The settings row with every rate filled and the flags given; the weekend window 5 PM to 8 AM.
QString settingsRow(int stat, int holiday, int afterFive, int weekend) {
    // The ten rates all differ, so two boxes or columns swapped by mistake show up in a
    // comparison. The flags are numbers and not booleans because the stat flag may hold another
    // value than 1: one case stores 2 and still expects its box ticked.
    return QStringLiteral("UPDATE Clinical_Area..tbGenericModuleSettings SET isAllowNewStatRate = %1, "
                          "isAllowHolidayRate = %2, isAllowAfterFivePMRate = %3, isAllowWeekendRate = %4, "
                          "STATRATE = 30, HolidayRate = 20, AfterFivePmRate = 15, WeekendRate = 10, MaxMarkupRate = 50, "
                          "StatAndAfterFivePmRate = 40, StatAndWeekendRate = 35, HolidayAndWeekend = 25, "
                          "HolidayAndAfterFivePmRate = 22, WeekendAfterFive = 18, "
                          "dtWeekendStartMarkup = '1900-01-01 17:00:00', dtWeekendEndMarkup = '1900-01-01 08:00:00';")
        .arg(stat)
        .arg(holiday)
        .arg(afterFive)
        .arg(weekend);
}
// Empties the table but leaves it in place, so the load succeeds and finds nothing; a missing
// table is a failed load and has its own test.
const QString NoRow = QStringLiteral("DELETE FROM Clinical_Area..tbGenericModuleSettings;");

// Holds both ends of the connection: the window works through recording_, while the tests look at
// the data through db_.
class GenericSettingsWindow : public ::testing::Test {
  protected:
    // The looping tests also call this by hand after each case, and the framework calls it once
    // more at the end, so it has to work when nothing is open. Flushing the deferred deletes
    // completes the closing; without it the old window could still be there when the next one is
    // asked for.
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }
    // The window opened by E100 on the settings given; the connection records and can be made to fail.
    frmGenericSettings& open(const QString& sql) {
        // The order matters: the recorder is built over the database, the sign-in makes it the
        // program's connection, and only then is the window fetched, because it loads its settings
        // as it opens.
        db_ = coretest::hospital(sql);
        recording_ = std::make_shared<testsupport::RecordingConnection>(*db_);
        coretest::signInAs(recording_);
        return frmGenericSettings::get();
    }
    // The texts come in the order of the Rate values, which is also the order of the rate columns
    // in settingsRow: stat, holiday, after-five, weekend, maximum, then the five combinations. The
    // expected lists rely on it.
    static QStringList texts(const frmGenericSettings& w) {
        QStringList t;
        for (int r = 0; r < RateCount; ++r)
            t << w.rateBox(static_cast<Rate>(r))->text();
        return t;
    }
    // The rate boxes that are disabled, by name.
    static QStringList disabled(const frmGenericSettings& w) {
        // Names are gathered in Rate order, so an expected list must follow that order too; the
        // same names in another order would not compare equal.
        QStringList names;
        for (int r = 0; r < RateCount; ++r)
            if (!w.rateBox(static_cast<Rate>(r))->isEnabled())
                names << w.rateBox(static_cast<Rate>(r))->objectName();
        return names;
    }
    // Names the ticked boxes in Flag order: stat, holiday, after-five, weekend.
    static QStringList checked(const frmGenericSettings& w) {
        QStringList names;
        for (int f = 0; f < FlagCount; ++f)
            if (w.flagBox(static_cast<Flag>(f))->isChecked())
                names << w.flagBox(static_cast<Flag>(f))->objectName();
        return names;
    }
    Rows storedRow() {
        // The columns stand in the order in which the save sends its sixteen values, so index 4 is
        // STATRATE and the last two are the weekend window. time() drops the date part, leaving
        // text such as 17:00:00 to compare.
        return testsupport::query(*db_, "SELECT isAllowNewStatRate, isAllowHolidayRate, isAllowAfterFivePMRate, "
                                        "isAllowWeekendRate, STATRATE, HolidayRate, AfterFivePmRate, WeekendRate, "
                                        "MaxMarkupRate, StatAndAfterFivePmRate, StatAndWeekendRate, HolidayAndWeekend, "
                                        "HolidayAndAfterFivePmRate, WeekendAfterFive, "
                                        "time(dtWeekendStartMarkup), time(dtWeekendEndMarkup) "
                                        "FROM Clinical_Area..tbGenericModuleSettings");
    }
    std::shared_ptr<db::Connection> db_;
    std::shared_ptr<testsupport::RecordingConnection> recording_;
};

TEST_F(GenericSettingsWindow, OpensOnTheProgramSettingsWithTheStoredRow) {
    // Loading acts on the flags that are on. With all four off nothing is disabled, although
    // clicking a box off does disable its rates. With weekend alone on, the holiday and after-five
    // combinations with it are disabled, while stat-with-weekend stays open. Without a stored
    // window the times fall back to 12:00:00 and 11:59:59.
    struct Case {
        const char* what;
        QString sql;
        QStringList checked;
        QStringList texts;
        QStringList disabled;
        QString start, end;
    } cases[] = {
        {"no settings row", NoRow, {}, QStringList(RateCount, QString()), {}, "12:00:00", "11:59:59"},
        {"every flag off: every box enabled", settingsRow(0, 0, 0, 0), {},
         {"30", "20", "15", "10", "50", "40", "35", "25", "22", "18"}, {}, "17:00:00", "08:00:00"},
        {"weekend on with holiday and after-five off", settingsRow(0, 0, 0, 1), {"chkWeekendRate"},
         {"30", "20", "15", "10", "50", "40", "35", "25", "22", "18"},
         {"txtHolidayWeekend", "txtAfterFiveWeekend"}, "17:00:00", "08:00:00"},
        {"holiday then after-five on, weekend off: the weekend combinations set by the holiday's switch",
         settingsRow(0, 1, 1, 0), {"chkHolidayRate", "chkAfterFivePmRate"},
         {"30", "20", "15", "10", "50", "40", "35", "25", "22", "18"},
         {"txtHolidayWeekend", "txtAfterFiveWeekend"}, "17:00:00", "08:00:00"},
        {"every flag on; no stored window", settingsRow(2, 1, 1, 1) +
         "UPDATE Clinical_Area..tbGenericModuleSettings SET dtWeekendStartMarkup = NULL, dtWeekendEndMarkup = NULL;",
         {"chkStatRate", "chkHolidayRate", "chkAfterFivePmRate", "chkWeekendRate"},
         {"30", "20", "15", "10", "50", "40", "35", "25", "22", "18"}, {}, "12:00:00", "11:59:59"},
        {"null rates are empty boxes",
         settingsRow(1, 0, 0, 0) + "UPDATE Clinical_Area..tbGenericModuleSettings SET STATRATE = NULL, WeekendAfterFive = NULL;",
         {"chkStatRate"}, {"", "20", "15", "10", "50", "40", "35", "25", "22", ""}, {}, "17:00:00", "08:00:00"},
    };
    // Every case gets its own database and window, so nothing ticked or disabled in one carries
    // over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmGenericSettings& w = open(c.sql);
        EXPECT_EQ(w.windowTitle(), "Rates");
        EXPECT_EQ(w.SSTab1->tabText(w.SSTab1->currentIndex()), "Program Settings");
        EXPECT_EQ(checked(w), c.checked);
        EXPECT_EQ(texts(w), c.texts);
        EXPECT_EQ(disabled(w), c.disabled);
        // The panel stays hidden even in the cases that load with the weekend flag on; it takes a
        // click on the check box to bring it up.
        EXPECT_TRUE(w.picWeekendSetting->isHidden());
        EXPECT_EQ(w.dtStartTime->time().toString("HH:mm:ss"), c.start);
        EXPECT_EQ(w.dtEndTime->time().toString("HH:mm:ss"), c.end);
        EXPECT_FALSE(w.chkOnHand->isChecked());
        // Without this the next open() could be handed the window already loaded with this case's
        // settings.
        TearDown();
    }
}

TEST_F(GenericSettingsWindow, EachCheckBoxGovernsItsBoxesAndTheWeekendPanel) {
    // The clicks are made in the order listed, on a window that starts with nothing ticked and
    // nothing disabled; naming a flag twice ticks and then unticks it. After-five then holiday,
    // for instance, leaves the holiday-with-after-five box enabled because both its flags are on,
    // but disables both weekend combinations because weekend is off. Stat-with-weekend follows the
    // weekend box alone, so unticking stat leaves it enabled.
    struct Case {
        const char* what;
        std::vector<Flag> clicks;
        QStringList disabled;
        bool panelShown;
    } cases[] = {
        {"stat on", {Stat}, {}, false},
        {"stat on and off: the stat-with-weekend box is not its own", {Stat, Stat}, {"txtStatRate"}, false},
        {"holiday on alone", {Holiday}, {"txtHolidayWeekend", "txtHolidayAfterFive"}, false},
        {"holiday off", {Holiday, Holiday}, {"txtHolidayRate", "txtHolidayWeekend", "txtHolidayAfterFive"}, false},
        {"after-five, then holiday", {AfterFive, Holiday}, {"txtHolidayWeekend", "txtAfterFiveWeekend"}, false},
        {"after-five off", {AfterFive, AfterFive},
         {"txtAfterFivePmRate", "txtHolidayAfterFive", "txtAfterFiveWeekend"}, false},
        {"weekend on: stat-with-weekend whatever the stat", {Weekend}, {"txtHolidayWeekend", "txtAfterFiveWeekend"}, true},
        {"holiday, after-five, weekend", {Holiday, AfterFive, Weekend}, {}, true},
        {"weekend off", {Weekend, Weekend},
         {"txtWeekendRate", "txtStatWeekend", "txtHolidayWeekend", "txtAfterFiveWeekend"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmGenericSettings& w = open(NoRow);
        for (Flag f : c.clicks)
            testsupport::click(w.flagBox(f));
        EXPECT_EQ(disabled(w), c.disabled);
        // isHidden() tells whether the panel itself was hidden, whereas isVisible() would also
        // depend on the widgets around it being shown.
        EXPECT_EQ(!w.picWeekendSetting->isHidden(), c.panelShown);
        TearDown();
    }
}

// Checks which refusal comes first as well as whether there is one. Several cases empty two boxes
// at once, and the expected message shows which is examined earlier: stat before holiday, and
// holiday-with-after-five before stat-with-after-five.
TEST(GenericSettings, ValidateRatesNamesTheFirstMissingRate) {
    const Rates full = {"30", "20", "15", "10", "50", "40", "35", "25", "22", "18"};
    // Works on a copy, so full stays complete for the cases that follow.
    auto without = [&full](std::initializer_list<Rate> empty) {
        Rates r = full;
        for (Rate e : empty)
            r[e].clear();
        return r;
    };
    // Replaces one box and leaves the other nine valid, so a refusal can only come from the text
    // under test.
    auto with = [&full](Rate box, const QString& text) {
        Rates r = full;
        r[box] = text;
        return r;
    };
    // With no flag on, no rate is required; a refusal in the cases using this comes from the text
    // itself.
    const Flags off{};
    // Flags in the order stat, holiday, after-five, weekend.
    struct Case {
        // A combination is asked for only when both its flags are on: with weekend alone, an empty
        // stat-with-weekend box is accepted. The maximum is asked for when stat and holiday are on
        // together with after-five or weekend; stat and holiday by themselves, or stat with
        // after-five and weekend, pass without it.
        Flags flags;
        Rates rates;
        QString message; // empty: accepted
        // The box the refusal points to. In accepted cases it is only a filler, since the loop
        // moves on before comparing it.
        Rate box;
    } cases[] = {
        {{false, false, false, false}, Rates{}, "", StatRate},
        {{true, true, false, false}, without({StatRate, HolidayRate}), "Please enter a valid Stat rate.", StatRate},
        {{false, true, false, false}, without({StatRate, HolidayRate}), "Please enter a valid Holiday rate.", HolidayRate},
        {{false, true, true, false}, without({AfterFivePmRate, HolidayAfterFive}), "Please enter a valid After 5PM rate.",
         AfterFivePmRate},
        {{true, true, true, false}, without({HolidayAfterFive, StatAfterFive}),
         "Please enter a valid rate for a combination of Holiday and After 5PM.", HolidayAfterFive},
        {{true, false, true, false}, without({StatAfterFive, WeekendRate}),
         "Please enter a valid rate for a combination of Stat and After 5PM.", StatAfterFive},
        {{false, false, false, true}, without({WeekendRate}), "Please enter a valid Weekend rate.", WeekendRate},
        {{true, true, false, true}, without({StatWeekend, HolidayWeekend}),
         "Please enter a valid rate for a combination of Stat and Weekend.", StatWeekend},
        {{false, false, false, true}, without({StatWeekend}), "", StatRate},
        {{false, true, false, true}, without({HolidayWeekend}),
         "Please enter a valid rate for a combination of Holiday and Weekend.", HolidayWeekend},
        {{false, false, true, true}, without({AfterFiveWeekend}),
         "Please enter a valid rate for a combination of Weekend and After 5PM.", AfterFiveWeekend},
        {{true, false, true, true}, without({MaximumRate}), "", StatRate},
        {{true, true, false, true}, without({MaximumRate}), "Please enter a valid rate for the maximum rate.", MaximumRate},
        {{true, true, true, false}, without({MaximumRate}), "Please enter a valid rate for the maximum rate.", MaximumRate},
        {{true, true, false, false}, without({MaximumRate}), "", StatRate},
        // A rate of a flag that is off is not asked for.
        {{false, false, false, false}, without({StatRate, HolidayRate, AfterFivePmRate, WeekendRate}), "", StatRate},
        // A rate the row could not keep as shown is refused, whatever its flag; a stored rate with cents passes.
        {off, with(AfterFivePmRate, QString(400, QLatin1Char('9'))), "Please enter a valid After 5PM rate.",
         AfterFivePmRate},
        {off, with(AfterFivePmRate, "12345678901"), "Please enter a valid After 5PM rate.", AfterFivePmRate},
        {off, with(AfterFivePmRate, "1234567890"), "", StatRate},
        {off, with(StatRate, "7.5"), "", StatRate},
        {off, with(MaximumRate, "inf"), "Please enter a valid rate for the maximum rate.", MaximumRate},
        {off, with(HolidayWeekend, "1e999"), "Please enter a valid rate for a combination of Holiday and Weekend.",
         HolidayWeekend},
    };
    for (const Case& c : cases) {
        // The cases have no names, so a failure is labelled with the message and the four flags: a
        // refused stat rate with stat and holiday on ends in "/ 1100".
        SCOPED_TRACE(c.message.toStdString() + " / " + std::to_string(c.flags[0]) + std::to_string(c.flags[1]) +
                     std::to_string(c.flags[2]) + std::to_string(c.flags[3]));
        // An empty result means the rates are accepted. Length is checked too: ten digits pass and
        // eleven are refused, as are "inf" and "1e999", while "7.5" passes.
        const std::optional<Refusal> refusal = ValidateRates(c.flags, c.rates);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(refusal);
            continue;
        }
        // Stops the test here when there is no refusal, because the next two lines read through
        // it.
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->box, c.box);
    }
}

TEST_F(GenericSettingsWindow, StoredRatesShowWholeAndAnUntouchedSaveKeepsThem) {
    // These values could not be typed: the maximum box takes two figures from the keyboard and
    // drops a point. They must still load whole, as 250 and 7.5, or a save without any edit would
    // change the stored rates.
    frmGenericSettings& w =
        open(settingsRow(1, 1, 1, 1) + "UPDATE Clinical_Area..tbGenericModuleSettings SET STATRATE = 100, "
                                       "HolidayRate = 120, WeekendRate = 7.5, MaxMarkupRate = 250;");
    const Rows before = storedRow();
    EXPECT_EQ(texts(w), (QStringList{"100", "120", "15", "7.5", "250", "40", "35", "25", "22", "18"}));
    // Must exist before the click, since the save's message appears while the click is being
    // handled.
    ScriptedDialogs dialogs;
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Data was successfully save."});
    // Compares the whole row, so a rate rounded or cut on its way through the window would be
    // caught even if the message reports success.
    EXPECT_EQ(storedRow(), before);
}

TEST_F(GenericSettingsWindow, ARateTooLongToStoreIsRefusedWithItsBoxsMessage) {
    frmGenericSettings& w = open(settingsRow(0, 0, 0, 0));
    const Rows before = storedRow();
    // The after-five box is the one used because it does not stop at two figures, so all 400
    // digits get in and it is left to the save to refuse them.
    w.txtAfterFivePmRate->clear();
    testsupport::type(w.txtAfterFivePmRate, QString(400, QLatin1Char('9')));
    ScriptedDialogs dialogs;
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Please enter a valid After 5PM rate."});
    // focusWidget() is asked of the window and not of the application, so the answer does not
    // depend on the window being the active one on the desktop.
    EXPECT_EQ(w.focusWidget(), w.txtAfterFivePmRate);
    // No recorded values means the refusal came before the procedure was called, not from the
    // database.
    EXPECT_TRUE(recording_->values(SaveProcedure).isEmpty());
    EXPECT_EQ(storedRow(), before);
}

TEST_F(GenericSettingsWindow, ARefusedSaveWarnsFocusesTheBoxAndStoresNothing) {
    // Stat, holiday and weekend are on, so both stat-with-weekend and holiday-with-weekend are
    // required; only the first is emptied below, and its message is the one expected.
    frmGenericSettings& w = open(settingsRow(1, 1, 0, 1));
    const Rows before = storedRow();
    w.txtStatWeekend->clear();
    ScriptedDialogs dialogs;
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Please enter a valid rate for a combination of Stat and Weekend."});
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    EXPECT_EQ(dialogs.last().title, "Warning");
    EXPECT_EQ(w.focusWidget(), w.txtStatWeekend);
    // The window opened on "Program Settings". The refusal has to bring the other tab forward, or
    // the focused box would sit on a page the user cannot see.
    EXPECT_EQ(w.SSTab1->tabText(w.SSTab1->currentIndex()), "Rate Settings");
    EXPECT_TRUE(recording_->values(SaveProcedure).isEmpty());
    EXPECT_EQ(storedRow(), before);
    EXPECT_TRUE(frmGenericSettings::loaded());
}

TEST_F(GenericSettingsWindow, RateBoxesKeepDigitsOnly) {
    frmGenericSettings& w = open(NoRow);
    // The point is dropped and the digits close up, so 7.5 becomes 75, not 7.
    testsupport::type(w.txtStatRate, "7.5");
    EXPECT_EQ(w.txtStatRate->text(), "75");
    testsupport::type(w.txtHolidayRate, "-4");
    EXPECT_EQ(w.txtHolidayRate->text(), "4");
    // The third figure is refused, leaving 12; the after-five box below has no such limit and
    // keeps all of 1234.
    testsupport::type(w.txtMaximumRate, "123");
    EXPECT_EQ(w.txtMaximumRate->text(), "12");
    testsupport::type(w.txtAfterFivePmRate, "1234");
    EXPECT_EQ(w.txtAfterFivePmRate->text(), "1234");
    // Pasting is another way into the box and must be filtered like typing: of "a1-b" only the 1
    // remains.
    QApplication::clipboard()->setText("a1-b");
    w.txtWeekendRate->setFocus();
    w.txtWeekendRate->paste();
    EXPECT_EQ(w.txtWeekendRate->text(), "1");
    QApplication::clipboard()->setText("x5.0y");
    // The box still holds 1234 from the typing above, and a paste would add to it.
    w.txtAfterFivePmRate->clear();
    w.txtAfterFivePmRate->paste();
    EXPECT_EQ(w.txtAfterFivePmRate->text(), "50");
}

// A rate box of two figures keeps two however many pastes come, and the save stores what it shows.
TEST_F(GenericSettingsWindow, EveryPasteIntoARateBoxIsCutToItsTwoFigures) {
    frmGenericSettings& w = open(settingsRow(1, 0, 0, 0));
    w.txtStatRate->clear();
    // The first paste is cut from 123 to 12. The second finds the box full, so 45 adds nothing; a
    // limit applied to each paste alone would have let the text grow.
    for (const char* pasted : {"123", "45"}) {
        QApplication::clipboard()->setText(pasted);
        // Sends Ctrl+V as a key press, so the paste takes the route a user's would, through the
        // box's key handling.
        testsupport::pressKey(w.txtStatRate, 'V', Qt::ControlModifier);
    }
    EXPECT_EQ(w.txtStatRate->text(), "12");
    ScriptedDialogs dialogs;
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Data was successfully save."});
    ASSERT_EQ(storedRow().size(), 1u);
    EXPECT_EQ(storedRow()[0][4], "12"); // STATRATE
}

TEST_F(GenericSettingsWindow, ClearLeavesTheStatAndWeekendRatesAndTheWindow) {
    // All four flags start on, so clearing really switches each of them off and runs what that
    // does to its boxes.
    frmGenericSettings& w = open(settingsRow(1, 1, 1, 1));
    testsupport::click(w.cmdClear);
    EXPECT_EQ(checked(w), QStringList{});
    // Emptied are holiday, after-five, the maximum and the three combinations without stat. Stat,
    // weekend, stat-with-after-five and stat-with-weekend keep 30, 10, 40 and 35.
    EXPECT_EQ(texts(w), (QStringList{"30", "", "", "10", "", "40", "35", "", "", ""}));
    // The boxes governed by a flag end up disabled whether or not their text was kept. The maximum
    // and stat-with-after-five are missing from the list, so they stay enabled.
    EXPECT_EQ(disabled(w), (QStringList{"txtStatRate", "txtHolidayRate", "txtAfterFivePmRate", "txtWeekendRate",
                                        "txtStatWeekend", "txtHolidayWeekend", "txtHolidayAfterFive",
                                        "txtAfterFiveWeekend"}));
    EXPECT_EQ(w.RememberedStart(), "17:00:00");
    // Clearing changes the window only; the stored row stays until a save.
    EXPECT_TRUE(recording_->values(SaveProcedure).isEmpty());
}

TEST_F(GenericSettingsWindow, SaveSendsTheSixteenValuesAndTheNextStatChargeTakesTheNewRate) {
    // The NULL holiday rate follows an empty box to the end: it loads empty, is sent as an empty
    // string and is stored as 0.
    frmGenericSettings& w = open(settingsRow(1, 0, 0, 1) + "UPDATE Clinical_Area..tbGenericModuleSettings SET "
                                                           "HolidayRate = NULL;");
    // The box already holds two figures, so 45 could not be typed without emptying it first.
    w.txtStatRate->clear();
    testsupport::type(w.txtStatRate, "45");
    // The weekend window changed on its panel.
    testsupport::click(w.chkWeekendRate);
    // The flag loaded as on with the panel hidden. The first click turns it off and this one turns
    // it on again, which shows the panel and leaves the flag as it was.
    testsupport::click(w.chkWeekendRate);
    ASSERT_TRUE(!w.picWeekendSetting->isHidden());
    w.dtStartTime->setTime(QTime(18, 30, 0));
    w.dtEndTime->setTime(QTime(6, 0, 0));
    // OK closes the panel and makes the edited times the remembered ones, which the save then
    // sends.
    testsupport::click(w.cmdOK);
    EXPECT_TRUE(w.picWeekendSetting->isHidden());
    EXPECT_EQ(w.RememberedStart(), "18:30:00");
    ScriptedDialogs dialogs;
    testsupport::click(w.cmdSave);
    // Four flags, ten rates in Rate order, then the start and end of the weekend window.
    EXPECT_EQ(recording_->values(SaveProcedure),
              (QStringList{"1", "0", "0", "1", "45", "", "15", "10", "50", "40", "35", "25", "22", "18", "18:30:00",
                           "06:00:00"}));
    EXPECT_EQ(dialogs.prompts(), QStringList{"Data was successfully save."});
    EXPECT_EQ(dialogs.last().icon, 0);
    EXPECT_EQ(dialogs.last().title, "");
    // A successful save closes the window, so w is not used after this point.
    EXPECT_FALSE(frmGenericSettings::loaded());
    EXPECT_EQ(storedRow(), (Rows{{"1", "0", "0", "1", "45", "0", "15", "10", "50", "40", "35", "25", "22", "18",
                                  "18:30:00", "06:00:00"}}));

    // Opened again, the window shows what was saved.
    testsupport::flushDeletes();
    // Fetched only after the deferred deletes are flushed, so this is a new window that read the
    // saved row, not the old one with its typed values.
    frmGenericSettings& again = frmGenericSettings::get();
    EXPECT_EQ(again.txtStatRate->text(), "45");
    EXPECT_EQ(again.dtStartTime->time(), QTime(18, 30, 0));
    EXPECT_EQ(again.dtEndTime->time(), QTime(6, 0, 0));

    // The next stat charge (an ordinary day) is priced with the new rate.
    const charging::StatBasis basis =
        charging::StatBasisFor(charging::GetRatePeriodCode(*db_), charging::ReadStatRates(*db_));
    // The basis was worked out from the stored settings, not from the window: 200 for one unit
    // with 45 percent added is 200 + 90 = 290.00.
    EXPECT_EQ(charging::StatAmount(Money::parse("200"), 1, basis.ratePercent), "290.00");
}

// A second click on Save, coming while the settings are saved, is one click too many: they are stored once,
// with one message, and the window closes as after one save.
TEST_F(GenericSettingsWindow, ASecondClickWhileTheSaveRunsStoresNothingMore) {
    frmGenericSettings& w = open(settingsRow(1, 0, 0, 1));
    w.txtStatRate->clear();
    testsupport::type(w.txtStatRate, "45");
    ScriptedDialogs dialogs;
    // Forgets what the load sent, so that the count below starts with the save.
    recording_->calls.clear();
    // The second click is queued before the first is made, so it is already waiting if events are
    // handled during the save. runEvents() then delivers it if it has not arrived yet, and neither
    // moment may bring a second call.
    testsupport::queueClick(w.cmdSave);
    testsupport::click(w.cmdSave);
    testsupport::runEvents();
    EXPECT_EQ(dialogs.prompts(), QStringList{"Data was successfully save."});
    EXPECT_EQ(recording_->procedures().count(SaveProcedure), 1);
    EXPECT_FALSE(frmGenericSettings::loaded());
}

TEST_F(GenericSettingsWindow, ASaveUntouchedSendsTheStoredWindowAndTheRatesOfFlagsThatAreOff) {
    // The values are those sent without touching a box. Rates go along even when their flag is
    // off, such as 30 for stat with the flag at 0, so switching a flag off does not lose its rate.
    struct Case {
        const char* what;
        QString sql;
        QStringList values;
    } cases[] = {
        {"no row: four zeros, the empty boxes and the default window", NoRow,
         QStringList{"0", "0", "0", "0"} + QStringList(RateCount, QString()) + QStringList{"12:00:00", "11:59:59"}},
        {"weekend on with a stored window", settingsRow(0, 0, 0, 1),
         {"0", "0", "0", "1", "30", "20", "15", "10", "50", "40", "35", "25", "22", "18", "17:00:00", "08:00:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmGenericSettings& w = open(c.sql);
        ScriptedDialogs dialogs;
        testsupport::click(w.cmdSave);
        EXPECT_EQ(recording_->values(SaveProcedure), c.values);
        EXPECT_EQ(dialogs.prompts(), QStringList{"Data was successfully save."});
        // Indexes 14 and 15 are the window's start and end. In the first case the table was empty
        // before, so the single row found here was created by the save.
        EXPECT_EQ(testsupport::query(*db_, "SELECT time(dtWeekendStartMarkup), time(dtWeekendEndMarkup) "
                                           "FROM Clinical_Area..tbGenericModuleSettings"),
                  (Rows{{c.values[14], c.values[15]}}));
        TearDown();
    }
}

TEST_F(GenericSettingsWindow, AFailedSaveSaysWhyAndKeepsTheWindowWithItsValues) {
    frmGenericSettings& w = open(settingsRow(1, 0, 0, 0));
    const Rows before = storedRow();
    w.txtStatRate->clear();
    testsupport::type(w.txtStatRate, "45");
    // Aims the failure at the next statement through the recorder, which is the save. It has to be
    // set after the window has loaded, or the count would still move on. storedRow() does not use
    // it up, as it does not pass through the recorder.
    recording_->failAt = recording_->statements;
    ScriptedDialogs dialogs;
    testsupport::click(w.cmdSave);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last().prompt.contains("Injected failure")) << dialogs.last().prompt.toStdString();
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    // Unlike after a successful save, the window stays open with the typed 45, so the user can try
    // again without entering it anew.
    EXPECT_TRUE(frmGenericSettings::loaded());
    EXPECT_EQ(w.txtStatRate->text(), "45");
    EXPECT_EQ(storedRow(), before);
}

TEST_F(GenericSettingsWindow, AFailedLoadIsShownAndTheWindowOpensEmpty) {
    // Dropping the table makes the load itself fail. The connection is used without a recorder
    // because nothing is saved here.
    db_ = coretest::hospital("DROP TABLE Clinical_Area..tbGenericModuleSettings;");
    coretest::signInAs(db_);
    // Set up before the window is fetched, because the load reports its error from within get().
    ScriptedDialogs dialogs;
    frmGenericSettings& w = frmGenericSettings::get();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    EXPECT_EQ(texts(w), QStringList(RateCount, QString()));
    EXPECT_EQ(checked(w), QStringList{});
}

// "Allow Zero On Hand" shows the hospital's switch as it is stored, ticked or not, and cannot be changed;
// a save sends the sixteen settings only and leaves the switch as it was.
TEST_F(GenericSettingsWindow, AllowZeroOnHandShowsTheHospitalsSwitchAndIsNotChanged) {
    const QString switchRow = "INSERT INTO Clinical_Area..tbHospitalInfo (AllowZeroOnHand, IsAllowHMORate, "
                              "IsAllowHMOPriceToAllPatients, ActivatePNF, isForBIR) VALUES (%1, 0, 0, 0, 0);";
    struct Case {
        const char* what;
        QString sql;
        bool ticked;
    } cases[] = {
        {"the switch on", switchRow.arg(1), true},
        {"the switch off", switchRow.arg(0), false},
        {"no switch row", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmGenericSettings& w = open(settingsRow(1, 0, 0, 0) + c.sql);
        // Read before the save to compare with afterwards. In the last case it holds no rows, so
        // the comparison also proves that saving does not add one.
        const testsupport::Rows stored =
            testsupport::query(*db_, "SELECT AllowZeroOnHand FROM Clinical_Area..tbHospitalInfo");
        EXPECT_EQ(w.chkOnHand->isChecked(), c.ticked);
        EXPECT_FALSE(w.chkOnHand->isEnabled());
        // The click goes straight to the disabled box; the tick must stay as it was, whichever way
        // the switch is stored.
        QTest::mouseClick(w.chkOnHand, Qt::LeftButton);
        EXPECT_EQ(w.chkOnHand->isChecked(), c.ticked);

        ScriptedDialogs dialogs;
        testsupport::click(w.cmdSave);
        EXPECT_EQ(dialogs.prompts(), QStringList{"Data was successfully save."});
        EXPECT_EQ(recording_->values(SaveProcedure).size(), 16);
        EXPECT_EQ(testsupport::query(*db_, "SELECT AllowZeroOnHand FROM Clinical_Area..tbHospitalInfo"),
                  stored);
        TearDown();
    }
}

TEST_F(GenericSettingsWindow, ExitAndEscCloseWithoutSaving) {
    // Both ways out get the same checks. Esc is sent to a rate box and not to the window, so it
    // must also work while the user is in the middle of an entry.
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Exit");
        frmGenericSettings& w = open(settingsRow(1, 0, 0, 0));
        testsupport::type(w.txtHolidayRate, "9");
        if (esc)
            testsupport::pressEsc(w.txtHolidayRate);
        else
            testsupport::click(w.cmdExit);
        EXPECT_FALSE(frmGenericSettings::loaded());
        EXPECT_TRUE(recording_->values(SaveProcedure).isEmpty());
        TearDown();
    }
}

} // namespace
