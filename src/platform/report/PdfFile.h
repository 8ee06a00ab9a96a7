#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPdfWriter;
class QSaveFile;

namespace report {

// A PDF file written whole or not at all: a report's PDF, the output file of a printer that prints to a
// file, a print queue's job. The PDF writer ends as if every write had succeeded whatever its device did,
// so it writes into a QSaveFile through a check of every write, and the file takes its name only when it
// is committed after the last page. Dropped uncommitted (a print stopped, a write or a drawing failed), it
// leaves nothing, and a file of that name that was there before stays as it was.
class PdfFile {
  public:
    // Makes the file that a PDF of the path is written into: a QSaveFile of the path.
    using Maker = std::function<std::unique_ptr<QSaveFile>(const QString& path)>;
    // Puts another maker in place for the files opened after it (an empty one puts the plain QSaveFile
    // back) and returns the one it replaces. Changed only while no PDF is being written.
    static Maker setMaker(Maker maker);

    explicit PdfFile(QString path);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // Makes the file; false when it cannot (ErrorString says why).
    bool Open();
    // The writer that draws into the file, once it is open.
    QPdfWriter& Writer();
    // Once the writer's painter has ended: puts the file in place when every write succeeded. False, and
    // nothing left, when a write failed or the file cannot be put in place (ErrorString says why).
    bool Commit();
    QString ErrorString() const { return error_; }
    const QString& Path() const { return path_; }

  private:
    class CheckedWrites;

    QString path_;
    QString error_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<CheckedWrites> checked_;
    std::unique_ptr<QPdfWriter> writer_; // goes first: it writes into the two above
};

} // namespace report
