#include "core/CoreFixture.h"
#include "shell/ui/frmClearPatient.h"
#include "shell/ui/frmDischargeNotice.h"
#include "platform/agent/Agent.h"
#include "platform/ui/ListView.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "platform/components/clsPatientSearch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace coretest;
using testsupport::ScriptedDialogs;

namespace {

// E100 works with the laboratory; two laboratory requests wait, an x-ray one is for another user.
const QString RequestsSql = R"SQL(
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName) VALUES ('E100', 'LB', 'LABORATORY');
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, HospNum, RevenueID, ItemID, RecordStatus) VALUES
  ('R1', '5001', 'H1', 'LB', 'CBC', NULL), ('R2', '5002', 'H2', 'LB', 'FBS', ''), ('R3', '5003', 'H3', 'XR', 'CXR', NULL);
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'DELA CRUZ', 'JUAN');
INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, HospNum, RoomID, NoticeDate, DischargeNurse, RECORDSTATUS) VALUES
  ('5001', 'H1', '301', '2026-12-14 09:30:00', 'NURSE AMY', 'F');
)SQL";

const QColor LightGrey(224, 224, 224);
const QColor White(255, 255, 255);

class PendingButtonTest : public ::testing::Test {
  protected:
    void open(const QString& sql) {
        connection = hospital(sql);
        signInAs(connection);
        Module1.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
        Module1.PatientSearch->InitConnection(*connection, "");
        Module1.RevenueCode = "LB";
        main = &frmGenMain::get();
    }
    void TearDown() override {
        closeEverything();
        testsupport::flushDeletes();
    }
    // The colour the button shows: its own while it blinks, none (the button face) before.
    std::optional<QColor> shown() const {
        if (!main->cmdCommunication->autoFillBackground())
            return std::nullopt;
        return main->cmdCommunication->palette().color(QPalette::Button);
    }
    void closeRequests() {
        connection->execute("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X'", db::Params{});
    }

    std::shared_ptr<db::Connection> connection;
    frmGenMain* main = nullptr;
};

} // namespace

TEST_F(PendingButtonTest, BlinksFromTheOpeningWhileRequestsWaitAndStopsInItsLastColour) {
    open(RequestsSql);
    // The load ran the check once: the first toggle from the button face gives light grey.
    EXPECT_TRUE(main->cmdCommunication->isVisible());
    EXPECT_TRUE(main->tmrPending->isActive());
    EXPECT_EQ(main->tmrPending->interval(), 1000);
    EXPECT_EQ(shown(), LightGrey);
    EXPECT_TRUE(main->tmrCheckPending->isActive());
    EXPECT_EQ(main->tmrCheckPending->interval(), 60000);

    main->tmrPending_Timer();
    EXPECT_EQ(shown(), White);
    main->tmrCheckPending_Timer(); // still waiting: one toggle at once
    EXPECT_EQ(shown(), LightGrey);
    main->tmrPending_Timer();
    EXPECT_EQ(shown(), White);

    closeRequests();
    main->tmrCheckPending_Timer();
    EXPECT_FALSE(main->tmrPending->isActive());
    EXPECT_EQ(shown(), White);
    EXPECT_TRUE(main->cmdCommunication->isVisible());
}

TEST_F(PendingButtonTest, NothingWaitingLeavesTheButtonFace) {
    open(RequestsSql + "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X';");
    EXPECT_FALSE(main->tmrPending->isActive());
    EXPECT_EQ(shown(), std::nullopt);
    EXPECT_TRUE(main->cmdCommunication->isVisible());
    EXPECT_TRUE(main->cmdCommunication->isEnabled());
}

