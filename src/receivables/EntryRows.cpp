/*
 * Reads and re-prices the entry grid, held as plain text cells, without touching any window. The
 * readers go through cellOf, so short rows count as having blank cells, and the loops start at row
 * 1 to pass over the titles. Totals and discounts rest on CompleteRow, except the all-rows total;
 * ApplyStatRates is the one function here that changes the rows.
 */
#include "receivables/EntryRows.h"

#include "charging/ChargePricing.h"
#include "charging/EntryRowAmount.h"
#include "platform/text/Format.h"

namespace receivables {

namespace {

bool oneOf(const QString& code, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

} // namespace

QString cellOf(const QStringList& row, int col) {
    return col >= 0 && col < row.size() ? row[col] : QString();
}

bool CompleteRow(const QStringList& row) {
    const bool common = !cellOf(row, colDepartment).isEmpty() && !cellOf(row, colDescription).isEmpty() &&
                        !cellOf(row, colAmount).isEmpty();
    // The department is compared untrimmed, so "MD " with a trailing blank still needs a price.
    if (cellOf(row, colDepartment) == QLatin1String("MD"))
        return common;
    return common && !cellOf(row, colPrice).isEmpty();
}

Money CompleteRowsTotal(const EntryRows& rows, Money discount) {
    Money total;
    for (size_t r = 1; r < rows.size(); ++r)
        if (CompleteRow(rows[r]))
            total += charging::CellAmount(cellOf(rows[r], colAmount));
    // The result can fall below zero: complete amounts of 100.00 with a discount of 120.00 give
    // -20.00.
    return total - discount;
}

Money AllRowsTotal(const EntryRows& rows) {
    Money total;
    for (size_t r = 1; r < rows.size(); ++r)
        total += charging::CellAmount(cellOf(rows[r], colAmount));
    return total;
}

Money GetDiscountAmount(const EntryRows& rows) {
    Money total;
    // Rounding comes before adding, so two discounts of 1.004 count as 1.00 each and give 2.00,
    // where rounding only the sum 2.008 would give 2.01.
    for (size_t r = 1; r < rows.size(); ++r)
        if (CompleteRow(rows[r]))
            total += charging::CellAmount(cellOf(rows[r], colDiscount)).rounded(2);
    return total.rounded(2);
}

void ApplyStatRates(EntryRows& rows) {
    const charging::StatPricing unticked; // the late charges carry no stat mark-up
    for (size_t r = 1; r < rows.size(); ++r) {
        QStringList& row = rows[r];
        const auto priced = charging::PriceRowAmount({cellOf(row, colDepartment), cellOf(row, colCode),
                                                      cellOf(row, colPrice), cellOf(row, colQuantity),
                                                      cellOf(row, colAmount)},
                                                     unticked);
        // A row for which the pricing rule returns nothing keeps its amount and stat cells as they
        // are.
        if (!priced)
            continue;
        // A short row is padded up to the stat column before the writes by index: one of 7 cells
        // grows to 12, so both 6 and 11 exist.
        while (row.size() <= colStat)
            row << QString();
        row[colAmount] = priced->amount;
        if (priced->statFlag)
            row[colStat] = *priced->statFlag;
    }
}

bool CheckCode(const EntryRows& rows, int current, const QString& code) {
    // Checked before the index is cast to size_t, where a negative value would become a huge one.
    if (current < 0 || current >= static_cast<int>(rows.size()))
        return false;
    const QString department = cellOf(rows[static_cast<size_t>(current)], colDepartment).trimmed();
    // Every other data row, the last one too: a duplicate there is as much a duplicate.
    for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
        if (r == current)
            continue;
        const QStringList& row = rows[static_cast<size_t>(r)];
        if (cellOf(row, colDepartment).trimmed() == department && cellOf(row, colCode).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

bool ExamAlreadyEntered(const EntryRows& rows, int row, const QString& department, const QString& code) {
    for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
        // A row number outside the data rows, such as 0 or -1, excludes nothing, so the whole grid
        // is compared.
        if (r == row)
            continue;
        const QStringList& cells = rows[static_cast<size_t>(r)];
        // Exact comparison, unlike CheckCode: "X1 " and "X1" are different codes here.
        if (cellOf(cells, colDepartment) == department && cellOf(cells, colCode) == code)
            return true;
    }
    return false;
}

bool IsUniqueItem(const EntryRows& rows, const QString& department, const QString& code, int row) {
    return !ExamAlreadyEntered(rows, row, department, code);
}

bool IsDrugDepartment(const QString& department) {
    return oneOf(department, {"DA", "RS", "DZ", "EM", "MN", "LC", "LM", "UR"});
}

bool IsExcludedFromItemSearch(const QString& department) {
    // Not the same set as IsDrugDepartment: "PH" is only here and "DZ" only there.
    return oneOf(department, {"PH", "DA", "MN", "EM", "LM", "LC", "RS", "UR"});
}

bool IsSupplyDepartment(const QString& department) {
    return oneOf(department, {"CS", "PH"});
}

} // namespace receivables
