// Reads content/levels.json: the level list in play order. Each entry names its word,
// its reward, its model, the pose the model opens in and the model's deformation
// tuning; the list is checked whole before anything is built, and the first problem
// stops the game with one message that names the file, the level's position and what
// was expected.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "deformation/DeformTuning.h"
#include "deformation/ModelTemplate.h"
#include "platform/core/Node.h"
#include "platform/mesh/Mesh.h"
#include "scene/GameContent.h"
#include "scene/content/JsonFields.h"
#include "scene/content/ModelPlacement.h"

namespace qb {

namespace {

using namespace json_fields;

// ------------------------------------------------------------------ models

// Wraps a model so that, turned by its level's pose, its largest extent is `size` world
// units and its pivot anchor sits at the wrapper's origin: the models come at whatever
// scale and offset they were made in, every level should show its object as large, and
// the aim through the pivot's centre should always meet the object.
ObjectTemplate FittedTemplate(const ObjectTemplate& inner, const std::shared_ptr<const Mesh>& mesh, float size,
                              const Quat& pose) {
  Vec3 lo, hi;
  for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
    const Vec3 p = pose * mesh->vertices[i];
    lo = i == 0 ? p : Vec3::Min(lo, p);
    hi = i == 0 ? p : Vec3::Max(hi, p);
  }
  const Vec3 ext = hi - lo;
  const float largest = std::max(ext.x, std::max(ext.y, ext.z));
  const float scale = largest > 1e-6f && size > 0 ? size / largest : 1.0f;
  // Found when the level is first built, not for every level at load time.
  auto anchor = std::make_shared<std::optional<Vec3>>();
  return ObjectTemplate{inner.name, [inner, scale, mesh, pose, anchor](Node& root) {
                          if (!*anchor) *anchor = PivotAnchor(*mesh, pose);
                          root.SetName(inner.name);
                          Node& model = root.CreateChild(inner.name);
                          inner.build(model);
                          model.SetLocalRotation(pose * model.LocalRotation());
                          model.SetLocalScale(model.LocalScale() * scale);
                          model.SetLocalPosition(**anchor * -scale);
                        }};
}

std::string KnownModels(const GameContent& content) {
  std::string names = content.models ? content.models->KnownNames() : "";
  return names.empty() ? "none: no model is baked" : names;
}

// ------------------------------------------------------------------ one level

Result<void> ParseDeformTuning(const nlohmann::json& j, const std::string& at, DeformTuning& t) {
  if (!j.is_object()) return Fail(at + ": expected an object");
  if (auto p = UnknownKey(
          j,
          {"deviance", "roughness", "type", "useRandom", "collideDeformed", "timeTickRate", "brushSize", "brushPower", "falloff"},
          at);
      !p)
    return p;
  const nlohmann::json* dev = nullptr;
  if (auto p = Section(j, "deviance", at, dev); !p) return p;
  if (dev) {
    const std::string d = at + ".deviance";
    if (auto p = UnknownKey(*dev, {"min", "max", "absoluteMin", "absoluteMax"}, d); !p) return p;
    if (auto p = ReadFloat(*dev, "min", d, t.devianceMin); !p) return p;
    if (auto p = ReadFloat(*dev, "max", d, t.devianceMax); !p) return p;
    if (auto p = ReadFloat(*dev, "absoluteMin", d, t.devianceAbsoluteMin); !p) return p;
    if (auto p = ReadFloat(*dev, "absoluteMax", d, t.devianceAbsoluteMax); !p) return p;
    if (t.devianceMin > t.devianceMax) return Fail(d + ": expected min to be at most max");
  }
  if (auto p = ReadFloat(j, "roughness", at, t.roughness); !p) return p;
  int type = static_cast<int>(t.type);
  if (auto p = ReadInt(j, "type", at, type, 0, 1); !p) return Fail(at + ".type: expected 0 (Normals) or 1 (LinearSphere)");
  t.type = static_cast<DeformType>(type);
  if (auto p = ReadBool(j, "useRandom", at, t.useRandom); !p) return p;
  if (auto p = ReadBool(j, "collideDeformed", at, t.collideDeformed); !p) return p;
  if (auto p = ReadFloat(j, "timeTickRate", at, t.timeTickRate); !p) return p;
  if (auto p = ReadFloat(j, "brushSize", at, t.brushSize); !p) return p;
  if (auto p = ReadFloat(j, "brushPower", at, t.brushPower); !p) return p;
  if (auto f = j.find("falloff"); f != j.end()) {
    const std::string fa = at + ".falloff";
    if (!f->is_array()) return Fail(fa + ": expected a list of keys {\"time\", \"value\", \"inTangent\", \"outTangent\"}");
    t.falloff.clear();
    for (std::size_t i = 0; i < f->size(); ++i) {
      const std::string k = fa + "[" + std::to_string(i) + "]";
      const auto& key = (*f)[i];
      if (!key.is_object()) return Fail(k + ": expected a key with at least \"time\" and \"value\"");
      if (auto p = UnknownKey(key, {"time", "value", "inTangent", "outTangent"}, k); !p) return p;
      if (!key.contains("time") || !key.contains("value"))
        return Fail(k + ": expected a key with at least \"time\" and \"value\"");
      FalloffCurve::Keyframe kf;
      if (auto p = ReadFloat(key, "time", k, kf.time); !p) return p;
      if (auto p = ReadFloat(key, "value", k, kf.value); !p) return p;
      if (auto p = ReadFloat(key, "inTangent", k, kf.inTangent); !p) return p;
      if (auto p = ReadFloat(key, "outTangent", k, kf.outTangent); !p) return p;
      t.falloff.push_back(kf);
    }
  }
  return {};
}

// A level's pose: {"yaw", "pitch", "roll"} in degrees, each optional.
Result<void> ParsePose(const nlohmann::json& j, const std::string& at, Quat& out) {
  if (!j.is_object()) return Fail(at + ": expected an object such as {\"yaw\": 180, \"pitch\": 0, \"roll\": 0} (degrees)");
  if (auto p = UnknownKey(j, {"yaw", "pitch", "roll"}, at); !p) return p;
  ModelPose pose;
  for (auto [key, angle] : {std::pair{"yaw", &pose.yaw}, std::pair{"pitch", &pose.pitch}, std::pair{"roll", &pose.roll}}) {
    auto v = j.find(key);
    if (v == j.end()) continue;
    if (!v->is_number() || !FitsFloat(*v) || std::fabs(v->get<double>()) > 360.0)
      return Fail(Where(at, key) + ": expected a number of degrees from -360 to 360");
    *angle = v->get<float>();
  }
  out = pose.Rotation();
  return {};
}

// One answer spelled by its language's alphabet and checked against the screen's room.
Result<void> SpellAnswer(const std::string& word, const std::string& at, const Alphabet& alphabet, const LevelTuning& screen,
                         Letters& out) {
  if (word.empty()) return Fail(at + ": is empty");
  Result<Letters> spelled = alphabet.Spell(word);
  if (!spelled)
    return Fail(at + ": \"" + Escaped(word) + "\": " + Escaped(spelled.Error()) + " (languages/" + alphabet.Code() +
                "/alphabet.json)");
  const int keys = screen.keyCount, slots = screen.slotCount;
  const int room = keys < slots ? keys : slots;
  if (static_cast<int>(spelled->size()) > room)
    return Fail(at + ": \"" + Escaped(word) + "\" has " + std::to_string(spelled->size()) + " letters, but the screen has " +
                std::to_string(keys) + " letter keys and " + std::to_string(slots) + " answer slots");
  out = std::move(*spelled);
  return {};
}

// The other languages' answers, {"es": "taza"}: one for every language but English, whose
// answer is "word".
Result<void> ParseWords(const nlohmann::json* words, const GameContent& content, QuorbleDataObject& out) {
  if (words && !words->is_object())
    return Fail(std::string("words: expected an object of answers by language, such as {\"es\": \"taza\"}"));
  if (words) {
    for (const auto& [code, word] : words->items()) {
      const std::string at = "words." + Escaped(code);
      if (code == "en") return Fail(at + ": English is the level's \"word\"");
      auto language = content.languages.find(code);
      if (language == content.languages.end()) return Fail(at + ": no such language (no folder languages/" + Escaped(code) + ")");
      if (!word.is_string()) return Fail(at + ": expected a string");
      if (auto p = SpellAnswer(word.get<std::string>(), at, language->second, content.levelTuning, out.answers[code]); !p)
        return p;
    }
  }
  // A language the level names no answer for plays its English word, which its keys must
  // then be able to spell.
  for (const auto& [code, alphabet] : content.languages) {
    if (out.answers.count(code)) continue;
    Result<Letters> english = alphabet.Spell(out.resultWord);
    if (!english)
      return Fail("words." + code + ": missing, and the English word \"" + Escaped(out.resultWord) +
                  "\" cannot stand in: " + Escaped(english.Error()) + " (languages/" + code + "/alphabet.json)");
    out.answers[code] = std::move(*english);
  }
  return {};
}

// Messages from here carry the key path inside the level; the caller names the file
// and the level.
Result<void> ParseLevel(const nlohmann::json& j, GameContent& content, QuorbleDataObject& out) {
  if (!j.is_object()) return Fail(std::string("expected an object with \"word\", \"money\" and \"model\""));
  if (auto p = UnknownKey(j, {"word", "words", "money", "model", "tuning", "color", "pose"}, ""); !p) return p;
  auto w = j.find("word");
  if (w == j.end()) return Fail(std::string("missing \"word\""));
  if (!w->is_string()) return Fail(std::string("word: expected a string"));
  const std::string word = w->get<std::string>();
  auto english = content.languages.find("en");
  const Alphabet englishAlphabet = english != content.languages.end() ? english->second : Alphabet();
  if (auto p = SpellAnswer(word, "word", englishAlphabet, content.levelTuning, out.answers["en"]); !p) return p;
  out.resultWord = word;
  auto words = j.find("words");
  if (auto p = ParseWords(words == j.end() ? nullptr : &*words, content, out); !p) return p;

  out.money = 50;
  if (auto p = ReadInt(j, "money", "", out.money, 0, 1000000); !p) return p;

  auto m = j.find("model");
  if (m == j.end()) return Fail(std::string("missing \"model\""));
  if (!m->is_string()) return Fail(std::string("model: expected a model name (a string)"));
  const std::string model = m->get<std::string>();

  DeformTuning tuning;
  if (auto t = j.find("tuning"); t != j.end())
    if (auto p = ParseDeformTuning(*t, "tuning", tuning); !p) return p;

  Quat pose;
  if (auto p = j.find("pose"); p != j.end())
    if (auto problem = ParsePose(*p, "pose", pose); !problem) return problem;

  Material material;
  material.name = model;
  material.color = content.levelTuning.world.modelColor;
  if (auto p = ReadColor(j, "color", "", material.color); !p) return p;

  if (!content.models || !content.models->Knows(model))
    return Fail("model: unknown model \"" + Escaped(model) + "\" (known: " + KnownModels(content) + ")");
  // The asset is read when the level is first built or asked whether it is ready, not
  // with the list: a level that is never played costs nothing at the start.
  auto slot = std::make_shared<LateLevelModel>(LateLevelModel{tuning, material, content.levelTuning.world.modelSize, pose, {}});
  auto ready = [slot, bakes = content.models, model] {
    if (slot->model.Valid()) return true;
    if (!bakes->Present(model)) return false;
    Result<ModelBakes::Asset> bake = bakes->Read(model);
    if (!bake) return false;
    slot->model =
        FittedTemplate(MakeModelTemplate(model, *bake, slot->tuning, slot->material), (*bake)->_Mesh, slot->size, slot->pose);
    return true;
  };
  out.model = ObjectTemplate{model, [slot, ready](Node& root) {
                               if (ready()) slot->model.build(root);
                             }};
  out.modelReady = ready;
  out.look = [slot, ready, bakes = content.models, model]() -> LevelLook {
    if (!ready()) return {};
    Result<ModelBakes::Asset> bake = bakes->Read(model);
    return {bake ? (*bake)->_Mesh : nullptr, slot->material.color, slot->pose};
  };
  return {};
}

}  // namespace

Result<void> LoadLevelContent(const std::string& dir, GameContent& out) {
  if (Result<void> languages = LoadLanguageContent(dir, out); !languages) return languages;
  const std::string path = dir + "/levels.json";
  nlohmann::json j;
  if (auto problem = json_fields::ReadJsonFile(path, j); !problem) return problem;
  if (!j.is_array()) return Fail(path + ": expected a list of levels, in play order");
  if (j.empty()) return Fail(path + ": the level list is empty; the game needs at least one level");
  std::vector<QuorbleDataObject> levels;
  for (std::size_t i = 0; i < j.size(); ++i) {
    QuorbleDataObject level;
    if (auto problem = ParseLevel(j[i], out, level); !problem)
      return Fail(path + ": level " + std::to_string(i + 1) + " (index " + std::to_string(i) + "): " + problem.Error());
    levels.push_back(std::move(level));
  }
  out.levels = std::move(levels);
  return {};
}

}  // namespace qb
