#pragma once

#include "platform/ui/Form.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace ui {
class FlexGrid;
}
namespace ward_requests {
class PendingRows;
}

// The "Pending Requests" list: the ward requests still waiting for the user's departments. From it a
// request is revoked or its form printed, or a patient's requests are handed to Post Charges.
// Modeless, without owner; one instance.
class frmNursingRequest : public ui::Form<frmNursingRequest> {
    Q_OBJECT
  public:
    frmNursingRequest();
    ~frmNursingRequest() override;

    QFrame* fraBand;
    QLabel* lblTitle;
    QLabel* imgBand;
    QLabel* lblInstruction;
    ui::FlexGrid* grdRequest;
    QPushButton* cmdRefresh;
    QPushButton* cmdClose;
    QPushButton* cmdCancel;
    QPushButton* Command1;
    QPushButton* cmdProcess;

    // Fills the list afresh: the first screens at once, the rest of a long list while the program is idle.
    void LoadPendingRequests();
    // Whether rows of the list are still being read (or, after a Refresh, read afresh).
    bool readingRows() const { return pending_ != nullptr; }
    // Hands the patient of the current row, with the patient's pending requests, to Post Charges.
    void ProcessRequest();
    void LoadExam(const QString& idNum, const QString& stationID, const QString& doctorID);
    QString Get_AccountNum(const QString& idNum, const QString& patientType);

    void grdRequest_Click();
    void grdRequest_KeyPress(int& KeyAscii);
    void grdRequest_KeyDown(int KeyCode);
    void grdRequest_DblClick();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdCancel_Click();
    void Command1_Click();
    void cmdProcess_Click();

  protected:
    void Form_Load() override;
    void Form_Resize() override;

  private:
    // The current row when it is one of the list's requests; 0 when the list has none.
    int dataRow() const;
    QString cell(int row, int col) const;
    // Adds the next part of a long list, while the program is idle.
    void readRest();
    // Whether the hand-over under way has unloaded or loaded Post Charges.
    bool chargeWindowReplaced_ = false;
    // The rest of the list still being read.
    std::unique_ptr<ward_requests::PendingRows> pending_;
    // Data rows read by the last load; while it reads the rest after a Refresh, the rows after them
    // still hold the list before.
    int freshRows_ = 0;
};
