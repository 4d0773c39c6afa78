// level-report: plays every level of a content folder with reference players, headless
// on virtual time, and prints how long each takes and whether it meets the bands a fair
// level keeps. --quick is the test command's check (one seed, the patient player, stop
// at nine tenths); scripts/level-report.sh makes docs/levels.md and docs/levels.png.
//
// Exit status: 0 every level in its bands, 1 some level outside them, 2 bad command
// line, 3 the game could not be played.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"
#include "tools/level-report/Brightness.h"
#include "tools/level-report/Framing.h"
#include "tools/level-report/LevelPlay.h"
#include "tools/level-report/Silhouettes.h"

namespace {

using qb::PlayerKind;
using qb::PlayResult;

// The bands, in game seconds from the start tap, for the patient player's median.
constexpr double HALF_EARLIEST = 15.0, HALF_LATEST = 120.0;
constexpr double GUIDE_HALF_LATEST = 40.0;
constexpr double NINE_LATEST = 300.0;
constexpr double WORST_NINE_LATEST = 600.0;  // any player, any seed
// Silhouette overlap with the intact model: a crumpled object must not give itself
// away, and with half its vertices back in place it must be there to be named. Read
// beside the contact sheet, the objects that show what they are at half restored overlap
// by 0.44 or more, and the ones that still read as a lump (a spiral stair or a fence
// still bulging) by under 0.30.
constexpr double CRUMPLED_IOU_MOST = 0.62;
constexpr double HALF_IOU_LEAST = 0.40;
constexpr double OUTSIDE_MOST = 0.03;  // of the silhouette outside the free band
constexpr int BLOCK = 10;              // difficulty rises from one block of levels to the next

struct Options {
  std::string content = QB_DEFAULT_CONTENT_DIR;
  bool quick = false;
  int seeds = 6;
  std::vector<PlayerKind> players{PlayerKind::Patient, PlayerKind::Restless};
  int from = 1, to = 0;  // 1-based, inclusive; 0 = to the end
  std::string markdown, pictures;
  bool silhouettes = true;
  double cap = 900.0;
  int jobs = 1;  // levels played at once, each in a process of its own
};

const char* USAGE =
    "usage: level-report [--content DIR] [--quick] [--seeds N] [--players patient|restless|both]\n"
    "                    [--levels FROM-TO] [--cap SECONDS] [--no-silhouettes]\n"
    "                    [--markdown FILE] [--pictures DIR] [--jobs N]\n";

bool ParseInt(const std::string& s, int& out) {
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoi(s);
  return true;
}

// The options of a command line, or what is wrong with it.
qb::Result<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    auto noValue = [&] { return qb::Fail(a + " needs a value"); };
    std::string v;
    if (a == "--quick") {
      o.quick = true;
    } else if (a == "--no-silhouettes") {
      o.silhouettes = false;
    } else if (a == "--content") {
      if (!value(o.content)) return noValue();
    } else if (a == "--markdown") {
      if (!value(o.markdown)) return noValue();
    } else if (a == "--pictures") {
      if (!value(o.pictures)) return noValue();
    } else if (a == "--seeds") {
      if (!value(v)) return noValue();
      if (!ParseInt(v, o.seeds) || o.seeds < 1) return qb::Fail("--seeds expects a count of at least 1, not '" + v + "'");
    } else if (a == "--jobs") {
      if (!value(v)) return noValue();
      if (!ParseInt(v, o.jobs) || o.jobs < 1) return qb::Fail("--jobs expects a count of at least 1, not '" + v + "'");
    } else if (a == "--cap") {
      if (!value(v)) return noValue();
      int cap = 0;
      if (!ParseInt(v, cap) || cap < 1) return qb::Fail("--cap expects whole game seconds, not '" + v + "'");
      o.cap = cap;
    } else if (a == "--players") {
      if (!value(v)) return noValue();
      if (v == "patient")
        o.players = {PlayerKind::Patient};
      else if (v == "restless")
        o.players = {PlayerKind::Restless};
      else if (v == "both")
        o.players = {PlayerKind::Patient, PlayerKind::Restless};
      else
        return qb::Fail("--players expects patient, restless or both, not '" + v + "'");
    } else if (a == "--levels") {
      if (!value(v)) return noValue();
      const auto dash = v.find('-');
      const std::string lo = v.substr(0, dash), hi = dash == std::string::npos ? lo : v.substr(dash + 1);
      if (!ParseInt(lo, o.from) || !ParseInt(hi, o.to) || o.from < 1 || o.to < o.from)
        return qb::Fail("--levels expects FROM-TO (1-based, FROM at most TO), not '" + v + "'");
    } else {
      return qb::Fail("unknown argument '" + a + "'");
    }
  }
  if (o.quick) {
    o.seeds = 1;
    o.players = {PlayerKind::Patient};
    o.cap = WORST_NINE_LATEST;
  }
  return o;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// A time not reached before the cap counts as the cap, and reads as "> cap".
