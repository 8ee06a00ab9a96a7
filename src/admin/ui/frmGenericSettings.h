#pragma once

#include "admin/GenericSettings.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <array>

// "Rates": the module's mark-up settings, the stat rate and the holiday, after-five-PM and weekend
// premiums with their combinations and the weekend mark-up window, which every pricing reads afresh.
class frmGenericSettings : public ui::Form<frmGenericSettings> {
    Q_OBJECT
  public:
    frmGenericSettings();

    QLabel* lblTitle;
    QTabWidget* SSTab1;
    QPushButton* cmdClear;
    QPushButton* cmdSave;
    QPushButton* cmdExit;

    // Tab "Rate Settings".
    QGroupBox* fraAllowNewRates;
    QCheckBox* chkStatRate;
    QCheckBox* chkHolidayRate;
    QCheckBox* chkWeekendRate;
    QCheckBox* chkAfterFivePmRate;
    QLineEdit* txtStatRate;
    QLineEdit* txtHolidayRate;
    QLineEdit* txtWeekendRate;
    QLineEdit* txtAfterFivePmRate;
    QGroupBox* Frame1;
    QLineEdit* txtHolidayWeekend;
    QLineEdit* txtHolidayAfterFive;
    QLineEdit* txtStatWeekend;
    QLineEdit* txtStatAfterFive;
    QLineEdit* txtAfterFiveWeekend;
    QLineEdit* txtMaximumRate;
    QFrame* picWeekendSetting;
    ui::DatePicker* dtStartTime;
    ui::DatePicker* dtEndTime;
    QPushButton* cmdOK;
    QLabel* lblNote;
    // Tab "Program Settings".
    QGroupBox* Frame2;
    QCheckBox* chkOnHand;

    // The box of a rate and of a flag, by the order the save sends them.
    QLineEdit* rateBox(GenericSettings::Rate rate) const { return rates_[rate]; }
    QCheckBox* flagBox(GenericSettings::Flag flag) const { return flags_[flag]; }

    // Checks the rates for the flags in force; on a missing one says which and puts the focus on it.
    bool ValidateRates();
    // The remembered weekend window ("HH:MM:SS"; empty when none).
    QString RememberedStart() const { return rememberedStart_; }
    QString RememberedEnd() const { return rememberedEnd_; }

    void cmdSave_Click();
    void cmdClear_Click();
    void cmdExit_Click();
    void cmdOK_Click();

  protected:
    void Form_Load() override;

  private:
    void checkSwitched(GenericSettings::Flag flag);
    void setWeekendPickers();
    GenericSettings::Flags checkedFlags() const;

    std::array<QCheckBox*, GenericSettings::FlagCount> flags_{};
    std::array<QLineEdit*, GenericSettings::RateCount> rates_{};
    QString rememberedStart_;
    QString rememberedEnd_;
};
