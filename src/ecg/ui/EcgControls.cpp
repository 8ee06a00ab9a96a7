#include "ecg/ui/EcgControls.h"

#include "core/Module1.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace ecg::controls {

QLabel* label(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* l = new QLabel(caption, parent);
    ui::place(l, left, top + 30, width, BoxHeight - 30);
    return l;
}

QLineEdit* box(QWidget* parent, int left, int top, int width) {
    auto* b = new QLineEdit(parent);
    ui::place(b, left, top, width, BoxHeight);
    return b;
}

QLineEdit* locked(QWidget* parent, int left, int top, int width) {
    QLineEdit* b = box(parent, left, top, width);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

QPushButton* picker(QWidget* parent, int left, int top) {
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    ui::place(b, left, top, 375, BoxHeight);
    return b;
}

void captionStyle(QGroupBox* frame, const QColor& colour, const QFont& font) {
    const QFont plain = frame->font();
    const QPalette colours = frame->palette();
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setFont(plain);
        child->setPalette(colours);
    }
    frame->setFont(font);
    QPalette caption = colours;
    caption.setColor(QPalette::WindowText, colour);
    frame->setPalette(caption);
}

const Vistrel::clsDoctor* pickDoctor(const QString& text, bool bySearchMode) {
    if (!Module1.CodeSearch)
        throw db::Error(91, QStringLiteral("ECG"), QStringLiteral("Object variable or With block variable not set"));
    Vistrel::clsCodeSearch& search = *Module1.CodeSearch;
    if (bySearchMode)
        search.SearchMode = true;
    if (!search.SearchListing(text, Vistrel::csDoctor))
        return nullptr;
    return &search.DoctorRecord;
}

void showFixedChild(ui::FormBase* w) {
    w->ShowAsMdiChild();
    if (QMdiSubWindow* sub = w->mdiSubWindow()) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        sub->adjustSize();
        sub->setFixedSize(sub->size());
        sub->show();
    }
    moveTopLeft(w);
}

void moveTopLeft(ui::FormBase* w) {
    if (QMdiSubWindow* sub = w->mdiSubWindow())
        sub->move(0, 0);
    else
        w->move(0, 0);
}

} // namespace ecg::controls
