// Runs the built quorble as a separate process, the way a device runs it: a script on
// the headless driver (whole, or line by line for a test that plays by what it sees), a
// data folder that later launches may reuse, a content folder.
// A launch that crashes, is stopped by a sanitizer or hangs is reported as such rather
// than taking the test program down with it, and independent launches run side by side
// so a test of many launches stays quick.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/services/ScratchDir.h"

extern char** environ;

namespace qb::test {

inline const std::string SHIPPED_CONTENT = std::string(QB_SOURCE_DIR) + "/content";
// Where the build writes the bake assets the model loader falls back to.
inline const std::string BUILT_BAKES = std::string(QB_BINARY_DIR) + "/content/bake";

struct GameLaunch {
  std::string script;
  std::string dataDir;
  // Empty, nullopt: the flag is left out and the game's own default holds.
  std::string contentDir = SHIPPED_CONTENT;
  std::optional<std::uint64_t> seed = 7;
  std::optional<bool> network = false;
  // After the flags above, as given; a later flag of the same name wins.
  std::vector<std::string> extraArgs;
  // The script on standard input ("--script -") rather than named by its file.
  bool scriptOnStdin = false;
  // Where the script and the captured output go; created if missing.
  std::string workDir;
  // A launch still running after this long is a hang.
  int timeoutSeconds = 300;
};

struct GameResult {
  bool started = false;
  int status = -1;  // the exit status, when the process exited
  int signal = 0;   // the signal that ended it, if one did
  bool timedOut = false;
  std::vector<std::string> dumpLines;  // stdout lines that are dumps, byte for byte
  std::vector<nlohmann::json> dumps;
  std::string out;
  std::string err;

  bool ExitedWith(int s) const { return started && !timedOut && signal == 0 && status == s; }
  // A sanitizer prints its report on stderr whether or not it ends the process.
  bool SanitizerReport() const {
    return err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
  }
  std::string Describe() const {
    std::ostringstream s;
    if (!started)
      s << "the game could not be started";
    else if (timedOut)
      s << "the game hung and was stopped";
    else if (signal)
      s << "the game was ended by signal " << signal;
    else
      s << "the game exited with status " << status;
    if (!err.empty()) s << "; stderr: " << err.substr(0, 4000);
    return s.str();
  }
};

// The game's command line for a launch whose script is read from `scriptArg`.
inline std::vector<std::string> GameArgs(const GameLaunch& launch, const std::string& scriptArg) {
  std::vector<std::string> args{QB_QUORBLE_BINARY, "--headless", "--script", scriptArg, "--data-dir", launch.dataDir};
  if (!launch.contentDir.empty()) {
    args.push_back("--content");
    args.push_back(launch.contentDir);
  }
  if (launch.network) {
    args.push_back("--network");
    args.push_back(*launch.network ? "on" : "off");
  }
  if (launch.seed) {
    args.push_back("--seed");
    args.push_back(std::to_string(*launch.seed));
  }
  args.insert(args.end(), launch.extraArgs.begin(), launch.extraArgs.end());
  return args;
}

inline GameResult RunGame(const GameLaunch& launch) {
  std::filesystem::create_directories(launch.workDir);
  const std::string scriptPath = launch.workDir + "/script.txt";
  const std::string outPath = launch.workDir + "/out.txt";
  const std::string errPath = launch.workDir + "/err.txt";
  WriteBytes(scriptPath, launch.script);

  std::vector<std::string> args = GameArgs(launch, launch.scriptOnStdin ? "-" : scriptPath);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, launch.scriptOnStdin ? scriptPath.c_str() : "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  GameResult r;
  r.started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&files);
  if (!r.started) return r;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(launch.timeoutSeconds);
  int raw = 0;
  for (;;) {
    pid_t done = waitpid(pid, &raw, WNOHANG);
    if (done == pid) break;
    if (done < 0) {
      r.started = false;
      return r;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!r.timedOut) {
    if (WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) r.signal = WTERMSIG(raw);
  }
  r.out = ReadBytes(outPath);
  r.err = ReadBytes(errPath);
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') continue;
    r.dumpLines.push_back(line);
    r.dumps.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return r;
}

// Launches that share nothing, run a few at a time; results in the order given.
inline std::vector<GameResult> RunGames(const std::vector<GameLaunch>& launches) {
  std::vector<GameResult> results(launches.size());
  std::atomic<std::size_t> next{0};
  const unsigned workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers && w < launches.size(); ++w)
    pool.emplace_back([&] {
      for (std::size_t i; (i = next++) < launches.size();) results[i] = RunGame(launches[i]);
    });
  for (std::thread& t : pool) t.join();
  return results;
}

