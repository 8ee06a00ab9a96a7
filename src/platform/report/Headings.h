#pragma once

class QTextDocument;

namespace report {

// A heading that would end a page with its first lines on the next one starts the next page instead: a
// heading keeps at least the two lines after it. The document must have its page size set.
void keepHeadingsWithTheirLines(QTextDocument& doc);

} // namespace report
