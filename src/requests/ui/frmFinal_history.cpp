// The second page of the request form: the patient's processed, pending and resulted requests, and
// the cancel of a pending one.
#include "requests/ui/frmFinal.h"

#include "core/Module1.h"
#include "core/ui/frmTransaction_UserValidation.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"
#include "requests/RequestHistory.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsRequest.h"

#include <cmath>

namespace {

const char* const Headers[] = {"ITEM DESCRIPTION",  "QTY",          "DEPT",
                               "REQUEST DATE/TIME", "Code",         "REQUESTED BY",
                               "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME",
                               "RESULT BY",         "REMARKS"};
const QString EmptyFormat = QStringLiteral(" |<ITEM DESCRIPTION                                     |QTY|DEPT|<DATE/TIME  "
                                           "                   |<Code");

void layOut(ui::FlexGrid& g, int index) {
    g.Clear();
    g.setRows(2);
    g.setCols(index == 1 ? 13 : 12);
    const int w = ui::pxToTwips(g.width());
    auto part = [w](double d) { return static_cast<int>(std::lround(w / d)); };
    g.setColWidth(0, 1);
    const int c0 = g.ColWidth(0);
    g.setColWidth(1, c0 + 3000);
    g.setColWidth(2, part(13));
    g.setColWidth(3, part(13));
    g.setColWidth(4, c0 + 2000);
    g.setColWidth(5, part(13) + 200);
    g.setColWidth(11, c0 + 3000);
    if (index == 0) {
        g.setColWidth(6, 3000);
        g.setColWidth(7, c0 + 2000);
        g.setColWidth(8, 3000);
        g.setColWidth(9, 0);
        g.setColWidth(10, 0);
    } else if (index == 1) {
        g.setColWidth(6, part(5));
        for (int c = 7; c <= 10; ++c)
            g.setColWidth(c, 0);
        g.setColWidth(12, 1000);
    } else {
        g.setColWidth(6, part(5));
        g.setColWidth(7, c0 + 2000);
        g.setColWidth(8, part(5));
        g.setColWidth(9, c0 + 2000);
        g.setColWidth(10, part(5));
    }
    for (int c = 1; c <= 11; ++c)
        g.setTextMatrix(0, c, QString::fromLatin1(Headers[c - 1]));
}

} // namespace

void frmFinal::Get_CanPenProc() {
    frame3->setEnabled(false);
    ui::DoEvents();
    for (int i = 0; i < 3; ++i)
        layOut(*mshflexProcessed[i], i);

    Obrelan::clsRequest& requests = *Module1.NursingRequests;
    const QString connection = Module1.connection().ConnectionString();
    const QString id = txtId->text();

    ui::FlexGrid& pending = *mshflexProcessed[1];
    const db::Recordset rs = requests.GetRequests(connection, id, QStringLiteral("2"));
    pending.setEnabled(!rs.empty());
    if (!rs.empty())
        pending.bind(rs);

    // Processed requests, then those with results: one row each.
    const std::pair<int, const char*> lists[] = {{0, "1"}, {2, "3"}};
    for (const auto& [index, kind] : lists) {
        ui::FlexGrid& g = *mshflexProcessed[index];
        db::Recordset r = requests.GetRequests(connection, id, QString::fromLatin1(kind));
        if (r.empty()) {
            g.setCols(6);
            g.setFormatString(EmptyFormat);
            g.setRows(2);
            g.setEnabled(false);
            continue;
        }
        g.setEnabled(true);
        const long count = r.RecordCount();
        for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
            ProgressBarMeter->setValue(static_cast<int>((r.AbsolutePosition() + 1) * 100 / count));
            int row = 1;
            if (!g.TextMatrix(1, 1).isEmpty()) {
                g.setRows(g.Rows() + 1);
                row = g.Rows() - 1;
            }
            for (int c = 1; c <= 11; ++c) {
                const QString field = c == 11 ? QStringLiteral("remarks") : QString::fromLatin1(Headers[c - 1]);
                g.setTextMatrix(row, c, r.Fields(field).toString());
            }
        }
    }
    SSTab1->setEnabled(true);
    frame3->setEnabled(true);
}

void frmFinal::mshflexProcessed_DblClick(int Index) {
    // A failure before the cancel has committed, or of a reload without a cancel, is told as the cancel's.
    QString cancelled; // the request number, once its cancel has committed
    try {
        if (Index == 1)
            cancelled = cancelPendingRequest();
        Get_CanPenProc();
    } catch (const std::exception& e) {
        if (cancelled.isEmpty()) {
            ui::MsgBox(QStringLiteral("Error While Canceling Request  ") + ui::errorText(e));
            return;
        }
        // Committed: the request is cancelled whatever failed after, and the message says so.
        ui::MsgBox(QStringLiteral("Request ") + cancelled + QStringLiteral(" was cancelled, but then this error occurred:\n") +
                       ui::errorText(e),
                   ui::vbCritical);
    }
}

QString frmFinal::cancelPendingRequest() {
    // The request of the row double-clicked: the reload when the form is activated again after the
    // access-code box moves the grid back to its first row.
    ui::FlexGrid& pending = *mshflexProcessed[1];
    const QString number = pending.TextMatrix(pending.Row(), pending.Cols() - 1);
    // A blank row (left by a reload that failed) holds no request: nothing to ask or to cancel.
    if (number.trimmed().isEmpty())
        return {};
    if (ui::MsgBox(QStringLiteral("Are you sure you want to Cancel this request?"), ui::vbYesNo + ui::vbQuestion) !=
        ui::vbYes)
        return {};
    for (;;) {
        frmTransaction_UserValidation::get().Show(ui::vbModal);
        if (!Module1.ValidatedUserID.isEmpty())
            break;
        if (ui::MsgBox(QStringLiteral("Entered request(s) will not be save! ") + QStringLiteral("\r\n") +
                           QStringLiteral("Do you want to save and send the request(s)?"),
                       ui::vbYesNo + ui::vbInformation, QStringLiteral("Message")) != ui::vbYes)
            return {};
    }
    if (!requests::CancelPendingRequest(Module1.connection(), number, Module1.ValidatedUserID,
                                        Module1.CurrentUser->employeecode(), txtLastName->text(),
                                        txtFirstName->text())) {
        ui::MsgBox(requests::NotCancelledMessage(number), ui::vbExclamation);
        return {};
    }
    return number.trimmed();
}
