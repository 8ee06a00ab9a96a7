#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QThread;
class QThreadPool;

namespace report {

class BodyPages;

// One group of a grouped report, as the viewer's group tree lists it.
struct GroupEntry {
    QString Label;
    int Page = 1; // 1-based page on which the group starts
};

// A report laid out in pages: the body, the page header drawn on top of every page and the
// "Page N of M" footer. Layout is done at 96 dpi; every output scales it to its device. The body is kept
// in pieces of a page where it can be (see BodyPages), each laid out on the thread that draws it when a
// page of it is drawn, so a page costs the same in a report of any length and a document holds no layout
// of its own.
class Document {
  public:
    Document(QString reportName, QString title, QPageLayout layout, std::shared_ptr<const BodyPages> body,
             QString pageHeader, double pageHeaderHeight, std::vector<QString> groupAnchors,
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

    // Hands a document made on another thread to the thread that shows it: that thread keeps the pieces
    // it draws for the pages it draws again; any other thread lays out the pieces it draws for itself.
    void MoveToThread(QThread* thread);

    const QString& ReportName() const { return reportName_; }
    const QString& Title() const { return title_; }
    const QPageLayout& PageLayout() const { return layout_; }
    int PageCount() const;
    const std::vector<GroupEntry>& Groups() const { return groups_; }
    // The whole body as one document laid out in pages, made when first asked for: its text and formats.
    const QTextDocument& Body() const;
    // The body's pieces, each laid out as it is drawn.
    const BodyPages& Pieces() const { return *body_; }

    // Told after each page printed, with the pages done and the pages to do; false stops the printing. It
    // is told on the thread that prints, one page at a time, in order; a whole report's pages are drawn
    // on several threads meanwhile, which a slow progress does not hold up.
    using Progress = std::function<bool(int done, int of)>;

    // Paints every page on the device (a printer or a PDF writer), starting a new sheet between pages.
    // Returns false when the progress stopped it. A print begun that the progress stops or an error
    // ends calls `abandon` before the painter ends, so that a printer can drop the job (its pages must
    // not be sent); the error then goes on to the caller. Throws report::Error when the painter cannot
    // begin (abandon is not called: nothing was begun).
    bool Print(QPagedPaintDevice& device, const Progress& progress = {},
               const std::function<void()>& abandon = {}) const;
    // The same with only the pages first to last (0-based) painted and the others left blank, for a
    // preview that draws the pages in view: every page is there even when one cannot be drawn, which is
    // thrown once the others are.
    void Print(QPagedPaintDevice& device, int first, int last) const;
    // Paints one page (0-based) with the painter already on the sheet, scaled to the device's dpi.
    void PaintPage(QPainter& painter, int page, double dpi) const;
    // Writes the whole report as a PDF file; throws report::Error when the file cannot be made or a write
    // fails (a full disk). The file takes its name only once every page is written whole. Returns false
    // when the progress stopped it; then, as when an error stops it, no file is left (a file of that name
    // that was there stays as it was).
    bool WritePdf(const QString& path, const Progress& progress = {}) const;

  private:
    struct Drawer;
    QSizeF contentSize() const { return ContentSize(layout_); }
    Drawer& drawerHere(std::unique_ptr<Drawer>& local) const;
    bool print(QPagedPaintDevice& device, int first, int last, const Progress& progress,
               const std::function<void()>& abandon, bool preview = false) const;
    void paint(Drawer& drawer, QPainter& painter, int page, double dpi) const;
    bool paintOnThreads(QThreadPool& threads, QPagedPaintDevice& device, QPainter& painter,
                        const Progress& progress) const;

    QString reportName_;
    QString title_;
    QPageLayout layout_;
    std::shared_ptr<const BodyPages> body_;
    QString header_;
    double headerHeight_ = 0;
    std::vector<GroupEntry> groups_;
    bool opening_ = false;
    QThread* home_ = nullptr;
    mutable std::unique_ptr<Drawer> drawer_; // the pieces drawn last on the home thread
    mutable std::unique_ptr<QTextDocument> whole_;
};

} // namespace report
