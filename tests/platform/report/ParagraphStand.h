#pragma once

#include "platform/report/LayoutTools.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <vector>

namespace reporttest {

// Lays the document out on the report's paint device, all of it.
inline void layOut(QTextDocument& doc) {
    doc.documentLayout()->setPaintDevice(report::layout::device());
    doc.pageCount();
}

// Where each paragraph's lines stand, the paragraphs that start a page by a move, and the pages.
struct Stand {
    std::vector<std::vector<double>> lines;
    std::vector<int> moved;
    int pages = 0;
    bool operator==(const Stand&) const = default;
};
inline Stand standOf(QTextDocument& doc) {
    Stand s;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        std::vector<double> lines;
        for (int j = 0; j < b.layout()->lineCount(); ++j)
            lines.push_back(r.top() + b.layout()->lineAt(j).y());
        s.lines.push_back(lines);
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            s.moved.push_back(b.blockNumber());
    }
    s.pages = doc.pageCount();
    return s;
}

} // namespace reporttest
