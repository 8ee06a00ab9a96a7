#include "platform/report/Document.h"

#include "platform/report/LayoutTools.h"
#include "platform/report/Pages.h"
#include "platform/report/PdfFile.h"
#include "platform/report/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace report {

namespace {
constexpr double FooterHeight = 28; // at 96 dpi
constexpr double HeaderGap = 10;    // between the page header's rule and the body
// Pieces kept laid out for the pages drawn again (a scroll back, the pages around the one in view).
constexpr std::size_t PiecesKept = 8;

// A line that begins or ends just at a page's edge belongs to the page it stands on alone.
constexpr double Hair = 0.5;

// Where the block's lines are placed from, in the document.
QPointF linesOrigin(const QTextDocument& doc, const QTextBlock& b) {
    return doc.documentLayout()->blockBoundingRect(b).topLeft();
}

// The blocks of a document laid out in pages that stand on more than one page: a cell of a row taller
// than a page, a paragraph that goes on over the page's foot, and a block whose only line the layout took
// to the next page (its place stays at the foot of the page above). The pages are the layout's own: it
// steps from one to the next by the page's height in its units of 1/64 pixel.
std::vector<QTextBlock> blocksRunningOn(const QTextDocument& doc) {
    const double height = doc.pageSize().height();
    std::vector<QTextBlock> blocks;
    if (height <= 0)
        return blocks;
    const double step = layout::pageStep(height);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* text = b.layout();
        if (!text || text->lineCount() < 1 || !b.isVisible())
            continue;
        const double y = linesOrigin(doc, b).y();
        const QTextLine last = text->lineAt(text->lineCount() - 1);
        if (std::floor((y + Hair) / step) != std::floor((y + last.y() + last.height() - Hair) / step))
            blocks.push_back(b);
    }
    return blocks;
}

// Shapes the text of every line of a laid-out document, as drawing it does. The layout keeps no glyphs
// of what it laid out, so each line drawn would be shaped then, on the one thread that draws the pages
// in turn; shaped here, on the thread that laid the piece out, the drawing finds them ready.
void shapeLines(const QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* text = b.layout();
        if (!text || !b.isVisible())
            continue;
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            line.cursorToX(line.textStart());
        }
    }
}

// Draws the part of the body in the rectangle of its page `at`. The toolkit draws every line of a block that
// reaches into the rectangle, those beyond it too: the clip hides them, but a PDF holds their text all the
// same, on two pages. A block that stands on more than one page is drawn here by its own lines on the
// page, and left out of the toolkit's drawing.
void drawBody(const QTextDocument& body, const std::vector<QTextBlock>& runOn, QPainter& painter,
              const QRectF& page, int at, const QAbstractTextDocumentLayout::PaintContext& ctx) {
    struct Lines {
        QTextBlock block;
        QPointF origin;
    };
    std::vector<Lines> here;
    for (const QTextBlock& b : runOn) {
        const QPointF origin = linesOrigin(body, b);
        const QTextLine last = b.layout()->lineAt(b.layout()->lineCount() - 1);
        if (origin.y() < page.bottom() - Hair && origin.y() + last.y() + last.height() > page.top() + Hair)
            here.push_back({b, origin});
    }
    for (Lines& l : here)
        l.block.setVisible(false);
    body.documentLayout()->draw(&painter, ctx);
    for (Lines& l : here)
        l.block.setVisible(true);
    // Each line on the one page that holds the most of it: one the layout left across a page's foot too.
    painter.setPen(ctx.palette.color(QPalette::Text));
    for (const Lines& l : here) {
        const QTextLayout* text = l.block.layout();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            if (layout::pageOfLine(l.origin.y() + line.y(), line.height(), page.height()) == at)
                line.draw(&painter, l.origin);
        }
    }
}

} // namespace

// What one thread draws with: the page header laid out, and the pieces of the body it drew last.
struct Document::Drawer {
    std::unique_ptr<QTextDocument> header;
    struct Piece {
        int index;
        int firstPage;
        std::unique_ptr<QTextDocument> doc;
        std::vector<QTextBlock> runOn; // blocks whose lines run from one page onto the next
    };
    std::vector<Piece> pieces; // the last drawn last

