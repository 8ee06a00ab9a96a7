#pragma once

#include "platform/ui/Form.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <map>

namespace ui {
class ListView;
}

// "Discharge Notice": the discharge notices of the working revenue, cleared or not; the user chooses
// the patient to clear. Opened modally from the announcing character's click.
class frmDischargeNotice : public ui::Form<frmDischargeNotice> {
    Q_OBJECT
  public:
    frmDischargeNotice();

    // Results of the last showing; they stay readable after the window has closed, until it opens again.
    static QString IdNum() { return idNum_; }
    static bool Valid() { return valid_; }

    // True when the admission still has pending requests in the working revenue.
    bool CheckPending(const QString& idNum);

    ui::ListView* lvwRequest = nullptr;
    std::map<QString, QIcon> imlStatus; // "clear" and "open"
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* imgClear = nullptr;
    QLabel* imgOpen = nullptr;

    void cmdSelect_Click();
    void cmdClose_Click();
    void lvwRequest_DblClick() { cmdSelect_Click(); }

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    static inline QString idNum_;
    static inline bool valid_ = false;
};
