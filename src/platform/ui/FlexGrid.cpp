#include "platform/ui/FlexGrid.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QAbstractButton>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QStylePainter>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

constexpr int BackRole = Qt::UserRole + 1;  // the cell's own back colour, as set
constexpr int ForeRole = Qt::UserRole + 2;  // the cell's own fore colour, as set
constexpr int AlignRole = Qt::UserRole + 3; // the cell's own alignment, as set

constexpr int DefaultColWidth = 960; // twips
constexpr int DefaultRowHeight = 255;

// Whether a text may read as a number: only a sign, a digit, a point or the start of "inf" or "nan" can
// begin one. Most cells of a list are names and codes, and are told apart without a copy.
bool mayBeNumber(const QString& text) {
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char(','))
            continue;
        const char16_t u = c.unicode();
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        return !letter || u == 'i' || u == 'I' || u == 'n' || u == 'N';
    }
    return false;
}

// Whether a text that may be a number is one, told from its characters where they settle it: plain
// digits with a sign and a point are one, and a date, a time or a code holds a character no number has.
// Anything else is read as a number would be. Commas do not count.
enum class NumberShape { Number, Text, Unsure };
NumberShape numberShape(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool digits = false, point = false, plain = true;
    if (i < t.size() && t[i] == u'-')
        ++i;
    for (; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        if (u == u',')
            continue;
        if (u >= u'0' && u <= u'9') {
            digits = true;
            continue;
        }
        if (u == u'.' && !point) {
            point = true;
            continue;
        }
        plain = false;
        if (t[i].isSpace()) // beside a comma, a blank may still end up at either end
            return NumberShape::Unsure;
        // Signs, points, exponents, "inf", "infinity" and "nan" are all a number can hold besides digits.
        if (!QStringView(u"+-.eEiInNfFaAtTyY").contains(QChar(u)))
            return NumberShape::Text;
    }
    if (plain)
        return digits && (!point || t.back() != u'.') && t.front() != u'.' ? NumberShape::Number
                                                                             : NumberShape::Unsure;
    return NumberShape::Unsure;
}

