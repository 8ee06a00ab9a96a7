/*
 * Helpers that the result windows share for building boxes, finding a doctor, filling grids and
 * confirming a lossy save. They keep no state of their own: the caller passes in the controls and
 * the code of the doctor last found.
 */
#include "results/ui/ResultPickers.h"

#include "core/Module1.h"
#include "results/TemplateResult.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>

namespace results {

QLineEdit* lockedBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

// The box must already be a child of parent, since both positions are relative to it. With left
// 120 and captionWidth 1200 the box starts at 1320.
void captioned(QWidget* parent, QLineEdit* box, const QString& caption, int left, int top, int captionWidth,
               int boxWidth) {
    auto* label = new QLabel(caption, parent);
    ui::place(label, left, top + 30, captionWidth, 255);
    ui::place(box, left + captionWidth, top, boxWidth, 300);
}

bool FindReader(const QString& search, QLineEdit* txtReaderId, QLineEdit* txtReader, QLineEdit* txtAudioID,
                QString& readerCode) {
    Vistrel::clsCodeSearch& codeSearch = *Module1.CodeSearch;
    const bool found = codeSearch.SearchListing(search, Vistrel::csDoctor);
    if (found) {
        const Vistrel::clsDoctor& d = codeSearch.DoctorRecord;
        txtReader->setText(QStringLiteral("DR. ") + d.LastName + QStringLiteral(",") + d.FirstName +
                           QStringLiteral(" ") + d.MiddleName);
        txtReaderId->setText(d.ResultCode);
        readerCode = d.ResultCode;
    } else {
        // Puts back the code that belongs to the name still shown.
        txtReaderId->setText(readerCode);
    }
    // Tests the name, not found: if D01 is shown and a search for D99 fails, the code returns to
    // D01, the focus moves on and the result is false. The message appears only when no name is
    // shown.
    if (!txtReader->text().isEmpty()) {
        txtAudioID->setEnabled(true);
        txtAudioID->setFocus();
    } else {
        ui::MsgBox(QStringLiteral("Invalid Doctor's ID. Please try again."), ui::vbInformation);
    }
    return found;
}

void FormatStaffGrid(ui::FlexGrid* grdAudio) {
    grdAudio->setCols(3);
    // Columns 1 and 2 are the ones grdAudio_Click reads as code and name, so their order must
    // stay.
    grdAudio->setFormatString(QStringLiteral("|<Userid |<AudioMetrist"));
    grdAudio->setColWidth(0, 400);
    grdAudio->setColWidth(1, 1000);
    grdAudio->setColWidth(2, 2500);
}

void ShowResultForms(ui::FlexGrid* grid, const std::vector<ResultForm>& forms, int descriptionWidth,
                     int interpretationWidth) {
    grid->Clear();
    grid->setCols(4);
    // One row more than the forms, for the header: two forms give three rows, with forms[0] in row
    // 1. An empty list leaves the header alone.
    grid->setRows(static_cast<int>(forms.size()) + 1);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setTextMatrix(0, 1, QStringLiteral("Format"));
    grid->setTextMatrix(0, 2, QStringLiteral("Description"));
    grid->setTextMatrix(0, 3, QStringLiteral("InterPretation"));
    for (int i = 0; i < static_cast<int>(forms.size()); ++i) {
        grid->setTextMatrix(i + 1, 1, forms[i].FormatID);
        grid->setTextMatrix(i + 1, 2, forms[i].Description);
        grid->setTextMatrix(i + 1, 3, forms[i].InterPretation);
    }
    const int widths[] = {100, descriptionWidth, interpretationWidth, 0};
    for (int c = 0; c < 4; ++c)
        grid->setColWidth(c, widths[c]);
}

bool SaveWithoutDroppedContent(const ui::RichTextBox* box, const QString& what) {
    const QStringList dropped = box->NotKept();
    // With nothing dropped the answer is true and no question appears; otherwise any reply but Yes
    // gives false.
    return dropped.isEmpty() ||
           ui::MsgBox(QStringLiteral("This %1 holds %2 that cannot be kept here. Saving writes it without them. "
                                     "Save anyway?")
                          .arg(what, dropped.join(QStringLiteral(", "))),
                      ui::vbYesNo + ui::vbQuestion) == ui::vbYes;
}

} // namespace results
