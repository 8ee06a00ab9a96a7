#pragma once

#include "platform/report/Document.h"
#include "platform/report/LayoutTools.h"
#include "platform/report/Pages.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

// The words a reader finds on a report's pages, each with its place, read from the PDF's text layer, and
// what they must show: every word of the body once, in order, within the body's part of its page.
namespace reporttest {

// A word drawn on a page, its box in pixels at 96 dpi from the top left of the page's printable area.
struct PlacedWord {
    QString text;
    QRectF box;
};
using PageOfWords = std::vector<PlacedWord>;

// A small picture as a data address, drawn at the size its tag asks for.
inline QString picture() {
    static const QString data = [] {
        QImage image(12, 9, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }();
    return data;
}

// Words split where a reader sees a gap: blanks, non-breaking spaces and line breaks within a paragraph.
inline QStringList wordsIn(const QString& text) {
    static const QRegularExpression gaps(QStringLiteral("[\\s\\x{00A0}\\x{2028}\\x{2029}\\x{FFFC}]+"));
    return text.split(gaps, Qt::SkipEmptyParts);
}

// Every page's words of a PDF written from the document, as poppler's pdftotext places them; `drawn`: in the
// order they were drawn, where a word broken over two lines of a cell stands as its two pieces one after the
// other, rather than in reading order.
inline std::vector<PageOfWords> placedWords(const QString& pdf, const QPageLayout& layout, bool drawn = false) {
    QProcess p;
    QStringList arguments{QStringLiteral("-bbox"), pdf, QStringLiteral("-")};
    if (drawn)
        arguments.prepend(QStringLiteral("-raw"));
    p.start(QStringLiteral("pdftotext"), arguments);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    const QString xhtml = QString::fromUtf8(p.readAllStandardOutput());
    const QPointF origin = layout.paintRect(QPageLayout::Point).topLeft();
    const double px = 96.0 / 72.0;
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    std::vector<PageOfWords> pages;
    for (auto m = item.globalMatch(xhtml); m.hasNext();) {
        const auto found = m.next();
        if (found.captured(0).startsWith(QStringLiteral("<page"))) {
            pages.emplace_back();
            continue;
        }
        QString text = found.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QRectF box(QPointF((found.captured(1).toDouble() - origin.x()) * px,
                                 (found.captured(2).toDouble() - origin.y()) * px),
                         QPointF((found.captured(3).toDouble() - origin.x()) * px,
                                 (found.captured(4).toDouble() - origin.y()) * px));
        for (const QString& w : wordsIn(text))
            if (!pages.empty())
                pages.back().push_back({w, box});
    }
    return pages;
}

// Words in the order a reader reads them: line by line down the page (words whose middles stand within
// a third of a line of each other share a line), each line from left to right.
inline std::vector<PlacedWord> inReadingOrder(std::vector<PlacedWord> words) {
    std::stable_sort(words.begin(), words.end(), [](const PlacedWord& a, const PlacedWord& b) {
        return a.box.center().y() < b.box.center().y();
    });
    std::vector<PlacedWord> ordered;
    for (std::size_t i = 0; i < words.size();) {
        std::size_t j = i + 1;
        const double middle = words[i].box.center().y(), tolerance = words[i].box.height() / 3;
        while (j < words.size() && words[j].box.center().y() - middle <= tolerance)
            ++j;
        std::vector<PlacedWord> line(words.begin() + static_cast<std::ptrdiff_t>(i),
                                     words.begin() + static_cast<std::ptrdiff_t>(j));
        std::stable_sort(line.begin(), line.end(), [](const PlacedWord& a, const PlacedWord& b) {
            return a.box.left() < b.box.left();
        });
        ordered.insert(ordered.end(), line.begin(), line.end());
        i = j;
    }
    return ordered;
}

// The lines of words in reading order: each a run of words on one line.
inline QStringList linesOf(const std::vector<PlacedWord>& ordered) {
    QStringList lines;
    double middle = -1e9, tolerance = 0;
    for (const PlacedWord& w : ordered) {
        if (lines.isEmpty() || w.box.center().y() - middle > tolerance) {
            lines << w.text;
            middle = w.box.center().y();
            tolerance = w.box.height() / 3;
        } else {
            lines.back() += QLatin1Char(' ') + w.text;
        }
    }
    return lines;
}

// The body's words in reading order as its whole layout places them (each line of each paragraph or cell,
// down the body and left to right), and the words of its tables' title rows, which repeat on the pages a
// table runs onto.
struct BodyWords {
    QStringList words;
    std::set<QString> titles;
};
inline BodyWords bodyWords(const QTextDocument& body) {
    QAbstractTextDocumentLayout* layout = body.documentLayout();
    std::vector<PlacedWord> placed;
    for (QTextBlock b = body.begin(); b.isValid(); b = b.next()) {
        const QRectF rect = layout->blockBoundingRect(b);
        const QTextLayout* lines = b.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const QRectF box = line.naturalTextRect().translated(rect.topLeft());
            const QString text = b.text().mid(line.textStart(), line.textLength());
            static const QRegularExpression word(
                QStringLiteral("[^\\s\\x{00A0}\\x{2028}\\x{2029}\\x{FFFC}]+"));
            for (auto m = word.globalMatch(text); m.hasNext();) {
                const auto found = m.next();
                const double x =
                    rect.left() + line.cursorToX(line.textStart() + static_cast<int>(found.capturedStart()));
                placed.push_back({found.captured(), QRectF(x, box.top(), 1, box.height())});
            }
        }
    }
    BodyWords out;
    for (const PlacedWord& w : inReadingOrder(placed))
        out.words << w.text;
    for (QTextFrame* frame : body.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            for (int row = 0; row < table->format().headerRowCount(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    for (QTextBlock b = cell.firstCursorPosition().block();
                         b.isValid() && b.position() < cell.lastCursorPosition().position() + 1; b = b.next())
                        for (const QString& w : wordsIn(b.text()))
                            out.titles.insert(w);
                }
    return out;
}

// What is wrong with a document's pages as its PDF shows them, one line a fault (none when all is well):
// - a word below the body's end other than the footer's "Page N of M";
// - a word in the page heading's band other than the heading's own (as the first page shows it);
// - a word drawn twice at one place, and, when `linesUnique`, one line twice on a page;
// - across the pages, the body-band words in reading order other than `expected`, where only the words
//   of `titles` may come more often (the title rows a table repeats on each page it runs onto).
inline QStringList pageFaults(const report::Document& doc, const QString& pdf, const QStringList& expected,
                              const std::set<QString>& titles, bool linesUnique) {
    QStringList faults;
    const std::vector<PageOfWords> pages = placedWords(pdf, doc.PageLayout());
    if (static_cast<int>(pages.size()) != doc.PageCount())
        faults << QStringLiteral("%1 pages in the PDF, %2 in the document")
                      .arg(pages.size())
                      .arg(doc.PageCount());
    const QSizeF area = report::Document::ContentSize(doc.PageLayout());
    const double footer = 28; // the "Page N of M" line's height at 96 dpi
    const double bodyEnd = area.height() - footer;
    const double bodyTop = bodyEnd - doc.Body().pageSize().height();
    static const QRegularExpression footerWord(QStringLiteral("^(Page|of|\\d+)$"));

    QStringList heading; // the page heading's words, as on the first page
    struct BodyWord {
        QString text;
        int page;
    };
    std::vector<BodyWord> body; // every page's body-band words, in reading order
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const int page = static_cast<int>(p) + 1;
        std::vector<PlacedWord> inBody, above;
        QStringList below;
        for (const PlacedWord& w : pages[p]) {
            const double middle = w.box.center().y();
            if (middle > bodyEnd) {
                if (!(middle > bodyEnd + 2 && footerWord.match(w.text).hasMatch()))
                    below << w.text;
            } else if (middle < bodyTop) {
                above.push_back(w);
            } else {
                inBody.push_back(w);
            }
        }
        if (!below.isEmpty())
            faults << QStringLiteral("page %1: below the body's end: %2").arg(page).arg(below.join(' '));
        QStringList headingHere;
        for (const PlacedWord& w : inReadingOrder(above))
            headingHere << w.text;
        if (p == 0)
            heading = headingHere;
        else if (headingHere != heading)
            faults
                << QStringLiteral("page %1: in the heading's band: %2").arg(page).arg(headingHere.join(' '));

        const std::vector<PlacedWord> ordered = inReadingOrder(inBody);
        for (std::size_t i = 0; i < ordered.size(); ++i)
            for (std::size_t j = i + 1; j < ordered.size(); ++j)
                if (ordered[i].text == ordered[j].text &&
                    std::abs(ordered[i].box.left() - ordered[j].box.left()) < 1 &&
                    std::abs(ordered[i].box.top() - ordered[j].box.top()) < 1)
                    faults << QStringLiteral("page %1: '%2' drawn twice at one place")
                                  .arg(page)
                                  .arg(ordered[i].text);
        if (linesUnique) {
            const QStringList lines = linesOf(ordered);
            std::set<QString> seen;
            for (const QString& line : lines)
                if (!seen.insert(line).second)
                    faults << QStringLiteral("page %1: the line '%2' drawn twice").arg(page).arg(line);
        }
        for (const PlacedWord& w : ordered)
            body.push_back({w.text, page});
    }

    // Across the pages: the expected words in order, a title word allowed where a table's titles repeat.
    // A word that is not the next one is either found a little further on (the words between are lost)
    // or is a word out of place: drawn twice, or where it does not belong.
    const auto size = static_cast<std::size_t>(expected.size());
    std::size_t next = 0;
    int reported = 0;
    const auto report = [&](const QString& fault) {
        if (reported++ < 20)
            faults << fault;
    };
    for (const BodyWord& w : body) {
        const int page = w.page;
        if (next < size && w.text == expected[static_cast<int>(next)]) {
            ++next;
            continue;
        }
        if (titles.count(w.text))
            continue;
        std::size_t ahead = next;
        while (ahead < size && ahead < next + 400 && expected[static_cast<int>(ahead)] != w.text)
            ++ahead;
        if (ahead < size && expected[static_cast<int>(ahead)] == w.text) {
            report(QStringLiteral("page %1: lost before '%2': %3")
                       .arg(page)
                       .arg(w.text)
                       .arg(expected.mid(static_cast<int>(next), static_cast<int>(ahead - next)).join(' ')));
            next = ahead + 1;
        } else {
            report(QStringLiteral("page %1: '%2' out of place (drawn twice or out of order), before '%3'")
                       .arg(page)
                       .arg(w.text)
                       .arg(next < size ? expected[static_cast<int>(next)] : QStringLiteral("the end")));
        }
    }
    if (next < size)
        report(QStringLiteral("lost at the end: %1")
                   .arg(expected.mid(static_cast<int>(next)).join(' ').left(200)));
    if (reported > 20)
        faults << QStringLiteral("... %1 faults in all").arg(reported);
    return faults;
}

// The faults of a document's pages against its own body's text.
inline QStringList pageFaults(const report::Document& doc, const QString& pdf, bool linesUnique = false) {
    const BodyWords words = bodyWords(doc.Body());
    return pageFaults(doc, pdf, words.words, words.titles, linesUnique);
}

// The lines with words that the layouts drawing the body leave across a page's foot, on the pages each piece
// draws: drawn partly on the page below, above its body. A line taller than the page stands across a foot
// wherever it falls and is left out; one that begins or ends within half a pixel of the foot stands on one
// page, as the drawing takes it.
inline QStringList linesAcrossAFoot(const report::Document& doc) {
    QStringList across;
    const report::BodyPages& pieces = doc.Pieces();
    for (int i = 0; i < pieces.PieceCount(); ++i) {
        const int next = i + 1 < pieces.PieceCount() ? pieces.PieceFirstPage(i + 1) : doc.PageCount();
        int from = 0;
        const auto laid = pieces.PieceOf(pieces.PieceFirstPage(i), from);
        const double step = report::layout::pageStep(laid->pageSize().height());
        for (QTextBlock b = laid->begin(); b.isValid(); b = b.next()) {
            const QTextLayout* text = b.layout();
            if (!text || !b.isVisible())
                continue;
            const double top = laid->documentLayout()->blockBoundingRect(b).top();
            for (int l = 0; l < text->lineCount(); ++l) {
                const QTextLine line = text->lineAt(l);
                const double lineTop = top + line.y();
                const double page = std::floor(lineTop / step);
                const QString words = b.text().mid(line.textStart(), line.textLength()).trimmed();
                const double foot = (page + 1) * step;
                if (from + page < next && !words.isEmpty() && line.height() <= step && lineTop < foot - 0.5 &&
                    lineTop + line.height() > foot + 0.5)
                    across << QStringLiteral("page %1: %2").arg(from + page + 1).arg(words);
            }
        }
    }
    return across;
}

} // namespace reporttest
