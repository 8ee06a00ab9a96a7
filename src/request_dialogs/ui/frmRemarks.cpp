/*
 * Collects the priority, remarks, specimen and related answers for one examination and passes them
 * to the caller through Module1. Ask stores the department and examination in static members
 * before it loads the window, because Form_Load and Form_Activate choose the controls and defaults
 * from them. For a laboratory examination the specimen look-up sets Module1.ManySpecimens, and
 * that decides whether the list panel opens over the dialog. Command1_Click writes the answers and
 * unloads, while Esc sets Module1.RemarksCancelled, which Ask turns into its return value.
 */
#include "request_dialogs/ui/frmRemarks.h"

#include "core/Module1.h"
#include "platform/components/KeyPress.h"
#include "platform/ui/Color.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "request_dialogs/Specimens.h"
#include "request_orders/RequestChecks.h"
#include "request_orders/ui/RequestRoutines.h"

#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

// A line break counts two characters, as the remarks are stored with CR LF.
int storedLength(const QString& text) {
    // The box gives a line break as one character, so each break is added once more: "A", a break
    // and "B" has size 3 and counts as 4.
    return static_cast<int>(text.size() + text.count(QLatin1Char('\n')));
}

// The box holds at most `max` stored characters; what goes beyond (a paste) is cut off at the end.
void limitLength(QPlainTextEdit* box, int max) {
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, max] {
        QString t = box->toPlainText();
        if (storedLength(t) <= max)
            return;
        // Whole characters only: a character outside the basic plane goes with both its halves.
        while (!t.isEmpty() && storedLength(t) > max)
            t.chop(t.size() > 1 && t.back().isLowSurrogate() && t[t.size() - 2].isHighSurrogate() ? 2 : 1);
        // Setting the text raises textChanged again; without the blocker this handler would call
        // itself.
        const QSignalBlocker quiet(box);
        box->setPlainText(t);
        // Replacing the whole text puts the cursor at the start, so it is moved back to the end.
        box->moveCursor(QTextCursor::End);
    });
    // A key that no longer fits is refused before it changes the text. With the cut above alone,
    // typing in the middle of a full box would push out its last character.
    ui::onKeyPress(box, [box, max](int& KeyAscii) {
        // Control keys such as Backspace pass even in a full box; Return is the exception because
        // it adds text.
        if (KeyAscii < 32 && KeyAscii != ui::vbKeyReturn)
            return;
        // With a limit of 100 and 99 characters stored, a letter still fits (100) but Return does
        // not (101).
        const int added = KeyAscii == ui::vbKeyReturn ? 2 : 1;
        // A selection is replaced by the typed key, so the key passes; should the result still be
        // too long, the textChanged handler cuts it.
        if (!box->textCursor().hasSelection() && storedLength(box->toPlainText()) + added > max)
            KeyAscii = 0;
    });
}

