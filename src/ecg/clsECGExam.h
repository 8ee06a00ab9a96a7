#pragma once

#include <QString>

// One examination of the other-revenue master file, by its code. Every property is empty until a
// search finds the examination, and again after a search that finds none.
class clsECGExam {
public:
    // Reads the examination of that code (used as given) on the program's connection; a database
    // error reaches the caller.
    void Search(const QString& key);

    const QString& ExamID() const { return examID_; }
    const QString& Exam() const { return exam_; }
    const QString& RecordStatus() const { return recordStatus_; }

private:
    QString examID_, exam_, recordStatus_;
};
