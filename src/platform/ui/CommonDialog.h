#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace ui {

// The font and colour dialogs as one object that keeps what the user chose between uses, so that what
// one dialog sets stays for the other. Both are shown modally through the dialogs service. The font
// dialog has no colour box: it hands back the colour the object holds, which the colour dialog sets.
class CommonDialog {
  public:
    static constexpr long cdlCancel = 32755;

    explicit CommonDialog(QWidget* owner = nullptr) : owner_(owner) {}

    // With CancelError on, Cancel raises db::Error cdlCancel; off, Cancel returns with nothing changed.
    bool CancelError = false;
    int Flags = 0;

    QString FontName = QStringLiteral("MS Sans Serif");
    double FontSize = 8.25;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    QColor Color = Qt::black;

    void ShowFont();
    void ShowColor();

  private:
    void cancelled() const;
    QWidget* owner_;
};

} // namespace ui
