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
