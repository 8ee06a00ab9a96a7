/*
 * Builds the shared frame of a fixed-layout result window and carries one result from opening to
 * saving. buildDesign creates the controls and connects their signals, so it has to run before the
 * methods that use the control pointers; designLoad then fills the patient header and copies the
 * opening values from Module1. The text boxes themselves hold the row and staff codes, and
 * DetailKeys and SaveFrame read them back at save time. Watched typing and picks set dirty_, which
 * a committed save or clearTyping resets and which the dispatch checks through HasUnsavedTyping
 * before it discards a window.
 */
#include "results/ui/FixedResultDesign.h"

#include "core/Module1.h"
#include "core/modFunctions.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"
#include "platform/report/ReportSettings.h"
#include "results/ui/MainLink.h"
#include "results/ui/ResultPickers.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractButton>

#include <optional>
#include <vector>

namespace results {

namespace {

// Width of the design, in twips; the window's own area spans it too.
constexpr int DesignWidth = 9840;
// Left and right border around DesignWidth: the window comes out 9840 + 2 * 120 = 10080 twips wide
// and the frames end at 9960.
constexpr int Margin = 120;

} // namespace

// Nothing is deleted here: the controls are created with a Qt parent, which destroys them, and the
// members only point at them.
FixedResultDesign::~FixedResultDesign() = default;

// Places the blocks from top to bottom, each top derived from the one above: header 810,
// transaction 810 + 2325 + 60 = 3195, pickers 4155, own area 5115. With an ownHeight of 3300 the
// buttons sit at 5115 + 3300 + 90 = 8505 and the window is 9045 high. The steps of 960 are a
// 900-high frame plus a gap of 60, so a taller frame needs a larger step too.
void FixedResultDesign::buildDesign(QWidget* w, const QString& title, const QString& subtitle, int ownHeight,
                                    const DesignOptions& options) {
    // Set first because watchTyping, called at the end of this method, passes window_ to its
    // connections.
    window_ = w;
    // Title band: yellow on dark blue across the top.
    Label11 = new QLabel(title, w);
    Label12 = new QLabel(subtitle, w);
    for (QLabel* l : {Label11, Label12}) {
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("QLabel { background-color: #000080; color: #ffff00; }"));
    }
    ui::setFont(Label11, QStringLiteral("Arial"), 14, true);
    ui::setFont(Label12, QStringLiteral("Arial"), 10, true);
    ui::place(Label11, 0, 0, DesignWidth + 2 * Margin, 420);
    ui::place(Label12, 0, 420, DesignWidth + 2 * Margin, 300);

    // Patient header: two frames side by side.
    constexpr int HeaderTop = 810, HeaderHeight = 2325;
    frame3 = new QGroupBox(QStringLiteral("Patient Info"), w);
    ui::place(frame3, Margin, HeaderTop, 5640, HeaderHeight);
    txtLastName = lockedBox(frame3);
    txtFirstName = lockedBox(frame3);
    txtMiddleName = lockedBox(frame3);
    txtAddress = lockedBox(frame3);
    txtDob = lockedBox(frame3);
    txtSex = lockedBox(frame3);
    txtAge = lockedBox(frame3);
    txtStatus = lockedBox(frame3);
    // Short pairs share a row: Sex starts at 3120 and its box ends at 3120 + 720 + 1680 = 5520,
    // the same right edge as the long boxes at 120 + 1200 + 4200.
    captioned(frame3, txtLastName, QStringLiteral("Last Name:"), 120, 270, 1200, 4200);
    captioned(frame3, txtFirstName, QStringLiteral("First Name:"), 120, 600, 1200, 4200);
    captioned(frame3, txtMiddleName, QStringLiteral("Middle Name:"), 120, 930, 1200, 4200);
    captioned(frame3, txtAddress, QStringLiteral("Address:"), 120, 1260, 1200, 4200);
    captioned(frame3, txtDob, QStringLiteral("Birthdate:"), 120, 1590, 1200, 1680);
    captioned(frame3, txtSex, QStringLiteral("Sex:"), 3120, 1590, 720, 1680);
    captioned(frame3, txtAge, QStringLiteral("Age:"), 120, 1920, 1200, 1680);
    captioned(frame3, txtStatus, QStringLiteral("Status:"), 3120, 1920, 720, 1680);

