// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qb::test {

// Gives a test its own directory and builds paths inside it. The constructor has mkdtemp create
// the directory and stores the name; if that fails the stored path stays empty, which Valid()
// reports and the destructor takes as nothing to remove. It cannot be copied, since two owners
// would both delete the same directory.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorble-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp replaces the six X's in place, so it needs a writable buffer that ends in a NUL.
    buf.push_back('\0');
    if (mkdtemp(buf.data())) _path = buf.data();
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  bool Valid() const { return !_path.empty(); }
  const std::string& Path() const { return _path; }
  std::string operator/(const std::string& name) const { return _path + "/" + name; }

  // Files in the folder whose names start with `prefix`.
  std::vector<std::string> Matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(_path)) {
      std::string name = e.path().filename().string();
      if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(name);
    }
    // directory_iterator promises no order; sorting makes indexes into the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::string _path;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace qb::test
