#pragma once

#include "PdfText.h"

#include "platform/report/Document.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>

#include <cmath>
#include <vector>

// A report's pages as a reader sees them: their text and their pixels, and the body laid out as one
// document to hold them against.
namespace reporttest {

// The text of each page of a document, its footer left out.
inline QStringList pageTexts(const report::Document& doc, TemplateDir& dir) {
    const QString pdf = dir.path("pages.pdf");
    doc.WritePdf(pdf);
    static const QRegularExpression footer(QStringLiteral("Page \\d+( of \\d+)?"));
    QStringList pages;
    for (int page = 1; page <= doc.PageCount(); ++page)
        pages << squeezed(pdfText(pdf, page, page)).remove(footer).trimmed();
    return pages;
}

// The program's events for a few hundred milliseconds: a preview scrolled or a page asked for is drawn.
inline void settle() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300)
        QCoreApplication::processEvents();
}

// A page of a document drawn at 96 dpi.
inline QImage drawnPage(const report::Document& d, int page) {
    QImage sheet(report::Document::ContentSize(d.PageLayout()).toSize(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    d.PaintPage(painter, page, 96);
    return sheet;
}

// Every page of a document drawn at 96 dpi.
inline std::vector<QImage> drawnPages(const report::Document& d) {
    std::vector<QImage> pages;
    for (int page = 0; page < d.PageCount(); ++page)
        pages.push_back(drawnPage(d, page));
    return pages;
}

// The body's part of a page, between the page header and the footer (28 pixels at 96 dpi).
inline QRect bodyBand(const report::Document& d) {
    const QSizeF area = report::Document::ContentSize(d.PageLayout());
    const double height = d.Body().pageSize().height();
    return QRect(0, static_cast<int>(std::ceil(area.height() - 28 - height)), static_cast<int>(area.width()),
                 static_cast<int>(height) - 1);
}

// A page of the document's body laid out whole as one document, drawn where a page's body is drawn.
inline QImage wholeBodyPage(const report::Document& d, int page) {
    const QTextDocument& body = d.Body();
    const QSizeF area = report::Document::ContentSize(d.PageLayout());
    const double height = body.pageSize().height();
    QImage sheet(area.toSize(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.translate(0, area.height() - 28 - height - page * height);
    const QRectF clip = QRectF(0, page * height, area.width(), height).adjusted(-4, 0, 4, 0);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    body.documentLayout()->draw(&painter, ctx);
    return sheet;
}

} // namespace reporttest
