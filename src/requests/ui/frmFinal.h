#pragma once

#include "platform/ui/Form.h"
#include "request_orders/ui/RequestForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <array>

namespace ui {
class CheckList;
class FlexGrid;
} // namespace ui

// The diagnostic request form: staff order examinations for one patient by ticking them in the
// laboratory, x-ray, ultrasound and other-department lists (or in the pickers and the department
// request grid these open); every ordered examination becomes one row of the order list. The second
// page shows the patient's processed, pending and resulted requests; a pending one can be cancelled.
// The patient list opens it with the hospital number in txtPno and the admission or visit in txtId.
class frmFinal : public ui::Form<frmFinal>, public request_orders::RequestForm {
    Q_OBJECT
  public:
    frmFinal();
    ~frmFinal() override;

    // Opens the form for a patient as the patient list does: the two numbers, the first page, shown
    // modeless (which activates it and loads the patient).
    static void OpenFor(const QString& hospNum, const QString& idNum);

    // The patient header.
    QGroupBox* frame3; // "Patient Info"
    QGroupBox* Frame1; // "Hospital Info"
    QLineEdit *txtLastName, *txtFirstName, *txtMiddleName, *txtSex, *txtStatus, *txtDob, *txtAge, *txtAddress;
    QLineEdit *txtId, *txtPno, *txtRoom, *txtDateAdmitted, *txtAttendingDr, *txtCompanyName;

    QTabWidget* SSTab1;
    // Page 0, "Send Request".
    QGroupBox* frame2; // "Common Diagnostic Exams"
    ui::CheckList *lstListLaboratory, *lstListXray, *lstListUltra, *lstListOthers;
    ui::FlexGrid* mshflexOrders;
    ui::FlexGrid* mshflexProfileList; // hidden
    QLabel* lblTotalRequests;
    QPushButton *cmdSave, *cmdDelete, *cmdExit;
    QPushButton *cmdLabMore, *cmdXrayMore, *cmdUltraMore;
    QFrame* pctMeter;
    QProgressBar* ProgressBarMeter;
    QLabel* lblMeter;
    // Page 1, "Activity Requests": 0 processed, 1 pending, 2 with results.
    std::array<ui::FlexGrid*, 3> mshflexProcessed;
    std::array<QLabel*, 3> imgRequest;

    // The set-up and reset: empty order list and profile grid, the eleven lists filled afresh.
    void Form_Initialize();
    // Loads the patient of txtPno and txtId: header, room class, request history and notes.
    void LoadPatientInfo();
    // Loads the three request history grids.
    void Get_CanPenProc();
    // Whether a patient is loaded (the admission or visit was found).
    bool PatientLoaded() const { return patientLoaded_; }

    // The list clicks of the laboratory, x-ray and ultrasound lists.
    void lstListLaboratory_Click();
    void lstListXray_Click();
    void lstListUltra_Click();
    void CheckCodeInOrders();
    void RemoveCodeFromOrders();
    // Removing an order row (double-click, or the Delete button).
    void mshflexOrders_DblClick();
    void cmdDelete_Click();
    void cmdExit_Click();

    // Sends the order list to the nursing stations' log-book (after the account, discharge, list and
    // room checks, the requesting doctor and the access code); a save that committed empties the list.
    void cmdSave_Click();
    // Writes the order list in one transaction; false (after telling the user) when nothing was saved.
    bool SaveRequests();
    // Sets Module1.PatientTransferred: the patient is no longer in the room the form shows.
    void CheckPatientTransfer();
    // Whether the patient's account is closed, after telling the user; the admission or visit is the
    // form's own, by the form's patient-type rule.
    bool IsAccountClosed();

    // Other departments and the search buttons.
    void lstListOthers_Click();
    void cmdLabMore_Click();
    void cmdXrayMore_Click();
    void cmdUltraMore_Click();
    // A double-click on a history grid: the pending one cancels its current request; all reload.
    void mshflexProcessed_DblClick(int Index);

    // What tells the laboratory, x-ray and ultrasound lists apart.
    struct ListSpec;

    // What the list clicks keep from one click to the next.
    QString CurrentExamCode;
    QString CurrentListLine;
    bool ExamInOrders = false;

    // request_orders::RequestForm
    QString IdNumber() const override;
    QString Room() const override;
    QString RoomClassID() const override;
    ui::FlexGrid& Orders() override;
    ui::FlexGrid& ProfileList() override;
    ui::CheckList& LaboratoryList() override;
    ui::CheckList& OthersList() override;
    void setNotesCaption(const QString& caption) override;
    void CountRequests() override;

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    void listClick(const ListSpec& spec);
    void revertTick(ui::CheckList* list, int index);
    void clearHeader();
    // Empties the order list and every examination list's ticks (the five pickers that hold ticks are
    // unloaded).
    void resetOrders();
    // The set-up at the form's load and for another patient; a failure is told, not raised.
    void setUpLists();
    void UncheckOtherDepartment();
    void searchButton(int which);
    void openRequestDialog(const QString& caption, const QString& code);
    // The pending request of the current row, cancelled after a question and the access-code box; its
    // number once the cancel has committed, empty when nothing was cancelled.
    QString cancelPendingRequest();
    ui::CheckList* listNamed(const QString& name);

    bool patientLoaded_ = false;
    QString loadedHospNum_, loadedIdNum_; // the patient the orders and ticks belong to
    QString roomClassID_;                 // that patient's room class; other windows keep their own
};
