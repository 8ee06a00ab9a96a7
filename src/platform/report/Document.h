#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QTextDocument>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QThread;

namespace report {

// One group of a grouped report, as the viewer's group tree lists it.
struct GroupEntry {
    QString Label;
    int Page = 1; // 1-based page on which the group starts
};

// A report laid out in pages: the body, the page header drawn on top of every page and the
// "Page N of M" footer. Layout is done once at 96 dots an inch; every output scales it to its device.
class Document {
  public:
    Document(QString reportName, QString title, QPageLayout layout, std::unique_ptr<QTextDocument> body,
             std::unique_ptr<QTextDocument> pageHeader, std::vector<QString> groupAnchors,
             std::vector<QString> groupLabels);
    ~Document();

    // The printable area of a page at 96 dpi, and the part of it the body fills under the page header
    // and above the footer: the body is laid out in pages of that size.
    static QSizeF ContentSize(const QPageLayout& layout);
    static QSizeF BodyPageSize(const QPageLayout& layout, const QTextDocument& pageHeader);

    // Laid out from the first rows of a longer report: only the pages that the rows after them cannot
    // change are kept (all but the last), and the footer says "Page N" until the page count is known.
    void KeepOpeningPages();
    bool IsOpeningPages() const { return opening_; }

    // Hands a document laid out on another thread to the thread that shows it; called on the thread
    // that laid it out. The document holds what it is given until it goes: the thread that laid it out
    // stays while its text layouts may be drawn.
    void MoveToThread(QThread* thread, std::shared_ptr<void> layoutThread);

    const QString& ReportName() const { return reportName_; }
    const QString& Title() const { return title_; }
    const QPageLayout& PageLayout() const { return layout_; }
    int PageCount() const;
    const std::vector<GroupEntry>& Groups() const { return groups_; }
    const QTextDocument& Body() const { return *body_; }

    // Paints every page on the device (a printer or a PDF writer), starting a new sheet between pages.
    void Print(QPagedPaintDevice& device) const;
    // The same with only the pages first to last (0-based) painted and the others left blank, for a
    // preview that draws the pages in view.
    void Print(QPagedPaintDevice& device, int first, int last) const;
    // Paints one page (0-based) with the painter already on the sheet, scaled to the device's dpi.
    void PaintPage(QPainter& painter, int page, double dpi) const;
    // Writes the whole report as a PDF file; throws report::Error when the file cannot be written.
    void WritePdf(const QString& path) const;

  private:
    QSizeF contentSize() const { return ContentSize(layout_); }

    QString reportName_;
    QString title_;
    QPageLayout layout_;
    std::shared_ptr<void> layoutThread_; // goes after the documents below
    std::unique_ptr<QTextDocument> body_;
    std::unique_ptr<QTextDocument> header_;
    std::vector<GroupEntry> groups_;
    double headerHeight_ = 0;
    bool opening_ = false;
};

} // namespace report
