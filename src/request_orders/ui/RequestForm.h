#pragma once

#include <QString>

namespace ui {
class CheckList;
class FlexGrid;
} // namespace ui

// What the request dialogs (the remarks dialog, the examination pickers and the department request
// grid) use of the diagnostic request form that opens them: the patient's ID number and room, the order
// list, the profile grid and two of its lists. The request form registers itself while it is loaded;
// tests register an opener of their own.
namespace request_orders {

class RequestForm {
  public:
    virtual ~RequestForm() = default;
    // txtId: the admission or out-patient visit (ends in "B") of the form's patient.
    virtual QString IdNumber() const = 0;
    // txtRoom: the admission's room, or "OPD" / "ER/OPD" for a visit.
    virtual QString Room() const = 0;
    // The room class the prices of the form's patient follow, read when the form loaded that patient.
    virtual QString RoomClassID() const = 0;
    // mshflexOrders: the order list (20 columns, one header row, always at least one data row).
    virtual ui::FlexGrid& Orders() = 0;
    // mshflexProfileList: the members of the ordered laboratory profiles.
    virtual ui::FlexGrid& ProfileList() = 0;
    // lstListLaboratory and lstListOthers.
    virtual ui::CheckList& LaboratoryList() = 0;
    virtual ui::CheckList& OthersList() = 0;
    // The form's caption, which shows the patient's notes.
    virtual void setNotesCaption(const QString& caption) = 0;
    // Recounts the requests of the order list into its count label.
    virtual void CountRequests() = 0;
};

// The form in use; throws when no request form is open.
RequestForm& requestForm();
bool hasRequestForm();
void setRequestForm(RequestForm* form);
// Forgets the form only when it is the one in use.
void clearRequestForm(RequestForm* form);

// Unticks a line of a sorted check-box list by taking it out and adding its text back, so that it
// returns to its place with an empty box. The line is taken at the index when it stands there, else
// wherever it stands; a line that is not in the list is left alone.
void untickLine(ui::CheckList& list, int index, const QString& line);

} // namespace request_orders