    Frame1 = new QGroupBox(QStringLiteral("Hospital Info"), w);
    ui::place(Frame1, 5880, HeaderTop, 4080, HeaderHeight);
    txtId = lockedBox(Frame1);
    txtPno = lockedBox(Frame1);
    txtRoom = lockedBox(Frame1);
    txtDateAdmitted = lockedBox(Frame1);
    txtCompanyName = lockedBox(Frame1);
    txtInOut = lockedBox(Frame1);
    // Hidden but still in use: fillHeader puts the in/out value here and SaveFrame reads it back
    // as the PatientType.
    txtInOut->setVisible(false);
    captioned(Frame1, txtId, QStringLiteral("OPD/Adm No.:"), 120, 270, 1440, 2400);
    captioned(Frame1, txtPno, QStringLiteral("Hospital No.:"), 120, 600, 1440, 2400);
    captioned(Frame1, txtRoom, QStringLiteral("Room No.:"), 120, 930, 1440, 2400);
    captioned(Frame1, txtDateAdmitted, QStringLiteral("Admission Date:"), 120, 1260, 1440, 2400);
    captioned(Frame1, txtCompanyName, QStringLiteral("Company:"), 120, 1590, 1440, 2400);

    constexpr int TransactionTop = HeaderTop + HeaderHeight + 60;
    Frame10 = new QGroupBox(QStringLiteral("Transaction Info"), w);
    ui::place(Frame10, Margin, TransactionTop, DesignWidth, 900);
    txtRefnum = lockedBox(Frame10);
    txtItemID = lockedBox(Frame10);
    txtResultID = lockedBox(Frame10);
    txtAmount = lockedBox(Frame10);
    struct Field {
        QLineEdit* box;
        const char* caption;
        int left, width;
    };
    std::vector<Field> fields;
    // The two layouts create different members and leave the others null, so code that touches
    // txtPicker, dtpVerifiedDate, txtRevenueid or txtVerifiedDate has to test for null or know the
    // layout. Both rows end at 9720: 8160 + 1560 with the picker, 6660 + 3060 without it.
    if (options.datePicker) {
        txtPicker = lockedBox(Frame10);
        dtpVerifiedDate = new ui::DatePicker(Frame10);
        ui::place(dtpVerifiedDate, 8160, 495, 1560, 300);
        fields = {{txtRefnum, "Reference Num", 120, 1500},
                  {txtItemID, "Item ID", 1740, 1080},
                  {txtResultID, "Result ID", 2940, 1080},
                  {txtAmount, "Amount", 4140, 1200},
                  {txtPicker, "Verified Date", 5460, 2640}};
    } else {
        txtRevenueid = lockedBox(Frame10);
        txtVerifiedDate = lockedBox(Frame10);
        fields = {{txtRefnum, "Reference Num", 120, 1500},
                  {txtRevenueid, "Revenue ID", 1740, 1080},
                  {txtItemID, "Item ID", 2940, 1080},
                  {txtAmount, "Amount", 4140, 1200},
                  {txtResultID, "Result ID", 5460, 1080},
                  {txtVerifiedDate, "Verified Date", 6660, 3060}};
    }
    for (const Field& f : fields) {
        auto* label = new QLabel(QString::fromLatin1(f.caption), Frame10);
        ui::place(label, f.left, 240, f.width, 255);
        ui::place(f.box, f.left, 495, f.width, 300);
    }

    constexpr int PickersTop = TransactionTop + 960;
    Frame8 = new QGroupBox(QStringLiteral("Verified By:"), w);
    ui::place(Frame8, Margin, PickersTop, 4860, 900);
    lblSearchDoctor = new QLabel(QStringLiteral("Search Doctor"), Frame8);
    txtReaderId = new QLineEdit(Frame8);
    cmdReader = new QPushButton(QStringLiteral("..."), Frame8);
    txtReader = new QLineEdit(Frame8);
    ui::place(lblSearchDoctor, 120, 240, 1500, 255);
    ui::place(txtReaderId, 120, 495, 1080, 300);
    ui::place(cmdReader, 1215, 495, 360, 300);
    ui::place(txtReader, 1620, 495, 3120, 300);

    Frame9 = new QGroupBox(options.staffCaption, w);
    ui::place(Frame9, 5100, PickersTop, 4860, 900);
    txtAudioID = new QLineEdit(Frame9);
    cmdAudio = new QPushButton(QStringLiteral("..."), Frame9);
    txtAudiometrist = new QLineEdit(Frame9);
    ui::place(txtAudioID, 120, 495, 1080, 300);
    ui::place(cmdAudio, 1215, 495, 360, 300);
    ui::place(txtAudiometrist, 1620, 495, 3120, 300);

