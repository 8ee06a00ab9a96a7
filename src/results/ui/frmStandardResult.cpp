#include "results/ui/frmStandardResult.h"

#include "core/Module1.h"
#include "platform/db/Connection.h"
#include "platform/ui/Twips.h"
#include "results/ui/MainLink.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmStandardResult::frmStandardResult() : FindingsResultDesign(results::FindingsKind::Standard) {
    setCaption(QStringLiteral("Generic - Standard Result Entry"));
    results::DesignOptions options;
    options.staffCaption = QStringLiteral("Prepared By:");
    options.datePicker = false;
    options.escCloses = false;
    buildDesign(this, QStringLiteral("Standard Format"), QStringLiteral("SCREENING RESULTS"), OneFindingsHeight,
                options);
    layOneFindings(Label1, txtFindings, Label4, txtInterpretation);

    // The patient type is shown under the company.
    auto* typeLabel = new QLabel(QStringLiteral("Patient Type:"), Frame1);
    ui::place(typeLabel, 120, 1950, 1440, 255);
    ui::place(txtInOut, 1560, 1920, 2400, 300);
    txtInOut->setVisible(true);
    // The doctor's boxes are locked until activation unlocks the code; a staff member comes only from
    // the list.
    for (QLineEdit* locked : {txtReaderId, txtReader, txtAudioID, txtAudiometrist})
        locked->setReadOnly(true);
    cmdEdit->setVisible(false);

    ui::on(cmdSave, &QPushButton::clicked, this, &frmStandardResult::cmdSave_Click);
    ui::on(cmdSavePrint, &QPushButton::clicked, this, &frmStandardResult::cmdSavePrint_Click);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmStandardResult::cmdClose_Click);
}

void frmStandardResult::Form_Load() {
    designLoad(results::MainPatient());
    if (InquiryMode)
        LoadResult();
    centreOnMainWindow();
    clearTyping();
}

void frmStandardResult::Form_Activate() {
    designActivate(cmdSavePrint);
}

void frmStandardResult::LoadResult() {
    txtVerifiedDate->setText(LoadWrittenResult().Dated.toString());
}

bool frmStandardResult::Save() {
    // The revenue code is the one the opener put in the revenue box, for every master-row step.
    RevenueCode = txtRevenueid->text().trimmed();
    return SaveFindings(results::FirstResultID::One);
}

void frmStandardResult::cmdSave_Click() {
    if (Save())
        Unload();
}

void frmStandardResult::cmdSavePrint_Click() {
    if (!Save())
        return;
    // The template takes the hospital's name and address, then the result number.
    PrintSavedResult(QStringLiteral("StandardResults.rpt"),
                     {Module1.HospitalCompany, Module1.HospitalAddress, LastSavedResultID}, QStringLiteral("Result"));
    Unload();
}

void frmStandardResult::cmdClose_Click() {
    Unload();
}