Qt::Alignment qtAlignment(int a, const QString& text) {
    if (a == flexAlignGeneral || a < 0 || a > flexAlignGeneral) {
        if (!mayBeNumber(text))
            return Qt::AlignLeft | Qt::AlignVCenter;
        if (const NumberShape shape = numberShape(text); shape != NumberShape::Unsure)
            return (shape == NumberShape::Number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        QString t = text.trimmed();
        t.remove(QLatin1Char(','));
        bool number = false;
        if (!t.isEmpty())
            t.toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[a / 3] | v[a % 3];
}

// A title row or column that measures a title once: the view asks for the titles' sizes whenever the
// rows change, and measuring the text is most of a refill's work. A title is measured again when its
// text or font is new; pictures and given sizes are measured as they come.
class TitleHeader : public QHeaderView {
  public:
    TitleHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
        setSectionsClickable(true);
    }

  protected:
    QSize sectionSizeFromContents(int logical) const override {
        ensurePolished();
        const QAbstractItemModel* m = model();
        if (!m || m->headerData(logical, orientation(), Qt::DecorationRole).isValid() ||
            m->headerData(logical, orientation(), Qt::SizeHintRole).isValid())
            return QHeaderView::sectionSizeFromContents(logical);
        QString key = m->headerData(logical, orientation(), Qt::DisplayRole).toString();
        if (const QVariant font = m->headerData(logical, orientation(), Qt::FontRole); font.isValid())
            key += QChar(0) + font.value<QFont>().toString();
        if (const auto known = sizes_.constFind(key); known != sizes_.cend())
            return *known;
        if (sizes_.size() > 512)
            sizes_.clear();
        const QSize size = QHeaderView::sectionSizeFromContents(logical);
        sizes_.insert(key, size);
        return size;
    }
    void changeEvent(QEvent* e) override {
        sizes_.clear(); // a new font or style measures differently
        QHeaderView::changeEvent(e);
    }

  private:
    mutable QHash<QString, QSize> sizes_;
};

// A bound cell: its text and the alignment it was shown with when it was made. The alignment is kept
// beside the item's data, which costs a bound cell no second entry; an alignment set later overrides it.
// A refill puts its texts into the cells of the same place that nothing else was set on (colours, fonts,
// an alignment of their own), instead of making them again.
class BoundCell : public QTableWidgetItem {
  public:
    static constexpr int Kind = QTableWidgetItem::UserType + 1;
    BoundCell(QString text, Qt::Alignment alignment) : QTableWidgetItem(std::move(text), Kind), alignment_(alignment) {
        setFlags(Flags);
    }
    QVariant data(int role) const override {
        if (role == Qt::TextAlignmentRole)
            if (const QVariant own = QTableWidgetItem::data(role); !own.isValid())
                return QVariant::fromValue(alignment_);
        return QTableWidgetItem::data(role);
    }
    void setData(int role, const QVariant& value) override {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            plain_ = false;
        QTableWidgetItem::setData(role, value);
    }
    QTableWidgetItem* clone() const override { // an item's copy is of the plain kind: assign instead
        auto* copy = new BoundCell(QString(), alignment_);
        *copy = *this;
        return copy;
    }

    // Whether the cell is still as a bind made it, with only its text.
    bool plain() const { return plain_ && flags() == Flags; }
    void refill(QString text, Qt::Alignment alignment) {
        alignment_ = alignment;
        QTableWidgetItem::setData(Qt::DisplayRole, std::move(text));
    }

  private:
    static constexpr Qt::ItemFlags Flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::Alignment alignment_;
    bool plain_ = true;
};

// A title cell (the fixed row's or column's). A refill keeps a title that holds only its text and
// alignment, and tells the view of its titles only when one changed: told, it lays itself out again.
class TitleCell : public QTableWidgetItem {
  public:
    static constexpr int Kind = QTableWidgetItem::UserType + 2;
    TitleCell() : QTableWidgetItem(Kind) {}
    void setData(int role, const QVariant& value) override {
        const bool own = role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::TextAlignmentRole;
        if (!own)
            plain_ = false;
        if (!own || QTableWidgetItem::data(role) != value)
            changed_ = true;
        QTableWidgetItem::setData(role, value);
    }
    QTableWidgetItem* clone() const override { // an item's copy is of the plain kind: assign instead
        auto* copy = new TitleCell;
        *copy = *this;
        return copy;
    }

    static TitleCell* plain(QTableWidgetItem* it) {
        return it && it->type() == Kind && static_cast<TitleCell*>(it)->plain_ ? static_cast<TitleCell*>(it) : nullptr;
    }
    // Whether the title changed since it was made or last asked.
    static bool takeChanged(QTableWidgetItem* it) {
        return !it || it->type() != Kind || std::exchange(static_cast<TitleCell*>(it)->changed_, false);
    }

  private:
    bool plain_ = true, changed_ = true;
};

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    setHorizontalHeader(new TitleHeader(Qt::Horizontal, this));
    setVerticalHeader(new TitleHeader(Qt::Vertical, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    // The view's corner button stands where cell (0, 0) is: it shows that cell's title.
    if ((cornerButton_ = findChild<QAbstractButton*>()))
        cornerButton_->installEventFilter(this);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone); // a narrow column cuts its text off, as the grid always did
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(flexSelectionFree);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(twipsToPx(DefaultColWidth));
    verticalHeader()->setDefaultSectionSize(twipsToPxY(DefaultRowHeight));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A click on a title cell does not select the column or row: it only raises Click.
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, nullptr);
    disconnect(horizontalHeader(), SIGNAL(sectionEntered(int)), this, nullptr);
    disconnect(verticalHeader(), SIGNAL(sectionPressed(int)), this, nullptr);
    disconnect(verticalHeader(), SIGNAL(sectionEntered(int)), this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        mouseRow_ = 0;
        mouseCol_ = c + hc();
        emit Click();
    });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int c) {
        mouseRow_ = 0;
        mouseCol_ = c + hc();
        emit DblClick();
    });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int r) {
        mouseRow_ = r + hr();
        mouseCol_ = 0;
        emit Click();
    });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int r) {
        mouseRow_ = r + hr();
        mouseCol_ = 0;
        emit DblClick();
    });
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int, int) { onCurrentChanged(r, c); });
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) {
        mouseRow_ = r + hr();
        mouseCol_ = c + hc();
        emit Click();
        emit ClickDone();
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        mouseRow_ = r + hr();
        mouseCol_ = c + hc();
        emit DblClick();
    });
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (syncing_)
            return;
        const auto ranges = selectedRanges();
        if (ranges.isEmpty())
            return;
        const auto& s = ranges.first();
        rowSel_ = (s.topRow() + hr() == row_) ? s.bottomRow() + hr() : s.topRow() + hr();
        colSel_ = (s.leftColumn() + hc() == col_) ? s.rightColumn() + hc() : s.leftColumn() + hc();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });

    widths_.assign(cols_, -1);
    alignments_.assign(cols_, flexAlignGeneral);
    setRowCount(rows_ - hr());
    setColumnCount(cols_ - hc());
    syncHeaders();
    syncView();
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::check(int row, int col) const {
    checkRow(row);
    checkCol(col);
}

void FlexGrid::checkRow(int row) const {
    if (row < 0 || row >= rows_)
        throw GridError(381, "Subscript out of range");
}

