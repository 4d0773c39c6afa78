// Draws the 3D part of a frame: every mesh of the draw list with a soft lit look
// (sun, sky and ground ambient, a rim of light at the silhouette) or unlit, with an
// optional vertical gradient from the material's colour to its top colour over the
// mesh's height (backdrops). Meshes are uploaded once and again only when their
// version moves on; buffers of meshes that are gone are freed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/desktop/GlApi.h"
#include "platform/backend/desktop/GlProgram.h"
#include "platform/render/DrawList.h"

namespace qb {

class DebugLog;

class GlMeshPass {
 public:
  explicit GlMeshPass(GlApi& gl) : _gl(gl), _program(gl) {}
  ~GlMeshPass();
  GlMeshPass(const GlMeshPass&) = delete;
  GlMeshPass& operator=(const GlMeshPass&) = delete;

  Result<void> Init();
  void Draw(const DrawList& list, DebugLog& log);
  // Uploads the list's meshes that have no buffers yet while `more` says go on, asking
  // before each; true once every one has them.
  bool Preload(const DrawList& list, DebugLog& log, const std::function<bool()>& more);

 private:
  struct Buffers {
    std::weak_ptr<const Mesh> mesh;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::vector<GLuint> indices;  // as last sent, to skip re-sending an unchanged list
    std::size_t vertexCount = 0;
    std::uint64_t version = 0;
    bool hasColors = false;
    bool valid = false;
    float minY = 0, maxY = 0;
    std::uint64_t lastFrame = 0;
  };
  Buffers* Prepare(const MeshDraw& draw, DebugLog& log);
  void Upload(Buffers& b, const Mesh& mesh, DebugLog& log);
  void Release(Buffers& b);
  void DrawOne(const MeshDraw& draw, const Buffers& b, const DrawList& list);

  GlApi& _gl;
  GlProgram _program;
  std::map<const Mesh*, Buffers> _cache;
  std::uint64_t _frame = 0;
};

}  // namespace qb
