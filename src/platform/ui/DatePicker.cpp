#include "platform/ui/DatePicker.h"

#include <QCalendarWidget>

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

void DatePicker::userPick(const QDateTime& v) {
    setFocus();
    setDateTime(v);
}

} // namespace ui