double Time(double t, double cap) { return t < 0.0 ? cap + 1.0 : t; }
std::string Seconds(double t, double cap) {
  if (t < 0.0 || t > cap) return "> " + std::to_string(static_cast<int>(cap));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", t);
  return buf;
}
std::string Fixed(double v, int digits) {
  if (v < 0.0) return "n/a";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// A level's runs: each player's, one a seed.
using Runs = std::map<PlayerKind, std::vector<PlayResult>>;

struct LevelFigures {
  int index = 0;
  std::string word, model, crumple;
  Runs runs;
  double half = -1, nine = -1;  // patient medians
  double worstNine = -1;        // any player, any seed
  std::vector<std::string> faults;
};

std::string CrumpleText(const nlohmann::json& level) {
  const nlohmann::json t = level.value("tuning", nlohmann::json::object());
  std::ostringstream s;
  s << (t.value("type", 1) == 0 ? "normals" : "ellipsoid");
  char range[64];
  if (t.contains("deviance")) {
    std::snprintf(range, sizeof range, " %.2f..%.2f", t["deviance"].value("min", 0.0), t["deviance"].value("max", 1.0));
    s << range;
  }
  s << ", brush " << Fixed(t.value("brushSize", 0.3), 2) << "/" << Fixed(t.value("brushPower", 0.5), 2);
  return s.str();
}

// Every run of one level: each player over each seed; silhouettes and pictures once,
// in the first patient run. Fails with why when the game cannot be played.
qb::Result<Runs> PlayAll(const Options& o, const std::string& scratch, qb::Silhouettes* silhouettes, const LevelFigures& f) {
  Runs runs;
  for (PlayerKind p : o.players)
    for (int s = 1; s <= o.seeds; ++s) {
      qb::PlayOptions po;
      po.contentDir = o.content;
      po.scratchDir = scratch;
      po.level = f.index;
      po.player = p;
      po.seed = static_cast<std::uint64_t>(s);
      po.capSeconds = o.cap;
      const bool first = p == o.players.front() && s == 1;
      po.silhouettes = first ? silhouettes : nullptr;
      if (first && !o.pictures.empty()) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d", f.index + 1);
        po.picturePrefix = o.pictures + "/" + name + "-" + f.model;
      }
      qb::Result<PlayResult> r = qb::PlayLevel(po);
      if (!r) return qb::Fail(r.Error());
      runs[p].push_back(std::move(*r));
    }
  qb::FramingOptions framing{o.content, scratch, f.index, o.quick ? qb::QuickScreenSizes() : qb::AllScreenSizes(), true};
  qb::Result<qb::FramingResult> framed = qb::CheckFraming(framing);
  if (!framed) return qb::Fail(framed.Error());
  if (qb::Result<void> saved = qb::SaveFraming(scratch, f.index, *framed); !saved) return qb::Fail(saved.Error());
  return runs;
}

