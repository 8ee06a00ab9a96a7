#include "platform/report/ui/ReportView.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ui/Printing.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSplitter>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <malloc.h>
#include <mutex>
#include <utility>

namespace report {

namespace {
// A long report shows its opening pages, laid out from about this many rows of each query (more when
// they do not fill two pages), while the whole report is laid out on another thread.
constexpr std::size_t OpeningRows = 64;
// The preview draws the pages in view and this many on either side; the others are drawn when they are
// scrolled to, so a report of hundreds of pages opens as fast as one of a few.
constexpr int PagesAround = 2;
} // namespace

struct ReportView::Pending {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::unique_ptr<Document> document;
    std::exception_ptr fault;
    ReportView* view = nullptr; // told when the document is ready; null once the view no longer waits
    std::shared_ptr<std::atomic<bool>> stop; // set when the view no longer waits: the layout stops

    static std::shared_ptr<Pending> start(std::function<std::unique_ptr<Document>()> whole,
                                          std::shared_ptr<std::atomic<bool>> stop, ReportView* view) {
        auto p = std::make_shared<Pending>();
        p->view = view;
        p->stop = std::move(stop);
        QThreadPool::globalInstance()->start([p, whole = std::move(whole)]() mutable {
            std::unique_ptr<Document> d;
            std::exception_ptr fault;
            try {
                d = whole();
                // The rows read and the body written went with the work: the memory they took goes back
                // to the system, not kept by the heap for a report that is laid out once.
                whole = nullptr;
                malloc_trim(0);
                // The layout's own timers (its size report) run out here, not on the thread that shows it.
                QCoreApplication::processEvents();
            } catch (...) {
                fault = std::current_exception();
            }
            std::lock_guard<std::mutex> hold(p->lock);
            p->finished = true;
            if (!p->view)
                return; // nobody waits: the document goes with this thread
            if (d)
                d->MoveToThread(p->view->thread());
            p->document = std::move(d);
            p->fault = fault;
            p->done.notify_all();
            QMetaObject::invokeMethod(
                p->view, [view = p->view, p] { view->takeWhole(p); }, Qt::QueuedConnection);
        });
        return p;
    }
};

ReportView::ReportView(QWidget* parent)
    : QWidget(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    tree_ = new QTreeWidget(splitter_);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->hide();
    preview_ = new QPrintPreviewWidget(printer_.get(), splitter_);
    preview_->hide();
    splitter_->addWidget(tree_);
    splitter_->addWidget(preview_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({220, 800});
    layout->addWidget(splitter_);

    // A page that cannot be drawn says why, as any failed action of a window does.
    ui::on(preview_, &QPrintPreviewWidget::paintRequested, this,
           [this](QPrinter* printer) { paintPreview(printer); });
    // Scrolling, zooming or resizing brings other pages into view: they are drawn once the view settles.
    viewMoved_ = new QTimer(this);
    viewMoved_->setSingleShot(true);
    viewMoved_->setInterval(30);
    connect(viewMoved_, &QTimer::timeout, this, [this] { drawPagesInView(); });
    connect(preview_, &QPrintPreviewWidget::previewChanged, viewMoved_, qOverload<>(&QTimer::start));
    if (auto* view = preview_->findChild<QGraphicsView*>()) {
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, viewMoved_,
                qOverload<>(&QTimer::start));
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, viewMoved_,
                qOverload<>(&QTimer::start));
    }
    reading_ = new QTimer(this);
    reading_->setSingleShot(true);
    reading_->setInterval(0);
    connect(reading_, &QTimer::timeout, this, [this] { readStep(); });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { showGroup(item); });
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { showGroup(item); });
}

ReportView::~ReportView() {
    job_.reset();
    dropPending();
}

void ReportView::dropPending() {
    dropReading();
    if (!pending_)
        return;
    std::lock_guard<std::mutex> hold(pending_->lock);
    pending_->view = nullptr;
    *pending_->stop = true;
    pending_.reset();
}