// While the database stays unreachable the 60-second check shows its error once; after a success it
// shows the next failure again. The blinking keeps its state meanwhile.
TEST_F(PendingButtonTest, AFailingCheckIsShownOnce) {
    open(RequestsSql);
    connection->execute("ALTER TABLE STATION..tbNursePendingCount RENAME TO tbGone", db::Params{});
    ScriptedDialogs dialogs;
    main->tmrCheckPending_Timer();
    main->tmrCheckPending_Timer();
    main->tmrCheckPending_Timer();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last().prompt.contains("tbNursePendingCount", Qt::CaseInsensitive))
        << dialogs.last().prompt.toStdString();
    EXPECT_EQ(dialogs.last().buttons, ui::vbOKOnly);
    EXPECT_EQ(dialogs.last().title, "");
    EXPECT_TRUE(main->tmrCheckPending->isActive());
    EXPECT_TRUE(main->tmrPending->isActive());

    connection->execute("ALTER TABLE tbGone RENAME TO STATION..tbNursePendingCount", db::Params{});
    main->tmrCheckPending_Timer();
    EXPECT_EQ(dialogs.messages().size(), 1u);
    connection->execute("ALTER TABLE STATION..tbNursePendingCount RENAME TO tbGone", db::Params{});
    main->tmrCheckPending_Timer();
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

TEST_F(PendingButtonTest, TheNoticeCheckStartsDisabledAndTheCharacterHidden) {
    open(RequestsSql);
    agent::Character* merlin = main->Agent1->Characters("merlin");
    ASSERT_NE(merlin, nullptr);
    EXPECT_FALSE(merlin->Visible());
    EXPECT_FALSE(main->tmrNotice->isActive());
    EXPECT_TRUE(main->tmrMerlin->isActive());
    EXPECT_EQ(main->tmrMerlin->interval(), 10000);

    // One run with an open notice: the character comes and the check goes on every second.
    main->tmrNotice_Timer();
    EXPECT_TRUE(merlin->Visible());
    EXPECT_GT(merlin->PendingRequests(), 0u);
    EXPECT_TRUE(main->tmrNotice->isActive());
    EXPECT_TRUE(main->tmrMerlin->isActive());

    // Cleared: the next run hides it and leaves tmrMerlin off.
    connection->execute("INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, RevenueID, ClearDate) "
                        "VALUES ('5001', 'LB', '2026-12-14 10:00:00')",
                        db::Params{});
    merlin->StopAll();
    main->tmrNotice_Timer();
    EXPECT_TRUE(main->tmrNotice->isActive());
    EXPECT_FALSE(main->tmrMerlin->isActive());
    merlin->StopAll(); // what was queued before the hide
    EXPECT_FALSE(merlin->Visible());
}

// The announcement as the user sees it: the character comes to the top of the screen, plays its
// announcement, says its two lines one after the other and goes idle without a balloon. Each request is
// ended at once (Stop), so the queue is walked without waiting for its timing.
TEST_F(PendingButtonTest, TheAnnouncementSaysItsTwoLinesInOrder) {
    open(RequestsSql);
    agent::Character* merlin = main->Agent1->Characters("merlin");
    ASSERT_NE(merlin, nullptr);
    main->tmrNotice_Timer();
    QStringList said, played;
    for (int step = 0; merlin->PendingRequests() > 0 && step < 20; ++step) {
        if (!merlin->BalloonText().isEmpty() && (said.isEmpty() || said.last() != merlin->BalloonText()))
            said << merlin->BalloonText();
        if (!merlin->CurrentAnimation().isEmpty() &&
            (played.isEmpty() || played.last() != merlin->CurrentAnimation()))
            played << merlin->CurrentAnimation();
        merlin->Stop();
    }
    EXPECT_EQ(said, (QStringList{"You have a discharge notice!", "Double Click on the wizard."}));
    EXPECT_EQ(played, (QStringList{"announce", "idle1_1"}));
    EXPECT_EQ(merlin->PendingRequests(), 0u);
    EXPECT_TRUE(merlin->Visible());
    EXPECT_EQ(merlin->Position(), QPoint(630, 1));
    EXPECT_EQ(merlin->BalloonText(), "");
}

TEST_F(PendingButtonTest, AClickOnAnotherCharacterChangesNothing) {
    open(RequestsSql);
    ScriptedDialogs dialogs; // a window opened now would fail the test
    main->Agent1_Click("genie", 1, 0, 10, 10);
    main->Agent1_Click("Merlin", 1, 0, 10, 10);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(frmDischargeNotice::loaded());
    EXPECT_FALSE(main->tmrNotice->isActive());
    EXPECT_TRUE(main->tmrMerlin->isActive());
}

