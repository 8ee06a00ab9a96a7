#include "ParagraphStand.h"
#include "platform/report/Headings.h"
#include "platform/report/LayoutTools.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <utility>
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

namespace {

// Paragraphs of one to six lines, each line its own (a line break between), on pages of 250 pixels: many
// of them reach a page's foot. `odd` stands in for paragraph 7.
QString paragraphs(const QString& odd = {}) {
    QString html;
    for (int p = 1; p <= 24; ++p) {
        if (p == 7 && !odd.isEmpty()) {
            html += odd;
            continue;
        }
        QStringList lines;
        for (int j = 1; j <= 1 + (p * 7 + p / 5) % 6; ++j)
            lines << QStringLiteral("Paragraph %1, line %2").arg(p).arg(j);
        html += QStringLiteral("<p>") + lines.join(QStringLiteral("<br/>")) + QStringLiteral("</p>");
    }
    return html;
}

// A document of the HTML on pages 300 pixels wide and 250 high, at the report's resolution, not yet laid out.
std::unique_ptr<QTextDocument> unlaid(const QString& html) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setPageSize(QSizeF(300, 250));
    doc->setHtml(html);
    return doc;
}

using reporttest::layOut;
using reporttest::Stand;
using reporttest::standOf;

// The same document kept whole from its one layout, as it was before any move was foreseen.
Stand keptFromTheLayout(const QString& html) {
    auto doc = unlaid(html);
    layOut(*doc);
    report::keepTogether(*doc);
    return standOf(*doc);
}

} // namespace

// Paragraphs alone have their moves foreseen before the layout: made before it, the one layout stands as the
// layout kept whole after the fact does, line for line, and a pass over it finds nothing more to move.
TEST(ParagraphMoves, MadeBeforeTheLayoutTheyStandAsTheLayoutKeptWhole) {
    const Stand kept = keptFromTheLayout(paragraphs());
    ASSERT_GE(kept.moved.size(), 3u);

    auto doc = unlaid(paragraphs());
    const report::ParagraphMoves foreseen(*doc);
    ASSERT_EQ(foreseen.moves().size(), kept.moved.size());
    report::makeMoves(*doc, foreseen.moves());
    layOut(*doc);
    EXPECT_TRUE(foreseen.held(*doc));
    EXPECT_EQ(report::keepWhole(*doc, foreseen.moves()).size(), foreseen.moves().size());
    EXPECT_TRUE(standOf(*doc) == kept);
}

// What the fonts and margins do not tell is not foreseen (a line the page's width cuts, a heading, a table, a
// paragraph of two sizes, a picture); each such document is kept whole from its layout alone, and moves some
// paragraph.
TEST(ParagraphMoves, WhatTheFontsDoNotTellIsNotForeseen) {
    const std::vector<std::pair<const char*, QString>> cases{
        {"a line wider than the page",
         QStringLiteral("<p>") + QStringLiteral("a long line of words ").repeated(12) + QStringLiteral("</p>")},
        {"a heading", QStringLiteral("<h3>Findings</h3>")},
        {"a table", QStringLiteral("<table border=\"1\"><tr><td>cell</td></tr></table>")},
        {"two sizes", QStringLiteral("<p>small <span style=\"font-size:16pt\">large</span></p>")},
        {"a page break", QStringLiteral("<p style=\"page-break-before:always\">after a break</p>")},
    };
    for (const auto& [what, odd] : cases) {
        auto doc = unlaid(paragraphs(odd));
        EXPECT_TRUE(report::ParagraphMoves(*doc).moves().empty()) << what;
        EXPECT_FALSE(keptFromTheLayout(paragraphs(odd)).moved.empty()) << what;
    }
}

// A layout that does not stand as foreseen (here the paragraphs' lines made taller after the foresight) has
// the moves taken back: the document then keeps whole from its layout alone, as it would have without them.
TEST(ParagraphMoves, ALayoutOtherThanForeseenHasThemTakenBack) {
    const auto taller = [](QTextDocument& doc) {
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        QTextBlockFormat f;
        f.setLineHeight(23, QTextBlockFormat::FixedHeight);
        all.mergeBlockFormat(f);
    };
    auto expected = unlaid(paragraphs());
    taller(*expected);
    layOut(*expected);
    report::keepTogether(*expected);

    auto doc = unlaid(paragraphs());
    const report::ParagraphMoves foreseen(*doc);
    ASSERT_FALSE(foreseen.moves().empty());
    taller(*doc);
    report::makeMoves(*doc, foreseen.moves());
    layOut(*doc);
    EXPECT_FALSE(foreseen.held(*doc));
    report::takeBackMoves(*doc, foreseen.moves());
    report::keepTogether(*doc);
    EXPECT_TRUE(standOf(*doc) == standOf(*expected));
}

// A move that would leave a page with no text is taken back after the layout (here the margin under the first
// paragraph carries the second past a whole page, to the foot of page 2 where it would run onto page 3;
// moved, it would start page 3 and leave page 2 blank): the paragraph stays, cut, and the foresight foresees
// no such move either, so that its layout stands as the layout kept whole does.
TEST(ParagraphMoves, AMoveThatWouldLeaveAPageBlankIsNotForeseen) {
    const QString html = QStringLiteral("<p style=\"margin:0; margin-bottom:440px\">First</p>"
                                        "<p style=\"margin:0\">one<br/>two<br/>three<br/>four</p>");
    auto alone = unlaid(html);
    layOut(*alone);
    const Stand laid = standOf(*alone);
    ASSERT_EQ(laid.lines.size(), 2u);
    ASSERT_LT(laid.lines[1].front(), 500);
    ASSERT_GE(laid.lines[1].back(), 500); // the second paragraph runs from page 2 onto page 3
    const Stand kept = keptFromTheLayout(html);
    EXPECT_TRUE(kept == laid);

    auto doc = unlaid(html);
    const report::ParagraphMoves foreseen(*doc);
    EXPECT_TRUE(foreseen.moves().empty());
    report::makeMoves(*doc, foreseen.moves());
    layOut(*doc);
    EXPECT_TRUE(standOf(*doc) == kept);
}
