// The template editor's formatting toolbar and its page counter.
#include "results/ui/frmResultTemplates.h"

#include "platform/error/Error.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/RichTextBox.h"
#include "results/ResultTemplates.h"

#include <QAction>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace {

using Align = ui::RichTextBox::Alignment;

// The message of a font or colour dialog's own failure.
QString dialogErrorText(const db::Error& e) {
    // The number is put in first and the description last, so a percent sign in the error's own
    // text is not taken for a place marker.
    return QStringLiteral("The following error has occurred:\nError # %1 - %2").arg(e.Number).arg(e.Description);
}

// Of a selection that mixes the attribute, the whole selection gets it.
bool inverted(const std::optional<bool>& now) {
    // An empty optional stands for a mixed selection and counts as off. All bold gives false,
    // while plain or mixed gives true, so a second press always has a uniform selection to undo.
    return !now.value_or(false);
}

} // namespace

// Both a mouse click and a shortcut end here. The strings must match the keys of the constructor's
// button table; a key without a branch does nothing.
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

// The toolbar from the keyboard: the usual keys of a word processor press its buttons while the body
// keeps the focus and the selection. Case, colour and the rest are reached with Tab.
void frmResultTemplates::txtInterpretation_KeyDown(int& KeyCode, int Shift) {
    // Cleared on each key down, so a flag left by a shortcut that produced no character cannot
    // swallow a later letter.
    formatKeyTaken_ = false;
    // Ctrl must be down and Alt must not. Windows reports AltGr as Ctrl+Alt, so characters typed
    // with AltGr go through to the text.
    if ((Shift & (ui::vbCtrlMask | ui::vbAltMask)) != ui::vbCtrlMask)
        return;
    // Shift has to match exactly: Ctrl+L aligns left, Ctrl+Shift+L sets bullets, and Ctrl+Shift+B
    // matches no entry and is left to the box.
    static const struct {
        int code;
        bool shift;
        const char* button;
    } keys[] = {{'B', false, "Bold"},        {'I', false, "Italic"},      {'U', false, "Underline"},
                {'L', false, "AlignLeft"},   {'E', false, "AlignCenter"}, {'R', false, "AlignRight"},
                {'L', true, "Bullets"},      {'D', false, "Font"}};
    const bool shift = (Shift & ui::vbShiftMask) != 0;
    for (const auto& k : keys)
        if (KeyCode == k.code && shift == k.shift) {
            // Zeroing the code keeps the box from acting on the same stroke; the flag does the
            // same for the character that follows.
            KeyCode = 0;
            formatKeyTaken_ = true;
            // Goes through actionTriggered like a mouse click, so the button's look is handled in
            // one place.
            Button(QLatin1String(k.button))->trigger();
            return;
        }
}

void frmResultTemplates::ChooseFont() {
    try {
        // Makes Cancel arrive as an error, which skips the lines that apply the choice and leaves
        // the selection as it was.
        dlgtxtInterpretation.CancelError = true;
        dlgtxtInterpretation.Flags = 771;
        dlgtxtInterpretation.ShowFont();
        // Each attribute is applied to the whole selection, including those the user did not
        // touch, so a selection of mixed formats becomes uniform.
        txtInterpretation->setSelFontName(dlgtxtInterpretation.FontName);
        txtInterpretation->setSelFontSize(dlgtxtInterpretation.FontSize);
        txtInterpretation->setSelItalic(dlgtxtInterpretation.FontItalic);
        txtInterpretation->setSelBold(dlgtxtInterpretation.FontBold);
        txtInterpretation->setSelUnderline(dlgtxtInterpretation.FontUnderline);
        txtInterpretation->setSelStrikethru(dlgtxtInterpretation.FontStrikethru);
        txtInterpretation->setSelColor(dlgtxtInterpretation.Color);
    } catch (const db::Error& e) {
        // Cancel is a normal way out and stays silent; other errors are shown.
        if (e.Number != ui::CommonDialog::cdlCancel)
            ui::MsgBox(dialogErrorText(e), ui::vbCritical, QStringLiteral("Font Error"));
    }
}

