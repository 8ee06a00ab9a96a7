#pragma once

#include <QWidget>

#include <atomic>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QKeyEvent;
class QPrintPreviewWidget;
class QPrinter;
class QProgressDialog;
class QSplitter;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class Document;
class PrintJob;
class Report;

// The report viewer control: the laid-out pages in a preview that scrolls and zooms, and beside it the
// group tree, a list of the report's groups that jumps to the page where each begins.
class ReportView : public QWidget {
    Q_OBJECT
  public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // Runs the report's queries and lays it out; throws report::Error when it cannot.
    void setReportSource(std::shared_ptr<Report> report);
    const std::shared_ptr<Report>& ReportSource() const { return report_; }
    // The whole report laid out; waits for it when it is still being laid out.
    const Document* document() const;

    // 1 fits the page width, 2 the whole page; 25 and more is a percentage.
    void setZoom(int level);
    void setDisplayGroupTree(bool on);
    void setEnableGroupTree(bool on);

    // Shows the pages (preview).
    void ViewReport();
    // Prints the whole report beside the program (see PrintJob), its progress shown with a Cancel
    // button: at once while the rest of a long report is read and laid out, then page by page (a print
    // that begins at once shows it when it lasts). Once every page is printed, `printed` is told the PDF
    // written (empty for a printer); a print that fails tells `failed` why; a cancelled one tells
    // neither. Throws report::Error when a print of a report already laid out cannot start (a print that
    // waited for the report tells `failed`). A print under way goes on; closing the view cancels it.
    void StartPrint(std::function<void(const QString& pdf)> printed,
                    std::function<void(const QString& failure)> failed);
    bool IsPrinting() const { return job_ != nullptr || printWaits_; }
    // The progress of a print, or of the wait for the whole report that a print or a page asked for.
    QProgressDialog* PrintProgress() const { return progress_; }
    // The printer PRINT prints on, in place of the default printer (or the PDF of a machine without one);
    // the print uses it on a thread of its own.
    void setPrinter(std::shared_ptr<QPrinter> printer) { printOn_ = std::move(printer); }

    // Home and End: the first and the last page of the report. The last page of a long report is known
    // once it is laid out: until then the wait is shown as a print's is, and the view goes there then.
    void FirstPage();
    void LastPage();
    // Home and End (alone or with Ctrl), from wherever in the window they come: goes to that page and
    // takes the key; false for any other key.
    bool PageKey(QKeyEvent* e);

    QTreeWidget* GroupTree() const { return tree_; }
    QPrintPreviewWidget* Preview() const { return preview_; }
    int CurrentPage() const;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    struct Pending;
    // How long a step of reading a long report's rows may keep the program from its events.
    static constexpr int ReadingStepMs = 8;
    void readStep();
    void readAll();
    void startWhole();
    void dropReading();
    void showGroup(QTreeWidgetItem* item);
    void takeWhole(const std::shared_ptr<Pending>& pending);
    void dropPending();
    void fillGroupTree();
    void paintPreview(QPrinter* printer);
    std::pair<int, int> pagesInView() const;
    void drawPagesInView();
    bool wholeComing() const { return whole_ || pending_; }
    void goToPage(std::function<int(const Document&)> page);
    void showWait();
    QString waitText() const;
    void settleWaits();
    void beginPrint(const Document& whole);
    void makeProgress();
    void dropWaits();
    void follow();

    std::shared_ptr<Report> report_;
    std::unique_ptr<Document> document_;
    std::unique_ptr<Document> opening_; // shown while the whole report is laid out
    // The rest of a long report's rows, read a step at a time while the program is idle, then its whole
    // layout started.
    std::function<bool()> readMore_;
    std::function<std::unique_ptr<Document>()> whole_;
    std::function<std::vector<QString>()> groupLabels_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<int>> pagesLaidOut_; // of the whole report being laid out
    QTimer* reading_ = nullptr;
    std::shared_ptr<Pending> pending_;  // the whole report being laid out on another thread
    std::exception_ptr fault_;          // why the whole report could not be laid out
    std::unique_ptr<QPrinter> printer_;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
    QTimer* viewMoved_ = nullptr;
    int paintedFirst_ = 0, paintedLast_ = -1; // the pages the preview holds drawn, 0-based
    // The print under way, after the document it prints so that it goes first.
    std::unique_ptr<PrintJob> job_;
    std::shared_ptr<QPrinter> printOn_;
    // What waits for the whole report: a print, and a page to show (from the whole report).
    bool printWaits_ = false;
    std::function<int(const Document&)> pageWaits_;
    QProgressDialog* progress_ = nullptr;
    QTimer* watch_ = nullptr; // follows the waits and the print
    std::function<void(const QString&)> printed_, printFailed_;
    bool following_ = false;
};

} // namespace report