// A click on merlin opens the notice list; closed without a choice, no clearing window follows and the
// notice check runs at once and then every second.
TEST_F(PendingButtonTest, AClickOnMerlinOpensTheNoticesAndRestartsTheCheck) {
    open(RequestsSql);
    ScriptedDialogs dialogs;
    bool tmrNoticeOffWhileOpen = false;
    dialogs.onModal([&](QWidget* w) {
        auto* notice = static_cast<frmDischargeNotice*>(w);
        tmrNoticeOffWhileOpen = !main->tmrNotice->isActive() && !main->tmrMerlin->isActive();
        ASSERT_EQ(notice->lvwRequest->count(), 1);
        notice->cmdClose->click();
    });
    main->Agent1_Click("merlin", 1, 0, 10, 10);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().prompt, "Discharge Notice");
    EXPECT_TRUE(tmrNoticeOffWhileOpen);
    EXPECT_FALSE(frmDischargeNotice::Valid());
    EXPECT_TRUE(main->tmrNotice->isActive());
    // The notice is still open: announced again once the queued requests have run.
    agent::Character* merlin = main->Agent1->Characters("merlin");
    QElapsedTimer t;
    t.start();
    while (!merlin->Visible() && t.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(merlin->Visible());
}

// A click on merlin and a patient without pending requests chosen: the clearing window opens with the
// notice's ID number.
TEST_F(PendingButtonTest, ChoosingAFreePatientOpensTheClearingWindowWithHisNotice) {
    open(RequestsSql + R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName) VALUES ('H4', 'LIM', 'TOM');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID) VALUES ('5004', 'H4', '304');
INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, HospNum, RoomID, NoticeDate, DischargeNurse, RECORDSTATUS) VALUES
  ('5004', 'H4', '304', '2026-12-14 10:00:00', 'NURSE BEN', 'F');
)SQL");
    ScriptedDialogs dialogs;
    QStringList shown;
    dialogs.onModal([&](QWidget* w) {
        auto* notice = static_cast<frmDischargeNotice*>(w);
        shown << "notices";
        for (int i = 0; i < notice->lvwRequest->count(); ++i)
            if (notice->lvwRequest->item(i)->text(2) == "5004")
                notice->lvwRequest->userDblClick(notice->lvwRequest->item(i));
    });
    dialogs.onModal([&](QWidget* w) {
        auto* clear = static_cast<frmClearPatient*>(w);
        shown << "clearing " + clear->txtAdmNo->text() + " " + clear->txtSname->text();
        clear->cmdIgnore->click();
    });
    main->Agent1_Click("merlin", 1, 0, 10, 10);
    EXPECT_EQ(shown, (QStringList{"notices", "clearing 5004 LIM"}));
    EXPECT_TRUE(main->tmrNotice->isActive());
}

// A failing notice check is shown and ends that run: the check stays off instead of failing every second.
TEST_F(PendingButtonTest, AFailingNoticeCheckIsShownAndStopsThePolling) {
    open(RequestsSql);
    connection->execute("ALTER TABLE STATION..TBNURSEDISCHARGENOTICE RENAME TO tbGone", db::Params{});
    ScriptedDialogs dialogs;
    dialogs.onModal([](QWidget* w) { static_cast<frmDischargeNotice*>(w)->cmdClose->click(); });
    emit main->Agent1->Click("merlin", 1, 0, 10, 10);
    ASSERT_EQ(dialogs.messages().size(), 3u);
    EXPECT_TRUE(dialogs.messages()[0].prompt.contains("TBNURSEDISCHARGENOTICE",
                                                      Qt::CaseInsensitive)); // the list's load
    EXPECT_EQ(dialogs.messages()[1].kind, ScriptedDialogs::Kind::Modal);
    EXPECT_TRUE(
        dialogs.messages()[2].prompt.contains("TBNURSEDISCHARGENOTICE", Qt::CaseInsensitive)); // the check
    EXPECT_FALSE(main->tmrNotice->isActive());
}
