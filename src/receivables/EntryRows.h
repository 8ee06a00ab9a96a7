#pragma once

#include "charging/EntryRowAmount.h"
#include "platform/text/Money.h"

#include <QString>
#include <QStringList>

#include <vector>

// The receivable entry grid's rows as plain texts, and the rules that read them.
namespace receivables {

// Every row of the entry grid, the title row (0) included, each with its 16 cells (0 to 15):
// 1 department, 2 code, 3 description, 4 price, 5 quantity, 6 amount, 7 item-list flag or stock
// location, 8 price-typed flag, 9 inventory flag, 10 stock location, 11 stat, 12 specimen,
// 13 laboratory section, 14 discount, 15 unused.
using EntryRows = std::vector<QStringList>;

enum Column : int {
    colDepartment = 1,
    colCode = 2,
    colDescription = 3,
    colPrice = 4,
    colQuantity = 5,
    colAmount = 6,
    colItemList = 7,
    colPriceTyped = 8,
    colInventory = 9,
    colLocation = 10,
    colStat = 11,
    colSpecimen = 12,
    colLabSection = 13,
    colDiscount = 14,
};

// The cell's text ("" for a cell the row does not have).
QString cellOf(const QStringList& row, int col);

// A row is complete with department, description, price and amount; a doctor's-fee row ("MD") needs no
// price. Code and quantity are not looked at.
bool CompleteRow(const QStringList& row);

// The total of the complete rows' amounts, less the discount amount.
Money CompleteRowsTotal(const EntryRows& rows, Money discount);
// The total of every entry row's amount, complete or not.
Money AllRowsTotal(const EntryRows& rows);
// The sum of the complete rows' discounts, each rounded to two decimals.
Money GetDiscountAmount(const EntryRows& rows);

// Re-pricing after a quantity or stat commit: every row with a code gets price x quantity as its
// amount ("0.00") and stat "N"; a doctor's-fee row keeps its typed amount, shown "0.00" when numeric.
// The same rule prices one row after a step changed its item or price (PriceRow of the window).
void ApplyStatRates(EntryRows& rows);

// Another data row (not `current`) with the same department and code, both trimmed.
bool CheckCode(const EntryRows& rows, int current, const QString& code);
// Another row (1 to the last, not `row`) with exactly this department and code.
bool ExamAlreadyEntered(const EntryRows& rows, int row, const QString& department, const QString& code);
// No other row (1 to the last, not `row`) has exactly this department and code.
bool IsUniqueItem(const EntryRows& rows, const QString& department, const QString& code, int row);

// Whether a department's amount is typed by hand after the department commit (the charge window's rule).
using charging::AmountTypedByHand;

// Whether the department's code is looked up among medicines and supplies in the item look-up.
bool IsDrugDepartment(const QString& department);
// Whether the department is left out of the item look-up's other-revenue search.
bool IsExcludedFromItemSearch(const QString& department);
// Whether the department's rows are supplies, found by the supply look-up, when it searches the
// inventory (DA and DZ rows take the item look-up's medicine step instead).
bool IsSupplyDepartment(const QString& department);

} // namespace receivables
