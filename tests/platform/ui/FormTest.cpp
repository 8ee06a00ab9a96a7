/*
 * Checks the life cycle of form windows that each class hands out through a static get(): loading
 * on first use, activation, the question before unloading, hiding, and life inside an MDI area.
 * The sample windows append each event they handle to the shared list steps, and the tests compare
 * that list to prove order as well as outcome. The fixture empties the list before a test and
 * closes leftover windows after it, because loaded windows outlive the test body. Tests that
 * register a local QMdiArea take it back with a null pointer before the area goes out of scope.
 */
#include "platform/ui/Form.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList steps; // what the windows below ran, in order

class frmSample : public ui::Form<frmSample> {
  public:
    frmSample() {
        setCaption("Sample");
        cmdExit = new QPushButton("E&xit", this);
        // Unload is static, so the lambda needs no capture; it runs inside the click of a button
        // that the window itself owns.
        QObject::connect(cmdExit, &QPushButton::clicked, this, [] { Unload(); });
    }
    QPushButton* cmdExit;
    QString Entered; // a value the window keeps while it is loaded
    int CancelQueryUnload = 0;
    bool HideOnClose = false;

  protected:
    void Form_Load() override { steps << "load"; }
    void Form_Activate() override { steps << "activate"; }
    // Setting Cancel to nonzero keeps the window loaded. The hide branch answers only a close by
    // the user, so Unload() called from code still goes through with HideOnClose set.
    void Form_QueryUnload(int& Cancel) override {
        steps << QString("queryunload %1").arg(UnloadMode());
        if (HideOnClose && UnloadMode() == ui::vbFormControlMenu) {
            Hide();
            Cancel = 1;
            return;
        }
        Cancel = CancelQueryUnload;
    }
    void Form_Unload(int&) override { steps << "unload"; }
};

// Q_OBJECT in a .cpp file needs the moc output included at the end of that same file; without it
// the class's meta-object would be undefined at link time.
class frmDialog : public ui::Form<frmDialog> {
    Q_OBJECT // windows may have signals and slots of their own
        public : frmDialog() {
        setCaption("Remarks");
        cmdOK = new QPushButton("&OK", this);
        // Hides instead of unloading, so the caller can still read Answer once the modal Show
        // returns.
        QObject::connect(cmdOK, &QPushButton::clicked, this, [this] {
            Answer = "done";
            Hide();
        });
    }
    QPushButton* cmdOK;
    QString Answer;

  protected:
    void Form_Activate() override { steps << "dialog activate"; }
};

class FormTest : public ::testing::Test {
  protected:
    void SetUp() override { steps.clear(); }
    void TearDown() override { testsupport::closeAllWindows(); }
};

} // namespace

TEST_F(FormTest, GetLoadsOnceAndUnloadGivesAFreshWindow) {
    EXPECT_FALSE(frmSample::loaded());
    frmSample::get().Entered = "LB";
    frmSample& same = frmSample::get();
    EXPECT_TRUE(frmSample::loaded());
    EXPECT_EQ(same.Entered, "LB");
    // Two calls to get() gave a single load, so the second returned the window already there.
    EXPECT_EQ(steps, QStringList{"load"});

    EXPECT_TRUE(frmSample::Unload());
    EXPECT_FALSE(frmSample::loaded());
    EXPECT_EQ(frmSample::get().Entered, ""); // loaded afresh, its load steps ran again
    // The 1 is the UnloadMode seen when code calls Unload(); the final load comes from the get()
    // in the line above.
    EXPECT_EQ(steps, (QStringList{"load", "queryunload 1", "unload", "load"}));
}

TEST_F(FormTest, ClosingByTheUserUnloadsUnlessCancelledOrHidden) {
    frmSample& f = frmSample::get();
    f.Show();
    f.CancelQueryUnload = 1;
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(frmSample::loaded());
    EXPECT_TRUE(f.isVisible());

    f.CancelQueryUnload = 0;
    f.HideOnClose = true;
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(frmSample::loaded());
    EXPECT_FALSE(f.isVisible()); // it hid itself and stays loaded

    f.HideOnClose = false;
    f.Show();
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(frmSample::loaded());

    // A button that unloads its own window: the window goes once the click is over.
    frmSample::get().Show();
    testsupport::click(frmSample::get().cmdExit);
    EXPECT_FALSE(frmSample::loaded());
    EXPECT_TRUE(ui::Forms().empty());
}

