#pragma once

#include "ward_requests/ui/RequestEntryWindow.h"

// The supply request window: the user types the supplies requested for a patient from the central
// supply room, one per row; each code, typed or picked from the list of supplies, is looked up (by
// generic name where the hospital requests so), checked against the stock and the patient's earlier
// requests, and given a quantity and remarks. "&Save" sends every complete row to the nursing stations'
// log-book, "&Cancel" sends nothing, "&Delete" removes a row.
class frmCSEntry : public ward_requests::RequestEntryWindow<frmCSEntry> {
    Q_OBJECT
  public:
    frmCSEntry();

    // Opens the window modally, without an owner, for the patient, which is the window's own from then on.
    static void Open(const SelectedPatient& patient);

    // The columns the editor skips. They outlive the window: once a code has been looked up, Item
    // Description, Frequency and Amount are skipped in every later opening too.
    static inline ward_requests::SkippedColumns SkippedCols{};
    // Whether codes are requested by generic name; taken from the hospital record at every Enter.
    bool UseGeneric = false;

  protected:
    void Form_Load() override;

  private:
    bool EnterStep(int col) override;
    bool EnterCode();
    // The look-up's steps on the code in `text`; false when one refused it (the key press ends).
    bool Search(const QString& text);
    bool InactiveCheck(QString& text);
    bool DuplicateCheck(const QString& text, const QString& message);
    bool EarlierRequestCheck(const QString& text);
    bool PostedTodayCheck(const QString& text);
    void FillFound(const QString& text); // the cells of the item that the search found
    void ItemFill(const QString& text);
    void PrnFill(const QString& text);
    void GenericFill(const QString& text);
    void Save() override;
};
