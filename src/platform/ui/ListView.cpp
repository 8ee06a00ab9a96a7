#include "platform/ui/ListView.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <numeric>

namespace ui {

namespace {

// Items compare by the text of the sort column, ignoring letter case, as the list view sorted.
class ListViewItem : public QTreeWidgetItem {
  public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(col).compare(other.text(col), Qt::CaseInsensitive) < 0;
    }
};

// Lines compare by text ignoring letter case, as the sorted lists did.
class CheckListItem : public QListWidgetItem {
  public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

// Rows made into items at first: several screens, so that scrolling a page rarely waits. Later
// batches grow with the list, as each one costs the view a pass over every item it has.
constexpr qsizetype RowsAtATime = 256;

} // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int c) { emit ColumnClick(c); });
    connect(this, &QTreeWidget::itemClicked, this, [this] { emit Click(); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
    // Rows not yet items follow as the user nears the end of those that are.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const QScrollBar* bar = verticalScrollBar();
        if ((unshown() > 0 || more_) && value >= bar->maximum() - bar->pageStep())
            showMore(shown_ + std::max(RowsAtATime, shown_ / 2));
    });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if ((unshown() > 0 || more_) && max == 0) // everything shown fits: the next rows, if any
            showMore(shown_ + RowsAtATime);
    });
    idleRead_.setSingleShot(true);
    idleRead_.setInterval(0);
    connect(&idleRead_, &QTimer::timeout, this, [this] {
        if (readMore())
            idleRead_.start();
    });
}

void ListView::clearItems() {
    ++generation_;
    idleRead_.stop();
    more_ = nullptr;
    rows_.clear();
    shown_ = 0;
    clear();
}

void ListView::setRows(std::vector<QStringList> rows, const QIcon& icon, MoreRows more) {
    clearItems();
    rows_ = std::move(rows);
    rowIcon_ = icon;
    more_ = std::move(more);
    if (sorted_)
        resort();
    else
        showMore(RowsAtATime);
    if (more_)
        idleRead_.start();
}

qsizetype ListView::rowsNotShown() {
    readAll();
    return unshown();
}

bool ListView::readMore() {
    if (!more_)
        return false;
    // Taken out while it runs: a message it shows lets other events in, and this list may be given new
    // rows meanwhile.
    MoreRows more = std::move(more_);
    more_ = nullptr;
    const quint64 list = generation_;
    std::vector<QStringList> rows;
    const bool again = more(rows);
    if (list != generation_)
        return false;
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    if (again)
        more_ = std::move(more);
    return static_cast<bool>(more_);
}

void ListView::readAll() {
    idleRead_.stop();
    while (readMore()) {
    }
}

void ListView::showAll() {
    readAll();
    showMore(static_cast<qsizetype>(rows_.size()));
}

void ListView::showMore(qsizetype upTo) {
    while (upTo > static_cast<qsizetype>(rows_.size()) && readMore()) {
    }
    upTo = std::min(upTo, static_cast<qsizetype>(rows_.size()));
    if (upTo <= shown_)
        return;
    // The rows are in the order shown already: added at the end, not placed by sorting.
    const bool sorting = isSortingEnabled();
    if (sorting)
        setSortingEnabled(false);
    QList<QTreeWidgetItem*> items;
    items.reserve(upTo - shown_);
    for (qsizetype r = shown_; r < upTo; ++r) {
        const QStringList& row = rows_[static_cast<size_t>(r)];
        auto* it = new ListViewItem;
        for (qsizetype c = 0; c < row.size(); ++c)
            it->setText(static_cast<int>(c), row[c]);
        if (!rowIcon_.isNull())
            it->setIcon(0, rowIcon_);
        for (int c = 0; c < columnCount(); ++c)
            it->setTextAlignment(c, Qt::Alignment(headerItem()->data(c, Qt::TextAlignmentRole).toInt()));
        items << it;
    }
    shown_ = upTo;
    addTopLevelItems(items);
    if (sorting) { // back on for items added one by one; what is shown is in order already
        setSortingEnabled(true);
        header()->setSortIndicatorShown(false);
    }
}

void ListView::addColumn(const QString& title, int widthTwips, Qt::Alignment alignment) {
    const int c = columnCount();
    setColumnCount(c + 1);
    QTreeWidgetItem* h = headerItem();
    h->setText(c, title);
    h->setTextAlignment(c, alignment | Qt::AlignVCenter);
    setColumnWidth(c, twipsToPx(widthTwips));
}

QTreeWidgetItem* ListView::addItem(const QString& text, const QStringList& subItems, const QIcon& icon) {
    showAll();
    auto* it = new ListViewItem;
    it->setText(0, text);
    for (int i = 0; i < subItems.size(); ++i)
        it->setText(i + 1, subItems[i]);
    if (!icon.isNull())
        it->setIcon(0, icon);
    for (int c = 0; c < columnCount(); ++c)
        it->setTextAlignment(c, Qt::Alignment(headerItem()->data(c, Qt::TextAlignmentRole).toInt()));
    addTopLevelItem(it); // a sorted list puts it in its place
    return it;
}

void ListView::setSorted(bool on) {
    sorted_ = on;
    if (on)
        resort();
    else
        setSortingEnabled(false);
}