void FlexGrid::checkCol(int col) const {
    if (col < 0 || col >= cols_)
        throw GridError(381, "Subscript out of range");
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cornerButton_ && event->type() == QEvent::Paint && corner_ && !corner_->text().isEmpty()) {
        QStyleOptionHeader opt;
        opt.initFrom(this); // the button is disabled so as not to select the grid; the title is not
        opt.rect = cornerButton_->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = corner_->text();
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        QStylePainter painter(cornerButton_);
        painter.drawControl(QStyle::CE_Header, opt);
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

QTableWidgetItem* FlexGrid::cell(int row, int col) const {
    if (row < hr() && col < hc())
        return corner_.get();
    if (row < hr())
        return horizontalHeaderItem(col - hc());
    if (col < hc())
        return verticalHeaderItem(row - hr());
    return item(row - hr(), col - hc());
}

QTableWidgetItem* FlexGrid::makeCell(int row, int col) {
    if (QTableWidgetItem* it = cell(row, col))
        return it;
    QTableWidgetItem* it = row < hr() || col < hc() ? new TitleCell : new QTableWidgetItem;
    if (row < hr() && col < hc())
        corner_.reset(it);
    else if (row < hr())
        setHorizontalHeaderItem(col - hc(), it);
    else if (col < hc())
        setVerticalHeaderItem(row - hr(), it);
    else
        setItem(row - hr(), col - hc(), it);
    styleCell(it, row, col);
    return it;
}

void FlexGrid::styleCell(QTableWidgetItem* it, int row, int col) const {
    const bool inBody = row >= hr() && col >= hc();
    if (inBody) {
        it->setFlags(isFixed(row, col) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (!it->data(BackRole).isValid())
            it->setData(Qt::BackgroundRole, isFixed(row, col) ? QVariant(bgr(vbButtonFace)) : QVariant());
    }
    alignCell(it, col);
}

void FlexGrid::alignCell(QTableWidgetItem* it, int col) const {
    const QVariant own = it->data(AlignRole);
    const int a = own.isValid() ? own.toInt() : alignments_[col];
    it->setTextAlignment(qtAlignment(a, it->text()));
}

void FlexGrid::syncHeaders() {
    if (holding_)
        return;
    horizontalHeader()->setVisible(fixedRows_ > 0);
    if (fixedCols_ == 0)
        verticalHeader()->setVisible(false);
    for (int c = 0; c < columnCount(); ++c)
        if (!horizontalHeaderItem(c))
            makeCell(0, c + hc());
    if (fixedCols_ > 0) {
        for (int r = 0; r < rowCount(); ++r)
            if (!verticalHeaderItem(r))
                makeCell(r + hr(), 0);
    } else {
        for (int r = 0; r < rowCount(); ++r)
            if (!verticalHeaderItem(r))
                setVerticalHeaderItem(r, new QTableWidgetItem);
    }
    if (fixedRows_ == 0)
        for (int c = 0; c < columnCount(); ++c)
            if (!horizontalHeaderItem(c))
                setHorizontalHeaderItem(c, new QTableWidgetItem);
    // Fixed cells beyond the first fixed row or column stand in the body, painted as fixed.
    if (fixedRows_ > 1 || fixedCols_ > 1)
        for (int r = hr(); r < rows_; ++r)
            for (int c = hc(); c < cols_; ++c)
                if (isFixed(r, c))
                    makeCell(r, c);
    for (int c = 0; c < cols_; ++c)
        applyWidth(c);
}

void FlexGrid::applyWidth(int col) {
    const int tw = widths_[col];
    const int px = tw < 0 ? twipsToPx(DefaultColWidth) : twipsToPx(tw);
    if (col < hc()) {
        verticalHeader()->setVisible(tw != 0);
        if (tw != 0)
            verticalHeader()->setFixedWidth(px);
        return;
    }
    const int vc = col - hc();
    setColumnHidden(vc, tw == 0);
    if (tw != 0)
        setColumnWidth(vc, px);
}

void FlexGrid::restructure(int rows, int cols, int fixedRows, int fixedCols) {
    // Take every cell out under the old layout, then put it back under the new one.
    std::vector<std::vector<QTableWidgetItem*>> cells(rows_, std::vector<QTableWidgetItem*>(cols_, nullptr));
    const int oh = hr(), oc = hc();
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            if (r < oh && c < oc)
                cells[r][c] = corner_.release();
            else if (r < oh)
                cells[r][c] = takeHorizontalHeaderItem(c - oc);
            else if (c < oc)
                cells[r][c] = takeVerticalHeaderItem(r - oh);
            else
                cells[r][c] = takeItem(r - oh, c - oc);
        }
    const int oldRows = rows_, oldCols = cols_;
    rows_ = rows;
    cols_ = cols;
    fixedRows_ = fixedRows;
    fixedCols_ = fixedCols;
    widths_.resize(cols_, -1);
    alignments_.resize(cols_, flexAlignGeneral);
    setRowCount(rows_ - hr());
    setColumnCount(cols_ - hc());
    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, nullptr);
    for (int r = 0; r < rowCount(); ++r)
        setVerticalHeaderItem(r, nullptr);
    for (int r = 0; r < oldRows; ++r)
        for (int c = 0; c < oldCols; ++c) {
            QTableWidgetItem* it = cells[r][c];
            if (!it)
                continue;
            if (r >= rows_ || c >= cols_) {
                delete it;
                continue;
            }
            if (r < hr() && c < hc())
                corner_.reset(it);
            else if (r < hr())
                setHorizontalHeaderItem(c - hc(), it);
            else if (c < hc())
                setVerticalHeaderItem(r - hr(), it);
            else
                setItem(r - hr(), c - hc(), it);
            styleCell(it, r, c);
        }
    syncHeaders();
    row_ = std::clamp(row_, 0, std::max(rows_ - 1, 0));
    col_ = std::clamp(col_, 0, std::max(cols_ - 1, 0));
    rowSel_ = std::clamp(rowSel_, 0, std::max(rows_ - 1, 0));
    colSel_ = std::clamp(colSel_, 0, std::max(cols_ - 1, 0));
    syncView();
}