std::string RunsFile(const std::string& scratch, const LevelFigures& f) {
  return scratch + "/runs-" + std::to_string(f.index) + ".txt";
}

// A worker's runs, one line each, for the parent to read back.
void WriteRuns(const std::string& scratch, const LevelFigures& f, const std::string& note) {
  std::ofstream out(RunsFile(scratch, f));
  out.precision(17);
  out << note << "\n";
  for (const auto& [p, runs] : f.runs)
    for (const PlayResult& r : runs)
      out << static_cast<int>(p) << " " << r.secondsTo50 << " " << r.secondsTo90 << " " << r.seconds << " " << r.restored << " "
          << r.strikes << " " << r.reach << " " << r.iouCrumpled << " " << r.iouHalf << " " << r.outside << "\n";
}

bool ReadRuns(const std::string& scratch, LevelFigures& f, std::string& note) {
  std::ifstream in(RunsFile(scratch, f));
  std::string line;
  if (!std::getline(in, line)) return false;
  if (!line.empty()) note = line;
  int p = 0;
  PlayResult r;
  while (in >> p >> r.secondsTo50 >> r.secondsTo90 >> r.seconds >> r.restored >> r.strikes >> r.reach >> r.iouCrumpled >>
         r.iouHalf >> r.outside)
    f.runs[static_cast<PlayerKind>(p)].push_back(r);
  return !f.runs.empty();
}

double CpuSeconds() {
  struct rusage self {
  }, children{};
  ::getrusage(RUSAGE_SELF, &self);
  ::getrusage(RUSAGE_CHILDREN, &children);
  auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return secs(self.ru_utime) + secs(self.ru_stime) + secs(children.ru_utime) + secs(children.ru_stime);
}

// The patient median to 0.9 of each block of BLOCK levels, in list order.
std::vector<double> BlockMedians(const std::vector<LevelFigures>& levels) {
  std::vector<double> medians;
  for (std::size_t start = 0; start < levels.size(); start += BLOCK) {
    std::vector<double> nines;
    for (std::size_t i = start; i < std::min(levels.size(), start + BLOCK); ++i) nines.push_back(levels[i].nine);
    medians.push_back(Median(nines));
  }
  return medians;
}

// The level's medians and worst case, and the bands it misses.
void Judge(const Options& o, LevelFigures& f) {
  std::vector<double> halves, nines;
  for (const PlayResult& r : f.runs[PlayerKind::Patient]) {
    halves.push_back(Time(r.secondsTo50, o.cap));
    nines.push_back(Time(r.secondsTo90, o.cap));
  }
  for (const auto& [p, runs] : f.runs)
    for (const PlayResult& r : runs) f.worstNine = std::max(f.worstNine, Time(r.secondsTo90, o.cap));
  f.half = Median(halves);
  f.nine = Median(nines);
  const double halfLatest = f.index == 0 ? GUIDE_HALF_LATEST : HALF_LATEST;
  if (!halves.empty()) {
    if (f.half < HALF_EARLIEST) f.faults.push_back("half in " + Seconds(f.half, o.cap) + " s, under " + Fixed(HALF_EARLIEST, 0));
    if (f.half > halfLatest) f.faults.push_back("half in " + Seconds(f.half, o.cap) + " s, over " + Fixed(halfLatest, 0));
    if (f.nine > NINE_LATEST) f.faults.push_back("0.9 in " + Seconds(f.nine, o.cap) + " s, over " + Fixed(NINE_LATEST, 0));
  }
  if (f.worstNine > WORST_NINE_LATEST)
    f.faults.push_back("worst 0.9 " + Seconds(f.worstNine, o.cap) + " s, over " + Fixed(WORST_NINE_LATEST, 0));
  const PlayResult& first = f.runs[o.players.front()].front();
  if (first.iouCrumpled > CRUMPLED_IOU_MOST)
    f.faults.push_back("crumpled overlap " + Fixed(first.iouCrumpled, 2) + ", over " + Fixed(CRUMPLED_IOU_MOST, 2));
  // Not measured (no renderer, or half never reached, which the times above report).
  if (first.iouHalf >= 0.0 && first.iouHalf < HALF_IOU_LEAST)
    f.faults.push_back("half-restored overlap " + Fixed(first.iouHalf, 2) + ", under " + Fixed(HALF_IOU_LEAST, 2));
  if (first.outside > OUTSIDE_MOST)
    f.faults.push_back(Fixed(100.0 * first.outside, 0) + "% of the silhouette outside the free band");
  std::cerr << "level " << f.index + 1 << " " << f.word << ": patient 0.5 " << Seconds(f.half, o.cap) << " s, 0.9 "
            << Seconds(f.nine, o.cap) << " s" << (f.faults.empty() ? "" : " - OUT OF BAND") << "\n";
}

