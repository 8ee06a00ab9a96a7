/*
 * Lists the discharge notices of the working revenue and lets the user pick the patient to clear.
 * Loading the form silences the announcing character and its timers, empties the previous result
 * and fills the list; unloading starts the notice timer again. The choice is left in the static
 * idNum_ and valid_, which outlive the window. A caller must look at Valid() before using IdNum(),
 * because a refused choice leaves its number behind with valid_ false.
 */
#include "shell/ui/frmDischargeNotice.h"

#include "shell/DischargeClearing.h"
#include "core/Module1.h"
#include "shell/ui/frmGenMain.h"
#include "platform/agent/Agent.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"
#include "platform/components/clsCurrentUser.h"

#include <QPainter>
#include <QTimer>

#include <exception>

namespace {

// The status pictures of the list and the legend: a green tick for a cleared patient, an amber ring
// for one not cleared yet.
QIcon statusIcon(bool cleared) {
    QPixmap pm(16, 16);
    // A new QPixmap has undefined contents, so it is cleared before the drawing; the corners
    // around the circle stay transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (cleared) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 140, 60));
        p.drawEllipse(1, 1, 14, 14);
        p.setPen(QPen(Qt::white, 2));
        p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 5)}));
    } else {
        p.setPen(QPen(QColor(220, 120, 0), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(3, 3, 10, 10);
    }
    return QIcon(pm);
}

} // namespace

frmDischargeNotice::frmDischargeNotice() {
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle("Discharge Notice");
    // Wide enough for the five columns (9,420 twips), the list's frame and its scroll bar.
    ui::place(this, 0, 0, 10140, 5400);
    setFixedSize(size());

    lvwRequest = new ui::ListView(this);
    ui::place(lvwRequest, 120, 120, 9900, 4200);
    cmdSelect = new QPushButton("&Select", this);
    ui::place(cmdSelect, 7380, 4440, 1215, 420);
    cmdClose = new QPushButton("&Close", this);
    ui::place(cmdClose, 8805, 4440, 1215, 420);
    ui::setCancel(cmdClose);

    auto* legend = new QLabel("Legend:", this);
    ui::place(legend, 120, 4980, 735, 255);
    imgClear = new QLabel(this);
    ui::place(imgClear, 900, 4980, 240, 240);
    auto* lblClear = new QLabel("Cleared", this);
    ui::place(lblClear, 1200, 4980, 900, 255);
    imgOpen = new QLabel(this);
    ui::place(imgOpen, 2160, 4980, 240, 240);
    auto* lblOpen = new QLabel("Not Cleared", this);
    ui::place(lblOpen, 2460, 4980, 1200, 255);

    imlStatus["clear"] = statusIcon(true);
    imlStatus["open"] = statusIcon(false);

    ui::on(cmdSelect, &QPushButton::clicked, this, &frmDischargeNotice::cmdSelect_Click);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmDischargeNotice::cmdClose_Click);
    ui::on(lvwRequest, &ui::ListView::DblClick, this, &frmDischargeNotice::lvwRequest_DblClick);
    lvwRequest->setEnterDblClicks(true); // a patient is chosen from the keyboard too
}

void frmDischargeNotice::Form_Load() {
    // While the list is open the announcements stop; closing it restarts the notice check.
    if (frmGenMain::loaded()) {
        frmGenMain& main = frmGenMain::get();
        // Both the agent control and the character may be absent; the timers below are stopped in
        // either case.
        if (agent::Character* merlin = main.Agent1 ? main.Agent1->Characters("merlin") : nullptr) {
            merlin->StopAll();
            merlin->Hide();
        }
        main.tmrMerlin->stop();
        main.tmrNotice->stop();
    }
    // Reset at each load, so that closing the window by its frame counts as no choice and does not
    // repeat the last one.
    idNum_.clear();
    valid_ = false;

    QString failure;
    {
        ui::WaitCursor wait;
        lvwRequest->clearItems();
        // The columns are removed and added again, so a second load does not double them. Their
        // order matters: cmdSelect_Click reads the admission number by its position.
        lvwRequest->setColumnCount(0);
        lvwRequest->addColumn("Patient", 3000);
        lvwRequest->addColumn("Room", 1440);
        lvwRequest->addColumn("Adm. #", 1440);
        lvwRequest->addColumn("Discharge Nurse", 1440);
        lvwRequest->addColumn("Notice Time", 2100);
        try {
            // The patient's name is column 0 and the braces fill columns 1 to 4 in the order of
            // the headings above.
            for (const DischargeClearing::NoticeRow& r :
                 DischargeClearing::loadNotices(Module1.CurrentUser->sqlconnection(), Module1.RevenueCode))
                lvwRequest->addItem(r.PatientName, {r.RoomID, r.IdNum, r.DischargeNurse, r.NoticeTime},
                                    imlStatus[r.cleared ? "clear" : "open"]);
        } catch (const std::exception& e) {
            // Rows added before the failure stay in the list.
            failure = ui::errorText(e); // shown with the normal pointer back
        }
    }
    if (!failure.isEmpty())
        ui::MsgBox(failure);
    imgClear->setPixmap(imlStatus["clear"].pixmap(16, 16));
    imgOpen->setPixmap(imlStatus["open"].pixmap(16, 16));
}

// Runs for a choice and a cancel alike. Only the notice timer is started; tmrMerlin stays stopped
// here.
void frmDischargeNotice::Form_Unload(int&) {
    if (frmGenMain::loaded())
        frmGenMain::get().tmrNotice->start();
}

bool frmDischargeNotice::CheckPending(const QString& idNum) {
    return DischargeClearing::checkPending(Module1.CurrentUser->sqlconnection(), idNum, Module1.RevenueCode);
}

void frmDischargeNotice::cmdSelect_Click() {
    QTreeWidgetItem* item = lvwRequest->SelectedItem();
    if (!item)
        return;
    // Column 2 is "Adm. #", counted from Patient as 0. It is stored before the check, so the
    // number alone does not mean that the choice was accepted.
    idNum_ = item->text(2);
    try {
        // A patient with pending requests is refused and the window stays open for another choice.
        if (CheckPending(idNum_)) {
            ui::MsgBox("Sorry, but you cannot clear patient with pending requests.\nPlease process the "
                       "request/s first.",
                       ui::vbInformation, "With Pending");
            valid_ = false;
            return;
        }
    } catch (const std::exception& e) {
        // A check that could not be made counts as a refusal: valid_ is still false, since it
        // becomes true only just before the window unloads.
        ui::MsgBox(ui::errorText(e));
        return;
    }
    valid_ = true;
    Unload();
}

void frmDischargeNotice::cmdClose_Click() {
    // Both results are cleared, because an earlier refused choice may have left its number in
    // idNum_.
    idNum_.clear();
    valid_ = false;
    Unload();
}
