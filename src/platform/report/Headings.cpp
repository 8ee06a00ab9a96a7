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
    // The headings are judged in order, each on the layout that the breaks before it make. A break costs
    // one layout of the document after it: its format and the rest marked for layout go in one edit, so
    // the layout hears of the break once. Told of the two apart, it lays the whole rest out twice.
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
        cursor.beginEditBlock();
        QTextBlockFormat f = b.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(f);
        // The layout takes a new break for its own block alone: the blocks after it between the tables would
        // be left without lines and the next headings judged where they no longer are.
        doc.markContentsDirty(b.position(), doc.characterCount() - b.position());
        cursor.endEditBlock();
    }
}

} // namespace report
