/*
 * Reads the loader's files from a directory on disk and reports failures as results with a reason.
 * Read checks the kind and size of a file before it opens it, so a folder or an oversized file
 * costs no memory. Names lists a folder for the caller to read one by one.
 */
#include "content/DataFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

class DirectoryFiles final : public DataFiles {
 public:
  explicit DirectoryFiles(fs::path root) : root_(std::move(root)) {}

  Found Read(const std::string& relative, uintmax_t most, std::string& text, std::string& why) const override {
    const fs::path path = root_ / relative;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, because a missing file may set ec too and would then count as unusable.
    if (status.type() == fs::file_type::not_found) return Found::missing;
    auto cannot = [&](std::string reason) {
      why = std::move(reason);
      return Found::unusable;
    };
    if (ec) return cannot(ec.message());
    if (status.type() == fs::file_type::directory) return cannot("it is a directory");
    if (status.type() != fs::file_type::regular) return cannot("not a regular file");
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return cannot(ec.message());
    // The shift turns bytes into whole MiB: 1048576 shows as 1.
    if (size > most) return cannot("larger than " + std::to_string(most >> 20) + " MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) return cannot(std::strerror(errno));
    text.assign(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.bad()) return cannot(std::strerror(errno));
    // Keeps just the bytes that arrived, in case the file shrank after its size was taken.
    text.resize(static_cast<size_t>(in.gcount()));
    return Found::text;
  }

  std::vector<std::string> Names(const std::string& folder) const override {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing folder sets ec at once, so the loop is skipped and the list stays empty.
    for (fs::directory_iterator it(root_ / folder, ec), end; !ec && it != end; it.increment(ec))
      names.push_back(it->path().filename().string());
    return names;
  }

 private:
  fs::path root_;
};

}  // namespace

std::unique_ptr<DataFiles> DataFiles::Directory(fs::path root) { return std::make_unique<DirectoryFiles>(std::move(root)); }
