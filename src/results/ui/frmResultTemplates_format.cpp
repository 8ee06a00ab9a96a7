// The template editor's formatting toolbar and its page counter.
#include "results/ui/frmResultTemplates.h"

#include "platform/error/Error.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichTextBox.h"
#include "results/ResultTemplates.h"

#include <QAction>
#include <QLabel>

namespace {

using Align = ui::RichTextBox::Alignment;

// The message of a font or colour dialog's own failure.
QString dialogErrorText(const db::Error& e) {
    return QStringLiteral("The following error has occurred:\nError # %1 - %2").arg(e.Number).arg(e.Description);
}

// Of a selection that mixes the attribute, the whole selection gets it.
bool inverted(const std::optional<bool>& now) {
    return !now.value_or(false);
}

} // namespace

void frmResultTemplates::tbrFormatting_ButtonClick(const QString& key) {
    if (key == QLatin1String("Font"))
        ChooseFont();
    else if (key == QLatin1String("Bold"))
        ToggleBold();
    else if (key == QLatin1String("Italic"))
        ToggleItalic();
    else if (key == QLatin1String("Underline"))
        ToggleUnderline();
    else if (key == QLatin1String("Color"))
        ChooseColor();
    else if (key == QLatin1String("Lowercase"))
        MakeLowerCase();
    else if (key == QLatin1String("Uppercase"))
        MakeUpperCase();
    else if (key == QLatin1String("AlignLeft"))
        SelectAlignLeft();
    else if (key == QLatin1String("AlignCenter"))
        SelectAlignCenter();
    else if (key == QLatin1String("AlignRight"))
        SelectAlignRight();
    else if (key == QLatin1String("Bullets"))
        ToggleBullets();
}

void frmResultTemplates::ChooseFont() {
    try {
        dlgtxtInterpretation.CancelError = true;
        dlgtxtInterpretation.Flags = 771;
        dlgtxtInterpretation.ShowFont();
        txtInterpretation->setSelFontName(dlgtxtInterpretation.FontName);
        txtInterpretation->setSelFontSize(dlgtxtInterpretation.FontSize);
        txtInterpretation->setSelItalic(dlgtxtInterpretation.FontItalic);
        txtInterpretation->setSelBold(dlgtxtInterpretation.FontBold);
        txtInterpretation->setSelUnderline(dlgtxtInterpretation.FontUnderline);
        txtInterpretation->setSelStrikethru(dlgtxtInterpretation.FontStrikethru);
        txtInterpretation->setSelColor(dlgtxtInterpretation.Color);
    } catch (const db::Error& e) {
        if (e.Number != ui::CommonDialog::cdlCancel)
            ui::MsgBox(dialogErrorText(e), ui::vbCritical, QStringLiteral("Font Error"));
    }
}

void frmResultTemplates::ChooseColor() {
    try {
        dlgtxtInterpretation.CancelError = true;
        dlgtxtInterpretation.ShowColor();
        txtInterpretation->setSelColor(dlgtxtInterpretation.Color);
    } catch (const db::Error& e) {
        if (e.Number != ui::CommonDialog::cdlCancel)
            ui::MsgBox(dialogErrorText(e), ui::vbCritical, QStringLiteral("Color Error"));
    }
}

void frmResultTemplates::ToggleBold() {
    const bool on = inverted(txtInterpretation->SelBold());
    txtInterpretation->setSelBold(on);
    Button(QStringLiteral("Bold"))->setChecked(on);
}

void frmResultTemplates::ToggleItalic() {
    const bool on = inverted(txtInterpretation->SelItalic());
    txtInterpretation->setSelItalic(on);
    Button(QStringLiteral("Italic"))->setChecked(on);
}

void frmResultTemplates::ToggleUnderline() {
    const bool on = inverted(txtInterpretation->SelUnderline());
    txtInterpretation->setSelUnderline(on);
    Button(QStringLiteral("Underline"))->setChecked(on);
}

void frmResultTemplates::ToggleBullets() {
    const bool on = inverted(txtInterpretation->SelBullet());
    txtInterpretation->setSelBullet(on);
    Button(QStringLiteral("Bullets"))->setChecked(on);
}

void frmResultTemplates::MakeLowerCase() {
    if (txtInterpretation->SelLength() == 0)
        return;
    const int start = txtInterpretation->SelStart(), length = txtInterpretation->SelLength();
    txtInterpretation->setSelText(txtInterpretation->SelText().toLower());
    txtInterpretation->setSelStart(start);
    txtInterpretation->setSelLength(length);
}

void frmResultTemplates::MakeUpperCase() {
    if (txtInterpretation->SelLength() == 0)
        return;
    const int start = txtInterpretation->SelStart(), length = txtInterpretation->SelLength();
    txtInterpretation->setSelText(txtInterpretation->SelText().toUpper());
    txtInterpretation->setSelStart(start);
    txtInterpretation->setSelLength(length);
}

void frmResultTemplates::alignSelection(int alignment, const QString& key) {
    txtInterpretation->setSelAlignment(static_cast<Align>(alignment));
    Button(key)->setChecked(true); // the group releases the other two
}

void frmResultTemplates::SelectAlignLeft() {
    alignSelection(static_cast<int>(Align::Left), QStringLiteral("AlignLeft"));
}

void frmResultTemplates::SelectAlignCenter() {
    alignSelection(static_cast<int>(Align::Center), QStringLiteral("AlignCenter"));
}

void frmResultTemplates::SelectAlignRight() {
    alignSelection(static_cast<int>(Align::Right), QStringLiteral("AlignRight"));
}

// Raised or lowered by five times the font size; nothing when the selection mixes sizes.
void frmResultTemplates::SetSubscript() {
    if (const auto size = txtInterpretation->SelFontSize())
        txtInterpretation->setSelCharOffset(static_cast<int>(-5 * *size));
}

void frmResultTemplates::SetSuperscript() {
    if (const auto size = txtInterpretation->SelFontSize())
        txtInterpretation->setSelCharOffset(static_cast<int>(5 * *size));
}

void frmResultTemplates::txtInterpretation_SelChange() {
    try {
        const int line = txtInterpretation->GetLineFromChar(txtInterpretation->SelStart());
        const int perPage = results::LinesPerPage(settings::GetSetting(TotalLineBreaksPerPage).toString());
        lblPageNum->clear();
        lblPageNum->setText(QString::number(results::PageOfLine(line, perPage)));
        lblLineBreaks->setText(QString::number(line));
    } catch (const db::Error& e) {
        // Once per showing: the labels are hidden, and a box at every caret move would stop all typing.
        if (!counterErrorShown_) {
            counterErrorShown_ = true;
            ui::MsgBox(e.Description, ui::vbInformation, QStringLiteral("Tessaly"));
        }
    }
}
