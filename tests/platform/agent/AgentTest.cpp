/*
 * Tests the on-screen character: loading its file, carrying out its requests and reporting clicks
 * on it. Load registers a character under the caller's ID and leaves it hidden. Show, MoveTo,
 * Speak and Hide only join a queue that advances while the event loop runs, so the tests wait with
 * waitFor before looking at the outcome. StopAll and setBalloonVisible take effect at once and are
 * checked without waiting.
 */
#include "platform/agent/Agent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString shipped() {
    return QString(GC_SOURCE_DIR) + "/assets/merlin.acs";
}

QImage smallPicture() {
    QImage img(8, 8, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels; filling it gives the encoded file a defined content.
    img.fill(Qt::blue);
    return img;
}

// Lets the event loop run until the condition holds or the time is up.
template <class F> bool waitFor(F condition, int ms) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds succeeds without running
    // any events, and one met during the last pass still counts. The 20 is only the upper limit in
    // milliseconds for a single pass.
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void click(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint local) {
    const QPointF global = w->mapToGlobal(QPointF(local));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, button, button, mods);
    // sendEvent delivers at once and does not take the event over, so it may live on the stack. No
    // release follows: the press alone has to raise Click.
    QApplication::sendEvent(w, &press);
}

} // namespace

TEST(Agent, LoadsTheShippedCharacterHidden) {
    agent::Agent agent1;
    agent::Character& merlin = agent1.Load("merlin", shipped());
    EXPECT_EQ(merlin.ID(), "merlin");
    EXPECT_EQ(merlin.Name(), "Merlin");
    // The ID is the one given to Load, while the name "Merlin" comes from the file; look-ups go by
    // the ID.
    EXPECT_EQ(agent1.Characters("merlin"), &merlin);
    EXPECT_EQ(agent1.Characters("genie"), nullptr);
    EXPECT_FALSE(merlin.Visible());
}

// Every file that is not a character raises an error with a description; nothing is loaded.
TEST(Agent, RefusesMissingAndUnreadableFiles) {
    QTemporaryDir dir;
    // A character file is a text header, a blank line and the picture. Cutting after the first
    // "\n\n" leaves the picture alone, so "noname" and "wrongmagic" differ from a good file only
    // in their header.
    const QByteArray good = agent::CharacterFile::encode("Merlin", smallPicture());
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"empty.acs", ""},
        {"text.acs", "hello world\n"},
        {"noname.acs", "GC-CHARACTER 1\n\n" + good.mid(good.indexOf("\n\n") + 2)},
        {"wrongmagic.acs", "GC-CHARACTER 2\nName: Merlin\n\n" + good.mid(good.indexOf("\n\n") + 2)},
        {"nopicture.acs", "GC-CHARACTER 1\nName: Merlin\n\nnot a png"},
    };
    for (const auto& [name, bytes] : files) {
        // The file object goes out of scope at the end of each pass, which flushes and closes the
        // file before Load reads it.
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    agent::Agent agent1;
    for (const char* name :
         {"missing.acs", "empty.acs", "text.acs", "noname.acs", "wrongmagic.acs", "nopicture.acs"}) {
        SCOPED_TRACE(name);
        try {
            agent1.Load("merlin", dir.filePath(name));
            ADD_FAILURE() << "loaded";
        } catch (const agent::Error& e) {
            EXPECT_TRUE(e.Description.contains(name));
        }
    }
    EXPECT_EQ(agent1.Characters("merlin"), nullptr);
}

// Requests run in the order queued, one after another, while the caller goes on at once.
TEST(Agent, CarriesOutQueuedRequestsInOrder) {
    agent::Agent agent1;
    agent::Character& merlin = agent1.Load("merlin", shipped());
    merlin.setBalloonStyle(1);
    merlin.Show();
    merlin.MoveTo(630, 1);
    merlin.Speak("You have a discharge notice!");
    EXPECT_GT(merlin.PendingRequests(), 0u);
    // The text belongs to the last of the three requests, so once it shows, Show and MoveTo are
    // done and can be checked without another wait.
    EXPECT_TRUE(waitFor([&] { return merlin.BalloonText() == "You have a discharge notice!"; }, 3000));
    EXPECT_TRUE(merlin.Visible());
    EXPECT_EQ(merlin.Position(), QPoint(630, 1));

    merlin.setBalloonVisible(false); // at once, without waiting for the speech to end
    EXPECT_FALSE(merlin.BalloonVisible());

    merlin.Play("announce");
    merlin.Speak("Double Click on the wizard.");
    merlin.Hide();
    merlin.StopAll(); // drops the queue and the current request
    EXPECT_EQ(merlin.PendingRequests(), 0u);
    // Still visible because the Hide queued above was dropped before its turn.
    EXPECT_TRUE(merlin.Visible());

    merlin.setBalloonStyle(0); // balloon off: speaking shows no text
    merlin.Speak("quiet");
    merlin.Hide();
    // Hide stands behind Speak in the queue, so the character vanishing proves that the speech has
    // had its turn.
    EXPECT_TRUE(waitFor([&] { return !merlin.Visible(); }, 5000));
    EXPECT_TRUE(merlin.BalloonText().isEmpty());
}

TEST(Agent, ClickCarriesTheCharacterId) {
    agent::Agent agent1;
    agent::Character& merlin = agent1.Load("merlin", shipped());
    // The same file is loaded under a second ID, so only the ID can tell the two characters'
    // clicks apart.
    agent::Character& other = agent1.Load("genie", shipped());
    std::vector<std::tuple<QString, int, int>> clicks;
    QObject::connect(&agent1, &agent::Agent::Click, [&](const QString& id, int button, int shift, int, int) {
        clicks.emplace_back(id, button, shift);
    });
    merlin.window()->move(100, 200);
    merlin.window()->show();
    other.window()->show();
    click(merlin.window(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 7));
    click(other.window(), Qt::RightButton, Qt::ControlModifier, QPoint(1, 1));
    // Buttons are reported as 1 for left and 2 for right, and the modifiers as 1 for Shift and 2
    // for Ctrl, not as Qt's own modifier flags.
    const std::vector<std::tuple<QString, int, int>> expected = {{"merlin", 1, 1}, {"genie", 2, 2}};
    EXPECT_EQ(clicks, expected);
}