// Gives the text in the form the limit was counted for, with CR LF at every break.
QString storedText(const QPlainTextEdit* box) {
    return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

frmRemarks::frmRemarks() {
    setCaption(QStringLiteral("Remarks Entry"));
    // No close, minimise or maximise box: the dialog ends with Enter or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::setSize(this, 5610, 3660);
    setFixedSize(size());

    lblExam = new QLabel(QStringLiteral("Examination Type"), this);
    ui::place(lblExam, 90, 60, 1485, 255);
    Option1[0] = new QRadioButton(QStringLiteral("Routine"), this);
    ui::place(Option1[0], 1800, 60, 1095, 255);
    Option1[1] = new QRadioButton(QStringLiteral("Stat"), this);
    ui::place(Option1[1], 3000, 60, 735, 255);
    chkAMPickUp = new QCheckBox(QStringLiteral("In AM Pick UP"), this);
    ui::place(chkAMPickUp, 3960, 60, 1635, 240);

    fraSpecimen = new QFrame(this);
    ui::place(fraSpecimen, 30, 330, 5565, 555);
    lblSpecimen[0] = new QLabel(QStringLiteral("Specimen"), fraSpecimen);
    ui::place(lblSpecimen[0], 60, 60, 1485, 255);
    lblSpecimen[1] = new QLabel(fraSpecimen);
    lblSpecimen[1]->setAutoFillBackground(true);
    lblSpecimen[1]->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid gray; }"));
    ui::place(lblSpecimen[1], 1740, 30, 3345, 360);
    cmdSpecimen = new QPushButton(QStringLiteral("..."), fraSpecimen);
    QFont bold = cmdSpecimen->font();
    bold.setBold(true);
    cmdSpecimen->setFont(bold);
    ui::place(cmdSpecimen, 5130, 30, 375, 345);

    chkPortable = new QCheckBox(QStringLiteral("Use Portable Machine"), this);
    ui::place(chkPortable, 60, 720, 2355, 240);

    lblRemarks[0] = new QLabel(QStringLiteral("Remarks"), this);
    lblRemarks[0]->setFont(bold);
    ui::place(lblRemarks[0], 60, 1020, 5445, 345);
    txtRemarks = new QPlainTextEdit(this);
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRemarks->setTabChangesFocus(true);
    ui::place(txtRemarks, 60, 1290, 5475, 720);
    lblRemarks[1] = new QLabel(QStringLiteral("Reason of Procedure ( Excluding Additional Requests )"), this);
    lblRemarks[1]->setFont(bold);
    ui::place(lblRemarks[1], 60, 2160, 5445, 345);
    txtReason = new QPlainTextEdit(this);
    txtReason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtReason->setTabChangesFocus(true);
    ui::place(txtReason, 60, 2400, 5475, 720);

    Command1 = new QPushButton(QStringLiteral("Enter"), this);
    Command1->setAutoDefault(true); // Enter on the focused button presses it
    ui::place(Command1, 4320, 3240, 1095, 375);

    Picture1 = new QFrame(this);
    Picture1->setAutoFillBackground(true);
    QPalette teal = Picture1->palette();
    teal.setColor(QPalette::Window, ui::bgr(0x808000)); // red 0, green 128, blue 128
    Picture1->setPalette(teal);
    ui::place(Picture1, 1650, 480, 3795, 2745);
    lblHeading = new QLabel(QStringLiteral("Click on the list to select specimen"), Picture1);
    lblHeading->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; }"));
    ui::place(lblHeading, 90, 60, 3555, 345);
    mshflexSpecimen = new ui::FlexGrid(Picture1);
    ui::place(mshflexSpecimen, 0, 360, 3765, 2325);
    Picture1->hide();

    lblLBExamID = new QLabel(this);
    lblLBExamID->hide();

    // The Enter button holds the focus when the dialog opens; the two boxes follow it.
    setTabOrder(Command1, txtRemarks);
    setTabOrder(txtRemarks, txtReason);
    // Checked before the toggled handlers are connected below, so Option1_Click does not run for
    // this first setting.
    Option1[0]->setChecked(true);
    limitLength(txtRemarks, 100);
    limitLength(txtReason, 100);

    ui::setKeyPreview(this);
    ui::onKeyPress(this, [this](int& KeyAscii) { Form_KeyPress(KeyAscii); });
    for (QPlainTextEdit* box : {txtRemarks, txtReason})
        ui::onKeyPress(box, [](int& KeyAscii) {
            if (KeyAscii != ui::vbKeyReturn && KeyAscii != ui::vbKeyBack && KeyAscii != 0)
                KeyAscii = Module1.KeyPressHelper->AllUppers(KeyAscii);
        });

    // Changing the choice toggles both buttons, one off and one on; only the one switched on acts.
    // The signal also comes when code checks a button, so a preset by SetStatOption fills the
    // remarks as a user's click does.
    for (int i = 0; i < 2; ++i)
        ui::on(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option1_Click(i);
        });
    // Connected to clicked, not toggled: only the user's own click runs the handler, not a change
    // made by code.
    ui::on(chkAMPickUp, &QCheckBox::clicked, this, [this] { chkAMPickUp_Click(); });
    ui::on(cmdSpecimen, &QPushButton::clicked, this, [this] { cmdSpecimen_Click(); });
    ui::on(mshflexSpecimen, &ui::FlexGrid::Click, this, [this] { mshflexSpecimen_Click(); });
    // From the keyboard: the arrows walk the specimen list, Enter or Space picks as a click does.
    ui::onKeyDown(mshflexSpecimen, [this](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn || KeyCode == ui::vbKeySpace) {
            // The key is used up here, so the same press does not go on to the grid.
            KeyCode = 0;
            mshflexSpecimen_Click();
        }
    });
    // Enter on a choice of the dialog presses its Enter button, as on the button itself.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(Option1[0]), static_cast<QAbstractButton*>(Option1[1]),
          static_cast<QAbstractButton*>(chkAMPickUp), static_cast<QAbstractButton*>(chkPortable)})
        ui::onKeyPress(b, [this](int& KeyAscii) {
            if (KeyAscii == ui::vbKeyReturn) {
                KeyAscii = 0;
                Command1->click();
            }
        });
    ui::on(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

bool frmRemarks::Ask(const QString& deptCode, const QString& labExamCode, QWidget* owner) {
    // Must precede get(): loading the dialog runs Form_Load, which reads DeptID and ExamID.
    DeptID = deptCode;
    if (deptCode == QLatin1String("LB"))
        ExamID = labExamCode.trimmed();
    frmRemarks& dialog = get();
    // Must follow get(), since Form_Load enables both controls and would undo this.
    if (deptCode != QLatin1String("LB")) {
        dialog.lblSpecimen[1]->setEnabled(false);
        dialog.cmdSpecimen->setEnabled(false);
    }
    dialog.Show(ui::vbModal, owner);
    if (loaded()) {
        // Closed by other means than Enter or Esc: nothing was answered.
        Module1.RemarksCancelled = true;
        Unload();
    }
    // The mark is taken back once read, so a cancelled dialog is reported by the return value
    // alone.
    if (Module1.RemarksCancelled) {
        Module1.RemarksCancelled = false;
        return false;
    }
    return true;
}

// Leaves a heading and one blank row. Column 1 holds the specimen code at width 0, column 2 the
// description the user sees. cmdSpecimen_Click relies on the blank row to tell where the first
// specimen goes.
void frmRemarks::resetSpecimenGrid() {
    mshflexSpecimen->Clear();
    mshflexSpecimen->setRows(2);
    mshflexSpecimen->setCols(3);
    mshflexSpecimen->setColWidth(0, 0);
    mshflexSpecimen->setColWidth(1, 0);
    mshflexSpecimen->setColWidth(2, 3000);
    mshflexSpecimen->setTextMatrix(0, 2, QStringLiteral("List of Specimens"));
}

void frmRemarks::Form_Load() {
    lblSpecimen[1]->setEnabled(true);
    cmdSpecimen->setEnabled(true);
    // Answers of the previous examination are wiped first. A specimen code of "0" stays in place
    // for departments other than the laboratory.
    Module1.ExamRemarks.clear();
    Module1.ExamSpecimenID = QStringLiteral("0");
    Module1.RemarksCancelled = false;
    resetSpecimenGrid();
    Module1.AMPickUp = false;
    if (DeptID == QLatin1String("LB")) {
        lblLBExamID->setText(ExamID);
        QString specimenID;
        // The look-up has to run before cmdSpecimen_Click, which tests the ManySpecimens mark it
        // sets.
        lblSpecimen[1]->setText(Get_Lab_Exam_Specimen(ExamID.trimmed(), specimenID));
        cmdSpecimen_Click();
        // May check Stat, and through Option1_Click that writes "STAT" into the remarks.
        SetStatOption(ExamID.trimmed(), *this);
    }
    fraSpecimen->show();
}

// Fits the dialog to the department: the portable machine is offered for "US" and "XR", the
// morning pick-up for "LB". UsePortable starts as false and is set from its check box on Enter.
void frmRemarks::Form_Activate() {
    Module1.UsePortable = false;
    if (DeptID == QLatin1String("LB"))
        cmdSpecimen_Click();
    chkPortable->setVisible(DeptID == QLatin1String("US") || DeptID == QLatin1String("XR"));
    chkAMPickUp->setVisible(DeptID == QLatin1String("LB"));
    // The specimen list, when it shows, takes the keys; else the Enter button holds the focus.
    if (Picture1->isVisible())
        mshflexSpecimen->setFocus();
    else
        Command1->setFocus();
}

// Settles the specimen itself when there is no choice to make. With several it leaves the code and
// the description empty, and Command1_Click refuses to go on while either is empty. So two
// specimens force a pick, one is taken as it is, and none gives "0" and "None", which Enter
// accepts.
QString frmRemarks::Get_Lab_Exam_Specimen(const QString& strExamID, QString& strExamSpecimenID) {
    const auto specimens = request_dialogs::LabExamSpecimens(Module1.connection(), strExamID);
    Module1.ManySpecimens = specimens.size() > 1;
    if (specimens.size() > 1) {
        Module1.ExamSpecimenID.clear();
        strExamSpecimenID.clear();
        return {};
    }
    if (specimens.empty()) {
        Module1.ExamSpecimenID = QStringLiteral("0");
        strExamSpecimenID = QStringLiteral("0");
        return QStringLiteral("None");
    }
    Module1.ExamSpecimenID = specimens.front().Code;
    strExamSpecimenID = specimens.front().Code;
    return specimens.front().Description;
}

// Fills and opens the list panel only if the look-up found several specimens; otherwise the button
// just hides the panel.
void frmRemarks::cmdSpecimen_Click() {
    resetSpecimenGrid();
    if (!Module1.ManySpecimens) {
        Picture1->hide();
        return;
    }
    const auto specimens = request_dialogs::LabExamSpecimens(Module1.connection(), ExamID.trimmed());
    if (specimens.empty())
        return;
    for (const auto& s : specimens) {
        int row = 1;
        // The first specimen takes the blank row 1 and each later one a new row: three specimens
        // end in rows 1 to 3 with Rows() at 4.
        if (!mshflexSpecimen->TextMatrix(1, 1).isEmpty()) {
            mshflexSpecimen->setRows(mshflexSpecimen->Rows() + 1);
            row = mshflexSpecimen->Rows() - 1;
        }
        mshflexSpecimen->setTextMatrix(row, 1, s.Code);
        mshflexSpecimen->setTextMatrix(row, 2, s.Description);
    }
    Picture1->show();
    Picture1->raise();
    // The first specimen becomes the current row, so Enter or Space can pick it without an arrow
    // key.
    mshflexSpecimen->setRow(1);
    mshflexSpecimen->setCol(2);
    mshflexSpecimen->setFocus();
}

// Code and description are set together because Command1_Click checks both. The focus then goes to
// the Enter button, so the next Enter accepts the dialog.
void frmRemarks::mshflexSpecimen_Click() {
    const int row = mshflexSpecimen->Row();
    Module1.ExamSpecimenID = mshflexSpecimen->TextMatrix(row, 1);
    lblSpecimen[1]->setText(mshflexSpecimen->TextMatrix(row, 2));
    Picture1->hide();
    Command1->setFocus();
}

void frmRemarks::Form_Unload(int&) {
    // Closed by the window manager rather than by Enter or Esc: nothing was answered.
    if (UnloadMode() == ui::vbFormControlMenu)
        Module1.RemarksCancelled = true;
}

// Puts the list away without a pick. A specimen chosen earlier stays; if none was chosen the code
// is still empty, and Enter brings the list back.
void frmRemarks::Form_Click() {
    if (Picture1->isVisible())
        Picture1->hide();
}

void frmRemarks::mousePressEvent(QMouseEvent* e) {
    ui::Form<frmRemarks>::mousePressEvent(e);
    ui::guarded([this] { Form_Click(); })();
}

// Replaces the whole remarks text, including anything the user typed before changing the priority.
void frmRemarks::Option1_Click(int Index) {
    if (Index == 0)
        txtRemarks->clear();
    else
        txtRemarks->setPlainText(QStringLiteral("STAT"));
}

void frmRemarks::chkAMPickUp_Click() {
    if (chkAMPickUp->isChecked()) {
        Option1[1]->setEnabled(false);
        // Switching from Stat to Routine runs Option1_Click, which clears the remarks, so the
        // pick-up text is written after it.
        Option1[0]->setChecked(true);
        txtRemarks->setPlainText(QStringLiteral("In AM PICK UP"));
        Module1.AMPickUp = true;
    } else {
        // Cleared before SetStatOption, which may check Stat again and write "STAT"; clearing
        // later would wipe that.
        txtRemarks->clear();
        // Opened first, because SetStatOption leaves the buttons alone under
        // StatDefault::Unchanged and Stat would stay closed.
        Option1[1]->setEnabled(true);
        SetStatOption(lblLBExamID->text().trimmed(), *this);
        Module1.AMPickUp = false;
    }
}

// With key preview the form handles keys meant for its controls too, so an apostrophe is dropped
// in both text boxes.
void frmRemarks::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii == '\'') {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == ui::vbKeyEscape) {
        KeyAscii = 0;
        // Set before unloading, as Ask reads the mark when the modal call returns.
        Module1.RemarksCancelled = true;
        Unload();
    }
}

