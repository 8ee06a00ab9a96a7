/*
 * Builds and runs a window in which a result text for one patient's examination is written from a
 * template, saved, printed or viewed again. The constructor lays out the widgets, Form_Load fills
 * in the patient and a default or saved text, and setTransaction then supplies the charge's keys
 * and loads the forms list. The widgets themselves are the working storage: SaveResult and
 * formKeys read the boxes, hidden ones included, so these must be filled first. Unsaved work is
 * tracked by dirty_ together with the text document's own modified flag, and CurrentFormatID
 * carries the chosen form from Grid1_Click to the save.
 */
#include "results/ui/frmResultEntryTemplate.h"

#include "core/Module1.h"
#include "core/clsGlobal.h"
#include "core/modFunctions.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Twips.h"
#include "results/ResultList.h"
#include "results/ResultRecords.h"
#include "results/TemplateResult.h"
#include "results/ui/MainLink.h"
#include "results/ui/ResultPickers.h"
#include "results/ui/frmResultTemplates.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>

namespace {

using results::captioned;
using results::lockedBox;

constexpr int FormMarkBack = 12632256; // grey: the form has a saved result
constexpr int FormMarkFore = 0x4000;   // dark green
// Tops of the result area in twips: as first laid out, with the exam panel hidden, and after the
// panel is ticked back on. Layout derives the area's height from whichever top is in force, so a
// change here also changes how tall the text box becomes.
constexpr int ResTopShown = 3000, ResTopHidden = 500, ResTopToggled = 2800;

QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // Enter on a focused button clicks it, as Space does: the window has no default button.
    ui::onKeyPress(b, [b](int& KeyAscii) {
        if (KeyAscii == ui::vbKeyReturn) {
            KeyAscii = 0;
            b->click();
        }
    });
    return b;
}

} // namespace

