#include "platform/ui/ListView.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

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
        if (ascii == 0 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            return;
    }
    QTreeWidget::keyPressEvent(e);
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
