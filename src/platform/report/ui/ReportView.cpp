#include "platform/report/ui/ReportView.h"

#include "platform/report/Document.h"
#include "platform/report/ui/Printing.h"
#include "platform/report/Report.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSplitter>
#include <QTreeWidget>

namespace report {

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

    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        if (document_)
            document_->Print(*printer);
    });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { showGroup(item); });
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { showGroup(item); });
}

ReportView::~ReportView() = default;

void ReportView::setReportSource(std::shared_ptr<Report> report) {
    if (!report)
        throw Error(Error::FileNotFound, QStringLiteral("There is no opened report to show."));
    document_ = report->Build();
    report_ = std::move(report);
    printer_->setPageLayout(document_->PageLayout());
    printer_->setDocName(document_->Title());
    tree_->clear();
    for (const GroupEntry& g : document_->Groups()) {
        auto* item = new QTreeWidgetItem(tree_, {g.Label});
        item->setData(0, Qt::UserRole, g.Page);
    }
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

QString ReportView::PrintReport() {
    return document_ ? report::PrintReport(*document_) : QString();
}

int ReportView::CurrentPage() const {
    return preview_->currentPage();
}

void ReportView::showGroup(QTreeWidgetItem* item) {
    if (item && !preview_->isHidden())
        preview_->setCurrentPage(item->data(0, Qt::UserRole).toInt());
}

} // namespace report