// Positions and sizes are twips, given as left, top, width, height. They are the starting layout
// for a window of 13275 by 9780; Layout later moves or stretches the parts that depend on the
// window's real size. No patient data is read here.
frmResultEntryTemplate::frmResultEntryTemplate() {
    setMdiChild(true);
    setCaption(QStringLiteral("Result Entry"));
    setFont(ui::makeFont(QStringLiteral("Arial"), 9.75));

    lblPatName = new QLabel(QStringLiteral("Patient Name"), this);
    ui::setFont(lblPatName, QStringLiteral("Arial"), 12);
    lblPatName->setStyleSheet(QStringLiteral("QLabel { color: #404040; }"));
    ui::place(lblPatName, 120, 90, 6120, 330);
    chkExamInfo = new QPushButton(QStringLiteral("Exam Info"), this);
    chkExamInfo->setCheckable(true);
    chkExamInfo->setChecked(true);
    ui::place(chkExamInfo, 6360, 80, 1215, 345);
    cmdEdit = button(QStringLiteral("&Edit"), this);
    ui::place(cmdEdit, 7695, 80, 1215, 345);
    cmdCancel = button(QStringLiteral("Close/Cancel"), this);
    // Right-aligned with a margin of 200: 13275 - 2535 - 200 gives a left edge of 10540. Layout
    // applies the same rule with the current width, so the two must stay in step.
    ui::place(cmdCancel, 13275 - 2535 - 200, 60, 2535, 375);
    ui::setCancel(cmdCancel);

    // The exam-data panel: patient, hospital and transaction frames side by side.
    fraExamData = new QFrame(this);
    ui::place(fraExamData, 30, 480, 12255, 2415);
    Frame4 = new QGroupBox(QStringLiteral("Patient Info"), fraExamData);
    ui::place(Frame4, 0, 0, 4755, 2415);
    txtLastName = lockedBox(Frame4);
    txtFirstName = lockedBox(Frame4);
    txtMiddleName = lockedBox(Frame4);
    txtAddress = lockedBox(Frame4);
    txtDob = lockedBox(Frame4);
    txtSex = lockedBox(Frame4);
    txtAge = lockedBox(Frame4);
    txtStatus = lockedBox(Frame4);
    captioned(Frame4, txtLastName, QStringLiteral("Last Name:"), 120, 270, 1200, 3315);
    captioned(Frame4, txtFirstName, QStringLiteral("First Name:"), 120, 615, 1200, 3315);
    captioned(Frame4, txtMiddleName, QStringLiteral("Middle Name:"), 120, 960, 1200, 3315);
    captioned(Frame4, txtAddress, QStringLiteral("Address:"), 120, 1305, 1200, 3315);
    captioned(Frame4, txtDob, QStringLiteral("Birthdate:"), 120, 1650, 1200, 1320);
    captioned(Frame4, txtSex, QStringLiteral("Sex:"), 2700, 1650, 720, 1095);
    captioned(Frame4, txtAge, QStringLiteral("Age:"), 120, 1995, 1200, 1320);
    captioned(Frame4, txtStatus, QStringLiteral("Status:"), 2700, 1995, 720, 1095);

    Frame3 = new QGroupBox(QStringLiteral("Hospital Info"), fraExamData);
    ui::place(Frame3, 4815, 0, 4005, 2415);
    txtId = lockedBox(Frame3);
    txtInOut = lockedBox(Frame3);
    txtPno = lockedBox(Frame3);
    txtRoom = lockedBox(Frame3);
    txtDateAdmitted = lockedBox(Frame3);
    txtDoctorName = lockedBox(Frame3);
    txtAttendingDr = lockedBox(Frame3);
    txtCompanyName = lockedBox(Frame3);
    captioned(Frame3, txtId, QStringLiteral("Reg. No."), 120, 270, 1185, 1980);
    ui::place(txtInOut, 3330, 270, 540, 300);
    captioned(Frame3, txtPno, QStringLiteral("Hospital No."), 120, 615, 1185, 2565);
    captioned(Frame3, txtRoom, QStringLiteral("Room No."), 120, 960, 1185, 2565);
    captioned(Frame3, txtDateAdmitted, QStringLiteral("Adm. Date"), 120, 1305, 1185, 2565);
    captioned(Frame3, txtDoctorName, QStringLiteral("Attending Dr.:"), 120, 1650, 1185, 600);
    ui::place(txtAttendingDr, 1920, 1650, 1950, 300);
    captioned(Frame3, txtCompanyName, QStringLiteral("Company:"), 120, 1995, 1185, 2565);

    Frame10 = new QGroupBox(QStringLiteral("Transaction Info"), fraExamData);
    ui::place(Frame10, 8880, 0, 3375, 2415);
    txtRefnum = lockedBox(Frame10);
    txtRevenueid = lockedBox(Frame10);
    txtResultID = lockedBox(Frame10);
    txtVerifiedDate = lockedBox(Frame10);
    // Starts as a single space, the same text LoadResult puts in for a result without a case
    // number. Unlike its neighbours this box can be typed in.
    txtCaseNum = new QLineEdit(QStringLiteral(" "), Frame10);
    txtItemID = lockedBox(Frame10);
    txtAmount = lockedBox(Frame10);
    captioned(Frame10, txtRefnum, QStringLiteral("Reference Num"), 120, 270, 1425, 1710);
    captioned(Frame10, txtRevenueid, QStringLiteral("Revenue ID"), 120, 615, 1425, 1710);
    captioned(Frame10, txtResultID, QStringLiteral("Result ID"), 120, 960, 1425, 1710);
    captioned(Frame10, txtVerifiedDate, QStringLiteral("Verified Date"), 120, 1305, 1425, 1380);
    dtpVerifiedDate = new ui::DatePicker(Frame10);
    ui::place(dtpVerifiedDate, 2925, 1305, 330, 300); // only its drop-down button shows
    captioned(Frame10, txtCaseNum, QStringLiteral("Case #"), 120, 1650, 1425, 1710);
    captioned(Frame10, txtItemID, QStringLiteral("Item ID"), 120, 1995, 1305, 800);
    captioned(Frame10, txtAmount, QStringLiteral("Amount"), 120, 1995, 1305, 800);
    // These two boxes share one spot because they are not meant to be seen. They still hold
    // values: setTransaction fills them, SaveResult stores them with the result, and formKeys uses
    // the item ID to look up saved forms.
    for (QWidget* hidden : std::initializer_list<QWidget*>{txtItemID, txtAmount})
        hidden->setVisible(false);
    // The captions were made inside captioned and no pointer to them was kept, so they are found
    // by their text. Rewording either caption above without changing it here would leave a label
    // showing with no box.
    for (QLabel* l : Frame10->findChildren<QLabel*>())
        if (l->text() == QLatin1String("Item ID") || l->text() == QLatin1String("Amount"))
            l->setVisible(false);

    // The result area: the text, the forms list, the buttons and the two pickers.
    fraRes = new QFrame(this);
    fraRes->setAutoFillBackground(true);
    // The selector names the frame by its object name, set just below. A plain QFrame rule would
    // also paint the labels and inner frames, because QLabel is itself a QFrame.
    fraRes->setStyleSheet(QStringLiteral("QFrame#fraRes { background-color: white; }"));
    fraRes->setObjectName(QStringLiteral("fraRes"));
    ui::place(fraRes, 30, ResTopShown, 13095, 6375);
    Label3 = new QLabel(QStringLiteral("Interpretation:"), fraRes);
    ui::setFont(Label3, QStringLiteral("Arial"), 12, true);
    ui::place(Label3, 60, 90, 5865, 330);
    txtInterpretation = new ui::RichTextBox(fraRes);
    ui::place(txtInterpretation, 60, 480, 5865, 5025);
    lblForms = new QLabel(QStringLiteral("Result Forms..."), fraRes);
    lblForms->setFrameShape(QFrame::Box);
    lblForms->setAlignment(Qt::AlignCenter);
    ui::setFont(lblForms, QStringLiteral("Arial"), 12, true);
    ui::place(lblForms, 6000, 90, 3975, 360);
    Grid1 = new ui::FlexGrid(fraRes);
    ui::place(Grid1, 6000, 480, 3975, 5055);
    lblTemplateTitle = new QLabel(fraRes);
    ui::setFont(lblTemplateTitle, QStringLiteral("Arial"), 12, true);
    lblTemplateTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::place(lblTemplateTitle, 3000, 90, 2925, 330);

    Frame1 = new QFrame(fraRes);
    ui::place(Frame1, 10080, 90, 1815, 5655);
    lblAreaSection = new QLabel(QStringLiteral("-----"), Frame1);
    lblAreaSection->setAlignment(Qt::AlignCenter);
    ui::setFont(lblAreaSection, QStringLiteral("Arial"), 13.5, true);
    ui::place(lblAreaSection, 0, 0, 1815, 390);
    cmdSave = button(QStringLiteral("&Save"), Frame1);
    cmdSavePrint = button(QStringLiteral("Sa&ve/Print"), Frame1);
    cmdPrint = button(QStringLiteral("Re-&Print"), Frame1);
    cmdDefault = button(QStringLiteral("&Clear"), Frame1);
    mTemplates = button(QStringLiteral("&Templates..."), Frame1);
    cmdDeleteForm = button(QStringLiteral("Delete Form"), Frame1);
    // The buttons are stacked 600 apart and are 495 high, which leaves gaps of 105: tops run 480,
    // 1080, 1680, 2280, 2880 and 3480. A hidden button keeps its slot, so showing mTemplates later
    // moves nothing.
    int top = 480;
    for (QPushButton* b : {cmdSave, cmdSavePrint, cmdPrint, cmdDefault, mTemplates, cmdDeleteForm}) {
        ui::place(b, 0, top, 1815, 495);
        top += 600;
    }
    mTemplates->setVisible(false); // the load shows it
    cmdDeleteForm->setVisible(false);

    fraPrepBy = new QGroupBox(QStringLiteral("Prepared By:"), fraRes);
    ui::place(fraPrepBy, 60, 5200, 4500, 675);
    txtAudioID = lockedBox(fraPrepBy);
    cmdAudio = button(QStringLiteral("..."), fraPrepBy);
    txtAudiometrist = lockedBox(fraPrepBy);
    ui::place(txtAudioID, 120, 270, 1200, 300);
    ui::place(cmdAudio, 1335, 270, 360, 300);
    ui::place(txtAudiometrist, 1740, 270, 2640, 300);
    fraByDoc = new QGroupBox(QStringLiteral("Verified By Doctor:"), fraRes);
    ui::place(fraByDoc, 4680, 5200, 4800, 675);
    txtReaderId = new QLineEdit(fraByDoc);
    cmdReader = button(QStringLiteral("..."), fraByDoc);
    txtReader = lockedBox(fraByDoc);
    ui::place(txtReaderId, 120, 270, 1200, 300);
    ui::place(cmdReader, 1335, 270, 360, 300);
    ui::place(txtReader, 1740, 270, 2940, 300);

    // A child of the window and not of the result area, so its position is in window coordinates
    // and it can lie over the other panels. It stays hidden until cmdAudio_Click fills it, and a
    // choice hides it again.
    grdAudio = new ui::FlexGrid(this);
    ui::place(grdAudio, -60, 3030, 3975, 1755);
    grdAudio->setVisible(false);

    ui::setSize(this, 13275, 9780);

    // The keyboard order: the result, its forms, the buttons, the pickers, then the exam data.
    QWidget* order[] = {txtInterpretation, Grid1,       cmdSave,     cmdSavePrint, cmdPrint,   cmdDefault,
                        mTemplates,        txtAudioID,  cmdAudio,    txtReaderId,  cmdReader,  txtReader,
                        cmdEdit,           chkExamInfo, txtCaseNum,  cmdCancel};
    // setTabOrder links one pair at a time, so the pairs must be given from first to last for the
    // chain to hold. Stopping at i + 1 keeps order[i + 1] inside the array: 16 widgets make 15
    // links.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The clicked signal comes from the user's click and not from setChecked, which is why
    // Form_Load has to call the handler itself after clearing the box.
    ui::on(chkExamInfo, &QPushButton::clicked, this, &frmResultEntryTemplate::chkExamInfo_Click);
    ui::on(Grid1, &ui::FlexGrid::Click, this, &frmResultEntryTemplate::Grid1_Click);
    // Enter or Space on the forms list chooses its current row, as a click does.
    ui::on(Grid1, &ui::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii == ui::vbKeyReturn || KeyAscii == ui::vbKeySpace) {
            KeyAscii = 0;
            Grid1_Click();
        }
    });
    ui::on(cmdReader, &QPushButton::clicked, this, &frmResultEntryTemplate::cmdReader_Click);
    ui::onKeyPress(txtReaderId, [this](int& KeyAscii) {
        if (KeyAscii == ui::vbKeyReturn) {
            KeyAscii = 0;
            cmdReader_Click();
        }
    });
    // textEdited is raised by typing but not by setText, so filling the box from a saved result or
    // a search does not count as an edit by itself. Code that changes a value on the user's behalf
    // sets dirty_ explicitly.
    ui::on(txtReaderId, &QLineEdit::textEdited, this, [this] { dirty_ = true; });
    ui::on(txtCaseNum, &QLineEdit::textEdited, this, [this] { dirty_ = true; });
    ui::on(cmdAudio, &QPushButton::clicked, this, &frmResultEntryTemplate::cmdAudio_Click);
    ui::on(grdAudio, &ui::FlexGrid::Click, this, &frmResultEntryTemplate::grdAudio_Click);
    ui::on(grdAudio, &ui::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii == ui::vbKeyReturn || KeyAscii == ui::vbKeySpace) {
            KeyAscii = 0;
            grdAudio_Click();
        }
    });
    ui::on(dtpVerifiedDate, &ui::DatePicker::Change, this, &frmResultEntryTemplate::dtpVerifiedDate_Change);
    ui::on(cmdSave, &QPushButton::clicked, this, &frmResultEntryTemplate::cmdSave_Click);
    ui::on(cmdSavePrint, &QPushButton::clicked, this, &frmResultEntryTemplate::cmdSavePrint_Click);
    ui::on(cmdPrint, &QPushButton::clicked, this, &frmResultEntryTemplate::cmdPrint_Click);
    ui::on(cmdCancel, &QPushButton::clicked, this, &frmResultEntryTemplate::cmdCancel_Click);
    ui::on(mTemplates, &QPushButton::clicked, this, &frmResultEntryTemplate::mTemplates_Click);
}

