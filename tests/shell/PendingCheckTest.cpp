#include "shell/PendingCheck.h"
#include "shell/DischargeClearing.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// A connection whose procedure answers come from a script: a result, or an error to throw. It lets the
// check meet a null count, an empty result and a lost connection, which the stand-in cannot produce.
class ScriptedConnection : public db::Connection {
  public:
    std::deque<std::function<db::Recordset()>> answers;
    std::vector<std::pair<QString, db::Params>> calls;

    void answerCount(db::Value v) {
        answers.push_back([v] { return db::Recordset({"TotalPending"}, {{v}}); });
    }
    void answerError(const QString& description) {
        answers.push_back(
            [description]() -> db::Recordset { throw db::Error(-2147467259, "Provider", description); });
    }

    db::Recordset exec(const QString& procedure, const db::Params& params) override {
        calls.emplace_back(procedure, params);
        auto a = answers.front();
        answers.pop_front();
        return a();
    }
    long execute(const QString&, const db::Params&) override { return 0; }
    long execute(const QString&, const db::NamedParams&) override { return 0; }
    db::Recordset open(const QString&, const db::Params&) override { return {}; }
    db::Recordset openNamed(const QString&, const db::NamedParams&) override { return {}; }
    void BeginTrans() override {}
    void CommitTrans() override {}
    void RollbackTrans() override {}
    int TransactionLevel() const override { return 0; }
    const std::vector<db::ErrorInfo>& Errors() const override { return errors_; }
    int CommandTimeout() const override { return 120; }
    void setCommandTimeout(int) override {}
    QString ConnectionString() const override { return {}; }
    QString DefaultDatabase() const override { return {}; }
    void setDefaultDatabase(const QString&) override {}

  private:
    std::vector<db::ErrorInfo> errors_;
};

enum class Colour { Face, LightGrey, White };

Colour colourOf(const PendingBlink& b) {
    if (!b.color())
        return Colour::Face;
    if (*b.color() == QColor(224, 224, 224))
        return Colour::LightGrey;
    if (*b.color() == QColor(255, 255, 255))
        return Colour::White;
    return Colour::Face;
}

} // namespace

// Successive checks, each followed by some seconds of tmrPending, as the button shows them.
TEST(PendingCheck, BlinksWhileRequestsWaitAndStopsInItsLastColour) {
    struct Step {
        db::Value count;
        Colour afterCheck;
        bool blinking;
        int ticks;
        Colour afterTicks;
    };
    const std::vector<Step> steps = {
        {0, Colour::Face, false, 2, Colour::Face},           // nothing waits: button face, no blink
        {3, Colour::LightGrey, true, 1, Colour::White},      // rising: changes at once, then every second
        {3, Colour::LightGrey, true, 0, Colour::LightGrey},  // still waiting: toggles once more at once
        {0, Colour::LightGrey, false, 3, Colour::LightGrey}, // back to 0: stops in its last colour
        {db::Value(), Colour::LightGrey, false, 1, Colour::LightGrey}, // a null count is not above 0
        {"2", Colour::White, true, 2, Colour::White}, // left light grey: the first toggle gives white
    };
    ScriptedConnection c;
    for (const Step& s : steps)
        c.answerCount(s.count);

    PendingCheck check;
    PendingBlink blink;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const PendingCheckResult r = check.run(c, "E0042");
        ASSERT_TRUE(r.ok);
        blink.onCheck(r.pending);
        EXPECT_EQ(colourOf(blink), steps[i].afterCheck);
        EXPECT_EQ(blink.timerEnabled(), steps[i].blinking);
        for (int t = 0; t < steps[i].ticks; ++t)
            if (blink.timerEnabled())
                blink.toggle();
        EXPECT_EQ(colourOf(blink), steps[i].afterTicks);
    }
    ASSERT_EQ(c.calls.size(), steps.size());
    EXPECT_EQ(c.calls[0].first, "Clinical_Area..spGeneric_CheckPending");
    EXPECT_EQ(c.calls[0].second, db::Params{"E0042"});
}

// While the connection stays down the error box comes once, not every 60 seconds; a success re-arms it.
// An empty result fails like a lost connection.
TEST(PendingCheck, FailureIsShownOnceUntilTheNextSuccess) {
    ScriptedConnection c;
    c.answerError("Communication link failure");
    c.answerError("Communication link failure");
    c.answers.push_back([] { return db::Recordset({"TotalPending"}, {}); });
    c.answerCount(1);
    c.answerError("Timeout expired");

    PendingCheck check;
    std::vector<std::pair<bool, QString>> shown;
    for (int i = 0; i < 5; ++i) {
        const PendingCheckResult r = check.run(c, "E0042");
        shown.emplace_back(r.showError, r.error);
    }
    EXPECT_EQ(shown[0], std::make_pair(true, QString("Communication link failure")));
    EXPECT_FALSE(shown[1].first);
    EXPECT_FALSE(shown[2].first);
    EXPECT_FALSE(shown[2].second.isEmpty()); // failed, quietly
    EXPECT_EQ(shown[3], std::make_pair(false, QString()));
    EXPECT_EQ(shown[4], std::make_pair(true, QString("Timeout expired")));
}

// The notice check asks for the working revenue without its trailing blanks; a null count is none.
TEST(DischargeNoticeCount, SendsTheRevenueRightTrimmed) {
    ScriptedConnection c;
    c.answers.push_back([] { return db::Recordset({"recCount"}, {{db::Value(2)}}); });
    c.answers.push_back([] { return db::Recordset({"recCount"}, {{db::Value()}}); });
    EXPECT_EQ(DischargeClearing::noticeCount(c, "LB   "), 2);
    EXPECT_EQ(DischargeClearing::noticeCount(c, " XR"), 0);
    ASSERT_EQ(c.calls.size(), 2u);
    EXPECT_EQ(c.calls[0].first, "Clinical_Area..spGeneric_LoadDischargeNoticeCount");
    EXPECT_EQ(c.calls[0].second, db::Params{"LB"});
    EXPECT_EQ(c.calls[1].second, db::Params{" XR"});
}