void FlexGrid::setRows(int rows) {
    if (rows < 0)
        throw GridError(30009, "Invalid Row value");
    if (rows < fixedRows_) {
        restructure(rows, cols_, std::min(fixedRows_, rows), fixedCols_);
        return;
    }
    rows_ = rows;
    setRowCount(rows_ - hr());
    syncHeaders();
    row_ = std::min(row_, std::max(rows_ - 1, 0));
    rowSel_ = std::min(rowSel_, std::max(rows_ - 1, 0));
    syncView();
}

void FlexGrid::setCols(int cols) {
    if (cols < 0)
        throw GridError(30010, "Invalid Col value");
    if (cols < fixedCols_) {
        restructure(rows_, cols, fixedRows_, std::min(fixedCols_, cols));
        return;
    }
    cols_ = cols;
    widths_.resize(cols_, -1);
    alignments_.resize(cols_, flexAlignGeneral);
    setColumnCount(cols_ - hc());
    syncHeaders();
    col_ = std::min(col_, std::max(cols_ - 1, 0));
    colSel_ = std::min(colSel_, std::max(cols_ - 1, 0));
    syncView();
}

void FlexGrid::setFixedRows(int n) {
    if (n < 0 || n > rows_)
        throw GridError(30009, "Invalid Row value");
    if (n != fixedRows_)
        restructure(rows_, cols_, n, fixedCols_);
}

void FlexGrid::setFixedCols(int n) {
    if (n < 0 || n > cols_)
        throw GridError(30010, "Invalid Col value");
    if (n != fixedCols_)
        restructure(rows_, cols_, fixedRows_, n);
}

QString FlexGrid::TextMatrix(int row, int col) const {
    check(row, col);
    const QTableWidgetItem* it = cell(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    check(row, col);
    QTableWidgetItem* it = makeCell(row, col);
    it->setText(text);
    alignCell(it, col);
}

int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    return widths_[col] < 0 ? DefaultColWidth : widths_[col];
}

void FlexGrid::setColWidth(int col, int twips) {
    if (col == -1) {
        for (int c = 0; c < cols_; ++c)
            setColWidth(c, twips);
        return;
    }
    if (col < 0 || col >= cols_)
        throw GridError(381, "Subscript out of range");
    widths_[col] = std::max(twips, 0);
    applyWidth(col);
}

int FlexGrid::RowHeight(int row) const {
    checkRow(row);
    if (row < hr())
        return pxToTwipsY(horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0);
    return isRowHidden(row - hr()) ? 0 : pxToTwipsY(rowHeight(row - hr()));
}

void FlexGrid::setRowHeight(int row, int twips) {
    if (row == -1) {
        for (int r = 0; r < rows_; ++r)
            setRowHeight(r, twips);
        return;
    }
    checkRow(row);
    const int px = twipsToPxY(std::max(twips, 0));
    if (row < hr()) {
        horizontalHeader()->setFixedHeight(px);
        return;
    }
    setRowHidden(row - hr(), px == 0);
    if (px > 0)
        QTableWidget::setRowHeight(row - hr(), px);
}

int FlexGrid::ColAlignment(int col) const {
    checkCol(col);
    return alignments_[col];
}

void FlexGrid::setColAlignment(int col, int alignment) {
    if (col == -1) {
        for (int c = 0; c < cols_; ++c)
            setColAlignment(c, alignment);
        return;
    }
    checkCol(col);
    alignments_[col] = alignment;
    for (int r = 0; r < rows_; ++r)
        if (QTableWidgetItem* it = cell(r, col))
            alignCell(it, col);
}