    constexpr int OwnTop = PickersTop + 960;
    ownArea = new QWidget(w);
    ui::place(ownArea, Margin, OwnTop, DesignWidth, ownHeight);

    const int buttonsTop = OwnTop + ownHeight + 90;
    cmdEdit = new QPushButton(QStringLiteral("Edit"), w);
    cmdSavePrint = new QPushButton(QStringLiteral("Save / Print"), w);
    cmdSave = new QPushButton(QStringLiteral("Save"), w);
    cmdClose = new QPushButton(QStringLiteral("Close"), w);
    // Right-aligns four buttons of 1320 with gaps of 120: the first starts at 9840 + 120 - 5280 -
    // 360 = 4320, the fourth at 8640, ending at 9960 level with the frames. The step of 1440 below
    // is one button plus one gap.
    int left = DesignWidth + Margin - 4 * 1320 - 3 * 120;
    for (QPushButton* b : {cmdEdit, cmdSavePrint, cmdSave, cmdClose}) {
        ui::place(b, left, buttonsTop, 1320, 420);
        left += 1440;
    }
    if (options.escCloses)
        ui::setCancel(cmdClose);
    // Enter on a button clicks it, as Space does (the design has no default button to take Enter).
    for (QPushButton* b : {cmdReader, cmdAudio, cmdEdit, cmdSavePrint, cmdSave, cmdClose})
        ui::onKeyPress(b, [b](int& KeyAscii) {
            if (KeyAscii == ui::vbKeyReturn) {
                KeyAscii = 0;
                b->click();
            }
        });

    // The staff list lies over the window's own area, below the staff picker, until a name is picked.
    Picture1 = new QFrame(w);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    grdAudio = new ui::FlexGrid(Picture1);
    // OwnTop - 60 is the bottom edge of the staff frame (4155 + 900 = 5055), so the list opens
    // directly beneath it. The grid is inset by 30 on each side, which leaves the box line
    // visible.
    ui::place(Picture1, 5100, OwnTop - 60, 4080, 2280);
    ui::place(grdAudio, 30, 30, 4020, 2220);
    Picture1->setVisible(false);

    ui::setSize(w, DesignWidth + 2 * Margin, buttonsTop + 540);

    ui::onKeyPress(txtReaderId, [this](int& KeyAscii) { txtReaderId_KeyPress(KeyAscii); });
    ui::onKeyPress(txtAudioID, [this](int& KeyAscii) { txtAudioID_KeyPress(KeyAscii); });
    ui::on(cmdReader, &QPushButton::clicked, w, [this] { cmdReader_Click(); });
    ui::on(cmdAudio, &QPushButton::clicked, w, [this] { cmdAudio_Click(); });
    ui::on(grdAudio, &ui::FlexGrid::Click, w, [this] { grdAudio_Click(); });
    // Enter or Space on the list picks its current row, as a click does.
    ui::on(grdAudio, &ui::FlexGrid::KeyPress, w, [this](int& KeyAscii) {
        if (KeyAscii == ui::vbKeyReturn || KeyAscii == ui::vbKeySpace) {
            KeyAscii = 0;
            grdAudio_Click();
        }
    });
    if (dtpVerifiedDate)
        ui::on(dtpVerifiedDate, &ui::DatePicker::Change, w, [this] { dtpVerifiedDate_Change(); });
    // Only the two code boxes are watched here; a window adds its own result controls. The doctor
    // search and the staff pick fill boxes through setText, so their handlers set dirty_
    // themselves.
    watchTyping(txtReaderId);
    watchTyping(txtAudioID);
}

// Each kind of control needs a signal that tells the user's change from the program's. For a line
// edit textEdited does not fire on setText, and for a button clicked does not fire on setChecked,
// so both can mark directly. A control of another kind is left unwatched without notice.
void FixedResultDesign::watchTyping(QWidget* control) {
    if (auto* box = qobject_cast<QLineEdit*>(control))
        ui::on(box, &QLineEdit::textEdited, window_, [this] { dirty_ = true; });
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        ui::on(text, &QPlainTextEdit::textChanged, window_, [this, text] {
            // textChanged also fires when the program sets the text, so only a change made while
            // the box has the focus counts as typing.
            if (text->hasFocus())
                dirty_ = true;
        });
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        ui::on(button, &QAbstractButton::clicked, window_, [this] { dirty_ = true; });
}

