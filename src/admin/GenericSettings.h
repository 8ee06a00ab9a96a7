#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The work behind the rates window (frmGenericSettings): the module's mark-up settings as the window
// reads and writes them, which rate boxes a check box governs, and the checks before a save.
namespace GenericSettings {

// The four check boxes, in the order the save sends their flags.
enum Flag : int { Stat, Holiday, AfterFive, Weekend, FlagCount };
// The ten rate boxes, in the order the save sends their texts.
enum Rate : int {
    StatRate,         // txtStatRate
    HolidayRate,      // txtHolidayRate
    AfterFivePmRate,  // txtAfterFivePmRate
    WeekendRate,      // txtWeekendRate
    MaximumRate,      // txtMaximumRate
    StatAfterFive,    // txtStatAfterFive
    StatWeekend,      // txtStatWeekend
    HolidayWeekend,   // txtHolidayWeekend
    HolidayAfterFive, // txtHolidayAfterFive
    AfterFiveWeekend, // txtAfterFiveWeekend
    RateCount
};

using Flags = std::array<bool, FlagCount>;
using Rates = std::array<QString, RateCount>;

// The weekend mark-up window a new setting starts with: from noon to a second before noon, which with
// the pricing's reading of the window (at or after the start, or at or before the end) is the whole day.
inline const QString DefaultWeekendStart = QStringLiteral("12:00:00");
inline const QString DefaultWeekendEnd = QStringLiteral("11:59:59");

struct Settings {
    Flags flags{};
    Rates rates;          // as the boxes show them; a missing value is an empty text
    QString weekendStart; // "HH:MM:SS" (24-hour); empty when none is stored
    QString weekendEnd;
};

// The module's settings row (the first that the settings procedure returns); none when there is no row.
std::optional<Settings> Load(db::Connection& connection);

// Stores the settings in one call of the save procedure: the four flags as "1" or "0", the ten rate texts
// as they stand (empty ones too), then the weekend window's start and end times.
void Save(db::Connection& connection, const Settings& settings);

// The hospital's switch that "Allow Zero On Hand" shows: the pharmacy and supply requests test an item's
// stock only while it is on. Off when the hospital has no switch row. The window shows it as it stands
// and neither changes nor saves it.
bool AllowZeroOnHand(db::Connection& connection);

// What switching a check box on or off does to the rate boxes and the weekend panel, given every check
// box's state after the switch.
struct BoxState {
    Rate box;
    bool enabled;
};
struct SwitchEffect {
    std::vector<BoxState> boxes;
    std::optional<bool> weekendPanelShown; // unchanged when empty
};
SwitchEffect Switched(Flag box, const Flags& checked);

// The first rate that is missing for the flags in force, or that the settings row could not keep as the
// number it shows (not a number, or too long for the save), with its message and the box that gets the
// focus; none when the rates may be saved.
struct Refusal {
    QString message;
    Rate box;
};
std::optional<Refusal> ValidateRates(const Flags& flags, const Rates& rates);

// The rate text with every character that is not a digit taken out (what a rate box keeps of a paste).
QString DigitsOnly(const QString& text);

} // namespace GenericSettings
