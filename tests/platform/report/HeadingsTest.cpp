#include "platform/report/Headings.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <vector>

namespace {

constexpr double PageHeight = 100;
constexpr double LineHeight = 20; // five lines to a page

// A document of one-line blocks of one height, headings where `kinds` has an 'H': block i stands at 20 i
// until a heading is moved.
std::vector<int> build(QTextDocument& doc, const char* kinds) {
    doc.setDocumentMargin(0);
    QTextCursor cursor(&doc);
    std::vector<int> headings;
    for (int i = 0; kinds[i]; ++i) {
        QTextBlockFormat f;
        f.setLineHeight(LineHeight, QTextBlockFormat::FixedHeight);
        f.setTopMargin(0);
        f.setBottomMargin(0);
        if (kinds[i] == 'H') {
            f.setHeadingLevel(2);
            headings.push_back(i);
        }
        if (i == 0)
            cursor.setBlockFormat(f);
        else
            cursor.insertBlock(f);
        cursor.insertText(QStringLiteral("%1 %2").arg(kinds[i] == 'H' ? "HEADING" : "LINE").arg(i));
    }
    doc.setPageSize(QSizeF(400, PageHeight));
    return headings;
}

int pageOf(const QTextDocument& doc, int blockNumber) {
    const QRectF r = doc.documentLayout()->blockBoundingRect(doc.findBlockByNumber(blockNumber));
    return static_cast<int>(std::floor(r.top() / PageHeight));
}

} // namespace

// Each heading is judged where the moves before it put it: the first heading's move pushes the second onto
// the foot of its page, so it moves too, and those two moves carry the third clear of a page's foot, where it
// would have ended a page without them.
TEST(Headings, EachIsJudgedWhereTheMovesBeforeItPutIt) {
    QTextDocument doc;
    //                                  A at 60, B at 140, C at 260 before any move
    const std::vector<int> headings = build(doc, "pppHpppHpppppHpppp");
    ASSERT_EQ(headings, (std::vector<int>{3, 7, 13}));
    ASSERT_EQ(pageOf(doc, 13), 2);

    report::keepTogether(doc);

    struct Expected {
        int block;
        int page;
        bool breaksBefore;
    };
    for (const Expected& e : {Expected{3, 1, true}, Expected{7, 2, true}, Expected{13, 3, false}}) {
        const QTextBlock b = doc.findBlockByNumber(e.block);
        EXPECT_EQ(pageOf(doc, e.block), e.page) << e.block;
        EXPECT_EQ(pageOf(doc, e.block + 2), e.page) << "the second line after " << e.block;
        EXPECT_EQ(bool(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore), e.breaksBefore)
            << e.block;
    }
    // The lines after a moved heading are laid out again with it: the last one where the three moves put it.
    EXPECT_EQ(doc.documentLayout()->blockBoundingRect(doc.lastBlock()).top(), 17 * LineHeight + 60);
    EXPECT_EQ(doc.pageCount(), 5);
}

// A heading at the top of a page, or whose second line ends at the foot of its page, stays where it is.
TEST(Headings, AHeadingWhoseLinesFitStays) {
    QTextDocument doc;
    build(doc, "HppppHpHpp"); // at 0, at the top of page 1, and at 140 with its lines down to 200
    report::keepTogether(doc);
    for (const auto& [block, page] : std::vector<std::pair<int, int>>{{0, 0}, {5, 1}, {7, 1}})
        EXPECT_EQ(pageOf(doc, block), page) << block;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        EXPECT_FALSE(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) << b.text().toStdString();
}
