// Reads content/levels.json: the level list in play order. Each entry names its word,
// its reward, its model and the model's deformation tuning; the list is checked whole
// before anything is built, and the first problem stops the game with one message that
// names the file, the level's position and what was expected.
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "deformation/DeformTuning.h"
#include "deformation/ModelTemplate.h"
#include "platform/core/Node.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "scene/GameContent.h"
#include "scene/content/JsonFields.h"

namespace qb {

namespace {

using namespace json_fields;

// ------------------------------------------------------------------ stand-in models
// A model name without a bake asset yet maps to a rough figure made of boxes,
// cylinders and balls, so that its level still shows something of its object while
// the real model is being made. A baked model of the same name always wins.

enum class PartKind { Box, Cylinder, Ball };

struct Part {
  PartKind kind;
  Vec3 center;
  Vec3 size;          // full extents; a cylinder's x is its bottom diameter
  float topScale;     // cylinder only: top diameter relative to the bottom
  Color color;
};

void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
  const int base = m.VertexCount();
  for (const Vec3& v : {a, b, c, d}) {
    m.vertices.push_back(v);
    m.colors.push_back(col);
    m.uv.push_back({0, 0});
  }
  // Both windings, so the figure reads from any side whatever the renderer culls.
  for (int i : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}) m.triangles.push_back(base + i);
}

