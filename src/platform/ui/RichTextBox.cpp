/*
 * Puts a selection-based interface over a QTextEdit whose content goes in and out as RTF.
 * Character properties are read by walking the selection's text fragments, paragraph properties by
 * walking its blocks, and a getter returns no value when the selection mixes several. Most setters
 * merge a single property into the selection, or into the typing format when nothing is selected.
 * Caret and selection changes, whether made by the user or by the setters here, end in
 * selectionMoved, which raises SelChange. Pasted HTML passes through the same RTF writer and
 * reader as stored text.
 */
#include "platform/ui/RichTextBox.h"

#include "platform/rtf/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>

#include <cmath>

namespace ui {

namespace {

// The blocks the selection touches, first to last.
template <class F>
void forEachBlock(const QTextDocument* doc, const QTextCursor& c, F f) {
    // Without a selection, start and end are both the caret, so its one paragraph is visited. A
    // selection that ends at the very start of a paragraph still includes that paragraph.
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        f(b);
        if (b == last)
            break;
    }
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    // Tab moves on to the next control, as in every other box of a window; Ctrl+Tab types a tab.
    setTabChangesFocus(true);
    // One move can raise both signals; selectionMoved lets only the first of them through.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::selectionMoved);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::selectionMoved);
}

QString RichTextBox::TextRTF() const {
    // Latin-1 maps each byte to the character of the same number, so the written bytes survive the
    // conversion unchanged.
    return QString::fromLatin1(rtf::write(*document()));
}

void RichTextBox::setTextRTF(const QString& text) {
    notKept_ = rtf::read(text, *document());
    // A new cursor stands at the document's start, so loading a text leaves the caret there with
    // nothing selected.
    setTextCursor(QTextCursor(document()));
}

// The interaction flags must come after setReadOnly, which sets them itself and would overwrite
// these. Unlocking needs no such step, as setReadOnly(false) brings back the full editing flags.
void RichTextBox::setLocked(bool locked) {
    locked_ = locked;
    setReadOnly(locked);
    if (locked) // the caret still moves and selects from the keyboard
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

int RichTextBox::SelStart() const {
    return textCursor().selectionStart();
}

// The count includes the final paragraph end, so the last caret position is one less: "abc" counts
// 4 and allows 0 to 3, an empty document only 0. Any selection collapses here, so a caller sets
// SelStart before SelLength.
void RichTextBox::setSelStart(int start) {
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(start, 0, document()->characterCount() - 1));
    setTextCursor(c);
}

int RichTextBox::SelLength() const {
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

// The start becomes the anchor and the caret goes to the other end, cut to the document. A
// negative length selects backwards: from start 5, a length of -2 selects 3 to 5.
void RichTextBox::setSelLength(int length) {
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(std::clamp(start + length, 0, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// A paragraph end is one character in the document but two in this result, so the string can be
// longer than SelLength: two letters with a paragraph end between them have SelLength 3 and give 4
// characters.
QString RichTextBox::SelText() const {
    QString s = textCursor().selectedText();
    s.replace(QChar::LineSeparator, u'\v');
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return s;
}

void RichTextBox::setSelText(const QString& text) {
    QString s = text;
    // The pair must be replaced before the single characters, or each "\r\n" would make two
    // paragraph ends.
    s.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    s.replace(u'\r', QChar::ParagraphSeparator);
    s.replace(u'\n', QChar::ParagraphSeparator);
    s.replace(u'\v', QChar::LineSeparator);
    QTextCursor c = textCursor();
    // The text takes the format of the selection's first character, not of the character before it.
    QTextCharFormat f = c.charFormat();
    if (c.hasSelection()) {
        QTextCursor first(document());
        // A cursor's charFormat describes the character before it, so the first selected character
        // is read from one position further: for a selection from 4 to 9 the cursor stands at 5.
        first.setPosition(c.selectionStart() + 1);
        f = first.charFormat();
    }
    // Replaces the selection, if any, and leaves the cursor behind the new text. As textCursor
    // returned a copy, it has to be set back for the caret to follow.
    c.insertText(s, f);
    setTextCursor(c);
}

// The value of the selection's text, or none when it is mixed; the caret's typing format without one.
template <class T, class Get>
std::optional<T> RichTextBox::common(Get get) const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return get(currentCharFormat());
    const int start = c.selectionStart(), end = c.selectionEnd();
    std::optional<T> value;
    // A block that begins exactly at the selection's end is not visited, as none of its characters
    // are selected.
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Skips runs that only touch the selection: with 3 to 7 selected, a run covering 0 to
            // 3 and one starting at 7 are both left out.
            if (fr.position() + fr.length() <= start || fr.position() >= end)
                continue;
            const T v = get(fr.charFormat());
            if (!value)
                value = v;
            else if (*value != v)
                return std::nullopt;
        }
    }
    return value ? value : get(currentCharFormat()); // only paragraph ends are selected
}

std::optional<bool> RichTextBox::SelBold() const {
    // Weights between Medium and Bold, such as DemiBold, count as bold too.
    return common<bool>([](const QTextCharFormat& f) { return f.fontWeight() > QFont::Medium; });
}
// The merged format holds the weight alone, so differing fonts, sizes and colours within the
// selection stay as they are. The other setters that merge a format rely on the same.
void RichTextBox::setSelBold(bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeCurrentCharFormat(f);
}

std::optional<bool> RichTextBox::SelItalic() const {
    return common<bool>([](const QTextCharFormat& f) { return f.fontItalic(); });
}
void RichTextBox::setSelItalic(bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeCurrentCharFormat(f);
}

std::optional<bool> RichTextBox::SelUnderline() const {
    return common<bool>([](const QTextCharFormat& f) { return f.fontUnderline(); });
}
void RichTextBox::setSelUnderline(bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeCurrentCharFormat(f);
}

std::optional<bool> RichTextBox::SelStrikethru() const {
    return common<bool>([](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}
void RichTextBox::setSelStrikethru(bool on) {
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeCurrentCharFormat(f);
}

std::optional<QColor> RichTextBox::SelColor() const {
    // Text without a colour of its own is shown in the palette's text colour, so it counts as
    // equal to text given that colour explicitly.
    const QColor text = palette().color(QPalette::Text);
    return common<QColor>([&](const QTextCharFormat& f) {
        return f.foreground().style() == Qt::NoBrush ? text : f.foreground().color();
    });
}
void RichTextBox::setSelColor(const QColor& color) {
    QTextCharFormat f;
    f.setForeground(color);
    mergeCurrentCharFormat(f);
}

std::optional<QString> RichTextBox::SelFontName() const {
    const QString fallback = document()->defaultFont().family();
    return common<QString>([&](const QTextCharFormat& f) {
        // Only the first family of a run is compared and reported; a run that names none has the
        // document's default font.
        const QStringList families = f.fontFamilies().toStringList();
        return families.isEmpty() || families.front().isEmpty() ? fallback : families.front();
    });
}
void RichTextBox::setSelFontName(const QString& name) {
    QTextCharFormat f;
    f.setFontFamilies({name});
    mergeCurrentCharFormat(f);
}

std::optional<double> RichTextBox::SelFontSize() const {
    const double fallback = document()->defaultFont().pointSizeF();
    return common<double>(
        [&](const QTextCharFormat& f) { return f.fontPointSize() > 0 ? f.fontPointSize() : fallback; });
}
void RichTextBox::setSelFontSize(double points) {
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeCurrentCharFormat(f);
}

// The document keeps the offset as a share of the font's size; the box speaks twips (a point is 20).
std::optional<int> RichTextBox::SelCharOffset() const {
    const double fallback = document()->defaultFont().pointSizeF();
    return common<int>([&](const QTextCharFormat& f) {
        const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : fallback;
        // The offset is a percentage of the font size, and offset / 100 * pt * 20 shortens to
        // offset * pt / 5: 25 percent at 12 points is 60 twips. Rounding gives back the whole
        // number that was set.
        return static_cast<int>(std::lround(f.baselineOffset() * pt / 5));
    });
}
void RichTextBox::setSelCharOffset(int twips) {
    const double fallback = document()->defaultFont().pointSizeF();
    auto share = [&](const QTextCharFormat& f) {
        const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : fallback;
        QTextCharFormat m;
        // The inverse of SelCharOffset: 60 twips at 12 points is 60 * 5 / 12 = 25 percent. Since
        // the share is what is stored, a later change of size scales the offset; at 24 points the
        // same text reads 120 twips.
        m.setBaselineOffset(twips * 5.0 / pt);
        return m;
    };
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        return mergeCurrentCharFormat(share(currentCharFormat()));
    // Each run of one size gets the share of its own size.
    const int start = c.selectionStart(), end = c.selectionEnd();
    // The edit block makes the changes to all runs a single undo step.
    c.beginEditBlock();
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Clips the run to the selection: with 3 to 7 selected, a run covering 0 to 5 is
            // changed from 3 to 5 only.
            const int from = std::max(start, fr.position());
            const int to = std::min(end, fr.position() + fr.length());
            if (from >= to)
                continue;
            QTextCursor part(document());
            part.setPosition(from);
            part.setPosition(to, QTextCursor::KeepAnchor);
            part.mergeCharFormat(share(fr.charFormat()));
        }
    }
    c.endEditBlock();
}

std::optional<RichTextBox::Alignment> RichTextBox::SelAlignment() const {
    std::optional<Alignment> value;
    bool mixed = false;
    forEachBlock(document(), textCursor(), [&](const QTextBlock& b) {
        const Qt::Alignment a = b.blockFormat().alignment();
        const Alignment v = (a & Qt::AlignHCenter)  ? Alignment::Center
                            : (a & Qt::AlignJustify) ? Alignment::Justify
                            : (a & Qt::AlignRight)   ? Alignment::Right
                                                     : Alignment::Left;
        // Each paragraph is compared with the one before it, and mixed stays set once two
        // neighbours differ, so Left, Right, Left is mixed although its ends agree.
        if (value && *value != v)
            mixed = true;
        value = v;
    });
    return mixed ? std::nullopt : value;
}

void RichTextBox::setSelAlignment(Alignment alignment) {
    switch (alignment) {
    case Alignment::Left:
        // AlignAbsolute keeps left and right from being swapped in right-to-left paragraphs.
        return setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    case Alignment::Right:
        return setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    case Alignment::Center:
        return setAlignment(Qt::AlignHCenter);
    case Alignment::Justify:
        return setAlignment(Qt::AlignJustify);
    }
}

std::optional<bool> RichTextBox::SelBullet() const {
    std::optional<bool> value;
    bool mixed = false;
    forEachBlock(document(), textCursor(), [&](const QTextBlock& b) {
        const bool v = rtf::isBullet(b);
        if (value && *value != v)
            mixed = true;
        value = v;
    });
    return mixed ? std::nullopt : value;
}

void RichTextBox::setSelBullet(bool on) {
    QTextCursor c = textCursor();
    c.beginEditBlock();
    if (on) {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        lf.setIndent(1);
        c.createList(lf); // every paragraph of the selection becomes an item of the one new list
    } else {
        // Paragraphs leave whatever list they are in, bulleted or not; those in no list are
        // untouched.
        forEachBlock(document(), c, [](const QTextBlock& b) {
            QTextList* list = b.textList();
            if (!list)
                return;
            // Taken out of its list, a paragraph would keep the list's indent as its own: it goes back to
            // the indent it had, as the written document has it.
            const int indent = b.blockFormat().indent();
            list->remove(b);
            QTextBlockFormat f = b.blockFormat();
            f.setIndent(indent);
            QTextCursor(b).setBlockFormat(f);
        });
    }
    c.endEditBlock();
}

// Counts from 0 in lines as laid out, wrapped ones included, by walking the blocks from the start.
// With blocks of 3 and 1 lines before it, the second line of the target block is 3 + 1 + 1 = 5.
int RichTextBox::GetLineFromChar(int position) const {
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const QTextBlock target = document()->findBlock(std::clamp(position, 0, document()->characterCount() - 1));
    int line = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b); // lays the block out if it is not yet
        if (b == target) {
            const QTextLine l = b.layout()->lineForTextPosition(position - b.position());
            return line + (l.isValid() ? l.lineNumber() : 0);
        }
        // A block without any laid-out line still counts as one.
        line += std::max(1, b.layout()->lineCount());
    }
    return line;
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source->hasHtml())
        return QTextEdit::insertFromMimeData(source);
    QTextDocument pasted;
    pasted.setHtml(source->html());
    QTextDocument kept;
    // The trip through RTF reduces the paste to what the writer and reader carry, so it looks at
    // once as it would after being stored and loaded. What read returns is ignored here; notKept_
    // still speaks of the last setTextRTF.
    rtf::read(rtf::write(pasted), kept);
    textCursor().insertFragment(QTextDocumentFragment(&kept));
    ensureCursorVisible();
}

namespace {
bool isCtrlTab(const QKeyEvent* k) {
    // The keypad flag is ignored, but any further modifier, such as Shift or Alt, makes it a
    // different key.
    return k->key() == Qt::Key_Tab && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}
} // namespace

// Ctrl+Tab belongs to the box before the window area, which would switch windows with it.
bool RichTextBox::event(QEvent* e) {
    // Accepting the override makes Qt deliver the key as an ordinary press, which keyPressEvent
    // then types. A locked box does not claim it, so the key stays a shortcut there.
    if (e->type() == QEvent::ShortcutOverride && !isReadOnly() && isCtrlTab(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QTextEdit::event(e);
}

void RichTextBox::keyPressEvent(QKeyEvent* e) {
    if (!isReadOnly() && isCtrlTab(e)) {
        textCursor().insertText(QStringLiteral("\t"));
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void RichTextBox::selectionMoved() {
    const QTextCursor c = textCursor();
    if (c.anchor() == lastAnchor_ && c.position() == lastPosition_)
        return;
    // Stored before the signal, so that a handler which moves the caret and so re-enters here is
    // compared with the current state.
    lastAnchor_ = c.anchor();
    lastPosition_ = c.position();
    emit SelChange();
}

} // namespace ui
