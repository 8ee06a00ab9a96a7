#pragma once

#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace ui {

// A report-view list (the list view): columns with titles, one item per row with sub-items, small
// icons, a selected item, and sorting by a column's text.
class ListView : public QTreeWidget {
    Q_OBJECT
  public:
    explicit ListView(QWidget* parent = nullptr);

    // Adds a column title with its width in twips.
    void addColumn(const QString& title, int widthTwips, Qt::Alignment alignment = Qt::AlignLeft);
    // Adds an item: its text (column 0), sub-items (columns 1...) and small icon.
    QTreeWidgetItem* addItem(const QString& text, const QStringList& subItems = {}, const QIcon& icon = {});
    int count() const { return topLevelItemCount(); }
    QTreeWidgetItem* item(int index) const { return topLevelItem(index); }
    QTreeWidgetItem* SelectedItem() const { return currentItem(); }
    void clearItems();

    // Where the rest of a list comes from while it is still being read: appends the next rows to the
    // vector and tells whether any may remain.
    using MoreRows = std::function<bool(std::vector<QStringList>&)>;

    // Replaces the items with these rows (each the text, then the sub-items), all with one icon. A long
    // list shows its first screens at once and makes the rest into items as the user scrolls towards
    // them; sorting sorts every row. Rows still to be read come from `more`: a little at a time while
    // the program is idle, and all at once when a sort or the end of the list needs them.
    void setRows(std::vector<QStringList> rows, const QIcon& icon = {}, MoreRows more = {});
    // Whether rows are still to be read.
    bool readingRows() const { return static_cast<bool>(more_); }
    // Rows of the list that are not items yet (the rest of a list still being read is read first).
    qsizetype rowsNotShown();

    // Sorting: when Sorted, the items are kept in the order of the SortKey column's text (ignoring
    // letter case), ascending or descending.
    bool Sorted() const { return sorted_; }
    void setSorted(bool on);
    int SortKey() const { return sortKey_; }
    void setSortKey(int column);
    bool SortDescending() const { return descending_; }
    void setSortDescending(bool descending);

    // What a click or double-click on an item does (also used by tests): selects it, then the event.
    void userClick(QTreeWidgetItem* item);
    void userDblClick(QTreeWidgetItem* item);
    void userColumnClick(int column);
    // Enter on the selected item raises DblClick, for a list whose items a double-click opens and whose
    // window gives Enter no other step. Off by default.
    void setEnterDblClicks(bool on) { enterDblClicks_ = on; }

  signals:
    void Click();
    void DblClick();
    void ColumnClick(int column);
    void KeyPress(int& KeyAscii);

  protected:
    // A move of the current item by the keyboard, or the first item made current when the list gets the
    // focus, raises Click as a click on that item would.
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

  private:
    void resort();
    void showMore(qsizetype upTo);
    void showAll();
    bool readMore(); // one part of the rows still to be read; false once they are all read
    void readAll();
    qsizetype unshown() const { return static_cast<qsizetype>(rows_.size()) - shown_; }
    bool sorted_ = false;
    int sortKey_ = 0;
    bool descending_ = false;
    bool enterDblClicks_ = false;
    std::vector<QStringList> rows_; // setRows' rows in the order shown; the first shown_ are items
    qsizetype shown_ = 0;
    QIcon rowIcon_;
    MoreRows more_;   // the rest of the rows, while they are being read
    QTimer idleRead_; // reads them while nothing else is to be done
    quint64 generation_ = 0; // counts the lists given, so rows read for an earlier one are dropped
};

// A list whose lines carry check boxes, kept sorted by text when Sorted. Clicking a line toggles its
// box before Click runs; adding and removing lines raises no event.
class CheckList : public QListWidget {
    Q_OBJECT
  public:
    explicit CheckList(QWidget* parent = nullptr);

    bool Sorted() const { return sorted_; }
    void setSorted(bool on);
    // Adds a line (in its sorted place when Sorted) with an empty box; returns its index.
    int AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int index) const;
    // Index of the current line, -1 when none.
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    // Whether the line's box is ticked.
    bool Selected(int index) const;
    void setSelected(int index, bool ticked);

    // What a click on a line does (also used by tests): the line becomes current, its box toggles,
    // then ItemCheck and Click.
    void userClick(int index);

  signals:
    void Click();
    void ItemCheck(int index);
    void DblClick();

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    bool sorted_ = true;
    bool quiet_ = false;
};

} // namespace ui
