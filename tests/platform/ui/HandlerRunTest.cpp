#include "platform/ui/Form.h"
#include "platform/ui/Wait.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <functional>

using testsupport::ScriptedDialogs;

namespace {

// A window whose Save and Save/Print let events run before they write, as the entry windows' saves do
// (by DoEvents, or by a modal window that waits with the events running), or write at once.
class frmBusy : public ui::Form<frmBusy> {
  public:
    frmBusy() {
        txtCode = new QLineEdit(this);
        txtCode->setGeometry(10, 10, 100, 20);
        cmdSave = new QPushButton("&Save", this);
        cmdSave->setGeometry(10, 40, 80, 25);
        cmdSavePrint = new QPushButton("Save/&Print", this);
        cmdSavePrint->setGeometry(100, 40, 80, 25);
        ui::on(cmdSave, &QPushButton::clicked, this, &frmBusy::cmdSave_Click);
        ui::on(cmdSavePrint, &QPushButton::clicked, this, &frmBusy::cmdSave_Click);
    }
    enum Wait { DoEvents, Modal, Nothing };
    void cmdSave_Click() {
        if (Waits == Modal) {
            QWidget ask;
            ui::showModal(&ask, this);
        } else if (Waits == DoEvents) {
            ui::DoEvents();
        }
        Saved << txtCode->text();
        if (DuringSave)
            DuringSave();
        if (UnloadAfterSave)
            Unload();
    }

