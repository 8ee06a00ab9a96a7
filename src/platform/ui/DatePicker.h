#pragma once

#include <QDate>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QTime>

namespace ui {

// The date picker: a date (with a drop-down calendar) or a time of day, shown in a fixed format.
// Change fires when the user or the program changes the value, as the original's Change event.
class DatePicker : public QDateTimeEdit {
    Q_OBJECT
  public:
    enum class Mode { Date, Time };

    // A date picker shown as "MM/dd/yyyy" (Qt's format letters), or a time picker as "hh:mm:ss AP".
    explicit DatePicker(QWidget* parent = nullptr, Mode mode = Mode::Date);

    Mode mode() const { return mode_; }
    // The shown format, in Qt's letters: "MM/dd/yyyy", "hh:mm AP" ...
    void setFormat(const QString& qtFormat) { setDisplayFormat(qtFormat); }

    // The value: the date, the time of day, or both.
    QDate Date() const { return date(); }
    void setDate(const QDate& d);
    QTime Time() const { return time(); }
    void setTime(const QTime& t);
    QDateTime Value() const { return dateTime(); }
    void setValue(const QDateTime& v);

    // The latest date that can be picked (none when invalid): the calendar offers none after it, the arrow
    // keys do not step past it, and a value the program sets past it is brought back to it. A date typed past
    // it stays as typed, never turned into another date: the window that takes the date refuses it.
    void setLatest(const QDate& latest);
    QDate latest() const { return latest_; }

    // The date as "mm/dd/yyyy", and the time as "hh:mm:ss AM/PM", the program's texts.
    QString DateText() const;
    QString TimeText() const;

    // What a user's pick does (also used by tests): sets the value, then Change.
    void userPick(const QDateTime& v);
    void userPick(const QDate& d) { userPick(QDateTime(d, time())); }

  signals:
    void Change();

  protected:
    // Tab leaves the picker as it leaves every other box; the arrow keys move between its parts.
    bool focusNextPrevChild(bool next) override;
    // Coming in from either side, the first part is selected, so that the whole value can be typed.
    void focusInEvent(QFocusEvent* e) override;
    // A separator typed after the digits that filled a part, which have already moved on to the next
    // part, is taken as that move: "11/01/2026" typed in full gives November the first. Typed over the
    // whole text, a date is typed from the first part.
    void keyPressEvent(QKeyEvent* e) override;
    // An arrow key's step that would go past the latest date is not made.
    void stepBy(int steps) override;
    // The calendar, each time it opens, offers no date after the latest.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QDateTime withinLatest(const QDateTime& v) const;

    Mode mode_;
    QDate latest_;
    bool movedOnByTyping_ = false;
};

} // namespace ui
