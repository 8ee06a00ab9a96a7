#pragma once

#include "platform/ui/Form.h"
#include "results/ResultList.h"

#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace ui {
class FlexGrid;
}

// The result list ("Result Entry - Select Patient"): a child window of the main window listing, for the
// user's revenues, the charges and paid cash assessments awaiting a result (mode "Entry") or the results
// already written (any other mode), and opening the result window that fits the chosen row.
class frmResultEntry : public ui::Form<frmResultEntry> {
    Q_OBJECT
  public:
    frmResultEntry();

    // Sets the mode and shows the list: loaded afresh when it was closed, otherwise brought to the front
    // as it is (the next Search lists in the new mode; until then its rows open as they were listed).
    static void ShowMode(const QString& mode);

    QString Mode;

    QLabel* Label4 = nullptr;
    QComboBox* cmbRevenues = nullptr;
    QComboBox* cboSearchBy = nullptr;
    QLineEdit* txtTextSearch = nullptr;
    QPushButton* tlbbtnSearch = nullptr;
    QLabel* lblMode = nullptr;
    ui::FlexGrid* mfgrdPatient = nullptr;
    QWidget* fraButtons = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadData();
    void FormatPatientGrid();
    void LoadRevenueList();
    void Search();

    void tlbbtnSearch_Click();
    void txtTextSearch_KeyPress(int& KeyAscii);
    void cmbRevenues_Click();
    void cboSearchBy_Click();
    void cmdRefresh_Click();
    void cmdProcess_Click();
    void mfgrdPatient_DblClick();
    void cmdClose_Click();

    // The revenue codes behind the combo's entries, in the same order.
    const std::vector<results::Revenue>& Revenues() const { return revenues_; }
    QString SearchKind() const { return searchKind_; }
    // True while the rest of a long list is still being read.
    bool ReadingRows() const { return pending_ != nullptr; }

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

  private:
    void placeForRestore();
    void appendRows(const std::vector<QStringList>& rows, const std::vector<QString>& lines);
    void readRest();
    std::unique_ptr<results::ListRows> pending_; // the rest of the list, read while the program is idle
    std::vector<QString> lines_; // the cash-assessment line behind each grid row (from row 1), or empty
    std::vector<results::Revenue> revenues_;
    QString listMode_; // the mode the rows shown were read in
    QString searchKind_ = QStringLiteral("3");
    bool maximizedOnce_ = false;
    bool refused_ = false;
    static inline QString openingMode_;
};