// Runs before the row's transaction is handed over, so it relies on the selection held in Module1:
// department code, item, selected result and inquiry mode. The flags for unsaved work are cleared
// at the very end, after the last box is filled.
void frmResultEntryTemplate::Form_Load() {
    if (QMdiArea* area = ui::mdiArea()) {
        // The window that is active now is remembered with its maximized state, so that
        // Form_Unload can bring it back the same way.
        behind_ = area->activeSubWindow();
        behindMaximized_ = behind_ && behind_->isMaximized();
    }
    // The label doubles as this window's own copy of the revenue code. LoadResultForms and
    // mTemplates_Click read it instead of the shared Module1 value, which may change while this
    // window stays open.
    lblAreaSection->setText(Module1.ResultDeptCode);

    // The setting read as a number; anything but 1 hides the panel (and is written back as the box's value).
    bool isNumber = false;
    const int shown = settings::GetSetting(ShowExamInfo).toString().trimmed().toInt(&isNumber);
    // A missing or non-numeric setting counts as 0 and hides the panel: "1" shows it, while "0",
    // "2" and "yes" hide it. When the panel is shown nothing needs doing, since the constructor
    // already ticked the box and placed the result area below the panel.
    if ((isNumber ? shown : 0) != 1) {
        chkExamInfo->setChecked(false);
        chkExamInfo_Click();
    }

    // The two numbers and the in/out mark are set even when the patient is not found, because the
    // later lookups and the save use them as keys. The remaining boxes, and the shared room class,
    // change only for a patient that was found.
    const results::PatientHeader h = results::ReadPatientHeader(Module1.connection(), results::MainPatient());
    txtId->setText(h.IdNum);
    txtPno->setText(h.HospNum);
    txtInOut->setText(h.InOut);
    if (h.Found) {
        txtLastName->setText(h.LastName);
        txtFirstName->setText(h.FirstName);
        txtMiddleName->setText(h.MiddleName);
        txtSex->setText(h.Sex);
        txtStatus->setText(h.Status);
        txtDob->setText(h.Dob);
        txtAge->setText(h.Age);
        txtRoom->setText(h.Room);
        txtCompanyName->setText(h.CompanyName);
        txtDateAdmitted->setText(h.DateAdmitted);
        txtAddress->setText(h.Address);
        Module1.RoomClassID = h.RoomClassID;
    }
    lblPatName->setText(txtLastName->text() + QStringLiteral(", ") + txtFirstName->text() + QStringLiteral(" ") +
                        txtMiddleName->text());

    // Inquiry opens a stored result with the staff recorded on it. Otherwise a new result starts
    // with the signed-in user as preparer and the default text of the department; with no current
    // user the preparer boxes stay blank.
    if (Module1.ResultInquiryMode) {
        LoadResult();
    } else {
        if (Module1.CurrentUser) {
            txtAudioID->setText(Module1.CurrentUser->employeecode());
            txtAudiometrist->setText(Module1.CurrentUser->Employeename().toUpper());
        }
        LoadDefaultInterpretation(Module1.ResultDeptCode, Module1.ResultItemID);
    }
    // The description is added to the caption already there, giving "Interpretation:" followed by
    // the examination. This suits a single load; running it twice on the same window would add the
    // description twice.
    Label3->setText(Label3->text() + QStringLiteral(" ") +
                    results::GetExamDescription(Module1.connection(), Module1.ResultDeptCode, Module1.ResultItemID));
    mTemplates->setVisible(true);

    // From here on a failing step is skipped without a message.
    try {
        // Widens the text box from 5865 to 12000 and keeps its height. Layout adjusts only the
        // height afterwards, so this width lasts for the life of the window.
        ui::place(txtInterpretation, 60, 480, 12000, ui::pxToTwipsY(txtInterpretation->height()));
        txtInterpretation->lower(); // the forms list and the buttons lie over its right part
    } catch (...) {
    }
    // What was filled in above is not the user's typing. Both flags are reset together because
    // HasUnsavedTyping reports true if either one is set.
    txtInterpretation->document()->setModified(false);
    dirty_ = false;
}

