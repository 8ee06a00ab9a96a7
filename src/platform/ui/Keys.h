#pragma once

#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

// Key codes of KeyDown, as the original toolkit numbered them.
enum : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,
    vbKeyA = 65,
    vbKeyNumpad0 = 96,
    vbKeyF1 = 112,
    vbKeyF2,
    vbKeyF3,
    vbKeyF4,
    vbKeyF5,
    vbKeyF6,
    vbKeyF7,
    vbKeyF8,
    vbKeyF9,
    vbKeyF10,
    vbKeyF11,
    vbKeyF12,
};
// Shift argument of KeyDown.
enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// KeyDown's code of a key event (0 when the key has none), its Shift value, and KeyPress's
// KeyAscii (0 when the key types no character: Enter is 13, Backspace 8, Esc 27; Tab and Delete
// give none). KeyDown's code is the key's, never the typed character's: letters and digits are
// themselves, punctuation is the code of the US keyboard's key that types it ('(' is the 9 key, 57;
// ''' and '"' the quote key, 222; '-' 189, '.' 190), so a typed character is never taken for an arrow,
// Home, End or Delete; the character itself arrives through KeyPress.
int keyCodeOf(const QKeyEvent* e);
int shiftOf(const QKeyEvent* e);
int keyAsciiOf(const QKeyEvent* e);

using KeyPressHandler = std::function<void(int& KeyAscii)>;
using KeyDownHandler = std::function<void(int& KeyCode, int Shift)>;

// KeyPress of a control: the handler sees every typed character as KeyAscii and may change it (the
// control then receives the changed character) or drop it by setting 0. Handlers of one control run
// in the order they were added, each seeing what the one before left; a dropped key reaches no later
// handler.
void onKeyPress(QWidget* w, KeyPressHandler handler);
// KeyDown of a control, with the key codes above. Setting KeyCode to 0 stops a key that types no
// character (arrows, Delete, F-keys) from reaching the control; typed characters still go on to
// KeyPress.
void onKeyDown(QWidget* w, KeyDownHandler handler);
// The window sees the keys of all its controls first (its KeyPress and KeyDown handlers run before
// the control's own; a key it drops never reaches the control).
void setKeyPreview(QWidget* window, bool on = true);

// Enter in the control moves the focus to the next control, as Tab does; the Enter is not passed on.
// It runs after the control's other KeyPress handlers, so a handler that drops Enter keeps the focus.
void enterMovesFocus(QWidget* w);

// The box's maximum length as the original toolkit had it, for every edit however many came before:
// typing stops at the limit, a paste (a paste key, the context menu, a middle click, a drop, an input
// method) is cut to fit, as one step that undo takes back alone, and the text that the program sets is
// never cut (a stored value longer than the limit is shown and kept whole; the user can shorten it, and it
// takes no more until there is room). A cut never splits a character; the selection an edit replaces makes
// room; the box's change signals carry only what it shows. 0: no limit. Used in place of
// QLineEdit::setMaxLength, which cuts the program's own text too; the limit is the box's validator.
void setMaxLength(QLineEdit* box, int length);
int maxLength(const QLineEdit* box);

// Key filters, usable as KeyPress handlers or inside one.
int upperCaseKey(int KeyAscii);  // a letter to its capital, as fmt::upperCaseKey
int digitsOnlyKey(int KeyAscii); // a character of code 32 or above that is not 0-9 becomes 0
void upperCase(QWidget* w);      // onKeyPress(w, upper-case)
void digitsOnly(QWidget* w);     // onKeyPress(w, digits only)

// The window's default button (Enter anywhere in the window clicks it, except on another button,
// which Enter clicks instead, and in a multi-line text box) and cancel button (Esc clicks it).
// A disabled or hidden button does not take the key.
void setDefault(QPushButton* button);
void setCancel(QPushButton* button);

// The control keeps Esc while it has the focus: the window's cancel button does not take it (a cell
// editor's Esc only leaves the cell).
void keepEscape(QWidget* control);

// Alt and a letter go to the access keys of the window that has the focus (the child window inside the
// main window, or a window of its own) before those of the main window around it. Two captions of one
// window with the same letter take the focus in turn, as the toolkit does. Installed once, by the first
// window.
void installAccessKeys();

} // namespace ui