void FlexGrid::setFormatString(const QString& format) {
    formatString_ = format;
    const QStringList parts = format.section(QLatin1Char(';'), 0, 0).split(QLatin1Char('|'));
    if (parts.size() > cols_)
        setCols(static_cast<int>(parts.size()));
    const QFontMetrics fm(font());
    for (int c = 0; c < parts.size(); ++c) {
        QString text = parts[c];
        int align = flexAlignGeneral;
        if (text.startsWith(QLatin1Char('<')))
            align = flexAlignLeftCenter;
        else if (text.startsWith(QLatin1Char('^')))
            align = flexAlignCenterCenter;
        else if (text.startsWith(QLatin1Char('>')))
            align = flexAlignRightCenter;
        if (align != flexAlignGeneral)
            text.remove(0, 1);
        setColAlignment(c, align);
        if (rows_ > 0)
            setTextMatrix(0, c, text);
        // Each column is as wide as its title, with a small margin on both sides.
        setColWidth(c, pxToTwips(fm.horizontalAdvance(text) + 8));
    }
}

void FlexGrid::syncView() {
    if (holding_)
        return;
    syncing_ = true;
    const int vr = row_ - hr(), vc = col_ - hc();
    if (vr >= 0 && vc >= 0 && vr < rowCount() && vc < columnCount()) {
        setCurrentCell(vr, vc);
        clearSelection();
        const int top = std::max(std::min(row_, rowSel_) - hr(), 0);
        const int bottom = std::max(row_, rowSel_) - hr();
        const int left = std::max(std::min(col_, colSel_) - hc(), 0);
        const int right = std::max(col_, colSel_) - hc();
        if (selectionMode_ == flexSelectionByRow)
            setRangeSelected(QTableWidgetSelectionRange(top, 0, bottom, columnCount() - 1), true);
        else if (selectionMode_ == flexSelectionByColumn)
            setRangeSelected(QTableWidgetSelectionRange(0, left, rowCount() - 1, right), true);
        else if (bottom >= 0 && right >= 0)
            setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
    }
    syncing_ = false;
}

void FlexGrid::moveTo(int row, int col, bool events) {
    if (row == row_ && col == col_) {
        rowSel_ = row;
        colSel_ = col;
        syncView();
        return;
    }
    if (events)
        emit LeaveCell();
    row_ = row;
    col_ = col;
    rowSel_ = row;
    colSel_ = col;
    syncView();
    if (events) {
        emit EnterCell();
        emit RowColChange();
    }
}

void FlexGrid::onCurrentChanged(int viewRow, int viewCol) {
    if (syncing_ || viewRow < 0 || viewCol < 0)
        return;
    const int r = viewRow + hr(), c = viewCol + hc();
    if (r == row_ && c == col_)
        return;
    if (isFixed(r, c)) {
        syncView();
        return;
    }
    moveTo(r, c, true);
}

void FlexGrid::setRow(int row) {
    if (row < 0 || row >= rows_)
        throw GridError(30009, "Invalid Row value");
    moveTo(row, col_, true);
}

void FlexGrid::setCol(int col) {
    if (col < 0 || col >= cols_)
        throw GridError(30010, "Invalid Col value");
    moveTo(row_, col, true);
}

void FlexGrid::setRowSel(int row) {
    if (row < 0 || row >= rows_)
        throw GridError(30009, "Invalid Row value");
    rowSel_ = row;
    syncView();
}

void FlexGrid::setColSel(int col) {
    if (col < 0 || col >= cols_)
        throw GridError(30010, "Invalid Col value");
    colSel_ = col;
    syncView();
}

void FlexGrid::setSelectionMode(int mode) {
    selectionMode_ = mode;
    setSelectionBehavior(mode == flexSelectionByRow      ? QAbstractItemView::SelectRows
                         : mode == flexSelectionByColumn ? QAbstractItemView::SelectColumns
                                                         : QAbstractItemView::SelectItems);
    QTableWidget::setSelectionMode(QAbstractItemView::ContiguousSelection);
    syncView();
}

int FlexGrid::TopRow() const {
    const int first = rowAt(0);
    return (first < 0 ? verticalScrollBar()->value() : first) + hr();
}

void FlexGrid::setTopRow(int row) {
    if (row < 0 || row >= rows_)
        throw GridError(30009, "Invalid Row value");
    verticalScrollBar()->setValue(std::max(row - hr(), 0));
}