// The window is sized and maximized on its first activation only, so coming back to it later keeps
// whatever size the user has given it. The flag is set before showMaximized, so an activation
// caused by that call returns at once.
void frmResultEntryTemplate::Form_Activate() {
    if (maximizedOnce_)
        return;
    maximizedOnce_ = true;
    if (QMdiSubWindow* sub = mdiSubWindow()) {
        // The restored size: the main window's work area less the margins the design keeps.
        if (!sub->isMaximized() && sub->mdiArea()) {
            const int width = ui::pxToTwips(sub->mdiArea()->width()) - 250;
            const int height = ui::pxToTwipsY(sub->mdiArea()->height()) - 1200;
            if (width > 0 && height > 0)
                sub->setGeometry(ui::twipsToPx(1), ui::twipsToPxY(1), ui::twipsToPx(width), ui::twipsToPxY(height));
        }
        sub->showMaximized();
    }
    txtInterpretation->setFocus();
}

// Brings back the window that was active at load, provided it is still visible and was maximized
// then. One that was not maximized is left alone.
void frmResultEntryTemplate::Form_Unload(int&) {
    if (behind_ && behind_->isVisible() && behindMaximized_) {
        behind_->showMaximized();
        if (QMdiArea* area = ui::mdiArea())
            area->setActiveSubWindow(behind_);
    }
}

