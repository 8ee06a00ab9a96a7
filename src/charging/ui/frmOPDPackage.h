#pragma once

#include "platform/ui/Form.h"

#include <array>

class ChargeEntryOpener;
class QLabel;
class QPushButton;
class QToolButton;

namespace ui {
class FlexGrid;
}

// "GENERIC PACKAGE": the charge packages, their items marked used or not used, and Accept, which adds
// the used items as rows to the entry grid of the window that opened the dialog.
//   frmOPDPackage::get().Opener = this;            // the charge, assessment or receivable window
//   frmOPDPackage::get().ChargesType = "Post Charges";
//   frmOPDPackage::get().Show(ui::vbModal);
class frmOPDPackage : public ui::Form<frmOPDPackage> {
    Q_OBJECT
public:
    frmOPDPackage();

    // The window whose grid and total Accept fills.
    ChargeEntryOpener* Opener = nullptr;
    // The grid Accept fills (the opener's entry grid).
    ui::FlexGrid* SourceGrid() const;
    // A grid that receives the items marked not used ("Post Charges" layout only); none by default.
    ui::FlexGrid* PackageGrid = nullptr;
    // "Post Charges" lays rows out for the charge window; anything else for the assessment layout.
    QString ChargesType;

    // Fills the item list with the package's items, settling the laboratory items' specimens.
    void LoadPackageItems(const QString& packageCode);
    // True when every item is marked not used.
    bool NoItemSelected() const;

    void mshflexPackage_Click();
    void mshflexPackageItems_Click();
    void cmdOption_Click(int Index);
    void imgLegend_Click(int Index);

    ui::FlexGrid* mshflexPackage = nullptr;
    ui::FlexGrid* mshflexPackageItems = nullptr;
    std::array<QLabel*, 3> lblInfo{};
    QLabel* lblGross = nullptr;
    std::array<QPushButton*, 2> cmdOption{};
    std::array<QToolButton*, 3> imgLegend{};

protected:
    void Form_Load() override;

private:
    void Accept();
    void drawPackageRows(int chosenRow);
    void drawItemRow(int row);
    QString markOf(int row) const;

    QString packageCode_;
};
