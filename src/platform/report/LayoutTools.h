#pragma once

#include <QFont>

#include <cmath>

#include <optional>
#include <vector>

class QAbstractTextDocumentLayout;
class QPaintDevice;
class QTextDocument;
class QTextTable;

// What the report's page layout and the measure of its tables' rows share.
namespace report::layout {

// A device that reports 96 dots an inch, so a report lays out the same on every screen; printing scales
// the layout to the printer's resolution.
QPaintDevice* device();
// The body's default font.
QFont reportFont();
// The top of a table row: its first cell's first line; none when a cell of a row above reaches into it.
std::optional<double> rowTop(QTextTable& table, QAbstractTextDocumentLayout& layout, int row);
// The bottom of a table row: the lowest of its cells' last lines.
double rowBottom(QTextTable& table, QAbstractTextDocumentLayout& layout, int row);
// The bottoms of the rows from `from` on, whose tops are `tops`, as far as a page's end can tell them apart:
// read to the cells' last lines where a row is the last, or the next row begins on a later page (pages of
// `step`). A row whose next row begins on its own page ends no lower than that row's top, which stands for
// it: in a table with no cell over rows and no table in a cell (`plain`), in a document of no line set to a
// height of its own, its rows laid out in their order, no cell of a row reaches below the row. Any other
// table has every row read.
std::vector<double> rowBottoms(QTextTable& table, QAbstractTextDocumentLayout& layout, int from,
                               const std::vector<double>& tops, double step, bool plain);
// The height of a page as the layout steps from page to page: in its own units of 1/64 pixel, the
// fraction cut off.
inline double pageStep(double pageHeight) {
    return std::trunc(pageHeight * 64) / 64;
}
// The page on which a line is drawn: the one that holds its middle, for a line the layout left across a
// page's foot too.
inline int pageOfLine(double top, double height, double step) {
    return static_cast<int>(std::floor((top + height / 2) / step));
}
// The top-level tables of a document, in order.
std::vector<QTextTable*> tablesOf(QTextDocument& doc);

} // namespace report::layout