// Replaces the header read in Form_Load with the patient details of the list row, and also fills
// the two attending doctor boxes, which Form_Load leaves blank. A null pointer keeps what was
// loaded. The registration and hospital numbers are not touched, so the lookup keys stay those of
// Form_Load.
void frmResultEntryTemplate::setListPatient(const results::TemplatePatient* p) {
    if (!p)
        return;
    txtLastName->setText(p->LastName);
    txtFirstName->setText(p->FirstName);
    txtMiddleName->setText(p->MiddleName);
    txtAddress->setText(p->Address);
    txtDob->setText(p->Dob);
    txtSex->setText(p->Sex);
    txtAge->setText(p->Age);
    txtStatus->setText(p->Status);
    txtDoctorName->setText(p->DoctorID);
    txtAttendingDr->setText(p->AttendingDr);
    txtCompanyName->setText(p->CompanyName);
    txtRoom->setText(p->Room);
    txtDateAdmitted->setText(p->DateAdmitted);
}

// QLineEdit::setText leaves the cursor at the end, which scrolls a long text to its tail. This
// therefore has to run after the boxes are filled, and setTransaction calls it last.
void frmResultEntryTemplate::showStarts() {
    // A locked box too narrow for its text shows the text's start, as a freshly filled box would.
    for (QLineEdit* box : fraExamData->findChildren<QLineEdit*>())
        box->setCursorPosition(0);
    for (QLineEdit* box : {txtAudiometrist, txtReader})
        box->setCursorPosition(0);
}

// Must come after Form_Load, which supplies the revenue code and the two patient numbers. The
// boxes are filled before LoadResultForms because the marking there reads item, reference and
// result ID back from them through formKeys.
void frmResultEntryTemplate::setTransaction(const QString& resultID, const QString& refNum, const QString& itemID,
                                            const QString& amount, const QString& revenueID) {
    txtResultID->setText(resultID);
    txtRefnum->setText(refNum);
    txtItemID->setText(itemID);
    txtAmount->setText(amount);
    txtRevenueid->setText(revenueID);
    // The forms list is marked with this row's own results; a failure leaves it as it was.
    try {
        LoadResultForms();
    } catch (const std::exception&) {
    }
    showStarts();
}

// Fills the window from the result chosen in Module1. If no such record exists the boxes stay as
// they are. The reader's code goes both into the box and into readerCode_, which FindReader
// receives on the next search.
void frmResultEntryTemplate::LoadResult() {
    const std::optional<results::TemplateResultRecord> r =
        results::LoadTemplateResult(Module1.connection(), Module1.SelectedResultID);
    if (!r)
        return;
    txtAudioID->setText(r->VerifiedBy);
    txtAudiometrist->setText(r->StaffName);
    txtReaderId->setText(r->ReadersID);
    txtReader->setText(r->ReaderName);
    readerCode_ = r->ReadersID;
    txtVerifiedDate->setText(r->VerifiedDate);
    txtInterpretation->setTextRTF(r->Interpretation);
    lblTemplateTitle->setText(r->TemplateTitle);
    // The case number is shown again, so that saving again keeps it.
    txtCaseNum->setText(r->CaseNum.isEmpty() ? QStringLiteral(" ") : r->CaseNum);
}

