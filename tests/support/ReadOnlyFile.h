#pragma once

#include <QString>

namespace testsupport {

// Makes a file read-only while it lives, also for the superuser (whom file modes do not stop) where the file
// system can mark a file unchangeable; held() tells whether it could.
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool held() const { return held_; }

  private:
    QString path_;
    bool held_ = false;
    bool immutable_ = false;
};

} // namespace testsupport
