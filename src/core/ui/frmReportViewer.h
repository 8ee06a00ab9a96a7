#pragma once

#include <QWidget>

class QPushButton;

namespace report {
class ReportView;
}

// The report viewer window: the current report previewed (or printed at once), a bar with PRINT and
// Close, and a small button that hides or shows the bar. A new window is made for every report:
// modFunctions::ShowReportViewer shows it modally; a window that shows its own report without waiting
// makes one with Qt::WA_DeleteOnClose, gives CRViewer1 the report (setReportSource, ViewReport), sets
// the caption and calls show().
class frmReportViewer : public QWidget {
    Q_OBJECT
  public:
    explicit frmReportViewer(QWidget* parent = nullptr);
    ~frmReportViewer() override;

    // Set before the window is opened.
    bool ShowGroupTree = false;
    bool DirectPrint = false;

    report::ReportView* CRViewer1 = nullptr;
    QWidget* Toolbar1 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdShow = nullptr;

    // Opening: gives the viewer the current report (running its queries), fits the page width, shows
    // or hides the group tree, and previews the report or prints it at once. Throws report::Error or
    // db::Error when the report cannot be built; the window is then not shown.
    void Form_Load();

    void cmdPrint_Click();
    void cmdClose_Click();
    void cmdShow_Click();
    void Form_Resize();

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Form_Unload();
    void setPrintColour(long bgr);
};