// Expects the opening values in Module1 to be set already, as OpenResultWindow does before it
// creates the window. An exception from the header read is not caught here and ends the load.
void FixedResultDesign::designLoad(const SelectedPatient& patient) {
    if (dtpVerifiedDate) {
        dtpVerifiedDate->setDate(QDate::currentDate());
        txtPicker->setText(dtpVerifiedDate->DateText());
    }
    Header = ReadPatientHeader(Module1.connection(), patient);
    fillHeader();
    if (Header.Found) // the patient's room class, as the template window takes it
        Module1.RoomClassID = Header.RoomClassID;
    // Copied into members so that opening a row in another result window, which overwrites
    // Module1, does not change the mode of this one or the revenue code it saves under.
    InquiryMode = Module1.ResultInquiryMode;
    SelectedResultID = Module1.SelectedResultID;
    RevenueCode = Module1.ResultDeptCode;
}

void FixedResultDesign::centreOnMainWindow() {
    // move() sets the top-left corner, so half of this window's size is taken from the main
    // window's centre: a centre of (800, 500) and a window of 600 by 400 give (800 - 299, 500 -
    // 199) = (501, 301).
    if (QWidget* main = MainWindowWidget())
        window_->move(main->frameGeometry().center() - window_->rect().center());
    else
        ui::centreOnScreen(window_);
}

// The two numbers and the in/out value are shown even when no patient was found, and the save
// takes its keys from these boxes. The other boxes then keep what they held.
void FixedResultDesign::fillHeader() {
    txtId->setText(Header.IdNum);
    txtPno->setText(Header.HospNum);
    txtInOut->setText(Header.InOut);
    if (!Header.Found)
        return;
    txtLastName->setText(Header.LastName);
    txtFirstName->setText(Header.FirstName);
    txtMiddleName->setText(Header.MiddleName);
    txtSex->setText(Header.Sex);
    txtStatus->setText(Header.Status);
    txtDob->setText(Header.Dob);
    txtAge->setText(Header.Age);
    txtRoom->setText(Header.Room);
    txtCompanyName->setText(Header.CompanyName);
    txtDateAdmitted->setText(Header.DateAdmitted);
    txtAddress->setText(Header.Address);
}

// All four arguments are strings, so a swapped pair compiles: here the reference number comes
// first, while the template window's method of the same name takes the result number first.
// SaveFrame reads these boxes, so a wrong order would reach the save.
void FixedResultDesign::setTransaction(const QString& refNum, const QString& resultID, const QString& itemID,
                                       const QString& amount) {
    txtRefnum->setText(refNum);
    txtResultID->setText(resultID);
    txtItemID->setText(itemID);
    txtAmount->setText(amount);
}

void FixedResultDesign::setReader(const QString& code, const QString& name) {
    txtReaderId->setText(code);
    txtReader->setText(name);
    // Kept in step with the name: after a failed search FindReader puts this code back, and a
    // stale one would then stand beside another doctor's name.
    readerCode_ = code;
}

void FixedResultDesign::designActivate(QWidget* inquiryFocus) {
    if (InquiryMode) {
        // Used without a null test, so a window has to pass a real control in inquiry mode.
        inquiryFocus->setFocus();
        return;
    }
    // A disabled widget cannot take the focus, so the box is enabled before setFocus.
    txtReaderId->setEnabled(true);
    txtReaderId->setReadOnly(false);
    txtReaderId->setFocus();
}

void FixedResultDesign::dtpVerifiedDate_Change() {
    txtPicker->setText(dtpVerifiedDate->DateText());
}

// Enter searches when a code is present and moves on to the name box when it is blank. KeyAscii is
// a reference: 0 drops the key, and other keys are replaced by what UpperCaseKeyAscii returns.
void FixedResultDesign::txtReaderId_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        if (!txtReaderId->text().trimmed().isEmpty())
            cmdReader_Click();
        else
            txtReader->setFocus();
        return;
    }
    KeyAscii = Module1State::UpperCaseKeyAscii(KeyAscii);
}

// readerCode_ goes in as the code to restore and comes back as the code found. A failed search
// adds no mark of its own, though typing the code has already set dirty_.
void FixedResultDesign::cmdReader_Click() {
    if (FindReader(txtReaderId->text().trimmed(), txtReaderId, txtReader, txtAudioID, readerCode_))
        dirty_ = true;
}

// Enter opens the list whatever the box holds; the typed code does not filter it.
void FixedResultDesign::txtAudioID_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    cmdAudio_Click();
}

