/*
 * Runs the EMG result window: four numbered findings and an interpretation, laid out here and
 * handed to the shared findings design. Both save buttons go through Save, which copies the saved
 * ID into txtResultID. A plain save keeps the window open, while save and print closes it after
 * the print call.
 */
#include "results/ui/frmEMGResult.h"

#include "core/Module1.h"
#include "platform/db/Connection.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Twips.h"
#include "results/ui/MainLink.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Twips. A step of 660 less a box height of 600 leaves 60 between findings, whose tops are 300,
// 960, 1620 and 2280.
constexpr int FindingsLeft = 2280, FindingsWidth = 7560, FindingHeight = 600, FindingStep = 660;
// 300 + 4 * 660 = 2940, which is 60 below the end of finding 4 at 2280 + 600 = 2880.
constexpr int InterpretationTop = 300 + 4 * FindingStep;
// The 900 is the height given to txtInterpretation in the constructor; change both together, or
// the box no longer ends at the area's bottom edge.
constexpr int OwnHeight = InterpretationTop + 900;

} // namespace

frmEMGResult::frmEMGResult() : FindingsResultDesign(results::FindingsKind::EMG) {
    setCaption(QStringLiteral("EMG - Result Entry"));
    // A sizable border without minimize or maximize buttons, as the other fixed-layout windows.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildDesign(this, QStringLiteral("EMG"), QStringLiteral("SCREENING RESULTS"), OwnHeight);

    // ownArea is the parent of the widgets that follow, so buildDesign has to come first.
    Label1 = new QLabel(QStringLiteral("Findings:"), ownArea);
    ui::place(Label1, 0, 0, 1800, 255);
    // Pointers to the members themselves, so that the loop can store each new box in its own
    // member.
    QPlainTextEdit** boxes[] = {&txtFindings1, &txtFindings2, &txtFindings3, &txtFindings4};
    for (int i = 0; i < 4; ++i) {
        const int top = 300 + i * FindingStep;
        auto* number = new QLabel(QStringLiteral("%1.").arg(i + 1), ownArea);
        // The number starts at 2280 - 360 = 1920 and ends at 2220, 60 short of its box.
        ui::place(number, FindingsLeft - 360, top + 30, 300, 255);
        *boxes[i] = new QPlainTextEdit(ownArea);
        ui::place(*boxes[i], FindingsLeft, top, FindingsWidth, FindingHeight);
    }
    Label15 = new QLabel(QStringLiteral("Other Findings. Please number it accordingly."), ownArea);
    Label15->setWordWrap(true);
    ui::place(Label15, 0, 300 + 3 * FindingStep, 1860, FindingHeight);
    Label4 = new QLabel(QStringLiteral("Interpretation:"), ownArea);
    txtInterpretation = new QPlainTextEdit(ownArea);
    ui::place(Label4, 0, InterpretationTop + 30, 1800, 255);
    ui::place(txtInterpretation, FindingsLeft, InterpretationTop, FindingsWidth, 900);
    // Must follow the creation of the boxes, since the members are null until then.
    useFindings({txtFindings1, txtFindings2, txtFindings3, txtFindings4}, txtInterpretation);

    // Edit carries no action in this window.
    ui::on(cmdSave, &QPushButton::clicked, this, &frmEMGResult::cmdSave_Click);
    ui::on(cmdSavePrint, &QPushButton::clicked, this, &frmEMGResult::cmdSavePrint_Click);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmEMGResult::cmdClose_Click);
}

void frmEMGResult::Form_Load() {
    designLoad(results::MainPatient());
    RevenueCode = QStringLiteral("MG");
    if (InquiryMode)
        LoadResult();
    centreOnMainWindow();
    clearTyping();
}

void frmEMGResult::Form_Activate() {
    designActivate(cmdSavePrint);
}

void frmEMGResult::LoadResult() {
    // The stored report date goes into the picker, whose change writes the verified-date text, so a
    // reprint prints the date the result carries.
    const results::FindingsRecord r = LoadWrittenResult();
    const QDate reported = r.Dated.datePart();
    if (reported.isValid())
        dtpVerifiedDate->setDate(reported);
}

QString frmEMGResult::GetNextResultID() {
    return results::GetNextResultID(Module1.connection(), results::FirstResultID::Zero);
}

// Shared by both save buttons. On failure txtResultID keeps its old value and the window stays
// open.
bool frmEMGResult::Save() {
    if (!SaveFindings(results::FirstResultID::Zero))
        return false;
    // The window stays open: from here on it holds a written result, so a further Save rewrites it.
    txtResultID->setText(LastSavedResultID);
    return true;
}

void frmEMGResult::cmdSave_Click() {
    Save();
}

void frmEMGResult::cmdSavePrint_Click() {
    if (!Save())
        return;
    PrintSavedResult(QStringLiteral("EMGResults.rpt"),
                     {LastSavedResultID, txtPicker->text(), Module1.HospitalCompany, Module1.HospitalAddress},
                     QStringLiteral("EMG - Exam Result"), true);
    Unload();
}

void frmEMGResult::cmdClose_Click() {
    Unload();
}