QRect FlexGrid::cellRect() {
    const int vr = row_ - hr(), vc = col_ - hc();
    if (vr >= 0 && vc >= 0)
        scrollTo(model()->index(vr, vc));
    QRect r;
    if (vc < 0) {
        r.setLeft(verticalHeader()->geometry().x());
        r.setWidth(verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    } else {
        r.setLeft(viewport()->geometry().x() + columnViewportPosition(vc));
        r.setWidth(columnWidth(vc));
    }
    if (vr < 0) {
        r.setTop(horizontalHeader()->geometry().y());
        r.setHeight(horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0);
    } else {
        r.setTop(viewport()->geometry().y() + rowViewportPosition(vr));
        r.setHeight(rowHeight(vr));
    }
    return r;
}

int FlexGrid::CellLeft() {
    return pxToTwips(cellRect().x());
}
int FlexGrid::CellTop() {
    return pxToTwipsY(cellRect().y());
}
int FlexGrid::CellWidth() {
    return pxToTwips(cellRect().width());
}
int FlexGrid::CellHeight() {
    return pxToTwipsY(cellRect().height());
}

int FlexGrid::CellBackColor() const {
    const QTableWidgetItem* it = cell(row_, col_);
    if (it && it->data(BackRole).isValid())
        return it->data(BackRole).toInt();
    return isFixed(row_, col_) ? vbButtonFace : vbWindowBackground;
}

void FlexGrid::setCellBackColor(int color) {
    QTableWidgetItem* it = current();
    it->setData(BackRole, color);
    it->setData(Qt::BackgroundRole, bgr(color));
}

int FlexGrid::CellForeColor() const {
    const QTableWidgetItem* it = cell(row_, col_);
    if (it && it->data(ForeRole).isValid())
        return it->data(ForeRole).toInt();
    return vbWindowText;
}

void FlexGrid::setCellForeColor(int color) {
    QTableWidgetItem* it = current();
    it->setData(ForeRole, color);
    it->setData(Qt::ForegroundRole, bgr(color));
}

bool FlexGrid::CellFontBold() const {
    const QTableWidgetItem* it = cell(row_, col_);
    return it && it->data(Qt::FontRole).isValid() && it->font().bold();
}

void FlexGrid::setCellFontBold(bool bold) {
    QTableWidgetItem* it = current();
    QFont f = it->data(Qt::FontRole).isValid() ? it->font() : font();
    f.setBold(bold);
    it->setFont(f);
}

bool FlexGrid::CellFontUnderline() const {
    const QTableWidgetItem* it = cell(row_, col_);
    return it && it->data(Qt::FontRole).isValid() && it->font().underline();
}

void FlexGrid::setCellFontUnderline(bool underline) {
    QTableWidgetItem* it = current();
    QFont f = it->data(Qt::FontRole).isValid() ? it->font() : font();
    f.setUnderline(underline);
    it->setFont(f);
}

int FlexGrid::CellAlignment() const {
    const QTableWidgetItem* it = cell(row_, col_);
    return it && it->data(AlignRole).isValid() ? it->data(AlignRole).toInt() : alignments_[col_];
}

void FlexGrid::setCellAlignment(int alignment) {
    QTableWidgetItem* it = current();
    it->setData(AlignRole, alignment);
    alignCell(it, col_);
}

QPixmap FlexGrid::CellPicture() const {
    const QTableWidgetItem* it = cell(row_, col_);
    return it ? it->data(Qt::DecorationRole).value<QPixmap>() : QPixmap();
}

void FlexGrid::setCellPicture(const QPixmap& picture) {
    current()->setData(Qt::DecorationRole, picture.isNull() ? QVariant() : QVariant(picture));
}

void FlexGrid::AddItem(const QString& text, int index) {
    if (index < 0)
        index = rows_;
    if (index > rows_ || index < hr())
        throw GridError(30009, "Invalid Row value");
    insertRow(index - hr());
    ++rows_;
    if (fixedCols_ > 0)
        makeCell(index, 0);
    else
        setVerticalHeaderItem(index - hr(), new QTableWidgetItem);
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (int c = 0; c < std::min(static_cast<int>(parts.size()), cols_); ++c)
        if (!parts[c].isEmpty() || isFixed(index, c))
            setTextMatrix(index, c, parts[c]);
    syncView();
}

void FlexGrid::RemoveItem(int row) {
    if (row < fixedRows_ || row >= rows_)
        throw GridError(30009, "Invalid Row value");
    if (rows_ - fixedRows_ <= 1)
        throw GridError(30015, "Cannot remove last non-fixed row");
    // The view moves its current cell off a removed row by itself (to the row after the first row, to the
    // row above any other) as if the user had moved: the current row keeps its number instead, so the row
    // that takes the removed one's place is current (the one above when the last row went), and the
    // removal raises no cell events.
    const bool wasSyncing = std::exchange(syncing_, true);
    removeRow(row - hr());
    syncing_ = wasSyncing;
    --rows_;
    row_ = std::min(row_, rows_ - 1);
    rowSel_ = std::min(rowSel_, rows_ - 1);
    syncView();
    emit RowRemoved(row);
}

void FlexGrid::Clear() {
    clearContents();
    corner_.reset();
    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, nullptr);
    for (int r = 0; r < rowCount(); ++r)
        setVerticalHeaderItem(r, nullptr);
    syncHeaders();
    syncView();
}

