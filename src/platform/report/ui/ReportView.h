#pragma once

#include <QWidget>

#include <atomic>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
    // button. Once every page is printed, `printed` is told the PDF written (empty for a printer); a
    // print that fails tells `failed` why; a cancelled one tells neither. Throws report::Error when the
    // print cannot start. A print under way goes on; closing the view cancels it.
    void StartPrint(std::function<void(const QString& pdf)> printed,
                    std::function<void(const QString& failure)> failed);
    bool IsPrinting() const { return job_ != nullptr; }
    QProgressDialog* PrintProgress() const { return progress_; }

    QTreeWidget* GroupTree() const { return tree_; }
    QPrintPreviewWidget* Preview() const { return preview_; }
    int CurrentPage() const;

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
    void followPrint();

    std::shared_ptr<Report> report_;
    std::unique_ptr<Document> document_;
    std::unique_ptr<Document> opening_; // shown while the whole report is laid out
    // The rest of a long report's rows, read a step at a time while the program is idle, then its whole
    // layout started.
    std::function<bool()> readMore_;
    std::function<std::unique_ptr<Document>()> whole_;
    std::function<std::vector<QString>()> groupLabels_;
    std::shared_ptr<std::atomic<bool>> stop_;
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
    QProgressDialog* progress_ = nullptr;
    QTimer* printWatch_ = nullptr;
    std::function<void(const QString&)> printed_, printFailed_;
    bool following_ = false;
};

} // namespace report