void FixedResultDesign::cmdAudio_Click() {
    Picture1->setVisible(true);
    Picture1->raise();
    db::Recordset rs = LoadAudiometrists(Module1.connection());
    // An empty staff list leaves the grid as it was, with no row to select. Otherwise row 1, the
    // first below the header, becomes current, so pressing Enter right away picks it.
    if (!rs.empty()) {
        grdAudio->bind(rs);
        FormatStaffGrid();
        grdAudio->setRow(1);
    }
    grdAudio->setFocus();
}

void FixedResultDesign::FormatStaffGrid() {
    // The qualifier is needed: inside the class the bare name finds this member, which takes no
    // argument and hides the free function.
    results::FormatStaffGrid(grdAudio);
}

void FixedResultDesign::grdAudio_Click() {
    const int row = grdAudio->Row();
    // Rejects the header and a row outside the list: with one fixed row and four rows in all, only
    // 1 to 3 pass.
    if (row < grdAudio->FixedRows() || row >= grdAudio->Rows())
        return;
    txtAudioID->setText(grdAudio->TextMatrix(row, 1));
    txtAudiometrist->setText(grdAudio->TextMatrix(row, 2));
    dirty_ = true;
    Picture1->setVisible(false);
    // The window's answer is used without a null test. The box is enabled first so that it can
    // take the focus, which has to leave the list just hidden.
    QWidget* next = firstResultBox();
    next->setEnabled(true);
    next->setFocus();
}

ResultKeys FixedResultDesign::DetailKeys() const {
    // The values are matched by position and are all strings, so the compiler does not notice a
    // changed order.
    return {txtRefnum->text(), txtPno->text(), txtId->text(), txtItemID->text(), txtReaderId->text(),
            txtAudioID->text()};
}

bool FixedResultDesign::SaveFrame(FirstResultID first, const DetailSave& detail, StaffRequired staffRequired) {
    // The required entries are checked before anything is drawn or written.
    for (QLineEdit* required : {txtReaderId, txtAudioID}) {
        // The doctor's code is tested before the staff code, and the first empty one gets the
        // focus. With StaffRequired::No both tests are passed over.
        if (staffRequired == StaffRequired::Yes && required->text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Please fill up the required information."), ui::vbInformation,
                       QStringLiteral("Message"));
            required->setFocus();
            return false;
        }
    }
    ResultTransaction t;
    t.ResultID = txtResultID->text();
    t.RefNum = txtRefnum->text();
    t.HospNum = txtPno->text();
    t.IdNum = txtId->text();
    t.ItemID = txtItemID->text();
    t.Amount = txtAmount->text();
    t.PatientType = txtInOut->text();
    t.Room = txtRoom->text();
    t.ReaderID = txtReaderId->text();
    // Taken from the value kept at load, not from the txtRevenueid box, which exists in only one
    // of the layouts.
    t.RevenueID = RevenueCode;
    // With no current user the save goes ahead with an empty user ID.
    t.UserID = Module1.CurrentUser ? Module1.CurrentUser->employeecode() : QString();
    t.TransNum = TransNum;
    try {
        // Assigned only when SaveResult returns, so after a db::Error the number of the previous
        // save remains. Exceptions of other types pass on to the caller.
        LastSavedResultID = SaveResult(Module1.connection(), t, first, detail);
    } catch (const db::Error& e) {
        ui::MsgBox(e.Description);
        return false;
    }
    // Cleared only after the commit: a failed save keeps the mark, so the dispatch still asks
    // before it discards the entries.
    dirty_ = false;
    ui::MsgBox(QStringLiteral("Result Successfully saved."), ui::vbInformation);
    return true;
}

void FixedResultDesign::PrintSavedResult(const QString& reportFile, const db::Params& values,
                                         const QString& caption, bool hourglass) {
    try {
        {
            // The inner block ends the wait cursor before the viewer is shown, and also before the
            // error message when OpenReport throws.
            std::optional<ui::WaitCursor> wait;
            if (hourglass)
                wait.emplace();
            modFunctions::OpenReport(report::ProgramFolder() + QStringLiteral("\\Reports\\") + reportFile, values);
        }
        modFunctions::ShowReportViewer(false, caption, false);
    } catch (const std::exception& e) {
        // The result is already stored at this point, so any standard exception ends in a message
        // instead of reaching the caller as a failed save. One arg call fills both places in a
        // single pass, so a percent marker inside the error text stays as it is.
        ui::MsgBox(QStringLiteral("The result was saved under number %1, but it could not be printed: %2")
                       .arg(LastSavedResultID, ui::errorText(e)));
    }
}

} // namespace results
