#include "platform/ui/DatePicker.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace ui {

DatePicker::DatePicker(QWidget* parent, Mode mode) : QDateTimeEdit(parent), mode_(mode) {
    // The original's picker opens with today, not with Qt's year 2000.
    setDateTime(QDateTime::currentDateTime());
    if (mode_ == Mode::Date) {
        setDisplayFormat("MM/dd/yyyy");
        setCalendarPopup(true);
        calendarWidget()->installEventFilter(this);
    } else {
        setDisplayFormat("hh:mm:ss AP");
    }
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { emit Change(); });
}

void DatePicker::setDate(const QDate& d) {
    setDateTime(withinLatest(QDateTime(d, time())));
}

void DatePicker::setTime(const QTime& t) {
    setDateTime(QDateTime(date(), t));
}

void DatePicker::setValue(const QDateTime& v) {
    setDateTime(withinLatest(v));
}

// The latest date is the picker's own, not the box's maximum: the box would judge each typed digit
// against its maximum and drop the ones that lead past it, so that "12/31" became "12/03".
void DatePicker::setLatest(const QDate& latest) {
    latest_ = latest;
    if (latest_.isValid() && date() > latest_)
        setDate(latest_);
}

QDateTime DatePicker::withinLatest(const QDateTime& v) const {
    if (mode_ != Mode::Date || !latest_.isValid() || v.date() <= latest_)
        return v;
    return QDateTime(latest_, v.time());
}

void DatePicker::stepBy(int steps) {
    const QDateTime before = dateTime();
    QDateTime stepped;
    {
        // The step is tried unseen, then made as one change, unless it goes past the latest date.
        const QSignalBlocker quiet(this);
        QDateTimeEdit::stepBy(steps);
        stepped = dateTime();
        setDateTime(before);
    }
    if (stepped != before && withinLatest(stepped) == stepped)
        setDateTime(stepped);
    setSelectedSection(currentSection());
}

bool DatePicker::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Show && mode_ == Mode::Date && watched == calendarWidget()) {
        // Opening, the calendar took the box's range; a pick must not change the date by itself.
        const QSignalBlocker quiet(calendarWidget());
        calendarWidget()->setMaximumDate(latest_.isValid() ? latest_ : maximumDate());
    }
    return QDateTimeEdit::eventFilter(watched, e);
}

QString DatePicker::DateText() const {
    return date().toString("MM/dd/yyyy");
}

QString DatePicker::TimeText() const {
    return time().toString("hh:mm:ss AP");
}

bool DatePicker::focusNextPrevChild(bool next) {
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::focusInEvent(QFocusEvent* e) {
    QDateTimeEdit::focusInEvent(e);
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) {
        setCurrentSectionIndex(0);
        setSelectedSection(currentSection());
    }
}

void DatePicker::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    const bool separator = typed.size() == 1 && !typed[0].isLetterOrNumber() && !typed[0].isSpace() &&
                           typed[0].isPrint() && displayFormat().contains(typed[0]);
    if (separator && movedOnByTyping_) {
        movedOnByTyping_ = false;
        e->accept();
        return;
    }
    // The box refuses a digit typed over its whole text, and a separator then leaves it: a date typed over
    // the whole text is typed from the first part, as over that part.
    const bool digit = typed.size() == 1 && typed[0].isDigit();
    if (digit && sectionCount() > 1 && lineEdit()->hasSelectedText() &&
        lineEdit()->selectedText() == lineEdit()->text()) {
        setCurrentSectionIndex(0);
        setSelectedSection(currentSection());
    }
    const int part = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(e);
    movedOnByTyping_ = digit && currentSectionIndex() != part;
}

void DatePicker::userPick(const QDateTime& v) {
    setFocus();
    setDateTime(withinLatest(v)); // the calendar offers nothing later
}

} // namespace ui