void ListView::setSortKey(int column) {
    sortKey_ = column;
    if (sorted_)
        resort();
}

void ListView::setSortDescending(bool descending) {
    descending_ = descending;
    if (sorted_)
        resort();
}

void ListView::resort() {
    readAll(); // every row is sorted, not only those read so far
    if (unshown() > 0) {
        // Every row is sorted, as the items would be (stably, by the column's text ignoring letter case),
        // and the list shows the first screens of the new order, the current row among them.
        const QTreeWidgetItem* current = currentItem();
        const qsizetype currentRow = current ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current)) : -1;
        const int col = sortKey_;
        auto text = [col](const QStringList& row) { return col < row.size() ? row[col] : QString(); };
        std::vector<size_t> order(rows_.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const QString ta = text(rows_[descending_ ? b : a]), tb = text(rows_[descending_ ? a : b]);
            return ta.compare(tb, Qt::CaseInsensitive) < 0;
        });
        std::vector<QStringList> sorted;
        sorted.reserve(rows_.size());
        qsizetype newCurrent = -1;
        for (size_t k = 0; k < order.size(); ++k) {
            if (static_cast<qsizetype>(order[k]) == currentRow)
                newCurrent = static_cast<qsizetype>(k);
            sorted.push_back(std::move(rows_[order[k]]));
        }
        rows_ = std::move(sorted);
        shown_ = 0;
        {
            QSignalBlocker quiet(this); // the same row stays current: no change to tell
            clear();
            setSortingEnabled(false);
            showMore(std::max(RowsAtATime, newCurrent + 1));
            if (newCurrent >= 0)
                setCurrentItem(topLevelItem(static_cast<int>(newCurrent)));
        }
        header()->setSortIndicator(sortKey_, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
        setSortingEnabled(true);
        header()->setSortIndicatorShown(false);
        return;
    }
    // Sorting stays on so that added items take their place; a click on a title only raises
    // ColumnClick, and the window decides how to sort.
    setSortingEnabled(true);
    header()->setSortIndicatorShown(false);
    sortByColumn(sortKey_, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListView::userClick(QTreeWidgetItem* item) {
    if (!item)
        return;
    setCurrentItem(item);
    emit Click();
}

void ListView::userDblClick(QTreeWidgetItem* item) {
    userClick(item);
    emit DblClick();
}

void ListView::userColumnClick(int column) {
    emit ColumnClick(column);
}

void ListView::keyPressEvent(QKeyEvent* e) {
    int ascii = keyAsciiOf(e);
    if (ascii != 0) {
        emit KeyPress(ascii);
        if (ascii == vbKeyReturn && enterDblClicks_ && SelectedItem())
            emit DblClick();
        if (ascii == 0 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            return;
    }
    // End goes to the list's last row and a typed letter finds its row among all of them, not only
    // among those made into items so far.
    if (e->key() == Qt::Key_End || !e->text().isEmpty())
        showAll();
    const QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(e);
    if (currentItem() && currentItem() != before)
        emit Click();
}

void ListView::focusInEvent(QFocusEvent* e) {
    const QTreeWidgetItem* before = currentItem();
    QTreeWidget::focusInEvent(e);
    if (QTreeWidgetItem* now = currentItem(); now && now != before) {
        setCurrentItem(now); // shown selected, as the item the list now stands on
        emit Click();
    }
}

CheckList::CheckList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(sorted_);
}

void CheckList::setSorted(bool on) {
    sorted_ = on;
    setSortingEnabled(on);
    if (on)
        sortItems();
}

int CheckList::AddItem(const QString& text, int index) {
    quiet_ = true;
    auto* it = new CheckListItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    if (!sorted_ && index >= 0 && index <= count())
        insertItem(index, it);
    else
        addItem(it);
    quiet_ = false;
    return row(it);
}

void CheckList::RemoveItem(int index) {
    if (index < 0 || index >= count())
        return;
    quiet_ = true;
    delete takeItem(index);
    quiet_ = false;
}

QString CheckList::List(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

void CheckList::setListIndex(int index) {
    setCurrentRow(index);
    emit Click();
}

bool CheckList::Selected(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void CheckList::setSelected(int index, bool ticked) {
    if (QListWidgetItem* it = item(index))
        it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void CheckList::userClick(int index) {
    QListWidgetItem* it = item(index);
    if (!it)
        return;
    setCurrentRow(index);
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    emit ItemCheck(index);
    emit Click();
}

void CheckList::mousePressEvent(QMouseEvent* e) {
    QListWidgetItem* it = itemAt(e->position().toPoint());
    if (!it || e->button() != Qt::LeftButton) {
        QListWidget::mousePressEvent(e);
        return;
    }
    userClick(row(it));
}

void CheckList::mouseReleaseEvent(QMouseEvent* e) {
    // The press already toggled the box; the release must not toggle it back.
    if (e->button() == Qt::LeftButton && itemAt(e->position().toPoint()))
        return;
    QListWidget::mouseReleaseEvent(e);
}

void CheckList::mouseDoubleClickEvent(QMouseEvent* e) {
    if (itemAt(e->position().toPoint()))
        emit DblClick();
}

void CheckList::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && currentRow() >= 0) {
        userClick(currentRow());
        return;
    }
    QListWidget::keyPressEvent(e);
}

} // namespace ui
