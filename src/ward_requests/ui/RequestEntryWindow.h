#pragma once

#include "core/SelectedPatient.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "ward_requests/RequestGridRules.h"
#include "ward_requests/ui/RequestEntryGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QRect>

#include <array>
#include <vector>

namespace ward_requests {

// Where a request window puts its controls, in twips, and how it looks.
struct RequestWindowLayout {
    const char* Name;
    const char* Caption;
    Qt::WindowFlags Flags;
    int Width, Height;
    QRect Grid;
    const char* EditorBackground; // a style-sheet colour
    QRect Message;
    std::array<QPoint, 3> Buttons; // Save, Cancel, Delete
    std::array<int, 3> TabOrder;   // the buttons after the editor, by index
};

// What the medicine and supply request windows have alike: the grid, its editor, the prompt line and the
// Save, Cancel and Delete buttons, the grid's routines and the buttons' steps. The window gives its
// layout, its grid's settings and its skipped columns, and its own Enter steps and save.
template <class W> class RequestEntryWindow : public ui::Form<W> {
  public:
    SelectedPatient Patient;

    ui::FlexGrid* mshflexEntry;
    ui::CellEditor* txtEntry;
    QLabel* lblMessage;
    std::array<QPushButton*, 3> cmdMedOption; // 0 Save, 1 Cancel, 2 Delete

    // The grid's routines.
    void PutTextBox(int col, int row) { grid_->PutTextBox(col, row); }
    bool ExcemptCol(int col) const { return grid_->ExcemptCol(col); }
    bool CompleteRow(int row) const { return grid_->CompleteRow(row); }
    void AddRow(int row) { grid_->AddRow(row); }
    void DeleteRow(int row) { grid_->DeleteRow(row); }
    bool Check_Code(const QString& code) const { return grid_->Check_Code(code); }
    bool QualifiedRow(int row) const { return grid_->QualifiedRow(row); }
    int RowCount() const { return grid_->RowCount; }
    double StockOnHand() const { return grid_->StockOnHand; }
    int MaxLen(int col) const {
        return col >= 0 && static_cast<size_t>(col) < grid_->MaxLen.size() ? grid_->MaxLen[static_cast<size_t>(col)]
                                                                            : 0;
    }

    void cmdMedOption_Click(int Index) {
        switch (Index) {
        case 0:
            if (grid_->CommitTyped())
                Save();
            break;
        case 1:
            W::Unload();
            break;
        case 2:
            grid_->DeleteButton();
            break;
        default:
            break;
        }
    }

  protected:
    RequestEntryWindow(const RequestWindowLayout& l, const RequestGridSettings& settings, SkippedColumns& skipped) {
        this->setObjectName(QString::fromLatin1(l.Name));
        this->setWindowTitle(QString::fromLatin1(l.Caption));
        this->setWindowFlags(l.Flags);
        ui::setFont(this, QStringLiteral("Arial"), 8.25);
        ui::setSize(this, l.Width, l.Height);
        this->setFixedSize(this->size());
        ui::centreOnScreen(this);

        mshflexEntry = new ui::FlexGrid(this);
        mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
        ui::place(mshflexEntry, l.Grid.x(), l.Grid.y(), l.Grid.width(), l.Grid.height());
        txtEntry = new ui::CellEditor(mshflexEntry, this);
        txtEntry->setObjectName(QStringLiteral("txtEntry"));
        txtEntry->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: black; }")
                                    .arg(QString::fromLatin1(l.EditorBackground)));
        txtEntry->setFont(ui::makeFont(QStringLiteral("Arial"), 9, true));

        lblMessage = new QLabel(this);
        lblMessage->setObjectName(QStringLiteral("lblMessage"));
        lblMessage->setFont(ui::makeFont(QStringLiteral("Arial"), 9, true));
        lblMessage->setWordWrap(true);
        ui::place(lblMessage, l.Message.x(), l.Message.y(), l.Message.width(), l.Message.height());

        const char* captions[] = {"&Save", "&Cancel", "&Delete"};
        for (int i = 0; i < 3; ++i) {
            QPushButton*& b = cmdMedOption[static_cast<size_t>(i)];
            b = new QPushButton(QString::fromLatin1(captions[i]), this);
            b->setObjectName(QStringLiteral("cmdMedOption%1").arg(i));
            b->setFont(ui::makeFont(QStringLiteral("Arial"), 9));
            ui::place(b, l.Buttons[static_cast<size_t>(i)].x(), l.Buttons[static_cast<size_t>(i)].y(), 1455, 435);
            ui::on(b, &QPushButton::clicked, this, [this, i] { cmdMedOption_Click(i); });
        }
        ui::setCancel(cmdMedOption[1]);
        QWidget* previous = txtEntry;
        for (int i : l.TabOrder) {
            QWidget::setTabOrder(previous, cmdMedOption[static_cast<size_t>(i)]);
            previous = cmdMedOption[static_cast<size_t>(i)];
        }
        QWidget::setTabOrder(previous, mshflexEntry);

        grid_ = new RequestEntryGrid(this, mshflexEntry, txtEntry, lblMessage, settings, skipped);
        grid_->onEnter = [this](int col) { return EnterStep(col); };
    }

    void Form_Load() override {
        grid_->Load();
        txtEntry->setFocus();
    }

    // The window's Enter steps by column; false when the step refused the entry.
    virtual bool EnterStep(int col) = 0;
    // Sends the complete rows; the window closes once they are committed.
    virtual void Save() = 0;

    // The complete rows, in grid order, as the save takes them (Code, Description, Dosage, Quantity,
    // Amount, Remarks, Mark). Save has committed what was typed; the editor shows its cell again.
    template <class Row> std::vector<Row> CompleteRows() {
        grid_->PutBack();
        std::vector<Row> rows;
        const int count = mshflexEntry->Rows() - 1;
        for (int r = 1; r <= count; ++r) {
            if (!CompleteRow(r))
                continue;
            rows.push_back({grid_->Cell(r, colCode), grid_->Cell(r, colDescription), grid_->Cell(r, colDosage),
                            grid_->Cell(r, colQuantity), grid_->RowAmount(r), grid_->Cell(r, colRemarks),
                            grid_->Cell(r, colMark)});
        }
        return rows;
    }

    RequestEntryGrid* grid_;
};

} // namespace ward_requests
