/*
 * Runs the EEG result window on top of the shared findings design, with one findings box and one
 * interpretation box. The constructor builds the layout and wires the buttons, Form_Load prepares
 * the window and reads the written result in inquiry mode, and both save buttons go through
 * SaveFindings. A failed save leaves the window open; a successful one closes it, after the print
 * where that was asked for.
 */
#include "results/ui/frmEEGResult.h"

#include "core/Module1.h"
#include "platform/db/Connection.h"
#include "platform/ui/DatePicker.h"
#include "results/ui/MainLink.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

frmEEGResult::frmEEGResult() : FindingsResultDesign(results::FindingsKind::EEG) {
    setCaption(QStringLiteral("EEG - Result Entry"));
    // A sizable border without minimize or maximize buttons, as the other fixed-layout windows.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    results::DesignOptions options;
    options.staffCaption = QStringLiteral("Prepared By:");
    buildDesign(this, QStringLiteral("ELECTROENCEPHALOGRPAHY LABORATORY"), QStringLiteral("SCREENING RESULTS"),
                OneFindingsHeight, options);
    layOneFindings(Label1, txtFindings, Label4, txtInterpretation);

    // Edit carries no action in this window.
    ui::on(cmdSave, &QPushButton::clicked, this, &frmEEGResult::cmdSave_Click);
    ui::on(cmdSavePrint, &QPushButton::clicked, this, &frmEEGResult::cmdSavePrint_Click);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmEEGResult::cmdClose_Click);
}

void frmEEGResult::Form_Load() {
    designLoad(results::MainPatient());
    RevenueCode = QStringLiteral("EG");
    if (InquiryMode)
        LoadResult();
    // The verified date is today's again, while the picker shows a written result's report date.
    txtPicker->setText(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    centreOnMainWindow();
    clearTyping();
}

void frmEEGResult::Form_Activate() {
    designActivate(cmdSavePrint);
}

// A report date that is not valid leaves the picker as it stands. Setting the picker also rewrites
// the verified-date text, so Form_Load has to put today's date back after this call, not before
// it.
void frmEEGResult::LoadResult() {
    const results::FindingsRecord r = LoadWrittenResult();
    const QDate reported = r.Dated.datePart();
    if (reported.isValid())
        dtpVerifiedDate->setDate(reported);
}

// Uses the same FirstResultID::Zero as the two SaveFindings calls below; change all three
// together.
QString frmEEGResult::GetNextResultID() {
    return results::GetNextResultID(Module1.connection(), results::FirstResultID::Zero);
}

void frmEEGResult::cmdSave_Click() {
    if (SaveFindings(results::FirstResultID::Zero))
        Unload();
}

void frmEEGResult::cmdSavePrint_Click() {
    if (!SaveFindings(results::FirstResultID::Zero))
        return;
    // LastSavedResultID belongs to the save just made and the date comes from this window's box,
    // so the order is save, print, unload.
    PrintSavedResult(QStringLiteral("EEGResults.rpt"),
                     {LastSavedResultID, txtPicker->text(), Module1.HospitalCompany, Module1.HospitalAddress},
                     QStringLiteral("EEG - Exam Result"));
    Unload();
}

void frmEEGResult::cmdClose_Click() {
    Unload();
}
