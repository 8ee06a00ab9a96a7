#pragma once

#include "platform/text/Money.h"
#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;

namespace ui {
class FlexGrid;
}

// The active professional fees of one doctor; a double-click or Enter picks one and closes the
// dialog, Esc closes it without a pick. The three values outlive the window, so that the opener reads
// the pick after it has closed.
class frmDoctorsFee : public ui::Form<frmDoctorsFee> {
    Q_OBJECT
public:
    frmDoctorsFee();

    static inline QString DoctorCode;
    static inline QString DoctorName;
    static inline Money SelectedDoctorFee;

    // True when the doctor (code trimmed) has at least one active fee.
    static bool SearchRecord();
    void LoadDoctorFees();

    void mshFlexDoctorsFee_DblClick();

    QLabel* lblDoctor = nullptr;
    ui::FlexGrid* mshFlexDoctorsFee = nullptr;
    QGroupBox* fraMessage = nullptr;
    QLabel* lblMsg = nullptr;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;
};