// Checks the specimen, hands the answers over and closes. When the specimen is not settled the
// dialog stays open with its list shown again, and ExamRemarks, ExamStat and ProcedureReason are
// left untouched.
void frmRemarks::Command1_Click() {
    Module1.UsePortable = chkPortable->isChecked();
    if (DeptID == QLatin1String("LB") &&
        (Module1.ExamSpecimenID.isEmpty() || lblSpecimen[1]->text().isEmpty())) {
        ui::MsgBox(QStringLiteral("Please select specimen!"), ui::vbExclamation, QStringLiteral("Notification"));
        cmdSpecimen_Click();
        return;
    }
    Module1.ExamStat = Option1[1]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    Module1.ExamRemarks = storedText(txtRemarks);
    Module1.ProcedureReason = storedText(txtReason);
    request_orders::SaveOtherInfo();
    request_orders::LoadOtherInfo();
    Module1.AMPickUp = chkAMPickUp->isChecked();
    // These are static and outlive the window, so they are emptied by hand.
    ExamID.clear();
    DeptID.clear();
    Module1.CurrentDeptCode.clear();
    Unload();
}

// Turns the rule for the examination into the state of the two priority buttons. The "Only" rules
// check one button and close the other; the "Proposed" rules check one and leave both open, so the
// user can still change it. Unchanged touches neither.
void SetStatOption(const QString& labExamCode, frmRemarks& dialog) {
    using request_orders::StatDefault;
    QRadioButton* routine = dialog.Option1[0];
    QRadioButton* stat = dialog.Option1[1];
    const StatDefault rule = request_orders::ReadStatDefault(Module1.connection(), labExamCode);
    switch (rule) {
    case StatDefault::Unchanged:
        break;
    case StatDefault::StatOnly:
        stat->setChecked(true);
        routine->setEnabled(false);
        stat->setEnabled(true);
        break;
    case StatDefault::RoutineOnly:
        routine->setChecked(true);
        stat->setEnabled(false);
        routine->setEnabled(true);
        break;
    case StatDefault::StatProposed:
    case StatDefault::RoutineProposed:
        // Both are enabled because an earlier rule or the morning pick-up may have closed one.
        routine->setEnabled(true);
        stat->setEnabled(true);
        (rule == StatDefault::StatProposed ? stat : routine)->setChecked(true);
        break;
    }
}
