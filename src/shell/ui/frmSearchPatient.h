#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>

#include <array>

// The patient list ("Patient Search"): a child window of the main window where the user finds a
// patient by type and last name, hospital number or admission number, selects one for the whole
// program and opens the patient's request form.
class frmSearchPatient : public ui::Form<frmSearchPatient> {
    Q_OBJECT
  public:
    frmSearchPatient();

    // Runs the search with the chosen option and the three boxes and refills the list.
    void LoadPatientData();
    // True when the out-patient visit exists and its account number is its hospital number.
    bool CheckCash(const QString& idNum);

    QLabel* Label2;
    std::array<QRadioButton*, 3> optPatientType;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    std::array<QLineEdit*, 3> txtSearch;
    QPushButton* cmdSearch;
    QPushButton* cmdClose;
    QPushButton* cmdNewRegistration;
    ui::ListView* ListView1;
    QMap<QString, QIcon> ImageList2;

    // Handlers of the window's events.
    void optPatientType_Click(int Index);
    void txtSearch_GotFocus(int Index);
    void txtSearch_KeyPress(int Index, int& KeyAscii);
    void cmdSearch_Click();
    void cmdClose_Click();
    void cmdNewRegistration_Click();
    void ListView1_Click();
    void ListView1_DblClick();
    void ListView1_KeyPress(int& KeyAscii);
    void ListView1_ColumnClick(int Column);

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString lastPatientType_ = QStringLiteral("I");
    bool maximizedOnce_ = false;
    void placeForRestore();
};
