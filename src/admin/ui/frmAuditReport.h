#pragma once

#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

// The report dialog behind the Reports menu: the audit, summary and income reports of a period, for one
// of the user's revenue codes or all of them, previewed in the report viewer.
class frmAuditReport : public ui::Form<frmAuditReport> {
    Q_OBJECT
  public:
    frmAuditReport();

    // Opens the dialog afresh for a report family ("Audit", "Summary", "Income_Detailed",
    // "Income_Summary") and shows it modally; returns when it has closed (and the report's viewer too).
    static void ShowFor(const QString& settingType, QWidget* owner = nullptr);

    QGroupBox* Frame1;
    QLabel* lblReportDate;
    std::array<ui::DatePicker*, 2> dtpPeriod{}; // (0) the start, (1) the end
    QLabel* lblTo;
    QLabel* lblCategory;
    QRadioButton* optSingle;
    QRadioButton* optAll;
    QLabel* lblRevenueID;
    QLineEdit* txtRevenueID;
    QPushButton* cmdRevenueSearch;
    QLabel* lblDescription;
    QLineEdit* txtDescription;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Set before the dialog opens (ShowFor does).
    void setSettingType(const QString& settingType) { settingType_ = settingType; }
    QString SettingType() const { return settingType_; }
    // "A" all revenues, "B" one.
    QString Scope() const { return scope_; }

    // The opening steps: the server's date into both pickers as their latest date, "All Revenues", the
    // caption; the income reports start at "Single Revenue", the only scope they have.
    void OpenAfresh();

    void optSingle_Click();
    void optAll_Click();
    void txtRevenueID_KeyPress(int& KeyAscii);
    void txtRevenueID_Change();
    void cmdRevenueSearch_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // What the revenue search's Select hands over: the code and name of the chosen revenue.
    void RevenueSelected(const QString& revenueId, const QString& revenueName);

  private:
    QString settingType_;
    QString scope_;
    QDate serverDate_;
};
