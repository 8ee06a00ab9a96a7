// Every way into a work window from the main window: a toolbar button, a menu item, a label of the
// header or a key of its own, and the handler that makes the checks and opens the window. A new window
// joins with a line.
#include "shell/ui/frmGenMain.h"

#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <variant>

namespace {

using Handler = void (frmGenMain::*)();

struct Opener {
    // The control that opens the window, or a key of its own (then no control shows it).
    std::variant<QToolButton*, QAction*, QLabel*, QKeySequence> way;
    Handler open;
    // A key that opens it too; a menu item shows it beside its caption.
    QKeySequence key = {};
};

// A label has no click of its own: a left click on it runs the opener, guarded as a connected handler.
class LabelClick : public QObject {
  public:
    LabelClick(QLabel* label, frmGenMain* main, Handler open) : QObject(label), main_(main), open_(open) {
        label->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            ui::guarded(main_, [this] { (main_->*open_)(); })();
        return false;
    }

  private:
    frmGenMain* main_;
    Handler open_;
};

} // namespace

void frmGenMain::connectOpeners() {
    const Opener openers[] = {
        {cmdPatientList, &frmGenMain::cmdPatientList_Click},
        {cmdCash, &frmGenMain::cmdCash_Click},
        {mnuCashAssessment, &frmGenMain::cmdCash_Click, Qt::Key_F2},
        {cmdPostCharge, &frmGenMain::cmdPostCharge_Click},
        {mnuPostCharge, &frmGenMain::cmdPostCharge_Click, Qt::Key_F3},
        {mCurrentUserRights, &frmGenMain::mCurrentUserRights_Click, Qt::Key_F4},
        {mRevenueAccess, &frmGenMain::mRevenueAccess_Click, Qt::Key_F5},
        {lblRevenue, &frmGenMain::mRevenueAccess_Click},
        {lblDefaultDeptDesc, &frmGenMain::lblDefaultDeptDesc_Click},
        {mnuUserRights, &frmGenMain::mnuUserRights_Click, Qt::Key_F6},
        {mnuModSetting, &frmGenMain::mnuModSetting_Click},
        {mnuLogs, &frmGenMain::mnuLogs_Click},
        {mnuDeparmentalStaff, &frmGenMain::mnuDeparmentalStaff_Click},
        {mnuExit, &frmGenMain::mnuExit_Click},
        {mnuPriceList, &frmGenMain::mnuPriceList_Click},
        {mnuAudit, &frmGenMain::mnuAudit_Click},
        {mnSummary, &frmGenMain::mnSummary_Click},
        {mnuIncomeReportDetailed, &frmGenMain::mnuIncomeReportDetailed_Click},
        {mnuIncomeReportSummart, &frmGenMain::mnuIncomeReportSummart_Click},
        {mnuAssessmentStatus, &frmGenMain::mnuAssessmentStatus_Click},
        {cmdResultEntry, &frmGenMain::cmdResultEntry_Click},
        {mnuResultEntry, &frmGenMain::mnuResultEntry_Click, QKeySequence(Qt::CTRL | Qt::Key_R)},
        {mnuResultInquiry, &frmGenMain::mnuResultInquiry_Click, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {cmdReceivables, &frmGenMain::cmdReceivables_Click},
        {cmdCSRRequest, &frmGenMain::cmdCSRRequest_Click},
        {cmdPharmacy, &frmGenMain::cmdPharmacy_Click},
        {cmdCommunication, &frmGenMain::cmdCommunication_Click},
    };

    for (const Opener& o : openers) {
        QAction* action = nullptr;
        if (auto* const* button = std::get_if<QToolButton*>(&o.way)) {
            if (o.open)
                ui::on(*button, &QToolButton::clicked, this, o.open);
            continue;
        }
        if (auto* const* label = std::get_if<QLabel*>(&o.way)) {
            if (o.open)
                new LabelClick(*label, this, o.open); // owned by the label
            continue;
        }
        if (auto* const* item = std::get_if<QAction*>(&o.way)) {
            action = *item;
        } else {
            action = new QAction(this);
            action->setShortcut(std::get<QKeySequence>(o.way));
        }
        if (!o.key.isEmpty())
            action->setShortcut(o.key);
        if (!action->shortcut().isEmpty()) {
            // The key works wherever the focus is in the main window, also inside its child windows; a
            // disabled item's key does nothing.
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        if (o.open)
            ui::on(action, &QAction::triggered, this, o.open);
    }
}