    QLineEdit* txtCode;
    QPushButton* cmdSave;
    QPushButton* cmdSavePrint;
    Wait Waits = DoEvents;
    bool UnloadAfterSave = false;
    std::function<void()> DuringSave;
    static inline QStringList Saved; // what the saves wrote, also once the window is gone
};

// Another window, open beside it.
class frmBeside : public ui::Form<frmBeside> {
  public:
    frmBeside() {
        cmdOK = new QPushButton("OK", this);
        cmdOK->setGeometry(10, 10, 80, 25);
        ui::on(cmdOK, &QPushButton::clicked, this, [this] { ++Clicks; });
    }
    QPushButton* cmdOK;
    int Clicks = 0;
};

class HandlerRun : public ::testing::Test {
  protected:
    void SetUp() override {
        frmBusy::get().Show();
        frmBusy::get().txtCode->setText("A1");
        frmBeside::get().Show();
    }
    void TearDown() override { testsupport::closeAllWindows(); }
    ScriptedDialogs dialogs;
};

// A second click on Save or Save/Print, queued before the save lets events run or while it writes, does
// nothing: the save runs once and the window is left as the one save leaves it. The window beside it and
// the timers go on.
TEST_F(HandlerRun, ASaveThatLetsEventsRunIsNotEnteredAgain) {
    struct Case {
        const char* name;
        frmBusy::Wait waits;
        bool queuedWhileWriting; // else before the save lets events run
        bool unloads;
    } cases[] = {
        {"DoEvents, queued before", frmBusy::DoEvents, false, false},
        {"DoEvents, queued while writing", frmBusy::DoEvents, true, false},
        {"DoEvents, the save unloads its window", frmBusy::DoEvents, false, true},
        {"modal window, queued before", frmBusy::Modal, false, false},
        {"modal window, queued while writing, the save unloads", frmBusy::Modal, true, true},
        {"nothing let run, queued while writing", frmBusy::Nothing, true, false},
        {"nothing let run, queued while writing, the save unloads", frmBusy::Nothing, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmBusy& w = frmBusy::get();
        w.Show();
        w.txtCode->setText("A1");
        w.Waits = c.waits;
        w.UnloadAfterSave = c.unloads;
        frmBeside& beside = frmBeside::get();
        beside.Clicks = 0;
        if (c.waits == frmBusy::Modal) // the modal window waits with the events running
            dialogs.onModal([](QWidget*) { testsupport::runEvents(); });
        bool timerRan = false;
        const auto queue = [&] {
            testsupport::queueClick(w.cmdSave);
            testsupport::queueClick(w.cmdSavePrint);
            QCoreApplication::postEvent(w.txtCode,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "X"));
            testsupport::queueClick(beside.cmdOK);
            QTimer::singleShot(0, [&timerRan] { timerRan = true; });
        };
        w.DuringSave = c.queuedWhileWriting ? std::function<void()>(queue) : nullptr;
        if (!c.queuedWhileWriting)
            queue();
        QPointer<frmBusy> window = &w;
        frmBusy::Saved.clear();
        testsupport::click(w.cmdSave);
        testsupport::runEvents();
        EXPECT_EQ(frmBusy::Saved, QStringList{"A1"});
        EXPECT_EQ(frmBusy::loaded(), !c.unloads);
        // A key typed while a save let events run is not taken; one typed ahead of a save that let nothing
        // run arrives after it.
        if (window)
            EXPECT_EQ(window->txtCode->text(), c.waits == frmBusy::Nothing ? "A1X" : "A1");
        EXPECT_EQ(beside.Clicks, 1);
        EXPECT_TRUE(timerRan);
        testsupport::flushDeletes();
        if (window) {
            // The window answers the next click.
            window->DuringSave = nullptr;
            window->Waits = frmBusy::Nothing;
            testsupport::click(window->cmdSavePrint);
            EXPECT_EQ(frmBusy::Saved, (QStringList{"A1", window->txtCode->text()}));
        }
    }
}

// A click the window system stamped while the save ran, but delivered only after it (the save let nothing
// run), is let go with it; a key typed ahead meanwhile arrives, and a click stamped after the save is the
// user's next one.
TEST_F(HandlerRun, AClickStampedWhileTheSaveRanIsLetGoAfterIt) {
    frmBusy& w = frmBusy::get();
    w.Waits = frmBusy::Nothing;
    w.DuringSave = [] { QThread::msleep(20); };
    frmBusy::Saved.clear();
    const auto fromTheWindowSystem = [](QWidget* target, QInputEvent&& e, ulong stamp) {
        e.setTimestamp(stamp);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::instance()->notify(target, &e);
    };
    const auto clickAt = [&](QWidget* button, ulong stamp) {
        const QPointF at = QRectF(button->rect()).center();
        const QPointF screen = button->mapToGlobal(at);
        fromTheWindowSystem(button,
                            QMouseEvent(QEvent::MouseButtonPress, at, screen, Qt::LeftButton, Qt::LeftButton,
                                        Qt::NoModifier),
                            stamp);
        fromTheWindowSystem(button,
                            QMouseEvent(QEvent::MouseButtonRelease, at, screen, Qt::LeftButton, Qt::NoButton,
                                        Qt::NoModifier),
                            stamp);
    };
    // The window system's clock, in milliseconds, running with the program's.
    const ulong now = static_cast<ulong>(QDateTime::currentMSecsSinceEpoch() % 0x40000000);
    clickAt(w.cmdSave, now);
    ASSERT_EQ(frmBusy::Saved, QStringList{"A1"});
    clickAt(w.cmdSave, now + 1); // the double click's second, 1 ms after the first
    fromTheWindowSystem(w.txtCode, QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "X"), now + 2);
    EXPECT_EQ(frmBusy::Saved, QStringList{"A1"});
    EXPECT_EQ(w.txtCode->text(), "A1X");
    clickAt(w.cmdSavePrint, static_cast<ulong>(QDateTime::currentMSecsSinceEpoch() % 0x40000000) + 1);
    EXPECT_EQ(frmBusy::Saved, (QStringList{"A1", "A1X"}));
}

// While the save runs, the window manager does not close its window; what the save's own code does to it
// (typing into a box, clicking a button of it) is not a user's and goes on.
TEST_F(HandlerRun, TheWindowManagerDoesNotCloseAWindowWhileItsSaveRuns) {
    frmBusy& w = frmBusy::get();
    QPointer<frmBusy> window = &w;
    int ownClicks = 0;
    auto* cmdOwn = new QPushButton("Own", &w);
    ui::on(cmdOwn, &QPushButton::clicked, &w, [&ownClicks] { ++ownClicks; });
    bool openAfterSave = false;
    w.DuringSave = [&] {
        openAfterSave = frmBusy::loaded() && window->isVisible();
        testsupport::type(window->txtCode, "B");
        cmdOwn->click();
    };
    // The close box clicked while the save lets events run: the window manager's close arrives.
    QTimer::singleShot(0, [&w] {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QCoreApplication::instance()->notify(&w, &close);
    });
    testsupport::click(w.cmdSave);
    EXPECT_TRUE(openAfterSave);
    ASSERT_TRUE(frmBusy::loaded());
    EXPECT_EQ(w.txtCode->text(), "A1B");
    EXPECT_EQ(ownClicks, 1);
    // Once the save has ended, the close box closes it.
    w.close();
    EXPECT_FALSE(frmBusy::loaded());
}

} // namespace