    const Piece& pieceOf(const BodyPages& body, int page) {
        const int index = body.PieceIndexOf(page);
        auto it =
            std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.index == index; });
        if (it == pieces.end()) {
            if (pieces.size() >= PiecesKept)
                pieces.erase(pieces.begin());
            Piece p{index, 0, nullptr, {}};
            p.doc = body.PieceOf(page, p.firstPage);
            p.runOn = blocksRunningOn(*p.doc);
            pieces.push_back(std::move(p));
        } else if (it + 1 != pieces.end()) {
            std::rotate(it, it + 1, pieces.end());
        }
        return pieces.back();
    }
};

Document::Document(QString reportName, QString title, QPageLayout layout,
                   std::shared_ptr<const BodyPages> body, QString pageHeader, double pageHeaderHeight,
                   std::vector<QString> groupAnchors, std::vector<QString> groupLabels)
    : reportName_(std::move(reportName)), title_(std::move(title)), layout_(std::move(layout)),
      body_(std::move(body)), header_(std::move(pageHeader)), headerHeight_(pageHeaderHeight + HeaderGap),
      home_(QThread::currentThread()) {
    const auto& anchors = body_->AnchorPages();
    for (std::size_t i = 0; i < groupAnchors.size(); ++i) {
        const auto it = anchors.find(groupAnchors[i]);
        if (it == anchors.end())
            throw Error(
                Error::TemplateFault,
                QStringLiteral("Report \"%1\": the group \"%2\" has no anchor; write <a name=\"{{Anchor}}\"> "
                               "in its heading.")
                    .arg(reportName_, groupLabels[i]));
        groups_.push_back(GroupEntry{groupLabels[i], it->second + 1});
    }
}

Document::~Document() = default;

QSizeF Document::ContentSize(const QPageLayout& layout) {
    return layout.paintRect(QPageLayout::Point).size() * (96.0 / 72.0);
}

QSizeF Document::BodyPageSize(const QPageLayout& layout, const QTextDocument& pageHeader) {
    const QSizeF area = ContentSize(layout);
    return QSizeF(area.width(), area.height() - (pageHeader.size().height() + HeaderGap) - FooterHeight);
}

int Document::PageCount() const {
    const int pages = body_->PageCount();
    return opening_ ? std::max(1, pages - 1) : pages;
}

void Document::KeepOpeningPages() {
    opening_ = true;
}

void Document::MoveToThread(QThread* thread) {
    home_ = thread;
    drawer_.reset();
}

const QTextDocument& Document::Body() const {
    if (!whole_)
        whole_ = body_->Whole();
    return *whole_;
}

Document::Drawer& Document::drawerHere(std::unique_ptr<Drawer>& local) const {
    std::unique_ptr<Drawer>& drawer = QThread::currentThread() == home_ ? drawer_ : local;
    if (!drawer) {
        drawer = std::make_unique<Drawer>();
        drawer->header = htmlDocument(header_, QSizeF(contentSize().width(), -1));
    }
    return *drawer;
}

void Document::PaintPage(QPainter& painter, int page, double dpi) const {
    std::unique_ptr<Drawer> local;
    paint(drawerHere(local), painter, page, dpi);
}