void ReportView::setReportSource(std::shared_ptr<Report> report) {
    if (!report)
        throw Error(Error::FileNotFound, QStringLiteral("There is no opened report to show."));
    Report::Parts parts = report->BuildInParts(OpeningRows);
    job_.reset(); // a print of the report shown before stops: its document goes
    dropWaits();
    dropPending();
    fault_ = nullptr;
    report_ = std::move(report);
    tree_->clear();
    printer_->setPageLayout(parts.First->PageLayout());
    printer_->setDocName(parts.First->Title());
    if (parts.Whole) {
        document_.reset();
        opening_ = std::move(parts.First);
        readMore_ = std::move(parts.ReadMore);
        whole_ = std::move(parts.Whole);
        groupLabels_ = std::move(parts.GroupLabels);
        stop_ = parts.Stop;
        pagesLaidOut_ = parts.PagesLaidOut;
        // A step at once: a report whose rows it reads to the end lists its groups at once.
        readStep();
        return;
    }
    opening_.reset();
    document_ = std::move(parts.First);
    fillGroupTree();
}

// Reads a step of the report's rows; once every row is read, the whole report is laid out beside the
// program. A failing read leaves the opening pages; asking for the whole report tells why.
void ReportView::readStep() {
    if (!whole_)
        return;
    try {
        // A step reads for a few milliseconds, a small part at a time, so the viewer answers while the
        // rows come in.
        QElapsedTimer step;
        step.start();
        bool more = false;
        do
            more = readMore_ && readMore_();
        while (more && !step.hasExpired(ReadingStepMs));
        if (more) {
            reading_->start();
            return;
        }
    } catch (...) {
        fault_ = std::current_exception();
        dropReading();
        return;
    }
    startWhole();
}

void ReportView::readAll() {
    while (whole_) {
        reading_->stop();
        readStep();
    }
}

// The groups are listed once every row is read; their pages are known with the whole report.
void ReportView::startWhole() {
    reading_->stop();
    readMore_ = nullptr;
    if (groupLabels_)
        for (const QString& label : groupLabels_())
            new QTreeWidgetItem(tree_, {label});
    pending_ = Pending::start(std::move(whole_), std::move(stop_), this);
    whole_ = nullptr;
    groupLabels_ = nullptr;
}

void ReportView::dropReading() {
    reading_->stop();
    if (stop_)
        *stop_ = true;
    readMore_ = nullptr;
    whole_ = nullptr;
    groupLabels_ = nullptr;
    stop_.reset();
}

void ReportView::paintPreview(QPrinter* printer) {
    const Document* shown = document_ ? document_.get() : opening_.get();
    if (!shown)
        return;
    const auto [first, last] = pagesInView();
    paintedFirst_ = std::max(0, first - PagesAround);
    paintedLast_ = last + PagesAround;
    shown->Print(*printer, paintedFirst_, paintedLast_);
}

// The first and last page (0-based) in the preview's view; the page it stands on while it shows none.
std::pair<int, int> ReportView::pagesInView() const {
    auto* view = preview_->findChild<QGraphicsView*>();
    if (!view || !view->scene() || view->scene()->items().isEmpty())
        return {0, 0};
    // The preview's scene holds one item per page, in reading order from the top left.
    QList<QGraphicsItem*> pages = view->scene()->items();
    std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y() : a->pos().x() < b->pos().x();
    });
    int first = -1, last = -1;
    for (QGraphicsItem* item : view->items(view->viewport()->rect())) {
        const int page = static_cast<int>(std::find(pages.begin(), pages.end(), item) - pages.begin());
        if (page >= pages.size())
            continue;
        first = first < 0 ? page : std::min(first, page);
        last = std::max(last, page);
    }
    if (first < 0) // nothing in view yet: the page the preview stands on
        first = last = std::max(0, preview_->currentPage() - 1);
    return {first, last};
}

// Draws the pages that came into view undrawn.
void ReportView::drawPagesInView() {
    if (preview_->isHidden())
        return;
    const auto [first, last] = pagesInView();
    if (first < paintedFirst_ || last > paintedLast_)
        preview_->updatePreview();
}

