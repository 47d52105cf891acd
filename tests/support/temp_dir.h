// Folders for what a test writes, gone when the test is done with them.
#pragma once

#include <string>

namespace e2e {

// A fresh empty folder under $TMPDIR (/tmp when unset), named prefix plus a
// unique suffix, removed with everything in it when the object goes.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // file(name), written with content.
    std::string write(const std::string& name, const std::string& content) const;

  private:
    std::string path_;
};

} // namespace e2e