// The default text depends on the revenue code alone; the item ID passed by Form_Load is not used.
void frmResultEntryTemplate::LoadDefaultInterpretation(const QString& revenueID, const QString&) {
    txtInterpretation->setTextRTF(results::DefaultInterpretation(Module1.connection(), revenueID));
}

// An empty answer leaves the grid as it was, and the marking still runs over the rows present.
void frmResultEntryTemplate::LoadResultForms() {
    const std::vector<results::ResultForm> forms =
        results::LoadResultForms(Module1.connection(), lblAreaSection->text());
    if (!forms.empty())
        results::ShowResultForms(Grid1, forms, 800, 3000);
    MarkFormsWithResult();
}

// Used by both the marking and Grid1_Click, so a row's colour and what a click on it loads are
// decided by the same keys. The values are positional: hospital number, registration number, item,
// reference, result.
results::FormResultKeys frmResultEntryTemplate::formKeys() const {
    return {txtPno->text(), txtId->text(), txtItemID->text(), txtRefnum->text(), txtResultID->text()};
}

// Cell colours apply to the grid's current cell, so the loop has to move the selection through the
// cells and put it back afterwards. Row 0 is the heading and column 1 holds the form ID. With
// forms A, B and C and a saved result for B, row 2 is coloured from column 1 to the last. Marks
// are only added here, not removed.
void frmResultEntryTemplate::MarkFormsWithResult() {
    const std::set<QString> saved = results::FormsWithResult(Module1.connection(), formKeys());
    const int row = Grid1->Row(), col = Grid1->Col();
    for (int i = 1; i < Grid1->Rows(); ++i) {
        if (!saved.count(Grid1->TextMatrix(i, 1)))
            continue;
        for (int c = 1; c < Grid1->Cols(); ++c) {
            Grid1->setRow(i);
            Grid1->setCol(c);
            Grid1->setCellBackColor(FormMarkBack);
            Grid1->setCellForeColor(FormMarkFore);
        }
    }
    if (Grid1->Rows() > 1) {
        Grid1->setRow(row);
        Grid1->setCol(col);
    }
}

// Loads the chosen form into the text box: its saved result if there is one, otherwise its
// template. Columns 1, 2 and 3 of the grid hold the form ID, description and template RTF. A click
// on the heading or in a grid without data rows changes nothing.
void frmResultEntryTemplate::Grid1_Click() {
    if (Grid1->Rows() <= Grid1->FixedRows())
        return;
    const int row = Grid1->Row();
    if (row < Grid1->FixedRows())
        return;
    // The typed text is replaced without a question.
    txtInterpretation->setTextRTF(QString());
    // Set before the early returns below, because the text has already been replaced by then. A
    // row without a form ID therefore leaves an empty box that counts as unsaved, with
    // CurrentFormatID unchanged.
    dirty_ = true;
    const QString formatID = Grid1->TextMatrix(row, 1);
    if (formatID.isEmpty())
        return;
    // Asks the database again instead of trusting the row's colour, which dates from the last
    // marking.
    const bool hasResult = results::FormsWithResult(Module1.connection(), formKeys()).count(formatID) > 0;
    if (hasResult) {
        CurrentFormatID = formatID;
        if (const std::optional<QString> rtf = results::LoadFormResult(Module1.connection(), txtPno->text(),
                                                                       txtId->text(), txtResultID->text(), formatID))
            txtInterpretation->setTextRTF(*rtf);
        return;
    }
    lblTemplateTitle->setText(QStringLiteral("Template Description: ") + Grid1->TextMatrix(row, 2));
    txtInterpretation->setTextRTF(Grid1->TextMatrix(row, 3));
    CurrentFormatID = formatID;
}

void frmResultEntryTemplate::cmdReader_Click() {
    // An empty box searches with empty text; otherwise the text goes as typed.
    const QString search = txtReaderId->text().trimmed().isEmpty() ? QString() : txtReaderId->text();
    if (results::FindReader(search, txtReaderId, txtReader, txtAudioID, readerCode_))
        dirty_ = true;
}

void frmResultEntryTemplate::cmdAudio_Click() {
    const std::vector<results::Preparer> staff = results::LoadPreparers(Module1.connection());
    if (staff.empty()) {
        ui::MsgBox(QStringLiteral("No names on database."));
        return;
    }
    grdAudio->Clear();
    // One row more than the staff, for the heading: three people need four rows, and staff[0] goes
    // into row 1.
    grdAudio->setRows(static_cast<int>(staff.size()) + 1);
    FormatStaffGrid();
    for (int i = 0; i < static_cast<int>(staff.size()); ++i) {
        grdAudio->setTextMatrix(i + 1, 1, staff[i].Userid);
        grdAudio->setTextMatrix(i + 1, 2, staff[i].StaffName);
    }
    grdAudio->setVisible(true);
    grdAudio->raise();
    // Puts the selection on the first person so that, with the focus on the grid, Enter or Space
    // picks a name without the mouse.
    grdAudio->setRow(1);
    grdAudio->setFocus();
}

