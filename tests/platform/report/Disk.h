#pragma once

#include "platform/report/PdfFile.h"

#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>

namespace reporttest {

// The disk that every PDF file made while it lives is written to (a report's PDF, a printer's output
// file, a print queue's job): each file takes its first `room` bytes and no more, as a disk that fills up
// part way; it counts the bytes they took.
class Disk {
  public:
    enum class Fails {
        AtAWrite,    // the write that meets the end takes what is left, and the next one fails
        AtTheCommit, // the bytes are held back and every write seems to pass: the file fails as it is closed
    };
    explicit Disk(qint64 room = std::numeric_limits<qint64>::max(), Fails how = Fails::AtAWrite)
        : before_(report::PdfFile::setMaker([room, how, used = used_](const QString& path) {
              ++used->files;
              return std::unique_ptr<QSaveFile>(std::make_unique<File>(path, room, how, *used));
          })) {}
    ~Disk() { report::PdfFile::setMaker(before_); }
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    // The files begun on the disk, and the bytes they took.
    int Files() const { return used_->files; }
    qint64 Bytes() const { return used_->bytes; }

  private:
    struct Used {
        std::atomic<int> files{0};
        std::atomic<qint64> bytes{0};
    };
    class File final : public QSaveFile {
      public:
        File(const QString& path, qint64 room, Fails how, Used& used)
            : QSaveFile(path), room_(room), how_(how), used_(used) {}

      protected:
        qint64 writeData(const char* data, qint64 len) override {
            const qint64 take = full_ ? 0 : std::min(len, room_);
            room_ -= take;
            used_.bytes += take;
            if (take == len)
                return QSaveFile::writeData(data, len);
            full_ = true;
            if (how_ == Fails::AtTheCommit) {
                cancelWriting();
                return len;
            }
            if (take > 0)
                return QSaveFile::writeData(data, take);
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }

      private:
        qint64 room_;
        Fails how_;
        Used& used_;
        bool full_ = false;
    };

    std::shared_ptr<Used> used_ = std::make_shared<Used>();
    report::PdfFile::Maker before_;
};

} // namespace reporttest
