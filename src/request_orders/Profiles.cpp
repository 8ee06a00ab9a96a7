/*
 * Keeps the members of the laboratory profiles entered in one grid and compares order rows with
 * it, so that an examination is not ordered both alone and within a profile. Loading adds a
 * profile's members, the find functions report the first clash with the names for its message, and
 * the removals take out either the clashing orders or a profile's members. Both kinds of grid keep
 * one blank row when empty, which the removals must not take for an entry.
 */
#include "request_orders/Profiles.h"

#include "platform/db/Connection.h"
#include "request_orders/OrderList.h"

namespace request_orders {

namespace {

bool gridEmpty(const TextGrid& g) {
    return g.DataRows() == 1 && g.TextMatrix(1, 1).isEmpty();
}

// Whether an order row may be a profile member at all.
bool memberRow(const TextGrid& orders, int row, int codeCol) {
    // codeCol tells the two order grids apart. The order list has its code in column 2 and mixes
    // departments, so only its LB rows count; the department request grid has it in column 1 and
    // every row counts.
    return codeCol != ocCode || orders.TextMatrix(row, ocDept).trimmed() == QLatin1String("LB");
}

ProfileMember memberOf(const TextGrid& profiles, int row) {
    return {profiles.TextMatrix(row, 2).trimmed(), profiles.TextMatrix(row, 4).trimmed()};
}

} // namespace

bool LoadProfileExams(db::Connection& conn, const QString& profileCode, TextGrid& profiles) {
    db::Recordset rs =
        conn.exec(QStringLiteral("STATION..sp_Nurse_Get_ProfileList"), {profileCode.trimmed()});
    if (rs.Eof())
        return false;
    // Members are added to those already there, so several profiles share the grid. The blank
    // first row is used before a row is added: three members loaded into an empty grid fill rows 1
    // to 3.
    for (; !rs.Eof(); rs.MoveNext()) {
        int row = 1;
        if (!profiles.TextMatrix(1, 1).isEmpty()) {
            profiles.AddRow();
            row = profiles.LastRow();
        }
        profiles.setTextMatrix(row, 1, rs.Fields("ExamID").toString());
        profiles.setTextMatrix(row, 2, rs.Fields("ExamName").toString());
        profiles.setTextMatrix(row, 3, rs.Fields("ProfileID").toString());
        profiles.setTextMatrix(row, 4, rs.Fields("ProfileName").toString());
    }
    return true;
}

std::optional<ProfileMember> FindOrderInProfile(const TextGrid& profiles, const TextGrid& orders,
                                                int codeCol) {
    for (int r = 1; r < orders.Rows(); ++r) {
        if (!memberRow(orders, r, codeCol))
            continue;
        const QString code = orders.TextMatrix(r, codeCol).trimmed();
        for (int p = 1; p < profiles.Rows(); ++p)
            if (profiles.TextMatrix(p, 1).trimmed() == code)
                return memberOf(profiles, p);
    }
    return std::nullopt;
}

QString OrderInProfileMessage(const ProfileMember& m) {
    return QStringLiteral("The Exam ") + m.ExamName +
           QStringLiteral(" in the ORDER LIST is included in this Profile(") + m.ProfileName +
           QStringLiteral(")");
}

// Removing a row moves the later ones up, so the scan starts again from row 1 after each removal
// and ends with a pass that removes nothing.
void RemoveProfileExamsFromOrders(const TextGrid& profiles, TextGrid& orders, int codeCol,
                                  const std::function<void(int, const QString&)>& giveBack) {
    bool removed = true;
    while (removed) {
        removed = false;
        for (int r = 1; r < orders.Rows() && !removed; ++r) {
            // Without the empty test, a blank order row would match the blank row of an empty
            // profile grid.
            if (gridEmpty(orders) || !memberRow(orders, r, codeCol))
                continue;
            const QString code = orders.TextMatrix(r, codeCol).trimmed();
            for (int p = 1; p < profiles.Rows(); ++p) {
                if (profiles.TextMatrix(p, 1).trimmed() != code)
                    continue;
                // Has to run before the row goes, as it reads the list position and line text from
                // it. Only rows that came from the laboratory list have a line to give back.
                if (codeCol == ocCode && giveBack && !orders.TextMatrix(r, ocIndex).isEmpty() &&
                    orders.TextMatrix(r, ocList) == QLatin1String("lstListLaboratory"))
                    giveBack(orders.TextMatrix(r, ocIndex).toInt(), orders.TextMatrix(r, ocString));
                if (orders.DataRows() > 1) {
                    orders.RemoveRow(r);
                    removed = true; // a new pass from the first row
                } else {
                    // The only row stays as the empty first row, every column blank.
                    orders.blank(r, 1, orders.Cols() - 1);
                }
                break;
            }
        }
    }
}

// Only the grid's side is trimmed, so the caller has to pass a trimmed code.
std::optional<ProfileMember> FindExamInProfile(const QString& code, const TextGrid& profiles) {
    for (int p = 1; p < profiles.Rows(); ++p)
        if (profiles.TextMatrix(p, 1).trimmed() == code)
            return memberOf(profiles, p);
    return std::nullopt;
}

QString ExamInProfileMessage(const ProfileMember& m) {
    return QStringLiteral("This Exam ") + m.ExamName + QStringLiteral(" is included in this Profile(") +
           m.ProfileName + QStringLiteral(")");
}

void RemoveGridRowsByCode(const QString& profileCode, TextGrid& profiles) {
    const QString code = profileCode.trimmed();
    bool removed = true;
    while (removed) {
        removed = false;
        // Column 3 holds the profile's code, so one call takes out all its members. The loop is
        // left after each removal because the rows have moved; blanking the only row needs no new
        // pass.
        for (int r = 1; r < profiles.Rows(); ++r) {
            if (gridEmpty(profiles) || profiles.TextMatrix(r, 3).trimmed() != code)
                continue;
            if (profiles.DataRows() == 1) {
                profiles.blank(r, 1, 4);
            } else {
                profiles.RemoveRow(r);
                removed = true;
                break;
            }
        }
    }
}

} // namespace request_orders
