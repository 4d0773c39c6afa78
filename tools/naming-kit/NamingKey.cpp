/*
 * Builds the table that ties each picture's id to its level, stage and view, and turns it into
 * JSON and back. MakeKey works stage by stage: it lists a round's pictures, shuffles them and
 * draws an id for each from one random stream, so the order of the entries is the order the
 * pictures are shown in. KeyJson writes stages and views by name, and ReadKey finds them again
 * through the same name functions. Round and Find hand out pointers into the entries, so the key
 * must outlive them and its list must not change meanwhile.
 */
#include "tools/naming-kit/NamingKey.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace qb::naming {

namespace {

// Letters and digits that a printed id cannot be misread by: no O and 0, I, L and 1,
// S and 5, Z and 2, B and 8, G and 6, Q.
constexpr char LETTERS[] = "ACDEFHJKMNPRTUVWXY";
constexpr char DIGITS[] = "3479";
constexpr int ID_LENGTH = 4;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Draws whole ids until one passes; a rejected draw still moves rng on, so a change to the tests
// changes the ids that follow. Of the 22^4 = 234256 strings, 129024 mix letters and digits, and
// the number of pictures must stay well under that for the loop to end.
std::string NewId(std::mt19937_64& rng, const std::vector<std::string>& banned, const std::set<std::string>& taken) {
  const std::string letters = LETTERS, digits = DIGITS, all = letters + digits;
  for (;;) {
    std::string id;
    for (int i = 0; i < ID_LENGTH; ++i) id += all[rng() % all.size()];
    // K7MP passes; KAMP and 7349 are drawn again.
    if (id.find_first_of(digits) == std::string::npos || id.find_first_of(letters) == std::string::npos) continue;
    if (taken.count(id)) continue;
    const std::string lower = Lower(id);
    // A word "cup" rules out CUP7. An empty word is passed over because find reports it in every
    // string, which would reject every id.
    if (std::any_of(banned.begin(), banned.end(),
                    [&](const std::string& b) { return !b.empty() && lower.find(b) != std::string::npos; }))
      continue;
    return id;
  }
}

// Reads a name back by trying each value's own name, so the names are spelled in one place. The
// case must match, and out is left as it was when nothing does.
template <typename E, std::size_t N>
bool FromName(const std::string& name, const E (&values)[N], const char* (*nameOf)(E), E& out) {
  for (E v : values)
    if (name == nameOf(v)) {
      out = v;
      return true;
    }
  return false;
}

}  // namespace

const char* StageName(Stage s) {
  switch (s) {
    case Stage::Crumpled: return "crumpled";
    case Stage::Half: return "half";
    case Stage::Restored: return "restored";
  }
  return "?";
}

const char* ViewName(View v) {
  switch (v) {
    case View::Opening: return "opening";
    case View::Left: return "left";
    case View::Right: return "right";
  }
  return "?";
}

// Rests on the enum counting from 0 in round order; reordering Stage renames folders and answer
// sheets.
int RoundOf(Stage s) { return static_cast<int>(s) + 1; }

std::string RoundFolder(Stage s) { return "round" + std::to_string(RoundOf(s)) + "-" + StageName(s); }

std::string AnswerFile(Stage s) { return "answers-round" + std::to_string(RoundOf(s)) + ".txt"; }

const KeyEntry* NamingKey::Find(const std::string& id) const {
  for (const KeyEntry& e : entries)
    if (e.id == id) return &e;
  return nullptr;
}

std::vector<const KeyEntry*> NamingKey::Round(Stage s) const {
  std::vector<const KeyEntry*> out;
  for (const KeyEntry& e : entries)
    if (e.stage == s) out.push_back(&e);
  return out;
}

NamingKey MakeKey(const std::vector<LevelName>& levels, std::uint64_t seed) {
  NamingKey key;
  key.seed = seed;
  // The constant is part of what a seed means: another one would give every seed a different key.
  std::mt19937_64 rng(seed ^ 0x6B69746E616D6573ull);
  std::vector<std::string> banned;
  // Every level's names are banned for every picture, so no id points to another level either.
  for (const LevelName& l : levels) {
    banned.push_back(Lower(l.word));
    banned.push_back(Lower(l.model));
  }
  // Shared by the three rounds, since answers are looked up by id alone, without the stage.
  std::set<std::string> taken;
  for (Stage s : STAGES) {
    std::vector<KeyEntry> round;
    for (const LevelName& l : levels)
      for (View v : VIEWS) round.push_back(KeyEntry{"", l.level, l.model, l.word, s, v});
    // Until here the list runs level by level, view by view, and a picture's place would tell its
    // level.
    std::shuffle(round.begin(), round.end(), rng);
    for (KeyEntry& e : round) {
      e.id = NewId(rng, banned, taken);
      taken.insert(e.id);
      key.entries.push_back(std::move(e));
    }
  }
  return key;
}

std::string KeyJson(const NamingKey& key) {
  nlohmann::json pictures = nlohmann::json::array();
  for (const KeyEntry& e : key.entries)
    pictures.push_back({{"id", e.id},
                        {"level", e.level},
                        {"model", e.model},
                        {"word", e.word},
                        {"stage", StageName(e.stage)},
                        {"view", ViewName(e.view)},
                        {"file", RoundFolder(e.stage) + "/" + e.id + ".png"}});
  nlohmann::json j = {{"seed", key.seed}, {"pictures", pictures}};
  return j.dump(1) + "\n";
}

Result<NamingKey> ReadKey(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Fail("cannot read the key " + path);
  nlohmann::json j;
  try {
    in >> j;
  } catch (const std::exception& e) {
    return Fail(path + ": not JSON (" + std::string(e.what()) + ")");
  }
  // Checked before the loop, which indexes the list without looking again.
  if (!j.is_object() || !j.contains("pictures") || !j["pictures"].is_array())
    return Fail(path + ": expected an object with a list of \"pictures\"");
  NamingKey key;
  key.seed = j.value("seed", std::uint64_t{0});
  std::set<std::string> ids;
  for (std::size_t i = 0; i < j["pictures"].size(); ++i) {
    const nlohmann::json& p = j["pictures"][i];
    const std::string at = path + ": picture " + std::to_string(i + 1);
    KeyEntry e;
    // A missing field and a field of the wrong type both throw, and the catch adds which picture
    // it was, counted from 1.
    try {
      e.id = p.at("id").get<std::string>();
      e.level = p.at("level").get<int>();
      e.model = p.at("model").get<std::string>();
      e.word = p.at("word").get<std::string>();
      if (!FromName(p.at("stage").get<std::string>(), STAGES, StageName, e.stage)) return Fail(at + ": unknown stage");
      if (!FromName(p.at("view").get<std::string>(), VIEWS, ViewName, e.view)) return Fail(at + ": unknown view");
    } catch (const std::exception& ex) {
      return Fail(at + ": " + ex.what());
    }
    // With a repeated id, Find would only ever reach the first of the two.
    if (!ids.insert(e.id).second) return Fail(at + ": the id " + e.id + " is there twice");
    key.entries.push_back(std::move(e));
  }
  return key;
}

}  // namespace qb::naming