void frmResultEntryTemplate::FormatStaffGrid() {
    grdAudio->setFixedRows(1);
    grdAudio->setFixedCols(1);
    results::FormatStaffGrid(grdAudio);
}

// The row must lie from FixedRows up to Rows - 1, so a click on the heading leaves the list open.
// After a choice the grid is hidden and the focus goes on to the reader box, the next field to
// fill.
void frmResultEntryTemplate::grdAudio_Click() {
    const int row = grdAudio->Row();
    if (row < grdAudio->FixedRows() || row >= grdAudio->Rows())
        return;
    txtAudioID->setText(grdAudio->TextMatrix(row, 1));
    txtAudiometrist->setText(grdAudio->TextMatrix(row, 2));
    dirty_ = true;
    grdAudio->setVisible(false);
    txtReaderId->setFocus();
}

void frmResultEntryTemplate::dtpVerifiedDate_Change() {
    txtVerifiedDate->setText(dtpVerifiedDate->DateText());
}

// Returns true only once the result is stored; the callers close the window on true and keep it
// open on false. The boxes are copied into two records, one for the result and one for its text,
// and both are handed to a single results::SaveResult call.
bool frmResultEntryTemplate::SaveResult() {
    // A document read with content the box cannot keep is saved over only when the user agrees.
    if (!results::SaveWithoutDroppedContent(txtInterpretation, QStringLiteral("result")))
        return false;

    results::ResultTransaction t;
    t.ResultID = txtResultID->text();
    t.RefNum = txtRefnum->text();
    t.HospNum = txtPno->text();
    t.IdNum = txtId->text();
    t.ItemID = txtItemID->text();
    t.Amount = txtAmount->text();
    t.PatientType = txtInOut->text();
    t.Room = txtRoom->text();
    t.ReaderID = txtReaderId->text();
    t.RevenueID = txtRevenueid->text();
    // Empty when nobody is signed in. The same value goes into the audit entry further down.
    t.UserID = Module1.CurrentUser ? Module1.CurrentUser->employeecode() : QString();
    t.TransNum = TransNum;

    results::TemplateDetail d;
    d.RefNum = txtRefnum->text();
    d.HospNum = txtPno->text();
    d.IdNum = txtId->text();
    d.ItemID = txtItemID->text();
    d.ReaderID = txtReaderId->text();
    d.AudiometristID = txtAudioID->text();
    d.RevenueID = txtRevenueid->text();
    d.Rtf = txtInterpretation->TextRTF();
    d.FormatID = CurrentFormatID;
    d.CaseNum = txtCaseNum->text();
    const QString remark =
        results::TemplateAuditRemark(txtLastName->text(), txtFirstName->text(), txtRefnum->text());
    const QString user = t.UserID;
    try {
        // The result number is known only inside this call, so the detail is written by a callback
        // that receives it; the second callback writes the audit entry. Both hold references to
        // locals of this method and must not be kept beyond it.
        SavedResultID = results::SaveResult(
            Module1.connection(), t, results::FirstResultID::One,
            [&d](db::Connection& conn, const QString& resultID) { results::SaveTemplateDetail(conn, resultID, d); },
            [&remark, &user](db::Connection& conn, const QString&) {
                clsGlobal::SaveAuditTrail_UserLogFile(conn, QStringLiteral("GC"), user, remark);
            });
    } catch (const db::Error& e) {
        // After a database error SavedResultID keeps its earlier value and the unsaved flags stay
        // set, so the text remains in the window for another try.
        ui::MsgBox(e.Description);
        return false;
    }
    dirty_ = false;
    txtInterpretation->document()->setModified(false);
    ui::MsgBox(QStringLiteral("Result Successfully saved."), ui::vbInformation);
    return true;
}

// Errors from opening the report are not handled here. cmdSavePrint_Click catches them because by
// then the result is already stored.
void frmResultEntryTemplate::RePrint(const QString& resultID) {
    modFunctions::OpenReport(report::ProgramFolder() + QStringLiteral("\\Reports\\StandardResults.rpt"),
                             {Module1.HospitalCompany, Module1.HospitalAddress, resultID});
    modFunctions::ShowReportViewer(false, QStringLiteral("Report Generator"), false);
}

void frmResultEntryTemplate::cmdSave_Click() {
    if (SaveResult())
        Unload();
}

// A refused or failed save ends here with the window open. After a successful one the window
// closes whether or not the printing worked, and the number printed is the one the save returned,
// not the one in the result ID box.
void frmResultEntryTemplate::cmdSavePrint_Click() {
    if (!SaveResult())
        return;
    try {
        RePrint(SavedResultID);
    } catch (const std::exception& e) {
        // The result is saved: the window closes all the same.
        ui::MsgBox(QStringLiteral("The result was saved under number %1, but it could not be printed: %2")
                       .arg(SavedResultID, ui::errorText(e)));
    }
    Unload();
}