// A game fed its script line by line on standard input, so a test can look at each
// dump before it decides what the player does next.
class LiveGame {
 public:
  explicit LiveGame(const GameLaunch& launch, int replySeconds = 120) : _replySeconds(replySeconds) {
    std::signal(SIGPIPE, SIG_IGN);  // a game that died is reported, not a reason to die here
    std::filesystem::create_directories(launch.workDir);
    _errPath = launch.workDir + "/err.txt";
    std::vector<std::string> args = GameArgs(launch, "-");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, _errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&files, fd);
    _started = posix_spawn(&_pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    close(in[0]);
    close(out[1]);
    _toGame = in[1];
    _fromGame = out[0];
    if (!_started) Close();
  }
  ~LiveGame() {
    Close();
    if (_started && !_waited) {
      kill(_pid, SIGKILL);
      int raw = 0;
      waitpid(_pid, &raw, 0);
    }
  }
  LiveGame(const LiveGame&) = delete;
  LiveGame& operator=(const LiveGame&) = delete;

  bool Alive() const { return _started && !_broken; }

  // Sends command lines (without a final newline).
  void Send(const std::string& lines) {
    if (!Alive()) return;
    _sent += lines + "\n";
    const std::string text = lines + "\n";
    for (std::size_t done = 0; done < text.size();) {
      ssize_t n = write(_toGame, text.data() + done, text.size() - done);
      if (n <= 0) {
        _broken = true;
        return;
      }
      done += static_cast<std::size_t>(n);
    }
  }

  // Asks for a dump and waits for it; null when the game stopped answering.
  nlohmann::json Dump() {
    Send("dump");
    std::string line;
    while (Alive()) {
      if (!ReadLine(line)) {
        _broken = true;
        break;
      }
      if (!line.empty() && line[0] == '{') {
        _dumpLines.push_back(line);
        return nlohmann::json::parse(line, nullptr, false);
      }
    }
    return nullptr;
  }

