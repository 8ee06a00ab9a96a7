#pragma once

#include "request_orders/TextGrid.h"

#include <QString>

#include <vector>

// The request form's order list: one row per requested examination.
namespace request_orders {

// Columns of an order row. Column 0 is the empty fixed column.
enum OrderCol : int {
    ocDept = 1,
    ocCode = 2,
    ocDescription = 3,
    ocQty = 4,
    ocAmount = 5,
    ocSection = 6,
    ocStat = 7,
    ocRemarks = 8,
    ocList = 9,    // the list the row came from (empty for the department request grid)
    ocString = 10, // the list line
    ocIndex = 11,  // the line's position in its list
    ocSpecimen = 12,
    ocTransplant = 13,
    ocDialysis = 14,
    ocAMPickUp = 15, // "1" or "0"
    ocPortable = 16, // "1" or "0"
    ocReason = 17,
    ocSpare1 = 18,
    ocSpare2 = 19,
};
inline constexpr int OrderCols = 20;

inline const QString OrderFormat = QStringLiteral(" |<DEPT|<CODE|<DESCRIPTION                                "
                                                  "      |QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|"
                                                  "STRING|INDEX|SPECIMEN|TRANSPLANT|DIALYSIS");

// What the remarks dialog answered for one examination.
struct ExamRequestOptions {
    QString Stat; // "Y" stat, "N" routine
    QString Remarks;
    QString SpecimenID; // "0" for none
    QString TransplantID;
    QString DialysisID;
    bool AMPickUp = false;
    bool UsePortable = false;
    QString Reason;
};

// The order list holds no examination: its first row's DEPT is empty.
bool OrdersEmpty(const TextGrid& orders);
// The row a new examination goes into: row 1 while the list is empty, else a new last row.
int NewOrderRow(TextGrid& orders);
// The number of requests: 0 for a single row without a CODE, else the number of data rows.
int CountRequests(const TextGrid& orders);
// Takes a row out of the list; the only row is blanked in every column instead.
void RemoveOrderRow(TextGrid& orders, int row);
// The first row of that department and code (both trimmed), 0 when none.
int FindOrder(const TextGrid& orders, const QString& dept, const QString& code);

// A copy of every cell of a grid, to put it back as it was.
struct GridCopy {
    int Rows = 0;
    int Cols = 0;
    std::vector<QString> Cells;
};
GridCopy CopyGrid(const TextGrid& grid);
void RestoreGrid(TextGrid& grid, const GridCopy& copy);

} // namespace request_orders
