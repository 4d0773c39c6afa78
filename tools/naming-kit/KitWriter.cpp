#include "tools/naming-kit/KitWriter.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "deformation/DeformationControl.h"
#include "hammer/HammerRotator.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "tools/level-report/LevelPlay.h"
#include "tools/level-report/Silhouettes.h"
#include "tools/naming-kit/NamingKey.h"
#include "tools/naming-kit/SheetPage.h"

namespace qb::naming {

namespace fs = std::filesystem;

namespace {

// A phone of 390 x 844 points at three pixels a point: the game is played and framed
// for this screen, and each picture, PICTURE pixels a side, is the square of the
// screen's width about the object (taller where the object is: see KeepSquare).
constexpr int SCREEN_WIDTH = 1170, SCREEN_HEIGHT = 2532;
constexpr int PICTURE = 320;
// Game seconds after the start tap before a level that never gets half restored is given up.
constexpr double CAP_SECONDS = 900.0;

std::string PicturePath(const std::string& out, const KeyEntry& e) {
  return out + "/" + RoundFolder(e.stage) + "/" + e.id + ".png";
}

// The object's turn, about its vertical in the opening view, that shows it as the aim
// sees it at a view: a sweep turns the aim round the object by the yaw it moves, so the
// object is seen turned the other way by as much.
float TurnFor(View v, Engine& engine) {
  if (v == View::Opening) return 0.0f;
  for (HammerRotator* r : engine.FindObjectsOfType<HammerRotator>()) {
    const float start = r->GetNode().EulerAngles().y;
    return v == View::Left ? start - r->maxAngle : start - r->minAngle;
  }
  return 0.0f;
}

// Plays one level to half restored and writes its nine pictures; the reason otherwise.
Result<void> WriteLevel(const WriteOptions& o, const std::string& scratch, int level,
                        const std::vector<const KeyEntry*>& entries) {
  Result<std::unique_ptr<Silhouettes>> renderer = Silhouettes::Create(o.content, PICTURE, PICTURE);
  if (!renderer) return Fail("cannot render: " + renderer.Error());
  std::string failed;
  auto save = [&](Stage s, bool intact, Engine& engine, const DeformationControl& object) {
    for (const KeyEntry* e : entries) {
      if (e->stage != s) continue;
      Result<Picture> p = (*renderer)->Square(engine, object, intact, TurnFor(e->view, engine));
      Result<void> written = p ? WritePng(PicturePath(o.out, *e), *p) : Result<void>(Fail(p.Error()));
      if (!written && failed.empty()) failed = written.Error();
    }
  };
  PlayOptions po;
  po.contentDir = o.content;
  po.scratchDir = scratch;
  po.level = level - 1;
  po.player = PlayerKind::Patient;
  po.seed = 1;
  po.capSeconds = CAP_SECONDS;
  po.stopAt = 0.5;
  po.silhouettes = renderer->get();
  po.screenWidth = SCREEN_WIDTH;
  po.screenHeight = SCREEN_HEIGHT;
  bool opened = false, half = false;
  po.onMoment = [&](PlayMoment m, Engine& engine, const DeformationControl& object) {
    if (m == PlayMoment::Opening) {
      opened = true;
      std::vector<float> turns;
      for (View v : VIEWS) turns.push_back(TurnFor(v, engine));
      (*renderer)->KeepSquare(object, turns);
      save(Stage::Crumpled, false, engine, object);
      // The intact model as the win reveals it, in the pose the level opens with.
      save(Stage::Restored, true, engine, object);
    } else {
      half = true;
      save(Stage::Half, false, engine, object);
    }
  };
  Result<PlayResult> played = PlayLevel(po);
  if (!played) return Fail(played.Error());
  if (!opened) return Fail("the level object was not drawn in the opening view");
  if (!half) return Fail("never half restored within " + std::to_string(static_cast<int>(CAP_SECONDS)) + " game seconds");
  if (!failed.empty()) return Fail(failed);
  return {};
}

const char* SHEET_HELP =
    "# Write after each id ONE word: the name you would type for the object in its picture,\n"
    "# in lower case (cup, not Cup or a cup). Write ? when you cannot tell what it is.\n"
    "# Do not change or reorder the ids; lines starting with # are skipped. The ids are in\n"
    "# the order of the sheets (sheet-01.png first). Answer every picture of this round\n"
    "# before you open the next round's folder, and do not go back to change an answer.\n";

Result<void> WriteRound(const std::string& out, const NamingKey& key, Stage s, SheetPage& pages, int& sheets) {
  const std::vector<const KeyEntry*> round = key.Round(s);
  const int count = static_cast<int>(round.size());
  const int pageCount = (count + SheetPage::PER_PAGE - 1) / SheetPage::PER_PAGE;
  std::ofstream answers(out + "/" + AnswerFile(s));
  answers << "# Round " << RoundOf(s) << " of 3: the pictures in " << RoundFolder(s) << "/ (" << count << " pictures on "
          << pageCount << (pageCount == 1 ? " sheet).\n" : " sheets).\n") << SHEET_HELP;
  for (int page = 0; page < pageCount; ++page) {
    std::vector<Picture> pictures;
    std::vector<std::string> ids;
    char name[32];
    std::snprintf(name, sizeof name, "sheet-%02d.png", page + 1);
    answers << "\n# " << name << "\n";
    for (int i = page * SheetPage::PER_PAGE; i < std::min(count, (page + 1) * SheetPage::PER_PAGE); ++i) {
      const KeyEntry& e = *round[static_cast<std::size_t>(i)];
      Result<Picture> p = ReadPng(PicturePath(out, e));
      if (!p) return Fail(p.Error());
      pictures.push_back(std::move(*p));
      ids.push_back(e.id);
      answers << e.id << " ?\n";
    }
    const std::string title = "Round " + std::to_string(RoundOf(s)) + " of 3   -   sheet " + std::to_string(page + 1) + " of " +
                              std::to_string(pageCount) + "   -   one word for each picture, or ?";
    if (Result<void> w = WritePng(out + "/" + RoundFolder(s) + "/" + name, pages.Compose(title, pictures, ids)); !w) return w;
    ++sheets;
  }
  if (!answers) return Fail("cannot write " + out + "/" + AnswerFile(s));
  return {};
}

}  // namespace

int WriteKit(const WriteOptions& o) {
  const auto start = std::chrono::steady_clock::now();
  const std::string listPath = o.content + "/levels.json";
  Result<nlohmann::json> read = ReadLevelList(o.content);
  if (!read) {
    std::cerr << "naming-kit: " << read.Error() << "\n";
    return 2;
  }
  const nlohmann::json list = std::move(*read);
  const int count = static_cast<int>(list.size());
  const int last = o.to == 0 ? count : std::min(o.to, count);
  if (o.from > count) {
    std::cerr << "naming-kit: --levels starts past the list's " << count << " levels\n";
    return 2;
  }
  std::vector<LevelName> levels;
  for (int i = o.from; i <= last; ++i) {
    const nlohmann::json& l = list[static_cast<std::size_t>(i - 1)];
    if (!l.is_object() || !l.contains("word") || !l["word"].is_string()) {
      std::cerr << "naming-kit: " << listPath << ": level " << i << " has no word\n";
      return 2;
    }
    levels.push_back({i, l.value("model", std::string("?")), l["word"].get<std::string>()});
  }
  const NamingKey key = MakeKey(levels, o.seed);

  std::error_code ec;
  // A kit written again replaces the last one whole: until the new key is written last,
  // no key or blank sheet of the old one stands beside the new pictures.
  fs::remove(fs::path(o.out) / "key.json", ec);
  for (Stage s : STAGES) {
    fs::remove(fs::path(o.out) / AnswerFile(s), ec);
    const fs::path folder = fs::path(o.out) / RoundFolder(s);
    // Only the pictures and sheets a kit writes there go.
    if (fs::is_directory(folder, ec))
      for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".png") fs::remove(e.path(), ec);
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
      std::cerr << "naming-kit: cannot make " << folder.string() << "\n";
      return 3;
    }
  }
  const std::string scratch = (fs::temp_directory_path() / ("naming-kit-" + std::to_string(::getpid()))).string();
  fs::create_directories(scratch, ec);

  std::map<int, std::vector<const KeyEntry*>> byLevel;
  for (const KeyEntry& e : key.entries) byLevel[e.level].push_back(&e);
  std::vector<std::pair<int, std::vector<const KeyEntry*>>> byLevelList(byLevel.begin(), byLevel.end());
  const bool written = ForEachInWorkers(static_cast<int>(byLevelList.size()), o.jobs, [&](int i) {
    const auto& [level, entries] = byLevelList[static_cast<std::size_t>(i)];
    const Result<void> r = WriteLevel(o, scratch, level, entries);
    if (!r) std::cerr << "naming-kit: level " << level << ": " << r.Error() << "\n";
    return static_cast<bool>(r);
  });
  fs::remove_all(scratch, ec);
  if (!written) return 3;

  Result<std::unique_ptr<SheetPage>> pages = SheetPage::Create(o.content + "/fonts/Fredoka-Bold.ttf");
  if (!pages) {
    std::cerr << "naming-kit: " << pages.Error() << "\n";
    return 3;
  }
  int sheets = 0;
  for (Stage s : STAGES)
    if (Result<void> r = WriteRound(o.out, key, s, **pages, sheets); !r) {
      std::cerr << "naming-kit: " << r.Error() << "\n";
      return 3;
    }
  // Last, so a key stands beside a kit only when its pictures are all there.
  std::ofstream keyFile(o.out + "/key.json");
  keyFile << KeyJson(key);
  if (!keyFile) {
    std::cerr << "naming-kit: cannot write " << o.out << "/key.json\n";
    return 3;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "naming-kit: levels %d-%d: %zu pictures and %d sheets in %s/round1-crumpled, round2-half, round3-restored; blank "
      "answer sheets %s/answers-round1.txt to answers-round3.txt; the key %s/key.json (%.1f s)\n",
      o.from, last, key.entries.size(), sheets, o.out.c_str(), o.out.c_str(), o.out.c_str(), wall);
  return 0;
}

}  // namespace qb::naming
