#pragma once

#include "platform/components/PickList.h"
#include "platform/ui/Form.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace components {

// The components' pick list: a search box over a list. Typing narrows the list, the arrow keys move
// through it, Enter or a double-click chooses the current row and Esc leaves without a choice.
class frmPickList : public ui::Form<frmPickList> {
    Q_OBJECT
public:
    frmPickList();

    // Fills the window for the request: caption, columns and the rows for its search text.
    void Open(const PickListRequest& request);
    // The code chosen during this showing; nothing until a row is chosen.
    const std::optional<QString>& Chosen() const { return chosen_; }

    void Refill();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* lblSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::FlexGrid* grdList = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void txtSearch_KeyDown(int& KeyCode, int Shift);
    void moveRow(int step);

    PickListRequest request_;
    std::optional<QString> chosen_;
};

// Makes these windows the components' pick lists (at start-up, and in tests).
void installPickLists();

} // namespace components
