/*
 * Collects a period and a revenue scope, checks them, and opens the matching report in the viewer.
 * ShowFor sets the report family, lets OpenAfresh reset the dialog and then shows it modally. The
 * two options drive scope_ and the enabled state of the revenue boxes and Ok; with a single
 * revenue, Ok stays off until the search hands a revenue to RevenueSelected. cmdOK_Click then
 * builds the report call from the fields, opens the report, closes the dialog and shows the
 * viewer, in that order.
 */
#include "admin/ui/frmAuditReport.h"

#include "admin/AuditReport.h"
#include "admin/ui/frmSearchRevenue.h"
#include "core/Module1.h"
#include "core/modFunctions.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"

#include <QTimer>

#include <optional>

namespace {
// The left of the boxes; the single-revenue option moves there when it is the only one.
constexpr int ValueLeft = 2070;
} // namespace

frmAuditReport::frmAuditReport() {
    setObjectName(QStringLiteral("frmAuditReport"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::place(this, 0, 0, 6300, 3135);
    setFixedSize(size());

    Frame1 = new QGroupBox(this);
    ui::place(Frame1, 120, 60, 6060, 2400);

    auto label = [this](QLabel*& l, const char* caption, int left, int top, int width) {
        l = new QLabel(QString::fromUtf8(caption), Frame1);
        ui::place(l, left, top, width, 255);
    };
    label(lblReportDate, "Report Date", 240, 360, 1695);
    for (int i = 0; i < 2; ++i) {
        dtpPeriod[i] = new ui::DatePicker(Frame1);
        dtpPeriod[i]->setObjectName(QStringLiteral("dtpPeriod%1").arg(i));
    }
    ui::place(dtpPeriod[0], ValueLeft, 300, 1620, 315);
    label(lblTo, "to", 3810, 360, 255);
    ui::place(dtpPeriod[1], 4200, 300, 1620, 315);

    label(lblCategory, "Category", 240, 840, 1695);
    optSingle = new QRadioButton(QStringLiteral("Single Revenue"), Frame1);
    optSingle->setObjectName(QStringLiteral("optSingle"));
    ui::place(optSingle, 4020, 810, 1800, 315);
    optAll = new QRadioButton(QStringLiteral("All Revenues"), Frame1);
    optAll->setObjectName(QStringLiteral("optAll"));
    ui::place(optAll, ValueLeft, 810, 1800, 315);

    label(lblRevenueID, "RevenueID", 240, 1320, 1695);
    txtRevenueID = new QLineEdit(Frame1);
    txtRevenueID->setObjectName(QStringLiteral("txtRevenueID"));
    ui::place(txtRevenueID, ValueLeft, 1260, 1215, 315);
    cmdRevenueSearch = new QPushButton(QStringLiteral("..."), Frame1);
    cmdRevenueSearch->setObjectName(QStringLiteral("cmdRevenueSearch"));
    ui::place(cmdRevenueSearch, 3330, 1260, 375, 315);

    label(lblDescription, "Description", 240, 1800, 1695);
    txtDescription = new QLineEdit(Frame1);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setReadOnly(true);
    ui::place(txtDescription, ValueLeft, 1740, 3750, 315);

    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    ui::place(cmdOK, 3300, 2580, 1335, 405);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    ui::place(cmdCancel, 4800, 2580, 1335, 405);
    ui::setCancel(cmdCancel);

    setTabOrder(dtpPeriod[0], dtpPeriod[1]);
    setTabOrder(dtpPeriod[1], optAll);
    setTabOrder(optAll, optSingle);
    setTabOrder(optSingle, txtRevenueID);
    setTabOrder(txtRevenueID, cmdRevenueSearch);
    setTabOrder(cmdRevenueSearch, txtDescription);
    setTabOrder(txtDescription, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    ui::upperCase(txtRevenueID);
    ui::onKeyPress(txtRevenueID, [this](int& KeyAscii) { txtRevenueID_KeyPress(KeyAscii); });
    // textEdited fires for the user's typing only, not for setText, so the code that
    // RevenueSelected fills in does not switch Ok off again.
    ui::on(txtRevenueID, &QLineEdit::textEdited, this, &frmAuditReport::txtRevenueID_Change);
    // toggled fires for the option that goes off as well as for the one that comes on; only the
    // latter may set the scope.
    ui::on(optSingle, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optSingle_Click();
    });
    ui::on(optAll, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optAll_Click();
    });
    ui::on(cmdRevenueSearch, &QPushButton::clicked, this, &frmAuditReport::cmdRevenueSearch_Click);
    ui::on(cmdOK, &QPushButton::clicked, this, &frmAuditReport::cmdOK_Click);
    ui::on(cmdCancel, &QPushButton::clicked, this, &frmAuditReport::cmdCancel_Click);
}

void frmAuditReport::ShowFor(const QString& settingType, QWidget* owner) {
    frmAuditReport& w = get();
    // The family has to be set before OpenAfresh, which takes the caption and the choice of scopes
    // from it.
    w.setSettingType(settingType);
    w.OpenAfresh();
    w.Show(ui::vbModal, owner);
}

void frmAuditReport::OpenAfresh() {
    modFunctions::LoadServerDate();
    // Kept in a member so that cmdOK_Click checks the period against the same day the pickers were
    // limited to, even if midnight passes meanwhile.
    serverDate_ = Module1.ReportDate.date();
    for (ui::DatePicker* p : dtpPeriod) {
        p->setDate(serverDate_);
        p->setLatest(serverDate_);
    }
    // Checking the option runs optAll_Click through its signal, which sets scope_ to all revenues
    // and enables Ok. It comes before the family test below, which may then move the choice to the
    // single revenue.
    optAll->setChecked(true);
    setCaption(settingType_ + QStringLiteral(" Report"));
    if (!AuditReport::OffersAllRevenues(settingType_)) {
        optAll->hide();
        ui::place(optSingle, ValueLeft, 810, 1800, 315);
        // "All Revenues" has no report here: the dialog starts at the one scope these reports have.
        optSingle->setChecked(true);
    }
    // With a single revenue the focus belongs to the code box, where optSingle_Click has put it.
    if (optAll->isChecked())
        dtpPeriod[0]->setFocus();
}

void frmAuditReport::optSingle_Click() {
    scope_ = AuditReport::ScopeSingle;
    txtRevenueID->setEnabled(true);
    txtDescription->setEnabled(true);
    cmdRevenueSearch->setEnabled(true);
    // Choosing this option demands a new selection, even if a code and name are still in the boxes
    // from before.
    cmdOK->setEnabled(false);
    // After the option has taken the focus, which an arrow key gives it once it is chosen.
    txtRevenueID->setFocus();
    // The zero delay runs this once the current event is done. The box is also the timer's
    // context, so the call is dropped if the box is destroyed first; the enabled test covers a
    // quick change back to all revenues.
    QTimer::singleShot(0, txtRevenueID, [box = txtRevenueID] {
        if (box->isEnabled())
            box->setFocus();
    });
}

void frmAuditReport::optAll_Click() {
    scope_ = AuditReport::ScopeAll;
    txtRevenueID->setEnabled(false);
    txtDescription->setEnabled(false);
    cmdRevenueSearch->setEnabled(false);
    cmdOK->setEnabled(true);
}

void frmAuditReport::txtRevenueID_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    // The zero goes back to the caller through the reference, marking Return as used up. The focus
    // moves on before the search opens.
    KeyAscii = 0;
    focusNextChild();
    cmdRevenueSearch_Click();
}