// Lists the groups with their pages, or gives the groups already listed their pages.
void ReportView::fillGroupTree() {
    const auto& groups = document_->Groups();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        QTreeWidgetItem* item = tree_->topLevelItem(static_cast<int>(i));
        if (!item)
            item = new QTreeWidgetItem(tree_, {groups[i].Label});
        item->setData(0, Qt::UserRole, groups[i].Page);
    }
}

void ReportView::takeWhole(const std::shared_ptr<Pending>& pending) {
    if (!pending || pending != pending_)
        return;
    std::unique_lock<std::mutex> hold(pending->lock);
    pending->done.wait(hold, [&] { return pending->finished; });
    pending->view = nullptr;
    std::unique_ptr<Document> whole = std::move(pending->document);
    const std::exception_ptr fault = pending->fault;
    hold.unlock();
    pending_.reset();
    if (fault) {
        fault_ = fault; // the opening pages stay; asking for the whole report tells the fault
        return;
    }
    document_ = std::move(whole);
    opening_.reset();
    fillGroupTree();
    if (!preview_->isHidden())
        preview_->updatePreview();
}

const Document* ReportView::document() const {
    const_cast<ReportView*>(this)->readAll();
    const_cast<ReportView*>(this)->takeWhole(pending_);
    if (fault_)
        std::rethrow_exception(fault_);
    return document_.get();
}

void ReportView::setZoom(int level) {
    if (level == 1)
        preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    else if (level == 2)
        preview_->setZoomMode(QPrintPreviewWidget::FitInView);
    else if (level >= 25)
        preview_->setZoomFactor(level / 100.0);
}

void ReportView::setDisplayGroupTree(bool on) {
    tree_->setVisible(on);
}
void ReportView::setEnableGroupTree(bool on) {
    tree_->setEnabled(on);
}

void ReportView::ViewReport() {
    // Showing the preview the first time builds its pages; only a preview already shown is built again.
    if (preview_->isHidden())
        preview_->show();
    else
        preview_->updatePreview();
}

void ReportView::StartPrint(std::function<void(const QString&)> printed,
                            std::function<void(const QString&)> failed) {
    if (IsPrinting())
        return;
    makeProgress();
    progress_->reset(); // a wait cancelled before does not cancel this print
    printed_ = std::move(printed);
    printFailed_ = std::move(failed);
    if (wholeComing()) {
        printWaits_ = true;
        showWait();
        return;
    }
    const Document* whole = document();
    if (!whole)
        return;
    beginPrint(*whole);
}

void ReportView::makeProgress() {
    if (progress_)
        return;
    progress_ = new QProgressDialog(this);
    progress_->setWindowTitle(QStringLiteral("Print"));
    progress_->setCancelButtonText(QStringLiteral("Cancel"));
    // The viewer answers beside it: its pages scroll, and it closes (which cancels the print).
    progress_->setWindowModality(Qt::NonModal);
    progress_->setAutoReset(false);
    progress_->setAutoClose(false);
    progress_->reset(); // shown only when a print or a wait asks for it
    connect(progress_, &QProgressDialog::canceled, this, [this] {
        if (job_)
            job_->Cancel();
        dropWaits();
    });
    watch_ = new QTimer(this);
    watch_->setInterval(50);
    // The watch tells the window how the print went: its handlers are guarded as the window's own.
    ui::on(watch_, &QTimer::timeout, this, &ReportView::follow);
}

// The wait for the whole report, shown at once: the user asked for something it does not have yet.
void ReportView::showWait() {
    makeProgress();
    progress_->setRange(0, 0);
    progress_->setLabelText(waitText());
    progress_->show();
    watch_->start();
}

QString ReportView::waitText() const {
    if (whole_)
        return QStringLiteral("Reading the report…");
    return QStringLiteral("Laying out page %1…").arg((pagesLaidOut_ ? pagesLaidOut_->load() : 0) + 1);
}

// Nothing waits any more; the watch hides the progress unless a print goes on.
void ReportView::dropWaits() {
    printWaits_ = false;
    pageWaits_ = nullptr;
    if (!job_) {
        printed_ = nullptr;
        printFailed_ = nullptr;
    }
}

