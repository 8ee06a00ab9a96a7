#include "platform/report/Headings.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <vector>

namespace report {

void keepHeadingsWithTheirLines(QTextDocument& doc) {
    const double pageHeight = doc.pageSize().height();
    if (pageHeight <= 0)
        return;
    auto* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() == 0)
            continue;
        const QRectF heading = layout->blockBoundingRect(b);
        // The two lines after it: a table row is several blocks (its cells) at one height.
        double bottom = heading.bottom();
        std::vector<double> lineTops;
        for (QTextBlock n = b.next(); n.isValid(); n = n.next()) {
            const QRectF r = layout->blockBoundingRect(n);
            if (std::none_of(lineTops.begin(), lineTops.end(),
                             [&](double t) { return std::abs(t - r.top()) < 1; })) {
                if (lineTops.size() == 2)
                    break;
                lineTops.push_back(r.top());
            }
            bottom = std::max(bottom, r.bottom());
        }
        const double pageOfHeading = std::floor(heading.top() / pageHeight);
        if (std::floor((bottom - 1) / pageHeight) == pageOfHeading ||
            heading.top() <= pageOfHeading * pageHeight)
            continue;
        QTextCursor cursor(b);
        QTextBlockFormat f = b.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(f);
        // The layout takes the new break for this block alone: the blocks after it between the tables are
        // left without lines (never painted) and the next headings are judged where they no longer are.
        doc.markContentsDirty(b.position(), doc.characterCount() - b.position());
    }
}

} // namespace report