// A code edited after a selection is no revenue the search offered: Ok waits for the next selection.
void frmAuditReport::txtRevenueID_Change() {
    if (scope_ == AuditReport::ScopeSingle)
        cmdOK->setEnabled(false);
}

void frmAuditReport::cmdRevenueSearch_Click() {
    // The search is modal over this dialog and reports its choice through RevenueSelected.
    frmSearchRevenue::get().Show(ui::vbModal, this);
}

void frmAuditReport::RevenueSelected(const QString& revenueId, const QString& revenueName) {
    txtRevenueID->setText(revenueId);
    txtDescription->setText(revenueName);
    // Ok must be enabled before it can take the focus; Return or Space can then start the report.
    cmdOK->setEnabled(true);
    cmdOK->setFocus();
}

void frmAuditReport::cmdOK_Click() {
    const QDate start = dtpPeriod[0]->Date(), end = dtpPeriod[1]->Date();
    if (!AuditReport::PeriodValid(serverDate_, start, end)) {
        ui::MsgBox(QStringLiteral("Invalid Report Period..."), ui::vbOKOnly, QString());
        return;
    }
    // Held in an optional so the wait cursor can be ended early with reset(), before a message box
    // or the viewer appears. On the other ways out its destructor ends it.
    std::optional<ui::WaitCursor> wait(std::in_place);
    const std::optional<AuditReport::ReportCall> call = AuditReport::ReportFor(
        {settingType_, scope_, start, end, txtRevenueID->text(), txtDescription->text()},
        {Module1.CurrentUser->employeecode(), Module1.CurrentUser->Employeename(), Module1.HospitalCompany,
         Module1.HospitalAddress});
    // Without a report for this family and scope the dialog simply stays open.
    if (!call)
        return;
    // A failure here leaves the dialog open with its entries, so the user can change them and try
    // again.
    try {
        modFunctions::OpenReport(report::ProgramFolder() + call->templateName, call->values);
    } catch (const std::exception& e) {
        wait.reset();
        ui::MsgBox(ui::errorText(e), ui::vbOKOnly, QString());
        return;
    }
    // The dialog goes before the viewer shows, so closing the viewer leads back to the main window.
    const QString caption = call->caption;
    // From here on only locals and free functions are used, so nothing depends on the dialog still
    // being there; that is why the caption was copied first.
    Unload();
    ui::DoEvents(); // the dialog leaves the screen before the report is read
    wait.reset();
    try {
        modFunctions::ShowReportViewer(false, caption, false);
    } catch (const std::exception& e) {
        ui::MsgBox(ui::errorText(e), ui::vbOKOnly, QString());
    }
}

void frmAuditReport::cmdCancel_Click() {
    Unload();
}
