#include "platform/report/Document.h"

#include "platform/report/Headings.h"
#include "platform/report/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextFragment>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace report {

namespace {
constexpr double FooterHeight = 28; // at 96 dpi
constexpr double HeaderGap = 10;    // between the page header's rule and the body

// Where each anchor of the document begins, in document coordinates.
std::map<QString, double> anchorPositions(const QTextDocument& doc) {
    std::map<QString, double> found;
    auto* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isAnchor())
                continue;
            for (const QString& n : f.anchorNames())
                if (!found.count(n))
                    found[n] = layout->blockBoundingRect(b).top();
        }
    }
    return found;
}

} // namespace

Document::Document(QString reportName, QString title, QPageLayout layout, std::unique_ptr<QTextDocument> body,
                   std::unique_ptr<QTextDocument> pageHeader, std::vector<QString> groupAnchors,
                   std::vector<QString> groupLabels)
    : reportName_(std::move(reportName)), title_(std::move(title)), layout_(std::move(layout)),
      body_(std::move(body)), header_(std::move(pageHeader)) {
    headerHeight_ = header_->size().height() + HeaderGap;
    // A body read at its page size is laid out already; setting the size again would lay it out afresh.
    const QSizeF page = BodyPageSize(layout_, *header_);
    if (body_->pageSize() != page)
        body_->setPageSize(page);
    keepHeadingsWithTheirLines(*body_);

    const auto positions = anchorPositions(*body_);
    const double pageHeight = body_->pageSize().height();
    for (std::size_t i = 0; i < groupAnchors.size(); ++i) {
        const auto it = positions.find(groupAnchors[i]);
        if (it == positions.end())
            throw Error(
                Error::TemplateFault,
                QStringLiteral("Report \"%1\": the group \"%2\" has no anchor; write <a name=\"{{Anchor}}\"> "
                               "in its heading.")
                    .arg(reportName_, groupLabels[i]));
        groups_.push_back(
            GroupEntry{groupLabels[i], static_cast<int>(std::floor(it->second / pageHeight)) + 1});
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
    const int pages = body_->pageCount();
    return opening_ ? std::max(1, pages - 1) : pages;
}

void Document::KeepOpeningPages() {
    opening_ = true;
}

void Document::MoveToThread(QThread* thread, std::shared_ptr<void> layoutThread) {
    layoutThread_ = std::move(layoutThread);
    body_->moveToThread(thread);
    header_->moveToThread(thread);
}

void Document::PaintPage(QPainter& painter, int page, double dpi) const {
    const QSizeF area = contentSize();
    const double pageHeight = body_->pageSize().height();
    painter.save();
    painter.scale(dpi / 96.0, dpi / 96.0);

    header_->drawContents(&painter, QRectF(QPointF(0, 0), header_->size()));
    painter.setPen(QPen(Qt::black, 0.75));
    const double rule = headerHeight_ - HeaderGap / 2;
    painter.drawLine(QPointF(0, rule), QPointF(area.width(), rule));

    painter.save();
    painter.translate(0, headerHeight_ - page * pageHeight);
    const QRectF pageRect(0, page * pageHeight, area.width(), pageHeight);
    // The clip keeps the neighbouring pages' lines off this one; a little room at the sides keeps
    // the outer table borders.
    const QRectF clip = pageRect.adjusted(-4, 0, 4, 0);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    body_->documentLayout()->draw(&painter, ctx);
    painter.restore();

    QFont footer = body_->defaultFont();
    footer.setPixelSize(11); // 8 points at the layout's 96 dpi; the painter's scale does the rest
    painter.setFont(footer);
    painter.drawText(QRectF(0, area.height() - FooterHeight, area.width(), FooterHeight), Qt::AlignCenter,
                     opening_ ? QStringLiteral("Page %1").arg(page + 1)
                              : QStringLiteral("Page %1 of %2").arg(page + 1).arg(PageCount()));
    painter.restore();
}

void Document::Print(QPagedPaintDevice& device) const {
    Print(device, 0, PageCount() - 1);
}

void Document::Print(QPagedPaintDevice& device, int first, int last) const {
    device.setPageLayout(layout_);
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(Error::FileNotFound, QStringLiteral("Report \"%1\" cannot be printed.").arg(reportName_));
    const double dpi = device.logicalDpiY();
    for (int page = 0; page < PageCount(); ++page) {
        if (page > 0)
            device.newPage();
        if (page >= first && page <= last)
            PaintPage(painter, page, dpi);
    }
    painter.end();
}

void Document::WritePdf(const QString& path) const {
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        throw Error(Error::FileNotFound, QStringLiteral("Report \"%1\" cannot be written to %2: %3.")
                                             .arg(reportName_, path, probe.errorString()));
    probe.close();
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(title_);
    writer.setCreator(QStringLiteral("gc-client"));
    Print(writer);
}

} // namespace report