void Document::paint(Drawer& drawer, QPainter& painter, int page, double dpi) const {
    const QSizeF area = contentSize();
    const auto& piece = drawer.pieceOf(*body_, page);
    const QTextDocument& body = *piece.doc;
    // The page's place in the piece's layout, which steps from page to page by the page's height in its
    // own units.
    const double pageHeight = layout::pageStep(body.pageSize().height());
    const int at = page - piece.firstPage; // the page of the piece
    // A piece whose layout does not reach the page would draw it blank, or half: the output fails instead.
    if (at < 0 || at >= body.pageCount())
        throw Error(Error::TemplateFault,
                    QStringLiteral("Report \"%1\": page %2 cannot be laid out.").arg(reportName_).arg(page + 1));
    painter.save();
    painter.scale(dpi / 96.0, dpi / 96.0);

    drawer.header->drawContents(&painter, QRectF(QPointF(0, 0), drawer.header->size()));
    painter.setPen(QPen(Qt::black, 0.75));
    const double rule = headerHeight_ - HeaderGap / 2;
    painter.drawLine(QPointF(0, rule), QPointF(area.width(), rule));

    painter.save();
    painter.translate(0, headerHeight_ - at * pageHeight);
    const QRectF pageRect(0, at * pageHeight, area.width(), pageHeight);
    // The clip keeps the neighbouring pages' lines off this one; a little room at the sides keeps
    // the outer table borders.
    const QRectF clip = pageRect.adjusted(-4, 0, 4, 0);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip.adjusted(0, Hair, 0, -Hair);
    ctx.palette.setColor(QPalette::Text, Qt::black);
    drawBody(body, piece.runOn, painter, pageRect, at, ctx);
    painter.restore();

    QFont footer = body.defaultFont();
    footer.setPixelSize(11); // 8 points at the layout's 96 dpi; the painter's scale does the rest
    painter.setFont(footer);
    painter.drawText(QRectF(0, area.height() - FooterHeight, area.width(), FooterHeight), Qt::AlignCenter,
                     opening_ ? QStringLiteral("Page %1").arg(page + 1)
                              : QStringLiteral("Page %1 of %2").arg(page + 1).arg(PageCount()));
    painter.restore();
}

bool Document::Print(QPagedPaintDevice& device, const Progress& progress,
                     const std::function<void()>& abandon) const {
    return print(device, 0, PageCount() - 1, progress, abandon);
}

void Document::Print(QPagedPaintDevice& device, int first, int last) const {
    print(device, first, last, {}, {}, true);
}

bool Document::print(QPagedPaintDevice& device, int first, int last, const Progress& progress,
                     const std::function<void()>& abandon, bool preview) const {
    device.setPageLayout(layout_);
    // The threads that draw a whole report's pages live until the painter has ended: the device writes
    // the fonts they drew with from their own font engines then.
    QThreadPool threads;
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(Error::FileNotFound, QStringLiteral("Report \"%1\" cannot be printed.").arg(reportName_));
    // A print that the progress or an error stops part way is dropped before its painter ends: ending it
    // would send the pages drawn so far.
    bool complete = false;
    const auto dropUnlessComplete = qScopeGuard([&] {
        if (!complete && abandon)
            abandon();
    });
    if (!preview && first <= 0 && last >= PageCount() - 1 && body_->PieceCount() > 1) {
        if (!paintOnThreads(threads, device, painter, progress))
            return false;
        complete = true;
        painter.end();
        return true;
    }
    std::unique_ptr<Drawer> local;
    Drawer& drawer = drawerHere(local);
    const double dpi = device.logicalDpiY();
    const int pages = PageCount();
    // A preview keeps every page whatever fails on one: the pages after it are there, and the failure is
    // told once they are.
    std::exception_ptr failed;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        if (page >= first && page <= last) {
            if (!preview) {
                paint(drawer, painter, page, dpi);
            } else {
                try {
                    paint(drawer, painter, page, dpi);
                } catch (...) {
                    if (!failed)
                        failed = std::current_exception();
                }
            }
        }
        if (progress && !progress(page + 1, pages))
            return false;
    }
    complete = true;
    painter.end();
    if (failed)
        std::rethrow_exception(failed);
    return true;
}