TEST_F(FormTest, ActivateRunsWhenTheWindowComesForwardAndAfterAModalWindowOverIt) {
    testsupport::ScriptedDialogs dialogs;
    frmSample& f = frmSample::get();
    f.Show();
    f.Show(); // already the active window: no second Activate
    // Queued before the modal Show, which doesn't return until the dialog has been dismissed.
    dialogs.onModal([](QWidget* w) { testsupport::click(static_cast<frmDialog*>(w)->cmdOK); });
    frmDialog::get().Show(ui::vbModal, &f);
    EXPECT_EQ(frmDialog::get().Answer, "done"); // readable after it hid
    EXPECT_FALSE(frmDialog::get().isVisible());
    // The two Shows of the sample account for one activate; the last one comes from the dialog
    // hiding and giving the focus back.
    EXPECT_EQ(steps, (QStringList{"load", "activate", "dialog activate", "activate"}));
}

TEST_F(FormTest, UnloadAllUnloadsEveryWindowUnlessOneRefuses) {
    frmSample::get();
    frmDialog::get();
    EXPECT_EQ(ui::Forms().size(), 2u);
    frmSample::get().CancelQueryUnload = 1;
    EXPECT_FALSE(ui::UnloadAll());
    EXPECT_TRUE(frmSample::loaded());
    // One refusal makes UnloadAll return false, yet the window that agreed is gone.
    EXPECT_FALSE(frmDialog::loaded());
    frmSample::get().CancelQueryUnload = 0;
    EXPECT_TRUE(ui::UnloadAll());
    EXPECT_FALSE(frmSample::loaded());

    // Between tests even a window that refuses goes.
    frmSample::get().CancelQueryUnload = 1;
    testsupport::closeAllWindows();
    EXPECT_FALSE(frmSample::loaded());
    EXPECT_TRUE(ui::Forms().empty());
}

TEST_F(FormTest, MdiChildrenLiveInTheMainWindowsArea) {
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    ui::setMdiArea(&area);
    frmSample& f = frmSample::get();
    f.ShowAsMdiChild();
    ASSERT_NE(f.mdiSubWindow(), nullptr);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(f.mdiSubWindow()->windowTitle(), "Sample");
    f.Hide();
    EXPECT_FALSE(f.mdiSubWindow()->isVisible());
    f.Show();
    EXPECT_TRUE(f.mdiSubWindow()->isVisible());
    // Closing the child's frame unloads it.
    f.mdiSubWindow()->close();
    // The closed windows are deleted later through the event loop, so pending deletions must run
    // before the checks.
    testsupport::flushDeletes();
    EXPECT_FALSE(frmSample::loaded());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    ui::setMdiArea(nullptr);
}

namespace {
class frmPicture : public ui::Form<frmPicture> {
  public:
    frmPicture() { setCaption("Picture"); }
};
} // namespace

TEST_F(FormTest, AClosedMdiChildHandsTheAreaBackToTheChildActiveBeforeIt) {
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    area.activateWindow();
    // The window system activates asynchronously. Stopping here on failure happens before the
    // local area is registered.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    ui::setMdiArea(&area);
    frmPicture::get().ShowAsMdiChild(); // shown first, behind everything
    frmSample& list = frmSample::get();
    list.ShowAsMdiChild();
    frmDialog::get().ShowAsMdiChild();
    frmDialog::get().mdiSubWindow()->showMaximized();
    frmDialog::Unload();
    testsupport::flushDeletes();
    // Shown in the order picture, list, dialog: the list must become active, not the picture that
    // came first.
    EXPECT_EQ(area.activeSubWindow(), list.mdiSubWindow());
    ui::setMdiArea(nullptr);
}

namespace {
class frmFailing : public ui::Form<frmFailing> {
  public:
    // Static because get() builds and loads the window in one call, leaving no instance on which
    // to set the switch beforehand.
    static inline bool Fail = true;

  protected:
    void Form_Load() override {
        steps << "load";
        if (Fail)
            throw std::runtime_error("Invalid object name");
    }
};
} // namespace

TEST_F(FormTest, AFailingLoadReachesTheCallerAndLeavesNoWindow) {
    // The switch is put back as it was found, so that the test runs the same when repeated.
    struct Restore {
        bool found = frmFailing::Fail;
        ~Restore() { frmFailing::Fail = found; }
    } restore;
    frmFailing::Fail = true;
    EXPECT_THROW(frmFailing::get(), std::runtime_error);
    EXPECT_FALSE(frmFailing::loaded());
    EXPECT_TRUE(ui::Forms().empty());
    frmFailing::Fail = false;
    frmFailing::get();
    EXPECT_TRUE(frmFailing::loaded());
    // One load from the attempt that threw and one from the retry: a failed load doesn't block the
    // next get().
    EXPECT_EQ(steps, (QStringList{"load", "load"}));
}

#include "FormTest.moc"
