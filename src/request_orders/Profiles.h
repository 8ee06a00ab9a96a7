#pragma once

#include "request_orders/TextGrid.h"

#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// Laboratory profiles: a profile code stands for a group of member examinations. While a profile is
// ordered its members stand in a hidden profile grid (1 ExamID, 2 ExamName, 3 ProfileID, 4 ProfileName)
// beside the order grid, so that a member cannot be ordered on its own.
//
// The order grids are the request form's order list (code column 2, DEPT in column 1) and the
// department request grid (code column 1); in the order list only laboratory rows are profile members,
// so an examination of another department with the same code is never taken for one.
namespace request_orders {

inline const QString ProfileFormat = QStringLiteral(
    " |<ExamID|<ExamName                         |<ProfileID|<ProfileName                      ");

// A member found: its name and its profile's name, for the warning.
struct ProfileMember {
    QString ExamName;
    QString ProfileName;
};

// Appends the profile's members (STATION..sp_Nurse_Get_ProfileList) to the grid: into row 1 while its
// ExamID is blank, else into new rows. False, with the grid unchanged, when the code is no profile.
bool LoadProfileExams(db::Connection& conn, const QString& profileCode, TextGrid& profiles);

// The first order row (in row order) that is a member of a profile in the grid.
std::optional<ProfileMember> FindOrderInProfile(const TextGrid& profiles, const TextGrid& orders,
                                                int codeCol);
QString OrderInProfileMessage(const ProfileMember& m);

// Removes the order rows that are members; the only row is blanked instead. A removed row of the
// order list that came from the laboratory list is given back to it (giveBack with the row's INDEX and
// STRING).
void RemoveProfileExamsFromOrders(const TextGrid& profiles, TextGrid& orders, int codeCol,
                                  const std::function<void(int index, const QString& line)>& giveBack = {});

// The first profile row whose ExamID (trimmed) is the code as passed.
std::optional<ProfileMember> FindExamInProfile(const QString& code, const TextGrid& profiles);
QString ExamInProfileMessage(const ProfileMember& m);

// Drops the rows that the profile brought (ProfileID equal to the code, both trimmed); the only row is
// blanked instead.
void RemoveGridRowsByCode(const QString& profileCode, TextGrid& profiles);

} // namespace request_orders