  // Ends the script (after `last`, usually "quit") and waits for the exit.
  GameResult Finish(const std::string& last) {
    Send(last);
    Close();
    GameResult r;
    r.started = _started;
    if (_started) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(_replySeconds);
      int raw = 0;
      for (;;) {
        if (waitpid(_pid, &raw, WNOHANG) == _pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
          kill(_pid, SIGKILL);
          waitpid(_pid, &raw, 0);
          r.timedOut = true;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      _waited = true;
      if (!r.timedOut) {
        if (WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
        if (WIFSIGNALED(raw)) r.signal = WTERMSIG(raw);
      }
    }
    r.err = ReadBytes(_errPath);
    r.dumpLines = _dumpLines;
    for (const std::string& l : _dumpLines) r.dumps.push_back(nlohmann::json::parse(l, nullptr, false));
    return r;
  }

  // Everything sent so far: the script that reproduces the session.
  const std::string& Sent() const { return _sent; }

 private:
  bool ReadLine(std::string& line) {
    line.clear();
    for (;;) {
      std::size_t nl = _pending.find('\n');
      if (nl != std::string::npos) {
        line = _pending.substr(0, nl);
        _pending.erase(0, nl + 1);
        return true;
      }
      pollfd p{_fromGame, POLLIN, 0};
      if (poll(&p, 1, _replySeconds * 1000) <= 0) return false;  // hung
      char buf[65536];
      ssize_t n = read(_fromGame, buf, sizeof buf);
      if (n <= 0) return false;  // exited
      _pending.append(buf, static_cast<std::size_t>(n));
    }
  }
  void Close() {
    if (_toGame >= 0) close(_toGame);
    if (_fromGame >= 0) close(_fromGame);
    _toGame = _fromGame = -1;
    _broken = true;
  }

  int _replySeconds;
  std::string _errPath;
  pid_t _pid = 0;
  bool _started = false, _broken = false, _waited = false;
  int _toGame = -1, _fromGame = -1;
  std::string _pending, _sent;
  std::vector<std::string> _dumpLines;
};

// A content folder that is the shipped one with some files replaced: each entry of
// `replaced` is a path inside the folder ("levels.json", "bake/chair.bake") and its bytes.
// A replaced bake asset brings a bake/ folder holding the build's other assets.
inline std::string ContentWith(const std::string& root, const std::vector<std::pair<std::string, std::string>>& replaced) {
  namespace fs = std::filesystem;
  fs::create_directories(root);
  auto isReplaced = [&](const std::string& name) {
    return std::any_of(replaced.begin(), replaced.end(), [&](const auto& r) { return r.first == name; });
  };
  for (const auto& e : fs::directory_iterator(SHIPPED_CONTENT)) {
    const std::string name = e.path().filename().string();
    if (!isReplaced(name)) fs::create_symlink(e.path(), fs::path(root) / name);
  }
  const bool bakes = std::any_of(replaced.begin(), replaced.end(), [](const auto& r) { return r.first.rfind("bake/", 0) == 0; });
  if (bakes) {
    fs::create_directories(fs::path(root) / "bake");
    for (const auto& e : fs::directory_iterator(BUILT_BAKES))
      if (!isReplaced("bake/" + e.path().filename().string()))
        fs::create_symlink(e.path(), fs::path(root) / "bake" / e.path().filename());
  }
  for (const auto& [name, bytes] : replaced) WriteBytes(root + "/" + name, bytes);
  return root;
}

// The level words of a level list, upper-cased, in play order.
inline std::vector<std::string> LevelWords(const std::string& contentDir = SHIPPED_CONTENT) {
  std::vector<std::string> words;
  for (const auto& level : nlohmann::json::parse(ReadBytes(contentDir + "/levels.json"))) {
    std::string w = level.at("word");
    for (char& c : w) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    words.push_back(w);
  }
  return words;
}

// The Spanish answers as the keys spell them: upper case, the accented vowels on their
// own keys' letters (the shipped answers use no other letter beyond A to Z but Ñ).
inline std::vector<std::string> SpanishLevelWords(const std::string& contentDir = SHIPPED_CONTENT) {
  static const std::pair<const char*, const char*> FOLD[] = {{"á", "A"}, {"é", "E"}, {"í", "I"}, {"ó", "O"},
                                                             {"ú", "U"}, {"ü", "U"}, {"ñ", "Ñ"}};
  std::vector<std::string> words;
  for (const auto& level : nlohmann::json::parse(ReadBytes(contentDir + "/levels.json"))) {
    std::string w = level.at("words").at("es");
    for (const auto& [from, to] : FOLD)
      for (std::size_t at = w.find(from); at != std::string::npos; at = w.find(from, at))
        w.replace(at, std::string(from).size(), to);
    for (char& c : w) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    words.push_back(w);
  }
  return words;
}

// A wrong answer typed from the word's own keys: the word turned by one letter.
inline std::string WrongWord(const std::string& word) {
  for (std::size_t k = 1; k < word.size(); ++k) {
    std::string turned = word.substr(k) + word.substr(0, k);
    if (turned != word) return turned;
  }
  return "";
}

}  // namespace qb::test