// Every page of the report drawn on several threads: each lays out the next piece of the body, then
// draws its pages on the device once the pages before them are drawn, so the device gets the very pages,
// in order, that one thread gives it. Laying a piece out is most of a page's cost. The progress is told
// here, on the thread that prints, away from the lock: however long it takes, the threads go on drawing.
bool Document::paintOnThreads(QThreadPool& threads, QPagedPaintDevice& device, QPainter& painter,
                              const Progress& progress) const {
    const int pages = PageCount();
    const int pieces = body_->PieceCount();
    const double dpi = device.logicalDpiY();
    std::mutex lock;
    std::condition_variable turn;
    int drawn = 0; // the pages on the device
    bool stopped = false;
    std::exception_ptr fault;
    const auto fail = [&](std::exception_ptr e) { // with the lock held
        if (!fault)
            fault = std::move(e);
        stopped = true;
        turn.notify_all();
    };
    std::atomic<int> next{0}; // the next piece to lay out
    auto work = [&] {
        Drawer drawer;
        drawer.header = htmlDocument(header_, QSizeF(contentSize().width(), -1));
        for (int piece = next++; piece < pieces; piece = next++) {
            const int from = body_->PieceFirstPage(piece);
            const int to = std::min(pages, piece + 1 < pieces ? body_->PieceFirstPage(piece + 1) : pages);
            if (from >= to)
                continue;
            drawer.pieces.clear();
            // Laid out whole and its lines shaped here: the toolkit lays a document out as it is first
            // drawn, and shapes each line as it draws it, which would leave both to the one thread that
            // draws.
            const QTextDocument& laid = *drawer.pieceOf(*body_, from).doc;
            laid.pageCount();
            shapeLines(laid);
            for (int page = from; page < to; ++page) {
                std::unique_lock<std::mutex> hold(lock);
                turn.wait(hold, [&] { return stopped || drawn == page; });
                if (stopped)
                    return;
                if (page > 0)
                    device.newPage();
                paint(drawer, painter, page, dpi);
                drawn = page + 1;
                turn.notify_all();
            }
        }
    };
    // Waited for by hand: the pool's own wait would end its threads before the painter has ended.
    int running = std::max(1, std::min(QThread::idealThreadCount(), pieces));
    threads.setMaxThreadCount(running);
    threads.setExpiryTimeout(-1);
    for (int t = threads.maxThreadCount(); t > 0; --t)
        threads.start([&] {
            // Whatever fails on a thread, from its page header on, stops the others and reaches the caller.
            std::exception_ptr failed;
            try {
                work();
            } catch (...) {
                failed = std::current_exception();
            }
            std::lock_guard<std::mutex> hold(lock);
            if (failed)
                fail(std::move(failed));
            --running;
            turn.notify_all();
        });
    std::unique_lock<std::mutex> hold(lock);
    int told = 0; // the pages the progress was told of, one at a time, in order
    for (;;) {
        turn.wait(hold, [&] { return running == 0 || (!stopped && told < drawn); });
        if (stopped || told >= drawn) {
            if (running == 0)
                break;
            continue;
        }
        const int upTo = drawn;
        hold.unlock();
        bool goOn = true;
        std::exception_ptr failed;
        try {
            for (; goOn && told < upTo; ++told)
                goOn = !progress || progress(told + 1, pages);
        } catch (...) {
            failed = std::current_exception();
        }
        hold.lock();
        if (failed)
            fail(std::move(failed));
        else if (!goOn) {
            stopped = true;
            turn.notify_all();
        }
    }
    if (fault)
        std::rethrow_exception(fault);
    return !stopped && drawn == pages;
}

bool Document::WritePdf(const QString& path, const Progress& progress) const {
    // Written beside the name and put in its place once whole: whatever stops the writing leaves nothing,
    // and removes no file, not even one made meanwhile under the same name.
    PdfFile file(path);
    if (!file.Open())
        throw Error(Error::FileNotFound, QStringLiteral("Report \"%1\" cannot be written to %2: %3.")
                                             .arg(reportName_, path, file.ErrorString()));
    QPdfWriter& writer = file.Writer();
    writer.setResolution(300);
    writer.setTitle(title_);
    writer.setCreator(QStringLiteral("gc-client"));
    if (!Print(writer, progress))
        return false;
    if (!file.Commit())
        throw Error(Error::FileNotFound, QStringLiteral("Report \"%1\" cannot be written to %2: %3.")
                                             .arg(reportName_, path, file.ErrorString()));
    return true;
}

} // namespace report