// The whole report is there, or cannot be had: the page asked for is shown, and a print asked for begins
// or tells why it cannot.
void ReportView::settleWaits() {
    if (const auto page = std::exchange(pageWaits_, nullptr)) {
        if (const Document* shown = document_ ? document_.get() : opening_.get())
            preview_->setCurrentPage(page(*shown));
    }
    if (!std::exchange(printWaits_, false))
        return;
    QString failure;
    try {
        if (fault_)
            std::rethrow_exception(fault_);
        if (document_)
            beginPrint(*document_);
        return;
    } catch (const db::Error& e) {
        failure = e.Description;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    const auto failed = std::move(printFailed_);
    printed_ = nullptr;
    if (failed)
        failed(failure);
}

void ReportView::beginPrint(const Document& whole) {
    job_ = std::make_unique<PrintJob>(whole, printOn_);
    makeProgress();
    progress_->setRange(0, job_->PageCount());
    progress_->setValue(0);
    progress_->setLabelText(QStringLiteral("Printing page 1 of %1").arg(job_->PageCount()));
    // A print of a few pages is done before the progress would show; a print that waited shows on.
    progress_->setMinimumDuration(400);
    watch_->start();
}

// Shows how far the wait or the print has come and, once the print is over, says how it went.
void ReportView::follow() {
    // The progress dialog may let events through: the watch's next turn waits for this one.
    if (following_)
        return;
    struct Following {
        bool& on;
        explicit Following(bool& f) : on(f) { on = true; }
        ~Following() { on = false; }
    } following(following_);
    if (printWaits_ || pageWaits_) {
        if (wholeComing()) {
            progress_->setLabelText(waitText());
            return;
        }
        settleWaits();
    }
    if (!job_) {
        watch_->stop();
        progress_->reset();
        progress_->hide();
        return;
    }
    if (progress_->wasCanceled())
        job_->Cancel();
    const int done = job_->PagesDone(), pages = job_->PageCount();
    if (!job_->Finished()) {
        progress_->setValue(std::min(done, pages - 1));
        progress_->setLabelText(
            QStringLiteral("Printing page %1 of %2").arg(std::min(done + 1, pages)).arg(pages));
        return;
    }
    watch_->stop();
    progress_->reset();
    progress_->hide();
    const std::unique_ptr<PrintJob> job = std::move(job_);
    const auto printed = std::move(printed_);
    const auto failed = std::move(printFailed_);
    if (job->Cancelled())
        return;
    if (!job->Failure().isEmpty()) {
        if (failed)
            failed(job->Failure());
        return;
    }
    if (printed)
        printed(job->PdfPath());
}

int ReportView::CurrentPage() const {
    return preview_->currentPage();
}

// Goes to the page of the whole report; while it is still read or laid out, shows the wait and goes
// there once it is known. Without the whole report (it could not be laid out) the opening pages stay.
void ReportView::goToPage(std::function<int(const Document&)> page) {
    if (preview_->isHidden())
        return;
    if (wholeComing()) {
        pageWaits_ = std::move(page);
        showWait();
        return;
    }
    pageWaits_ = nullptr;
    if (const Document* shown = document_ ? document_.get() : opening_.get())
        preview_->setCurrentPage(page(*shown));
}

void ReportView::showGroup(QTreeWidgetItem* item) {
    if (!item)
        return;
    const int index = tree_->indexOfTopLevelItem(item);
    goToPage([index](const Document& d) {
        const auto& groups = d.Groups();
        return index >= 0 && index < static_cast<int>(groups.size())
                   ? groups[static_cast<std::size_t>(index)].Page
                   : 0;
    });
}

void ReportView::FirstPage() {
    pageWaits_ = nullptr; // a page still waited for is not wanted any more
    preview_->setCurrentPage(1);
}

void ReportView::LastPage() {
    goToPage([](const Document& d) { return d.PageCount(); });
}

bool ReportView::PageKey(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ControlModifier)
        return false;
    if (e->key() == Qt::Key_Home)
        FirstPage();
    else if (e->key() == Qt::Key_End)
        LastPage();
    else
        return false;
    e->accept();
    return true;
}

void ReportView::keyPressEvent(QKeyEvent* e) {
    if (!PageKey(e))
        QWidget::keyPressEvent(e);
}

} // namespace report
