#pragma once

class QTextDocument;

namespace report {

// What the pages never cut, judged in the order of the document on the layout that the moves before
// make. A heading that would end a page with its first lines on the next one starts the next page
// instead: a heading keeps at least the two lines after it. A table row that would run from one page
// onto the next starts the next page whole, under the table's repeated titles, and so does a paragraph
// of the body, unless it is taller than a page and would be cut there too. The document must have its
// page size set.
void keepTogether(QTextDocument& doc);

} // namespace report