int Run(int argc, char** argv) {
  qb::Result<Options> parsed = Parse(argc, argv);
  if (!parsed) {
    std::cerr << "level-report: " << parsed.Error() << "\n" << USAGE;
    return 2;
  }
  const Options o = std::move(*parsed);
  const std::string listPath = o.content + "/levels.json";
  qb::Result<nlohmann::json> read = qb::ReadLevelList(o.content);
  if (!read) {
    std::cerr << "level-report: " << read.Error() << "\n";
    return 3;
  }
  const nlohmann::json list = std::move(*read);
  const int count = static_cast<int>(list.size());
  const int last = o.to == 0 ? count : std::min(o.to, count);
  if (o.from > count) {
    std::cerr << "level-report: --levels starts past the list's " << count << " levels\n";
    return 2;
  }

  const std::string scratch = (std::filesystem::temp_directory_path() / ("level-report-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(scratch);
  if (!o.pictures.empty()) std::filesystem::create_directories(o.pictures);

  const auto wallStart = std::chrono::steady_clock::now();
  std::vector<LevelFigures> levels;
  for (int i = o.from - 1; i < last; ++i) {
    LevelFigures f;
    f.index = i;
    f.word = list[static_cast<std::size_t>(i)].value("word", "?");
    f.model = list[static_cast<std::size_t>(i)].value("model", "?");
    f.crumple = CrumpleText(list[static_cast<std::size_t>(i)]);
    levels.push_back(std::move(f));
  }
  // The renderer is made where the levels are played: in this process, or in each
  // worker, since a GL context does not survive a fork.
  std::string silhouetteNote = o.silhouettes ? "" : "silhouettes skipped (--no-silhouettes)";
  auto renderer = [&]() {
    if (!o.silhouettes) return std::unique_ptr<qb::Silhouettes>();
    qb::Result<std::unique_ptr<qb::Silhouettes>> s = qb::Silhouettes::Create(o.content);
    if (!s) {
      silhouetteNote = "silhouettes skipped: " + s.Error();
      return std::unique_ptr<qb::Silhouettes>();
    }
    return std::move(*s);
  };
  // Made on a job's first need, so a run in this process makes one renderer for every
  // level and each worker makes its own.
  std::unique_ptr<qb::Silhouettes> silhouettes;
  const bool played = qb::ForEachInWorkers(static_cast<int>(levels.size()), o.jobs, [&](int i) {
    if (!silhouettes) silhouettes = renderer();
    LevelFigures& f = levels[static_cast<std::size_t>(i)];
    qb::Result<Runs> runs = PlayAll(o, scratch, silhouettes.get(), f);
    if (!runs) {
      std::cerr << "level-report: level " << f.index + 1 << " (" << f.word << "): " << runs.Error() << "\n";
      return false;
    }
    f.runs = std::move(*runs);
    if (o.jobs > 1) WriteRuns(scratch, f, silhouetteNote);
    return true;
  });
  bool failed = !played;
  if (played && o.jobs > 1)
    for (LevelFigures& f : levels)
      if (!ReadRuns(scratch, f, silhouetteNote)) failed = true;
  if (failed) {
    std::cerr << "level-report: " << (o.jobs > 1 ? "a worker failed" : "a level failed") << "\n";
    std::filesystem::remove_all(scratch);
    return 3;
  }
  std::vector<qb::FramingResult> framings;
  std::vector<std::string> framedWords;
  std::vector<int> framedLevels;
  for (LevelFigures& f : levels) {
    qb::Result<qb::FramingResult> framed = qb::LoadFraming(scratch, f.index);
    if (!framed) {
      std::cerr << "level-report: level " << f.index + 1 << " (" << f.word << "): " << framed.Error() << "\n";
      std::filesystem::remove_all(scratch);
      return 3;
    }
    for (std::string& fault : qb::FramingFaults(*framed, o.quick ? qb::QuickScreenSizes() : qb::AllScreenSizes()))
      f.faults.push_back(std::move(fault));
    framings.push_back(std::move(*framed));
    framedWords.push_back(f.word);
    framedLevels.push_back(f.index);
  }
  for (LevelFigures& f : levels) Judge(o, f);
  // The light on each restored object at the tilt limits, rendered like the silhouettes.
  std::vector<int> lightLevels;
  for (const LevelFigures& f : levels) lightLevels.push_back(f.index);
  qb::BrightnessReport light;
  if (o.silhouettes)
    light = qb::MeasureBrightness(o.content, scratch, lightLevels, o.pictures, o.jobs);
  else
    light.note = "Not measured (--no-silhouettes)";
  for (LevelFigures& f : levels)
    for (const std::string& fault : light.Faults(f.index)) f.faults.push_back(fault);

  // Difficulty by blocks of ten along the whole list.
  std::vector<std::string> orderFaults;
  std::vector<double> blockNines;
  if (o.from == 1 && last == count) {
    blockNines = BlockMedians(levels);
    for (int b = 1; b < static_cast<int>(blockNines.size()); ++b) {
      const double m = blockNines[static_cast<std::size_t>(b)], previous = blockNines[static_cast<std::size_t>(b) - 1];
      if (m <= previous)
        orderFaults.push_back("levels " + std::to_string(b * BLOCK + 1) + "-" + std::to_string(std::min(count, (b + 1) * BLOCK)) +
                              ": median 0.9 in " + Fixed(m, 0) + " s, not above the block before (" + Fixed(previous, 0) + " s)");
    }
  }

  // This process and every worker it waited for.
  const double cpu = CpuSeconds();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::ostringstream md;
  std::string players;
  for (PlayerKind p : o.players) players += std::string(players.empty() ? "" : " and ") + qb::PlayerName(p);
  // The shipped list by its name in the tree, so the table reads the same on any machine.
  const std::string shownList = o.content == QB_DEFAULT_CONTENT_DIR ? std::string("content/levels.json") : listPath;
  md << "Levels " << o.from << "-" << last << " of " << shownList << "; players: " << players << "; seeds 1-" << o.seeds
     << "; game seconds from the start tap, capped at " << static_cast<int>(o.cap) << (o.quick ? "; quick mode" : "") << ".\n";
  md << "Run: " << Fixed(cpu, 1) << " CPU seconds, " << Fixed(wall, 1) << " s wall.";
  if (!silhouetteNote.empty()) md << " " << silhouetteNote << ".";
  md << "\n\n";
  md << "| # | word | model | crumple, brush size/power | patient 0.5 median / worst | patient 0.9 median / worst |";
  const bool restless = std::find(o.players.begin(), o.players.end(), PlayerKind::Restless) != o.players.end();
  if (restless) md << " restless 0.5 median / worst | restless 0.9 median / worst |";
  md << " strikes to 0.9 | one strike reaches | overlap crumpled / half | outside the band | bands |\n";
  md << "|---|---|---|---|---|---|" << (restless ? "---|---|" : "") << "---|---|---|---|---|\n";
  for (const LevelFigures& f : levels) {
    auto column = [&](PlayerKind p, bool nine) {
      auto it = f.runs.find(p);
      if (it == f.runs.end()) return std::string("-");
      std::vector<double> t;
      for (const PlayResult& r : it->second) t.push_back(Time(nine ? r.secondsTo90 : r.secondsTo50, o.cap));
      return Seconds(Median(t), o.cap) + " / " + Seconds(*std::max_element(t.begin(), t.end()), o.cap);
    };
    std::vector<double> strikes;
    double reach = 0.0;
    for (const PlayResult& r : f.runs.at(o.players.front())) {
      strikes.push_back(r.strikes);
      reach += r.reach;
    }
    reach /= static_cast<double>(f.runs.at(o.players.front()).size());
    const PlayResult& first = f.runs.at(o.players.front()).front();
    md << "| " << f.index + 1 << " | " << f.word << " | " << f.model << " | " << f.crumple << " | "
       << column(PlayerKind::Patient, false) << " | " << column(PlayerKind::Patient, true) << " |";
    if (restless) md << " " << column(PlayerKind::Restless, false) << " | " << column(PlayerKind::Restless, true) << " |";
    md << " " << Fixed(Median(strikes), 0) << " | " << Fixed(100.0 * reach, 1) << "% | " << Fixed(first.iouCrumpled, 2) << " / "
       << Fixed(first.iouHalf, 2) << " | " << (first.outside < 0.0 ? std::string("n/a") : Fixed(100.0 * first.outside, 1) + "%")
       << " | ";
    if (f.faults.empty()) {
      md << "in";
    } else {
      md << "OUT:";
      for (const std::string& fault : f.faults) md << " " << fault << ";";
    }
    md << " |\n";
  }
  if (o.from == 1 && last == count) {
    md << "\nDifficulty by blocks of " << BLOCK << " (patient median to 0.9):";
    for (int b = 0; b < static_cast<int>(blockNines.size()); ++b)
      md << (b ? "," : "") << " " << b * BLOCK + 1 << "-" << std::min(count, (b + 1) * BLOCK) << ": "
         << Fixed(blockNines[static_cast<std::size_t>(b)], 0) << " s";
    md << (orderFaults.empty() ? " (rising)" : " (NOT rising)") << ".\n";
  }
  md << light.Markdown();
  md << "\nBands (patient median): 0.5 restored in " << HALF_EARLIEST << "-" << HALF_LATEST << " s (the guide, level 1, within "
     << GUIDE_HALF_LATEST << " s); 0.9 within " << NINE_LATEST << " s; no run past " << WORST_NINE_LATEST
     << " s to 0.9; crumpled silhouette overlap at most " << CRUMPLED_IOU_MOST << ", half-restored at least "
     << Fixed(HALF_IOU_LEAST, 2) << "; at most " << Fixed(100.0 * OUTSIDE_MOST, 0)
     << "% of the silhouette outside the free band between the top bar and the answer row"
     << "; each block of " << BLOCK << " slower to 0.9 than the one before.\n";
  md << qb::FramingTable(framedWords, framedLevels, framings, o.quick ? qb::QuickScreenSizes() : qb::AllScreenSizes());

  std::cout << md.str();
  if (!o.markdown.empty()) {
    std::ofstream out(o.markdown);
    out << md.str();
    if (!out) {
      std::cerr << "level-report: cannot write " << o.markdown << "\n";
      std::filesystem::remove_all(scratch);
      return 3;
    }
  }
  std::filesystem::remove_all(scratch);
  int faults = static_cast<int>(orderFaults.size());
  for (const LevelFigures& f : levels) faults += f.faults.empty() ? 0 : 1;
  for (const std::string& f : orderFaults) std::cerr << "level-report: " << f << "\n";
  if (faults) std::cerr << "level-report: " << faults << " fault(s) outside the bands\n";
  return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A library's own failure (memory, the file system) ends the run as a game that could
  // not be played, with a message.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "level-report: " << e.what() << "\n";
    return 3;
  }
}
