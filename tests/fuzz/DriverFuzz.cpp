// Fuzz target: bytes as a driver script, run by the headless driver on a fresh game with
// a fresh data folder each time. Every script must end in a status (0, or 3 with a
// message for a bad line), never a crash or a sanitizer report. Scripts that would only
// spend time (more than a short run of frames) are passed over: waiting is not what is
// being tested, and a long wait would read as a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/Runtime.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MAX_LINES = 40;
constexpr double MAX_FRAMES = 90;  // per command; the game runs 60 frames a second

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "fuzz: %s\n", why.c_str());
  std::abort();
}

// A short 16-bit mono clip: the content folder's own copies of the sounds, so a start
// does not spend its time reading the full-length clips.
std::string TinyWav() {
  std::string b;
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const std::uint32_t samples = 64, data = samples * 2;
  b += "RIFF";
  put(36 + data, 4);
  b += "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
  b += "data";
  put(data, 4);
  for (std::uint32_t i = 0; i < samples; ++i) put(i % 2 ? 0x2000 : 0xE000, 2);
  return b;
}

// A small content folder of the shipped tuning, store and sound list with three levels
// of the smallest models, so that every run starts quickly.
struct Folder {
  fs::path root, content;
  Folder() {
    root = fs::temp_directory_path() / ("quorble-fuzz-driver-" + std::to_string(::getpid()));
    content = root / "content";
    fs::create_directories(content / "bake");
    fs::create_directories(content / "sounds");
    for (const char* clip : {"click.wav", "victory.wav", "fail.wav", "hammer_hit.wav"})
      std::ofstream(content / "sounds" / clip, std::ios::binary) << TinyWav();
    for (const char* file : {"tuning.json", "store.json", "sounds.json"})
      fs::copy_file(fs::path(QB_SOURCE_DIR) / "content" / file, content / file, fs::copy_options::overwrite_existing);
    // Every text the game shows comes from a language's strings.
    fs::copy(fs::path(QB_SOURCE_DIR) / "content" / "languages", content / "languages",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* model : {"chair", "ball", "mug"})
      fs::copy_file(fs::path(QB_FUZZ_MODELS_DIR) / "bake" / (std::string(model) + ".bake"),
                    content / "bake" / (std::string(model) + ".bake"), fs::copy_options::overwrite_existing);
    std::ofstream(content / "levels.json")
        << R"([{"word": "chair", "model": "chair"}, {"word": "ball", "money": 60, "model": "ball"},
                                                  {"word": "mug", "model": "mug"}])";
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

bool Number(const std::string& word, double& out) {
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  return !word.empty() && end && *end == '\0';
}

// Whether every command of the script is short: at most MAX_FRAMES frames each.
bool Short(const std::string& script) {
  std::istringstream lines(script);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (++count > MAX_LINES) return false;
    std::istringstream in(qb::StripComment(line));
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    if (w.empty()) continue;
    double n = 0;
    if ((w[0] == "frames" || w[0] == "hold") && w.size() > 1 && Number(w[1], n) && n > MAX_FRAMES) return false;
    if (w[0] == "wait" && w.size() > 1 && Number(w[1], n) && n * 60 > MAX_FRAMES) return false;
    if (w[0] == "drag" && w.size() > 3 && Number(w[3], n) && n > MAX_FRAMES) return false;
    if ((w[0] == "type" || w[0] == "solve") && line.size() > 40) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (!Short(script)) return -1;
  Folder& f = TheFolder();
  const fs::path dataDir = f.root / "data";
  std::error_code ec;
  fs::remove_all(dataDir, ec);

  qb::AppOptions options;
  options.headless = true;
  options.script = "fuzz";
  options.dataDir = dataDir.string();
  options.contentDir = f.content.string();
  options.seed = 1;
  options.network = false;
  options.logFile = (dataDir / "debug.log").string();
  options.screenshotDir = (dataDir / "screenshots").string();
  std::ostringstream dumps, errors;
  {
    qb::Runtime runtime(options);
    if (qb::Result<void> started = runtime.Start(); !started) Fail("the game does not start: " + started.Error());
    runtime.Boot();
    qb::Driver driver(runtime, [&dumps](const std::string& line) { dumps << line << "\n"; });
    std::istringstream in(script);
    // A bad line's message goes to standard error; keep it out of the fuzzer's output.
    std::streambuf* saved = std::cerr.rdbuf(errors.rdbuf());
    const int rc = driver.Run(in, "fuzz");
    std::cerr.rdbuf(saved);
    if (rc != 0 && rc != 3) Fail("the driver ended with status " + std::to_string(rc));
    if (rc == 3 && errors.str().rfind("fuzz:", 0) != 0) Fail("a failed script says nothing: " + errors.str());
  }
  fs::remove_all(dataDir, ec);
  return 0;
}
