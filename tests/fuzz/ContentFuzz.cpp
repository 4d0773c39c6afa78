// Fuzz target: bytes as one content file (QB_FUZZ_FILE: levels.json, tuning.json,
// store.json or sounds.json) for its loader. Any input must load or be refused with one
// printable line naming the file, and a refused load must leave nothing half-read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "scene/GameContent.h"
#include "tests/scene/ContentProblem.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* why, const std::string& message) {
  std::fprintf(stderr, "fuzz: %s: %s\n", why, message.c_str());
  std::abort();
}

struct Folder {
  fs::path dir;
  qb::GameContent base;  // the tuning defaults and, for the level list, the models it names
  Folder() {
    dir = fs::temp_directory_path() / ("quorble-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    if (std::string(QB_FUZZ_FILE) == "levels.json")
      if (auto problem = ProblemOf(qb::LoadModelContent(QB_FUZZ_MODELS_DIR, base))) Fail("the seed models do not load", *problem);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

std::optional<std::string> Load(const std::string& file, const std::string& dir, qb::GameContent& c) {
  if (file == "levels.json") return ProblemOf(qb::LoadLevelContent(dir, c));
  if (file == "tuning.json") return ProblemOf(qb::LoadTuningContent(dir, c));
  if (file == "store.json") return ProblemOf(qb::LoadStoreContent(dir, c));
  return ProblemOf(qb::LoadSoundContent(dir, c));
}

bool OnePrintableLine(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Folder& f = TheFolder();
  const std::string file = QB_FUZZ_FILE;
  std::ofstream(f.dir / file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  qb::GameContent c = f.base;
  std::optional<std::string> problem = Load(file, f.dir.string(), c);
  if (problem) {
    if (problem->rfind((f.dir / file).string() + ": ", 0) != 0) Fail("the message does not start with the file", *problem);
    if (!OnePrintableLine(*problem)) Fail("the message is not one printable line", *problem);
    // Nothing of a refused list may be kept.
    if ((file == "levels.json" && !c.levels.empty()) || (file == "store.json" && !c.storeItems.empty()) ||
        (file == "sounds.json" && !c.sounds.empty()))
      Fail("a refused list was kept", *problem);
  }
  return 0;
}
