#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTextEdit>

#include <optional>

namespace ui {

// The rich text box: formatted text kept as RTF (TextRTF, through the RTF codec) and formatted at the
// selection by its Sel* members. A Sel* reading is empty when the selection mixes values, and the
// caret's typing format when nothing is selected. Positions count characters, a paragraph's end as one.
class RichTextBox : public QTextEdit {
    Q_OBJECT
  public:
    enum class Alignment { Left, Right, Center, Justify };

    explicit RichTextBox(QWidget* parent = nullptr);

    // The whole content as RTF. Setting it replaces the content (an undo does not bring the old one
    // back), puts the caret at the start, and records what the RTF held that the box could not keep.
    QString TextRTF() const;
    void setTextRTF(const QString& rtf);
    // What the last setTextRTF could not keep ("pictures", "objects", "tables", "footnotes"); saving the
    // content writes it without them.
    QStringList NotKept() const { return notKept_; }

    // A locked box can be read, scrolled and selected but not changed by typing; the program still
    // changes it.
    bool Locked() const { return locked_; }
    void setLocked(bool locked);

    int SelStart() const;
    void setSelStart(int start); // moves the caret there, selecting nothing
    int SelLength() const;
    void setSelLength(int length); // selects that many characters from SelStart
    // The selected text, a paragraph's end as "\r\n" and a line break as "\v". Setting it replaces the
    // selection (or inserts at the caret) in the format of its start, and leaves the caret after it.
    QString SelText() const;
    void setSelText(const QString& text);

    std::optional<bool> SelBold() const;
    void setSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool on);
    std::optional<bool> SelStrikethru() const;
    void setSelStrikethru(bool on);
    std::optional<QColor> SelColor() const;
    void setSelColor(const QColor& color);
    std::optional<QString> SelFontName() const;
    void setSelFontName(const QString& name);
    std::optional<double> SelFontSize() const; // points
    void setSelFontSize(double points);
    // How far the text is raised above the line (negative: lowered), in twips.
    std::optional<int> SelCharOffset() const;
    void setSelCharOffset(int twips);

    // Of the paragraphs the selection touches.
    std::optional<Alignment> SelAlignment() const;
    void setSelAlignment(Alignment alignment);
    std::optional<bool> SelBullet() const;
    void setSelBullet(bool on);

    // The line, counted from 0, that holds the character at that position; lines the box wraps count.
    int GetLineFromChar(int position) const;

  signals:
    // The caret or the selection moved (typing included), once for each change.
    void SelChange();

  protected:
    // Pasted rich text is taken as far as TextRTF keeps it, so that what is shown is what is saved.
    void insertFromMimeData(const QMimeData* source) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    template <class T, class Get>
    std::optional<T> common(Get get) const;
    void selectionMoved();

    bool locked_ = false;
    QStringList notKept_;
    int lastAnchor_ = 0;
    int lastPosition_ = 0;
};

} // namespace ui