void frmResultEntryTemplate::cmdPrint_Click() {
    // Prefers the number from a save made in this window and falls back on the one the list row
    // brought, as when an existing result is opened and printed unchanged.
    RePrint(SavedResultID.isEmpty() ? txtResultID->text() : SavedResultID);
}

void frmResultEntryTemplate::cmdCancel_Click() {
    Unload();
}

void frmResultEntryTemplate::mTemplates_Click() {
    // The editor keeps the forms of this window's own revenue code, those its list shows, whatever row the
    // result list has opened since; this window's list stays as it was.
    frmResultTemplates::ResultDeptCode = lblAreaSection->text();
    frmResultTemplates::get().Show(ui::vbModal, this);
}

bool frmResultEntryTemplate::ExamInfoTicked() const {
    return chkExamInfo->isChecked();
}

// Run by a click and also by Form_Load. The choice is stored at once for the next opening. The
// result area must be moved before Layout, which computes its height from its top.
void frmResultEntryTemplate::chkExamInfo_Click() {
    settings::SaveSetting(ShowExamInfo, ExamInfoTicked() ? QStringLiteral("1") : QStringLiteral("0"));
    fraExamData->setVisible(ExamInfoTicked());
    const int top = ExamInfoTicked() ? ResTopToggled : ResTopHidden;
    fraRes->move(fraRes->x(), ui::twipsToPxY(top));
    Layout();
}

void frmResultEntryTemplate::Form_Resize() {
    Layout();
}

// The order matters, since later steps read positions and sizes set by earlier ones: the button
// column fixes the forms list, that limits the titles, and the frame's height fixes the text box
// and the two signature groups. In a window 13275 wide the column starts at 11260, the forms list
// at 7185, and the titles end at 7065.
void frmResultEntryTemplate::Layout() {
    const int W = ui::pxToTwips(width());
    const int H = ui::pxToTwipsY(height());
    auto left = [](QWidget* w) { return ui::pxToTwips(w->x()); };
    auto top = [](QWidget* w) { return ui::pxToTwipsY(w->y()); };
    auto wide = [](QWidget* w) { return ui::pxToTwips(w->width()); };
    auto high = [](QWidget* w) { return ui::pxToTwipsY(w->height()); };
    auto moveX = [](QWidget* w, int x) { w->move(ui::twipsToPx(x), w->y()); };
    auto moveY = [](QWidget* w, int y) { w->move(w->x(), ui::twipsToPxY(y)); };

    moveX(Frame1, W - wide(Frame1) - 200);
    moveX(lblForms, left(Frame1) - wide(lblForms) - 100);
    moveX(Grid1, left(Frame1) - wide(Grid1) - 100);
    // Above the result text: the examination's description, then the title as far as the forms heading.
    const int titlesEnd = left(lblForms) - 120;
    // The description takes its natural width but stops at the limit. With a limit of 7065 and a
    // natural width of 2000 from 60, the title starts at 2300 and gets 4765; a description that
    // fills the space leaves the title unmoved.
    const int label3Width = std::min(ui::pxToTwips(Label3->sizeHint().width()), titlesEnd - left(Label3));
    if (label3Width > 0)
        Label3->resize(ui::twipsToPx(label3Width), Label3->height());
    const int titleLeft = left(Label3) + label3Width + 240;
    if (titlesEnd - titleLeft > 0) {
        lblTemplateTitle->move(ui::twipsToPx(titleLeft), Label3->y());
        lblTemplateTitle->resize(ui::twipsToPx(titlesEnd - titleLeft), Label3->height());
    }
    fraRes->resize(ui::twipsToPx(W), fraRes->height());
    const int resHeight = H - top(fraRes);
    if (resHeight > 0)
        fraRes->resize(fraRes->width(), ui::twipsToPxY(resHeight));
    // With a height of 9780 and the frame at 3000, the frame is 6780 high and the text gets 6780 -
    // 480 - 550 - 675 = 5075. It ends at 5555, and the groups start at 5605, 50 below it. A result
    // of zero or less, in a very low window, keeps the old height.
    const int textHeight = high(fraRes) - top(txtInterpretation) - 550 - high(fraPrepBy);
    if (textHeight > 0)
        txtInterpretation->resize(txtInterpretation->width(), ui::twipsToPxY(textHeight));
    moveY(fraPrepBy, high(fraRes) - high(fraPrepBy) - 500);
    moveY(fraByDoc, high(fraRes) - high(fraByDoc) - 500);
    moveX(cmdCancel, W - wide(cmdCancel) - 200);
}

// The document's flag covers typing in the result text, and dirty_ covers the other boxes, the
// pickers and a form chosen from the list. A successful save clears both.
bool frmResultEntryTemplate::HasUnsavedTyping() const {
    return dirty_ || txtInterpretation->document()->isModified();
}