void frmResultTemplates::ChooseColor() {
    try {
        // Set here as well, because the dialog object is shared with ChooseFont and either may be
        // the first to run.
        dlgtxtInterpretation.CancelError = true;
        dlgtxtInterpretation.ShowColor();
        txtInterpretation->setSelColor(dlgtxtInterpretation.Color);
    } catch (const db::Error& e) {
        if (e.Number != ui::CommonDialog::cdlCancel)
            ui::MsgBox(dialogErrorText(e), ui::vbCritical, QStringLiteral("Color Error"));
    }
}

void frmResultTemplates::ToggleBold() {
    // The new state is worked out from the selection, not from the button, whose look is then set
    // to match. The other toggles follow the same pattern.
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
    changeSelectionCase(false);
}

void frmResultTemplates::MakeUpperCase() {
    changeSelectionCase(true);
}

// Each run of the selection keeps its own character format and each paragraph its own, so only the
// letters change; the selection then spans the changed text.
void frmResultTemplates::changeSelectionCase(bool upper) {
    if (txtInterpretation->SelLength() == 0)
        return;
    QTextDocument* doc = txtInterpretation->document();
    const int start = txtInterpretation->SelStart();
    const int end = start + txtInterpretation->SelLength();
    // A stretch of one character format, as document positions with the end excluded. All runs are
    // gathered before anything is changed, because inserting text would disturb the fragments
    // being walked.
    struct Run {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    // Starts at the paragraph holding the selection's start and stops at the first one beginning
    // at or after its end. Paragraph breaks belong to no fragment, so they are never replaced.
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Clips the fragment to the selection: one covering 10 to 20 with a selection of 15 to
            // 30 gives 15 to 20. A fragment outside the selection gives an empty range and is
            // skipped.
            const int from = std::max(f.position(), start), to = std::min(f.position() + f.length(), end);
            if (from < to)
                runs.push_back({from, to, f.charFormat()});
        }
    int grown = 0; // a letter may change length (German sharp s)
    QTextCursor c(doc);
    // Groups the replacements into a single undo step.
    c.beginEditBlock();
    for (auto r = runs.rbegin(); r != runs.rend(); ++r) { // from the end, so earlier positions hold
        c.setPosition(r->from);
        c.setPosition(r->to, QTextCursor::KeepAnchor);
        const QString text = c.selectedText();
        const QString changed = upper ? text.toUpper() : text.toLower();
        if (changed == text)
            continue;
        // Replaces the selected run and passes its format explicitly, so the new letters look like
        // the old ones.
        c.insertText(changed, r->format);
        // Upper-casing "Straße" gives "STRASSE", 7 letters for 6, so grown becomes 1 and the
        // selection restored below is 7 long.
        grown += static_cast<int>(changed.size() - text.size());
    }
    c.endEditBlock();
    txtInterpretation->setSelStart(start);
    txtInterpretation->setSelLength(end - start + grown);
}

// The alignment travels as an int because the class header only forward-declares RichTextBox and
// cannot name its nested enum.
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
    // A size of 12 gives -60, and the cast drops fractions: 11.5 gives -57.
    if (const auto size = txtInterpretation->SelFontSize())
        txtInterpretation->setSelCharOffset(static_cast<int>(-5 * *size));
}

void frmResultTemplates::SetSuperscript() {
    // The same distance with a positive sign: a size of 12 gives 60.
    if (const auto size = txtInterpretation->SelFontSize())
        txtInterpretation->setSelCharOffset(static_cast<int>(5 * *size));
}

void frmResultTemplates::txtInterpretation_SelChange() {
    try {
        // Uses the start of the selection, so a selection running over several lines counts as its
        // first position.
        const int line = txtInterpretation->GetLineFromChar(txtInterpretation->SelStart());
        // Read at each caret move, so a changed setting counts from the next move on. It is stored
        // as text, "43" by default, and LinesPerPage turns it into a number.
        const int perPage = results::LinesPerPage(settings::GetSetting(TotalLineBreaksPerPage).toString());
        lblPageNum->clear();
        lblPageNum->setText(QString::number(results::PageOfLine(line, perPage)));
        lblLineBreaks->setText(QString::number(line));
    } catch (const db::Error& e) {
        // Once per showing: the labels are hidden, and a box at every caret move would stop all typing.
        if (!counterErrorShown_) {
            // Set before the box opens, so that a selection change arriving while it is open does
            // not raise a second one. Form_Load clears it.
            counterErrorShown_ = true;
            ui::MsgBox(e.Description, ui::vbInformation, QStringLiteral("Tessaly"));
        }
    }
}
