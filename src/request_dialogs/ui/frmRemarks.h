#pragma once

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace ui {
class FlexGrid;
}

// The remarks dialog ("Remarks Entry"): asks, for one examination being added to an order list, its
// priority, remarks, specimen, morning pick-up, portable machine and reason of the procedure, and
// leaves the answers in Module1 (ExamStat, ExamRemarks, ExamSpecimenID, AMPickUp, UsePortable,
// ProcedureReason; RemarksCancelled after Esc). Its Enter also stores the patient's transplant and
// dialysis marks for the request form's patient and reads them back.
class frmRemarks : public ui::Form<frmRemarks> {
    Q_OBJECT
  public:
    frmRemarks();

    // Set by the caller before the dialog is touched; they outlive the dialog. Enter empties both.
    static inline QString DeptID;
    static inline QString ExamID; // the laboratory examination ("LB" only)

    // Asks for one examination of the department (for "LB" with its examination code): sets DeptID
    // (and ExamID), loads the dialog, closes the specimen row for every other department, shows it
    // modally and returns whether the user accepted with Enter. After Esc the cancelled mark is cleared
    // again and false comes back.
    static bool Ask(const QString& deptCode, const QString& labExamCode = {}, QWidget* owner = nullptr);

    QLabel* lblExam;
    std::array<QRadioButton*, 2> Option1; // 0 Routine, 1 Stat
    QCheckBox* chkAMPickUp;
    QFrame* fraSpecimen;
    std::array<QLabel*, 2> lblSpecimen; // 0 the caption, 1 the chosen specimen
    QPushButton* cmdSpecimen;
    QCheckBox* chkPortable;
    std::array<QLabel*, 2> lblRemarks;
    QPlainTextEdit* txtRemarks;
    QPlainTextEdit* txtReason;
    QPushButton* Command1;
    QFrame* Picture1; // the specimen list panel
    QLabel* lblHeading;
    ui::FlexGrid* mshflexSpecimen;
    QLabel* lblLBExamID; // hidden: the laboratory examination, for the stat rule

    // The specimen look-up: the description to show, and the code in strExamSpecimenID (and in
    // Module1.ExamSpecimenID): "None" and "0" without specimens, empty with several.
    QString Get_Lab_Exam_Specimen(const QString& strExamID, QString& strExamSpecimenID);

    void Option1_Click(int Index);
    void chkAMPickUp_Click();
    void cmdSpecimen_Click();
    void mshflexSpecimen_Click();
    void Command1_Click();
    void Form_Click();
    void Form_KeyPress(int& KeyAscii);

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    void resetSpecimenGrid();
};

// Presets the priority of a laboratory examination in the remarks dialog from its stat flag and the
// server's day and time.
void SetStatOption(const QString& labExamCode, frmRemarks& dialog);
