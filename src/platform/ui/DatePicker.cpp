#include "platform/ui/DatePicker.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>

namespace ui {

DatePicker::DatePicker(QWidget* parent, Mode mode) : QDateTimeEdit(parent), mode_(mode) {
    // The original's picker opens with today, not with Qt's year 2000.
    setDateTime(QDateTime::currentDateTime());
    if (mode_ == Mode::Date) {
        setDisplayFormat("MM/dd/yyyy");
        setCalendarPopup(true);
    } else {
        setDisplayFormat("hh:mm:ss AP");
    }
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { emit Change(); });
}

void DatePicker::setDate(const QDate& d) {
    setDateTime(QDateTime(d, time()));
}

void DatePicker::setTime(const QTime& t) {
    setDateTime(QDateTime(date(), t));
}

void DatePicker::setValue(const QDateTime& v) {
    setDateTime(v);
}

void DatePicker::setLatest(const QDate& latest) {
    latest_ = latest;
    if (latest.isValid())
        setMaximumDate(latest);
    else
        clearMaximumDate();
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
    const int part = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(e);
    movedOnByTyping_ = typed.size() == 1 && typed[0].isDigit() && currentSectionIndex() != part;
}

void DatePicker::userPick(const QDateTime& v) {
    setFocus();
    setDateTime(v);
}

} // namespace ui
