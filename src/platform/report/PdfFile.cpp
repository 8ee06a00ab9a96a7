#include "platform/report/PdfFile.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QPdfWriter>
#include <QSaveFile>

#include <mutex>

namespace report {

namespace {
std::unique_ptr<QSaveFile> saveFile(const QString& path) {
    return std::make_unique<QSaveFile>(path);
}

std::mutex makerLock;
PdfFile::Maker& maker() {
    static PdfFile::Maker m = &saveFile;
    return m;
}

// What a failure says when the file gave no reason: a write that a file takes only in part (the system
// says nothing of why) is a disk that filled up, but for a rare limit of the file's size.
QString reasonOr(const QString& reason) {
    return reason.isEmpty() || reason == QCoreApplication::translate("QIODevice", "Unknown error")
               ? QStringLiteral("not all of it could be written; the disk may be full")
               : reason;
}
} // namespace

// Hands the writer's bytes on to the file and keeps the first write that the file did not take whole, with
// the file's reason; every write after it fails at once.
class PdfFile::CheckedWrites final : public QIODevice {
  public:
    explicit CheckedWrites(QIODevice& file) : file_(file) { open(QIODevice::WriteOnly); }
    bool Failed() const { return failed_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        if (failed_)
            return -1;
        if (file_.write(data, len) != len) {
            failed_ = true;
            setErrorString(reasonOr(file_.errorString()));
            return -1;
        }
        return len;
    }

  private:
    QIODevice& file_;
    bool failed_ = false;
};

PdfFile::Maker PdfFile::setMaker(Maker m) {
    std::lock_guard<std::mutex> hold(makerLock);
    Maker before = std::move(maker());
    maker() = m ? std::move(m) : Maker(&saveFile);
    return before;
}

PdfFile::PdfFile(QString path) : path_(std::move(path)) {}

PdfFile::~PdfFile() = default;

bool PdfFile::Open() {
    {
        std::lock_guard<std::mutex> hold(makerLock);
        file_ = maker()(path_);
    }
    if (!file_->open(QIODevice::WriteOnly)) {
        error_ = reasonOr(file_->errorString());
        file_.reset();
        return false;
    }
    checked_ = std::make_unique<CheckedWrites>(*file_);
    writer_ = std::make_unique<QPdfWriter>(checked_.get());
    return true;
}

QPdfWriter& PdfFile::Writer() {
    return *writer_;
}

bool PdfFile::Commit() {
    if (!file_)
        return false;
    writer_.reset();
    bool kept = false;
    if (checked_->Failed())
        error_ = checked_->errorString();
    else if (!file_->commit()) // the bytes the file held back are written now, and may fail
        error_ = reasonOr(file_->errorString());
    else
        kept = true;
    checked_.reset();
    file_.reset(); // uncommitted, it takes its unfinished file with it
    return kept;
}

} // namespace report
