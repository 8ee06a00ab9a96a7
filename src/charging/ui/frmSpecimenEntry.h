#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

// "Specimen Entry": settles the specimen of one laboratory examination in Module1.ChargeSpecimenID.
// One specimen is taken without showing anything; with several the caller shows the window and the
// user double-clicks one.
//   frmSpecimenEntry::get().ItemID = code;
//   frmSpecimenEntry::get().LoadData();
//   if (frmSpecimenEntry::get().Morethan1()) frmSpecimenEntry::get().Show(ui::vbModal);
class frmSpecimenEntry : public ui::Form<frmSpecimenEntry> {
    Q_OBJECT
public:
    frmSpecimenEntry();

    // The laboratory examination whose specimens are listed.
    QString ItemID;
    // Whether the last load found two or more specimens (the caller then shows the window).
    bool Morethan1() const { return morethan1_; }
    // Always empty: the choice is in Module1.ChargeSpecimenID.
    QString SpecimenID() const { return specimenID_; }

    // Empties the choice, lists the examination's specimens and takes a single one at once.
    void LoadData();
    void Grid_Init();

    void grdSpecimen_DblClick();
    void txtSpecimen_Change();
    void cmdSearch_Click();
    void cmdEnter_Click();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtSpecimen = nullptr;
    QPushButton* cmdSearch = nullptr;
    ui::FlexGrid* grdSpecimen = nullptr;
    QPushButton* cmdEnter = nullptr;

protected:
    void Form_Load() override;

private:
    void showList();

    bool morethan1_ = false;
    QString specimenID_;
};