void FlexGrid::setRedraw(bool on) {
    redraw_ = on;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void FlexGrid::bind(const db::Recordset& rs) {
    const bool wasDrawing = updatesEnabled();
    setUpdatesEnabled(false);
    const int fields = rs.FieldCount();
    const int records = static_cast<int>(rs.RecordCount());
    // Rows go and come in one removal or insertion; every cell is made whole before it joins the grid,
    // with the model's signals held, and the grid hears of them once. Told of each cell, it measured its
    // titles again and moved the current cell for every one. The titles, widths and the current cell are
    // settled once, at the end.
    QAbstractItemModel* m = model();
    holding_ = true;
    syncing_ = true; // rows going and coming move no current cell of the grid's
    // A grid whose body holds data cells only keeps the rows both fills have, and the cells in them
    // that hold nothing of their own; the others are made again. Either way the view ends at the top
    // with the first cell current, as after a fill of new rows.
    const bool keepRows = fixedRows_ <= 1 && fixedCols_ <= 1;
    if (keepRows)
        selectionModel()->clearCurrentIndex();
    else
        setRows(fixedRows_);
    const int columnsBefore = columnCount();
    setCols(fixedCols_ + fields);
    if (!keepRows && rowCount() > 0)
        clearContents(); // fixed rows standing in the body
    const int kept = keepRows ? std::min(rowCount(), records + fixedRows_ - hr()) : 0;
    {
        const QSignalBlocker held(m);
        corner_.reset();
        for (int c = 0; c < columnCount(); ++c)
            if (!keepRows || !TitleCell::plain(horizontalHeaderItem(c)))
                setHorizontalHeaderItem(c, nullptr);
        for (int r = 0; r < rowCount(); ++r)
            if (const TitleCell* title = TitleCell::plain(verticalHeaderItem(r));
                r >= kept || !title || !title->text().isEmpty())
                setVerticalHeaderItem(r, nullptr);
    }
    rows_ = fixedRows_ + records;
    QTableWidget::setRowCount(rows_ - hr());
    for (int r = 0; r < kept; ++r) { // shown, and as high as a new row
        if (isRowHidden(r))
            setRowHidden(r, false);
        if (rowHeight(r) != verticalHeader()->defaultSectionSize())
            QTableWidget::setRowHeight(r, verticalHeader()->defaultSectionSize());
    }
    holding_ = false;
    {
        const QSignalBlocker held(m);
        if (fixedCols_ > 0) { // the row titles, all alike and empty
            TitleCell title;
            styleCell(&title, hr(), 0);
            for (int r = 0; r < rowCount(); ++r)
                if (QTableWidgetItem* keptTitle = verticalHeaderItem(r))
                    styleCell(keptTitle, r + hr(), 0);
                else
                    setVerticalHeaderItem(r, title.clone());
        }
        syncHeaders();
        if (fixedRows_ > 0)
            for (int f = 0; f < fields; ++f)
                setTextMatrix(0, fixedCols_ + f, rs.FieldNames().at(f));
        fillRecords(fixedRows_, rs.rows());
    }
    bool rowTitlesChanged = false, titlesChanged = columnCount() != columnsBefore;
    for (int r = 0; r < kept; ++r)
        rowTitlesChanged = TitleCell::takeChanged(verticalHeaderItem(r)) || rowTitlesChanged;
    for (int c = 0; c < columnCount(); ++c)
        titlesChanged = TitleCell::takeChanged(horizontalHeaderItem(c)) || titlesChanged;
    for (int r = kept; r < rowCount(); ++r)
        TitleCell::takeChanged(verticalHeaderItem(r)); // told below with their rows
    if (rowCount() > 0) {
        if (rowTitlesChanged || kept < rowCount())
            emit m->headerDataChanged(Qt::Vertical, rowTitlesChanged ? 0 : kept, rowCount() - 1);
        if (columnCount() > 0)
            emit m->dataChanged(m->index(0, 0), m->index(rowCount() - 1, columnCount() - 1));
    }
    if (columnCount() > 0 && titlesChanged)
        emit m->headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    row_ = rowSel_ = std::min(fixedRows_, std::max(rows_ - 1, 0));
    col_ = colSel_ = std::min(fixedCols_, std::max(cols_ - 1, 0));
    syncing_ = false;
    syncView();
    setUpdatesEnabled(wasDrawing && redraw_);
}

void FlexGrid::fillRecords(int firstRow, const std::vector<std::vector<db::Value>>& records) {
    const int fields = cols_ - fixedCols_;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& values = records[i];
        const int row = firstRow + static_cast<int>(i) - hr();
        for (int f = 0; f < fields; ++f) {
            const int col = fixedCols_ + f;
            QString text = f < static_cast<int>(values.size()) ? values[static_cast<size_t>(f)].toString() : QString();
            QTableWidgetItem* was = item(row, col - hc()); // a kept row's cell
            if (text.isEmpty()) {
                if (was)
                    delete takeItem(row, col - hc());
                continue;
            }
            // As styleCell leaves a new data cell: selectable, aligned as its column.
            const Qt::Alignment alignment = qtAlignment(alignments_[col], text);
            if (was && was->type() == BoundCell::Kind && static_cast<BoundCell*>(was)->plain())
                static_cast<BoundCell*>(was)->refill(std::move(text), alignment);
            else
                setItem(row, col - hc(), new BoundCell(std::move(text), alignment));
        }
    }
}

