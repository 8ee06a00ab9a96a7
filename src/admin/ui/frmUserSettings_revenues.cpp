// The Revenues tab of the rights editor: the setting list laid over the Setting cell of a row.
#include "admin/ui/frmUserSettings.h"

#include "admin/UserSettings.h"
#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/OverCell.h"
#include "platform/ui/Twips.h"

using namespace UserSettings;

namespace {
enum Column : int { colPicture = 0, colSetting = 3 };
} // namespace

void frmUserSettings::Fill_ComboList() {
    const QSignalBlocker quiet(cmbSet);
    cmbSet->clear();
    cmbSet->addItems(SettingEntries(Module1.AllowSingleRevenue));
}

QString frmUserSettings::settingEntry(const QString& text) const {
    // Typed letters arrive upper-cased: an entry is recognised whatever its letter case.
    for (const QString& entry : SettingEntries(Module1.AllowSingleRevenue))
        if (entry.compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

bool frmUserSettings::onLastRow() const {
    return grdRevenues->Row() == grdRevenues->Rows() - 1;
}

void frmUserSettings::grdRevenues_Click() {
    // A click on a row's picture edits that row's setting.
    const int row = grdRevenues->MouseRow();
    if (grdRevenues->MouseCol() == colPicture && row >= grdRevenues->FixedRows() && row != grdRevenues->Row())
        grdRevenues->setRow(row);
    ShowSettingCombo();
}

void frmUserSettings::grdRevenues_KeyPress(int& KeyAscii) {
    // Enter lays the setting list over the current row, as a click does.
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    ShowSettingCombo();
}

void frmUserSettings::ShowSettingCombo() {
    armed_ = true;
    Fill_ComboList();
    if (grdRevenues->Rows() <= grdRevenues->FixedRows())
        return;
    if (grdRevenues->Row() < grdRevenues->FixedRows())
        grdRevenues->setRow(grdRevenues->FixedRows());
    // The list edits the row's setting, whichever cell of the row was clicked.
    if (grdRevenues->Col() != colSetting)
        grdRevenues->setCol(colSetting);
    placeSettingCombo();
}

void frmUserSettings::placeSettingCombo() {
    const int row = grdRevenues->Row();
    const QRect cell = ui::currentCellIn(*grdRevenues, *cmbSet->parentWidget());
    cmbSet->setGeometry(cell.x() - ui::twipsToPx(20), cell.y() - ui::twipsToPxY(10), cell.width(),
                        cmbSet->sizeHint().height());
    const QString setting = grdRevenues->TextMatrix(row, colSetting);
    {
        const QSignalBlocker quiet(cmbSet);
        cmbSet->setCurrentIndex(cmbSet->findText(setting));
        cmbSet->setEditText(setting);
    }
    settingRow_ = row;
    cmbSet->show();
    cmbSet->raise();
    cmbSet->setFocus();
}

void frmUserSettings::hideSettingCombo() {
    settingRow_ = -1;
    if (cmbSet->isHidden())
        return;
    const bool focused = cmbSet->hasFocus();
    cmbSet->hide();
    if (focused)
        grdRevenues->setFocus();
}

void frmUserSettings::setRevenueRow(int row, const QString& setting) {
    // Picture, status and setting go together: "Can Access" is access on, "No Access" off; "Default"
    // and "Immediate" keep the row's status.
    grdRevenues->setTextMatrix(row, colSetting, setting);
    if (setting == SettingCanAccess || setting == SettingNoAccess)
        setStatus(grdRevenues, row, setting == SettingCanAccess);
}

bool frmUserSettings::settingDuplicated(int row, const QString& setting) const {
    for (int r = grdRevenues->FixedRows(); r < grdRevenues->Rows(); ++r)
        if (r != row && grdRevenues->TextMatrix(r, colSetting) == setting)
            return true;
    return false;
}

void frmUserSettings::updateLeftRow(int row) {
    // Leaving the row records "Can Access" and "No Access"; any other text of the list changes nothing.
    const QString entry = settingEntry(cmbSet->currentText());
    if (entry == SettingCanAccess || entry == SettingNoAccess)
        setRevenueRow(row, entry);
}

void frmUserSettings::grdRevenues_LeaveCell() {
    if (windowMoves_)
        return;
    // Only the row the list is laid over is left by it; the list goes with the cell it edited.
    const int row = grdRevenues->Row();
    if (row != settingRow_)
        return;
    updateLeftRow(row);
    hideSettingCombo();
}

void frmUserSettings::cmbSet_Click() {
    if (!armed_ || settingRow_ < 0)
        return;
    const int row = settingRow_;
    const QString text = cmbSet->currentText();
    const bool single = Module1.AllowSingleRevenue;
    if (single && (text == SettingDefault || text == SettingImmediate)) {
        // Recorded as Enter records it, the rule against a second "Default" or "Immediate" included.
        if (!ApplyRevenueSetting(text))
            return;
    } else if (cmbSet->currentIndex() >= 2) {
        hideSettingCombo();
    }
    if (onLastRow())
        hideSettingCombo();
    updateLeftRow(row);
}

void frmUserSettings::cmbSet_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) {
        KeyAscii = Module1State::NormalizeKeyAscii(KeyAscii);
        return;
    }
    KeyAscii = 0;
    if (settingRow_ < 0)
        return;
    const int row = settingRow_;
    const QString entry = settingEntry(cmbSet->currentText());
    if (entry.isEmpty()) {
        // Text that is none of the list's entries is not recorded: the list shows the row's setting again.
        placeSettingCombo();
        return;
    }
    {
        const QSignalBlocker quiet(cmbSet);
        cmbSet->setCurrentIndex(cmbSet->findText(entry));
    }
    grdRevenues->setTextMatrix(row, colSetting, entry);
    if (!ApplyRevenueSetting(entry))
        return;
    if (onLastRow())
        hideSettingCombo();
    else
        MoveToNextSettingRow();
}

bool frmUserSettings::ApplyRevenueSetting(const QString& text) {
    const int row = grdRevenues->Row();
    auto moveOn = [this] {
        if (onLastRow())
            hideSettingCombo();
        else
            MoveToNextSettingRow();
    };
    if (Module1.AllowSingleRevenue && (text == SettingDefault || text == SettingImmediate)) {
        if (!settingDuplicated(row, text)) {
            grdRevenues->setTextMatrix(row, colSetting, text);
            return true;
        }
        ui::MsgBox(QStringLiteral("This setting should not have duplicate."), ui::vbInformation,
                   QStringLiteral("Notication"));
        cmbSet->setFocus();
        {
            const QSignalBlocker quiet(cmbSet);
            cmbSet->setCurrentIndex(cmbSet->findText(SettingCanAccess));
        }
        setRevenueRow(row, SettingCanAccess);
        return false;
    }
    setRevenueRow(row, text == SettingNoAccess ? SettingNoAccess : SettingCanAccess);
    moveOn();
    return false;
}

void frmUserSettings::MoveToNextSettingRow() {
    if (onLastRow())
        return;
    grdRevenues->setRow(grdRevenues->Row() + 1);
    ShowSettingCombo();
}
