// The main window's timers: the pending-request check with the blinking of "Pending Req&uests", the
// discharge-notice check with its announcing character, and the ways into the discharge-notice,
// clearing and staff windows.
#include "shell/ui/frmGenMain.h"

#include "shell/DischargeClearing.h"
#include "core/Module1.h"
#include "shell/ui/frmAddMedTech.h"
#include "shell/ui/frmClearPatient.h"
#include "shell/ui/frmDischargeNotice.h"
#include "platform/agent/Agent.h"
#include "platform/ui/Dialogs.h"
#include "platform/components/clsCurrentUser.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPalette>
#include <QTimer>
#include <QToolButton>

void frmGenMain::initNotices() {
    tmrCheckPending = new QTimer(this);
    tmrCheckPending->setInterval(60000);
    ui::on(tmrCheckPending, &QTimer::timeout, this, &frmGenMain::tmrCheckPending_Timer);
    tmrCheckPending->start();

    tmrPending = new QTimer(this);
    tmrPending->setInterval(1000);
    ui::on(tmrPending, &QTimer::timeout, this, &frmGenMain::tmrPending_Timer);

    // The notice check starts disabled: only its own run, a click on the character and the closing of
    // the notice list start it.
    tmrNotice = new QTimer(this);
    tmrNotice->setInterval(1000);
    // The check traps no errors itself: a failure is shown and ends that run. The check has switched
    // tmrNotice off at its start, so a database that stays down is not reported again every second.
    ui::on(tmrNotice, &QTimer::timeout, this, &frmGenMain::tmrNotice_Timer);

    // No action of its own; the notice code switches it off and on.
    tmrMerlin = new QTimer(this);
    tmrMerlin->setInterval(10000);
    tmrMerlin->start();

    Agent1 = new agent::Agent(this);
    ui::on(Agent1, &agent::Agent::Click, this, &frmGenMain::Agent1_Click);

    // File, above Exit's separator; hidden, and nothing shows it.
    mnuDeparmentalStaff = new QAction("Deparmental Staff", mnuFile);
    mnuDeparmentalStaff->setObjectName("mnuDeparmentalStaff");
    const QList<QAction*> items = mnuFile->actions();
    const qsizetype exit = items.indexOf(mnuExit);
    mnuFile->insertAction(exit > 0 ? items[exit - 1] : nullptr, mnuDeparmentalStaff);
    mnuDeparmentalStaff->setVisible(false);
}

void frmGenMain::LoadCharacter() {
    Agent1->Load("merlin", QDir(agent::CharacterFolder()).filePath("merlin.acs"));
}

// The button's back colour; until the first blink it keeps the style's button face.
void frmGenMain::showPendingColour() {
    if (!pendingBlink_.color())
        return;
    QPalette pal = cmdCommunication->palette();
    pal.setColor(QPalette::Button, *pendingBlink_.color());
    cmdCommunication->setPalette(pal);
    cmdCommunication->setAutoFillBackground(true);
}

void frmGenMain::tmrCheckPending_Timer() {
    const PendingCheckResult r =
        pendingCheck_.run(Module1.CurrentUser->sqlconnection(), Module1.CurrentUser->employeecode());
    if (!r.ok) {
        // tmrCheckPending stays on and the blinking keeps its state; the box comes once per failure series.
        if (r.showError)
            ui::MsgBox(r.error);
        return;
    }
    if (r.pending)
        cmdCommunication->setVisible(true);
    pendingBlink_.onCheck(r.pending);
    if (pendingBlink_.timerEnabled()) {
        if (!tmrPending->isActive())
            tmrPending->start();
        showPendingColour();
    } else {
        tmrPending->stop();
    }
}

void frmGenMain::tmrPending_Timer() {
    pendingBlink_.toggle();
    showPendingColour();
}

void frmGenMain::tmrNotice_Timer() {
    tmrNotice->stop();
    if (DischargeClearing::noticeCount(Module1.CurrentUser->sqlconnection(), Module1.RevenueCode) > 0) {
        tmrMerlin->stop();
        AnnounceDischargeNotice();
        tmrMerlin->start();
    } else {
        tmrMerlin->stop();
        if (agent::Character* merlin = Agent1->Characters("merlin"))
            merlin->Hide();
    }
    tmrNotice->start();
}

void frmGenMain::AnnounceDischargeNotice() {
    agent::Character* merlin = Agent1->Characters("merlin");
    if (!merlin)
        return;
    merlin->Show();
    merlin->setBalloonStyle(1);
    merlin->MoveTo(630, 1);
    merlin->Play("announce");
    merlin->Speak("You have a discharge notice!");
    merlin->Speak("Double Click on the wizard.");
    merlin->setBalloonVisible(false);
    merlin->Play("idle1_1");
}

void frmGenMain::Agent1_Click(const QString& CharacterID, int, int, int, int) {
    if (CharacterID != "merlin")
        return;
    tmrNotice->stop();
    tmrMerlin->stop();
    if (agent::Character* merlin = Agent1->Characters("merlin")) {
        merlin->Stop();
        merlin->Hide();
    }
    frmDischargeNotice::get().Show(ui::vbModal, this);
    if (frmDischargeNotice::Valid()) {
        frmClearPatient& clear = frmClearPatient::get();
        clear.setIdNum(frmDischargeNotice::IdNum());
        clear.Show(ui::vbModal, this);
    }
    tmrNotice_Timer();
}

void frmGenMain::mnuDeparmentalStaff_Click() {
    frmAddMedTech::get().Show(ui::vbModal, this);
}
