/*
 * Each dialog starts from the object's fields, runs modally through the dialog service, and writes
 * the fields back once it is accepted, so a cancel leaves them as they were.
 */
#include "platform/ui/CommonDialog.h"

#include "platform/error/Error.h"
#include "platform/ui/Dialogs.h"

#include <QColorDialog>
#include <QFontDialog>

namespace ui {

void CommonDialog::cancelled() const {
    // With CancelError off this returns normally, and the callers return straight after it.
    if (CancelError)
        throw db::Error(cdlCancel, QStringLiteral("CommonDialog"), QStringLiteral("Cancel was selected."));
}

void CommonDialog::ShowFont() {
    QFont f(FontName);
    f.setPointSizeF(FontSize);
    f.setBold(FontBold);
    f.setItalic(FontItalic);
    f.setUnderline(FontUnderline);
    f.setStrikeOut(FontStrikethru);
    QFontDialog dlg(f, owner_);
    dlg.setWindowTitle(QStringLiteral("Font"));
    showModal(&dlg, owner_);
    // The outcome is read from the dialog itself, not from what showModal returns.
    if (dlg.result() != QDialog::Accepted)
        return cancelled();
    // The current font stands in when no selected font was recorded.
    const QFont chosen = dlg.selectedFont().family().isEmpty() ? dlg.currentFont() : dlg.selectedFont();
    FontName = chosen.family();
    FontSize = chosen.pointSizeF();
    FontBold = chosen.bold();
    FontItalic = chosen.italic();
    FontUnderline = chosen.underline();
    FontStrikethru = chosen.strikeOut();
}

void CommonDialog::ShowColor() {
    QColorDialog dlg(Color, owner_);
    dlg.setWindowTitle(QStringLiteral("Color"));
    showModal(&dlg, owner_);
    if (dlg.result() != QDialog::Accepted)
        return cancelled();
    // An invalid selected colour falls back to the current one, as for the font.
    Color = dlg.selectedColor().isValid() ? dlg.selectedColor() : dlg.currentColor();
}

} // namespace ui