void FlexGrid::refillRecords(int firstRow, const std::vector<std::vector<db::Value>>& records) {
    if (records.empty())
        return;
    const int last = firstRow + static_cast<int>(records.size()) - 1;
    checkRow(firstRow);
    checkRow(last);
    if (firstRow < fixedRows_)
        throw GridError(30009, "Invalid Row value");
    QAbstractItemModel* m = model();
    {
        const QSignalBlocker held(m);
        fillRecords(firstRow, records);
    }
    if (columnCount() > 0)
        emit m->dataChanged(m->index(firstRow - hr(), 0), m->index(last - hr(), columnCount() - 1));
}

void FlexGrid::appendRecords(const std::vector<std::vector<db::Value>>& records) {
    if (records.empty())
        return;
    const bool wasDrawing = updatesEnabled();
    setUpdatesEnabled(false);
    const int first = rows_;
    rows_ += static_cast<int>(records.size());
    QTableWidget::setRowCount(rows_ - hr());
    QAbstractItemModel* m = model();
    const int firstView = first - hr();
    {
        const QSignalBlocker held(m);
        if (fixedCols_ > 0) { // the row titles, all alike and empty
            TitleCell title;
            styleCell(&title, hr(), 0);
            for (int r = firstView; r < rowCount(); ++r)
                setVerticalHeaderItem(r, title.clone());
        } else {
            for (int r = firstView; r < rowCount(); ++r)
                setVerticalHeaderItem(r, new QTableWidgetItem);
        }
        fillRecords(first, records);
    }
    emit m->headerDataChanged(Qt::Vertical, firstView, rowCount() - 1);
    if (columnCount() > 0)
        emit m->dataChanged(m->index(firstView, 0), m->index(rowCount() - 1, columnCount() - 1));
    if (first == fixedRows_ && row_ < fixedRows_) { // the grid had no data row: the first one becomes current
        row_ = rowSel_ = fixedRows_;
        syncView();
    }
    setUpdatesEnabled(wasDrawing && redraw_);
}

void FlexGrid::userClick(int row, int col) {
    check(row, col);
    mouseRow_ = row;
    mouseCol_ = col;
    if (!isFixed(row, col))
        moveTo(row, col, true);
    emit Click();
    emit ClickDone();
}

void FlexGrid::userDblClick(int row, int col) {
    userClick(row, col);
    emit DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    const int original = keyCodeOf(e);
    int code = original;
    emit KeyDown(code, shiftOf(e));
    int ascii = keyAsciiOf(e);
    if (code == 0 && original != 0 && ascii == 0)
        return;
    if (ascii != 0) {
        emit KeyPress(ascii);
        if (ascii == vbKeyReturn && enterDblClicks_ && row_ >= fixedRows_ && row_ < rows_)
            emit DblClick();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int before = row_;
        if (!moveAlongHiddenColumn(e->key()))
            QTableWidget::keyPressEvent(e);
        if (clickFollowsKeys_ && row_ != before)
            emit Click();
        break;
    }
    default:
        e->ignore();
        break;
    }
}

// The view moves its current cell only along a visible column. A list whose current column is one of
// zero width (a key column the list hides) still walks its rows with the arrows and the page keys.
bool FlexGrid::moveAlongHiddenColumn(int key) {
    const int vc = col_ - hc();
    if (vc < 0 || vc >= columnCount() || !isColumnHidden(vc))
        return false;
    int step = 0;
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        step = 1;
    else if (key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        step = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
    else
        return false;
    const int direction = (key == Qt::Key_Up || key == Qt::Key_PageUp) ? -1 : 1;
    int row = row_;
    for (int next = row + direction; step > 0 && next >= fixedRows_ && next < rows_; next += direction) {
        if (isRowHidden(next - hr()))
            continue;
        row = next;
        --step;
    }
    if (row == row_)
        return true;
    moveTo(row, col_, true);
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c)) {
            scrollTo(model()->index(row - hr(), c));
            break;
        }
    return true;
}

void FlexGrid::focusInEvent(QFocusEvent* e) {
    QTableWidget::focusInEvent(e);
    emit GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* e) {
    QTableWidget::focusOutEvent(e);
    emit LostFocus();
}

} // namespace ui
