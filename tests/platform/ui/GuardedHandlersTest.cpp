#include "platform/error/Error.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

using testsupport::ScriptedDialogs;

namespace {

// A window whose handlers handle no errors of their own: every failure goes to the guard.
class frmPlain : public ui::Form<frmPlain> {
  public:
    frmPlain() {
        cmdSave = new QPushButton("&Save", this);
        cmdCount = new QPushButton("&Count", this);
        txtCode = new QLineEdit(this);
        ui::on(cmdSave, &QPushButton::clicked, this, &frmPlain::cmdSave_Click);
        // A handler that takes fewer values than the signal carries.
        ui::on(cmdCount, &QPushButton::clicked, this, [this] { ++Clicks; });
        ui::onKeyPress(txtCode, [this](int& KeyAscii) {
            if (KeyAscii == 'X')
                throw std::runtime_error("No X here.");
            Typed += QChar(KeyAscii);
        });
    }
    void cmdSave_Click() {
        ++Saves;
        if (FailWith == 1)
            throw db::Error(547, "Microsoft OLE DB Provider for SQL Server", "The INSERT statement conflicted.");
        if (FailWith == 2)
            throw std::runtime_error("Out of paper.");
        if (FailWith == 3)
            throw 42; // nothing of ours throws that, but a component might
    }

    QPushButton* cmdSave;
    QPushButton* cmdCount;
    QLineEdit* txtCode;
    int FailWith = 0;
    int Saves = 0;
    int Clicks = 0;
    QString Typed;

  protected:
    void Form_Activate() override {
        if (FailOnActivate)
            throw std::runtime_error("Activate failed.");
    }

  public:
    bool FailOnActivate = false;
};

TEST(GuardedHandlers, AFailingHandlerIsShownAndTheWindowGoesOn) {
    ScriptedDialogs dialogs;
    frmPlain& w = frmPlain::get();
    w.Show();

    struct Case {
        int failWith;
        QString shown;
    } cases[] = {
        {1, "The INSERT statement conflicted."},
        {2, "Out of paper."},
        {3, "Unexpected error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failWith);
        dialogs.clear();
        w.FailWith = c.failWith;
        testsupport::click(w.cmdSave);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.last().prompt, c.shown);
        EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
        EXPECT_EQ(dialogs.last().buttons, ui::vbOKOnly);
        EXPECT_EQ(dialogs.last().title, "");
    }
    // The window is still there and its handlers still answer.
    ASSERT_TRUE(frmPlain::loaded());
    dialogs.clear();
    w.FailWith = 0;
    testsupport::click(w.cmdSave);
    testsupport::click(w.cmdCount);
    EXPECT_EQ(w.Saves, 4);
    EXPECT_EQ(w.Clicks, 1);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(GuardedHandlers, KeyHandlersAndWindowEventsAreGuardedToo) {
    ScriptedDialogs dialogs;
    frmPlain& w = frmPlain::get();
    w.Show();
    testsupport::type(w.txtCode, "AXB");
    ASSERT_EQ(dialogs.prompts(), QStringList{"No X here."});
    EXPECT_EQ(w.Typed, "AB"); // the keys after the failing one still arrive

    dialogs.clear();
    w.FailOnActivate = true;
    frmPlain other; // activating another window and coming back runs Activate again
    other.Show();
    w.Show();
    EXPECT_EQ(dialogs.prompts(), QStringList{"Activate failed."});
    EXPECT_TRUE(frmPlain::loaded());
    other.Hide();
}

} // namespace