void AddPart(Mesh& m, const Part& p) {
  const Vec3 h = p.size * 0.5f;
  const Vec3 c = p.center;
  if (p.kind == PartKind::Box) {
    const Vec3 v[8] = {{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z - h.z},
                       {c.x - h.x, c.y + h.y, c.z - h.z}, {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x + h.x, c.y - h.y, c.z + h.z},
                       {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    for (const auto& f : faces) AddQuad(m, v[f[0]], v[f[1]], v[f[2]], v[f[3]], p.color);
    return;
  }
  constexpr int SEGMENTS = 16;
  constexpr float TAU = 6.28318530718f;
  if (p.kind == PartKind::Cylinder) {
    for (int i = 0; i < SEGMENTS; ++i) {
      const float a0 = TAU * i / SEGMENTS, a1 = TAU * (i + 1) / SEGMENTS;
      const Vec3 b0{c.x + std::cos(a0) * h.x, c.y - h.y, c.z + std::sin(a0) * h.z};
      const Vec3 b1{c.x + std::cos(a1) * h.x, c.y - h.y, c.z + std::sin(a1) * h.z};
      const Vec3 t0{c.x + std::cos(a0) * h.x * p.topScale, c.y + h.y, c.z + std::sin(a0) * h.z * p.topScale};
      const Vec3 t1{c.x + std::cos(a1) * h.x * p.topScale, c.y + h.y, c.z + std::sin(a1) * h.z * p.topScale};
      AddQuad(m, b0, b1, t1, t0, p.color);
      AddQuad(m, {c.x, c.y + h.y, c.z}, t0, t1, {c.x, c.y + h.y, c.z}, p.color);
      AddQuad(m, {c.x, c.y - h.y, c.z}, b1, b0, {c.x, c.y - h.y, c.z}, p.color);
    }
    return;
  }
  constexpr int RINGS = 10;
  for (int r = 0; r < RINGS; ++r) {
    const float p0 = 3.14159265f * r / RINGS - 1.5707963f, p1 = 3.14159265f * (r + 1) / RINGS - 1.5707963f;
    for (int i = 0; i < SEGMENTS; ++i) {
      const float a0 = TAU * i / SEGMENTS, a1 = TAU * (i + 1) / SEGMENTS;
      auto at = [&](float phi, float a) {
        return Vec3{c.x + std::cos(phi) * std::cos(a) * h.x, c.y + std::sin(phi) * h.y, c.z + std::cos(phi) * std::sin(a) * h.z};
      };
      AddQuad(m, at(p0, a0), at(p0, a1), at(p1, a1), at(p1, a0), p.color);
    }
  }
}

const std::map<std::string, std::vector<Part>>& StandInModels() {
  using K = PartKind;
  const Color wood = Color::Rgb8(196, 134, 80), dark = Color::Rgb8(70, 56, 48), green = Color::Rgb8(88, 170, 96);
  const Color red = Color::Rgb8(226, 76, 84), cream = Color::Rgb8(250, 236, 214);
  const Color pink = Color::Rgb8(244, 150, 190), black = Color::Rgb8(40, 40, 46);
  static const std::map<std::string, std::vector<Part>> models = {
      {"umbrella",
       {{K::Cylinder, {0, 0.75f, 0}, {2.4f, 0.7f, 2.4f}, 0.05f, red}, {K::Cylinder, {0, -0.2f, 0}, {0.08f, 2.2f, 0.08f}, 1, dark},
        {K::Box, {0.12f, -1.3f, 0}, {0.3f, 0.08f, 0.08f}, 1, dark}}},
      {"guitar",
       {{K::Ball, {0, -0.75f, 0}, {1.3f, 1.1f, 0.35f}, 1, wood}, {K::Ball, {0, -0.05f, 0}, {1.0f, 0.9f, 0.35f}, 1, wood},
        {K::Box, {0, 0.95f, 0}, {0.18f, 1.5f, 0.12f}, 1, dark}, {K::Box, {0, 1.8f, 0}, {0.3f, 0.35f, 0.12f}, 1, dark}}},
      {"cactus",
       {{K::Cylinder, {0, 0.1f, 0}, {0.6f, 2.2f, 0.6f}, 0.85f, green}, {K::Cylinder, {-0.55f, 0.4f, 0}, {0.35f, 0.9f, 0.35f}, 0.8f, green},
        {K::Cylinder, {0.55f, 0.2f, 0}, {0.35f, 0.8f, 0.35f}, 0.8f, green}, {K::Cylinder, {0, -1.2f, 0}, {1.0f, 0.5f, 1.0f}, 1.2f, red}}},
      {"piano",
       {{K::Box, {0, 0.1f, 0.25f}, {2.2f, 1.6f, 0.7f}, 1, black}, {K::Box, {0, -0.25f, -0.3f}, {2.1f, 0.12f, 0.5f}, 1, cream},
        {K::Box, {-0.9f, -0.9f, -0.3f}, {0.15f, 0.9f, 0.15f}, 1, black}, {K::Box, {0.9f, -0.9f, -0.3f}, {0.15f, 0.9f, 0.15f}, 1, black}}},
      {"cupcake",
       {{K::Cylinder, {0, -0.55f, 0}, {1.1f, 0.9f, 1.1f}, 1.35f, pink}, {K::Ball, {0, 0.2f, 0}, {1.6f, 1.0f, 1.6f}, 1, cream},
        {K::Ball, {0, 0.8f, 0}, {0.35f, 0.35f, 0.35f}, 1, red}}},
  };
  return models;
}

// Wraps a model so that its largest extent is `size` world units: the models come at
// whatever scale they were made in, and every level should show its object as large.
ObjectTemplate FittedTemplate(ObjectTemplate inner, const Mesh& mesh, float size) {
  Vec3 lo, hi;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    lo = i == 0 ? mesh.vertices[i] : Vec3::Min(lo, mesh.vertices[i]);
    hi = i == 0 ? mesh.vertices[i] : Vec3::Max(hi, mesh.vertices[i]);
  }
  const Vec3 ext = hi - lo;
  const float largest = std::max(ext.x, std::max(ext.y, ext.z));
  const float scale = largest > 1e-6f && size > 0 ? size / largest : 1.0f;
  return ObjectTemplate{inner.name, [inner, scale](Node& root) {
                          inner.build(root);
                          root.SetLocalScale(root.LocalScale() * scale);
                        }};
}

std::optional<ObjectTemplate> StandInTemplate(const std::string& name, float size) {
  const auto& models = StandInModels();
  auto it = models.find(name);
  if (it == models.end()) return std::nullopt;
  auto mesh = std::make_shared<Mesh>();
  for (const Part& p : it->second) AddPart(*mesh, p);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  std::shared_ptr<const Mesh> shared = mesh;
  ObjectTemplate figure{name, [shared](Node& root) {
                          // Each copy gets its own mesh, as a deformable model would.
                          root.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>(*shared);
                          auto& renderer = root.AddComponent<MeshRenderer>();
                          renderer.material.name = "stand-in";
                          renderer.material.useVertexColors = true;
                        }};
  return FittedTemplate(figure, *mesh, size);
}

std::string KnownModels(const GameContent& content) {
  std::string names;
  for (const auto& [name, bake] : content.models) names += (names.empty() ? "" : ", ") + name;
  for (const auto& [name, parts] : StandInModels())
    if (!content.models.count(name)) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// ------------------------------------------------------------------ one level

Problem ParseDeformTuning(const nlohmann::json& j, const std::string& at, DeformTuning& t) {
  if (!j.is_object()) return at + ": expected an object";
  const nlohmann::json* dev = nullptr;
  if (auto p = Section(j, "deviance", at, dev)) return p;
  if (dev) {
    const std::string d = at + ".deviance";
    if (auto p = ReadFloat(*dev, "min", d, t.devianceMin)) return p;
    if (auto p = ReadFloat(*dev, "max", d, t.devianceMax)) return p;
    if (auto p = ReadFloat(*dev, "absoluteMin", d, t.devianceAbsoluteMin)) return p;
    if (auto p = ReadFloat(*dev, "absoluteMax", d, t.devianceAbsoluteMax)) return p;
    if (t.devianceMin > t.devianceMax) return d + ": expected min to be at most max";
  }
  if (auto p = ReadFloat(j, "roughness", at, t.roughness)) return p;
  int type = static_cast<int>(t.type);
  if (auto p = ReadInt(j, "type", at, type, 0, 1)) return at + ".type: expected 0 (Normals) or 1 (LinearSphere)";
  t.type = static_cast<DeformType>(type);
  if (auto p = ReadBool(j, "useRandom", at, t.useRandom)) return p;
  if (auto p = ReadBool(j, "collideDeformed", at, t.collideDeformed)) return p;
  if (auto p = ReadFloat(j, "timeTickRate", at, t.timeTickRate)) return p;
  if (auto p = ReadFloat(j, "brushSize", at, t.brushSize)) return p;
  if (auto p = ReadFloat(j, "brushPower", at, t.brushPower)) return p;
  if (auto f = j.find("falloff"); f != j.end()) {
    const std::string fa = at + ".falloff";
    if (!f->is_array()) return fa + ": expected a list of keys {\"time\", \"value\", \"inTangent\", \"outTangent\"}";
    t.falloff.clear();
    for (std::size_t i = 0; i < f->size(); ++i) {
      const std::string k = fa + "[" + std::to_string(i) + "]";
      const auto& key = (*f)[i];
      if (!key.is_object() || !key.contains("time") || !key.contains("value"))
        return k + ": expected a key with at least \"time\" and \"value\"";
      FalloffCurve::Keyframe kf;
      if (auto p = ReadFloat(key, "time", k, kf.time)) return p;
      if (auto p = ReadFloat(key, "value", k, kf.value)) return p;
      if (auto p = ReadFloat(key, "inTangent", k, kf.inTangent)) return p;
      if (auto p = ReadFloat(key, "outTangent", k, kf.outTangent)) return p;
      t.falloff.push_back(kf);
    }
  }
  return std::nullopt;
}

bool IsPlainLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Messages from here carry the key path inside the level; the caller names the file
// and the level.
Problem ParseLevel(const nlohmann::json& j, const GameContent& content, QuorbleDataObject& out) {
  if (!j.is_object()) return std::string("expected an object with \"word\", \"money\" and \"model\"");
  auto w = j.find("word");
  if (w == j.end()) return std::string("missing \"word\"");
  if (!w->is_string()) return std::string("word: expected a string");
  const std::string word = w->get<std::string>();
  if (word.empty()) return std::string("word: is empty");
  for (char c : word)
    if (!IsPlainLetter(c)) return "word: \"" + word + "\" may hold only the letters A to Z";
  const int keys = content.levelTuning.keyCount, slots = content.levelTuning.slotCount;
  const int room = keys < slots ? keys : slots;
  if (static_cast<int>(word.size()) > room)
    return "word: \"" + word + "\" has " + std::to_string(word.size()) + " letters, but the screen has " + std::to_string(keys) +
           " letter keys and " + std::to_string(slots) + " answer slots";
  out.resultWord = word;

  out.money = 50;
  if (auto p = ReadInt(j, "money", "", out.money, 0, 1000000)) return p;

  auto m = j.find("model");
  if (m == j.end()) return std::string("missing \"model\"");
  if (!m->is_string()) return std::string("model: expected a model name (a string)");
  const std::string model = m->get<std::string>();

  DeformTuning tuning;
  if (auto t = j.find("tuning"); t != j.end())
    if (auto p = ParseDeformTuning(*t, "tuning", tuning)) return p;

  Material material;
  material.name = model;
  material.color = content.levelTuning.world.modelColor;
  if (auto p = ReadColor(j, "color", "", material.color)) return p;

  const float size = content.levelTuning.world.modelSize;
  if (auto baked = content.models.find(model); baked != content.models.end() && baked->second) {
    out.model = FittedTemplate(MakeModelTemplate(model, baked->second, tuning, material), *baked->second->Mesh(), size);
    return std::nullopt;
  }
  auto tmpl = StandInTemplate(model, size);
  if (!tmpl) return "model: unknown model \"" + model + "\" (known: " + KnownModels(content) + ")";
  out.model = *tmpl;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LoadLevelContent(const std::string& dir, GameContent& out) {
  const std::string path = dir + "/levels.json";
  std::ifstream in(path);
  if (!in) return path + ": cannot be read";
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    return path + ": not valid JSON (" + e.what() + ")";
  }
  if (!j.is_array()) return path + ": expected a list of levels, in play order";
  if (j.empty()) return path + ": the level list is empty; the game needs at least one level";
  std::vector<QuorbleDataObject> levels;
  for (std::size_t i = 0; i < j.size(); ++i) {
    QuorbleDataObject level;
    if (auto problem = ParseLevel(j[i], out, level))
      return path + ": level " + std::to_string(i + 1) + " (index " + std::to_string(i) + "): " + *problem;
    levels.push_back(std::move(level));
  }
  out.levels = std::move(levels);
  return std::nullopt;
}

}  // namespace qb
