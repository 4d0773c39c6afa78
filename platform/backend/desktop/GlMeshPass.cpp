/*
 * Draws the 3D meshes of a draw list with one shader program, keeping a set of GPU buffers per
 * mesh in _cache. Draw sets the uniforms shared by the frame; then, for each entry, Prepare finds
 * or refreshes the buffers through Upload, and DrawOne sets the object's own uniforms and issues
 * the draw call. Preload runs the same Prepare ahead of time, so a later Draw finds the buffers
 * waiting. Init must succeed before Draw. Cache entries hold their mesh weakly, and Draw ends by
 * releasing those whose mesh is gone or which went unused for more than 300 frames.
 */
#include "platform/backend/desktop/GlMeshPass.h"

#include <algorithm>
#include <vector>

#include "platform/core/DebugLog.h"

namespace qb {

namespace {

// Init binds these slots to the shader's attribute names before linking and Upload points the
// buffers at them, so both must use the same numbers.
constexpr GLuint ATTR_POSITION = 0, ATTR_NORMAL = 1, ATTR_COLOR = 2;

// u_glow is mediump here as well as in the fragment shader, because a uniform used by both stages
// must have one precision or the link fails. The gradient runs over the mesh's own height, before
// u_model: with a range of 0 to 4, a vertex at y = 1 gets 0.25. A flat mesh has no span and gets
// 0.5 instead of a division by zero. A glow takes its radius from the length of the model's x axis
// alone.
const char* VERTEX = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec2 u_gradientRange;
uniform mediump int u_glow;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
uniform vec3 u_eye;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;
out float v_gradient;
out vec2 v_local;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_local = a_position.xy;
  if (u_glow == 1) {
    // Turned to face the camera about the node's place, its scale the radius, and
    // brought its radius nearer the eye, so a surface the light passes close to does not
    // cut the halo in two; it still goes behind what really stands in front of it.
    float radius = length(u_model[0].xyz);
    vec3 centre = (u_model * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    centre += normalize(u_eye - centre) * radius;
    world = vec4(centre + (u_cameraRight * a_position.x + u_cameraUp * a_position.y) * radius, 1.0);
  }
  v_world = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_color = a_color;
  float span = u_gradientRange.y - u_gradientRange.x;
  v_gradient = span > 0.0 ? (a_position.y - u_gradientRange.x) / span : 0.5;
  gl_Position = u_viewProj * world;
}
)";

// Every path writes colour already multiplied by alpha, which is what the blend set up in Draw
// expects. The wrapped diffuse gives 0.3 to a face edge-on to the sun and reaches 0 only at nl of
// about -0.43. The dark lift fades quickly: black becomes 0.2, while 0.5 becomes only 0.5125.
const char* FRAGMENT = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;
in float v_gradient;
in vec2 v_local;
uniform vec4 u_color;
uniform vec4 u_colorTop;
uniform int u_gradient;
uniform int u_unlit;
uniform mediump int u_glow;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_toFill;
uniform vec3 u_fillColor;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_eye;
out vec4 fragColor;
// The sun models the shape; the sky-to-ground ambient and the fill keep what it misses
// readable, so the sun's share stays the largest.
const float AMBIENT = 0.42, KEY = 0.55;
// Near-black paint is lifted a little, so a black piano or a sole still shows its shape
// (paint from mid grey up keeps its colour).
const float DARK_LIFT = 0.2;
// The fill's broad sheen: on dark paint it is most of what shows the form.
const float SHEEN = 0.4;
void main() {
  vec4 base = u_gradient == 1 ? mix(u_color, u_colorTop, clamp(v_gradient, 0.0, 1.0)) : u_color;
  // Vertex alpha is the object's remaining deformation, not its opacity.
  base.rgb *= v_color.rgb;
  if (u_unlit == 1) {
    fragColor = vec4(base.rgb * base.a, base.a);
    return;
  }
  if (u_glow == 1) {
    // A bright core in a wide halo, both gone at the square's inscribed circle; alpha 0
    // makes the blend add it to what is behind.
    float d = length(v_local);
    float halo = 1.0 - smoothstep(0.0, 1.0, d);
    float core = 1.0 - smoothstep(0.0, 0.3, d);
    fragColor = vec4(base.rgb * base.a * (halo * halo * 0.8 + core * 0.7), 0.0);
    return;
  }
  vec3 n = normalize(v_normal);
  vec3 v = normalize(u_eye - v_world);
  // Crumpled meshes show their inside: light both faces the same way.
  if (dot(n, v) < 0.0) n = -n;
  float nl = dot(n, u_toLight);
  // Wrapped diffuse keeps the shadow side readable instead of black.
  float diffuse = clamp(nl * 0.7 + 0.3, 0.0, 1.0);
  // The fill comes from near the eye: every face the view reaches gets some of it,
  // most where the face turns to the viewer, less towards the outline.
  float fill = clamp(dot(n, u_toFill), 0.0, 1.0);
  vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0);
  vec3 h = normalize(u_toLight + v);
  float shine = pow(clamp(dot(n, h), 0.0, 1.0), 40.0) * 0.25 * step(0.0, nl);
  vec3 light = ambient * AMBIENT + u_lightColor * diffuse * KEY + u_fillColor * fill;
  vec3 albedo = base.rgb + DARK_LIFT * pow(1.0 - base.rgb, vec3(4.0));
  float sheen = pow(clamp(dot(n, normalize(u_toFill + v)), 0.0, 1.0), 8.0) * SHEEN;
  vec3 colour = albedo * light + u_sky * rim * 0.3 + u_lightColor * shine + u_fillColor * sheen;
  colour = min(colour, vec3(1.0));
  fragColor = vec4(colour * base.a, base.a);
}
)";

// One interleaved vertex of ten floats. Upload takes its stride and offsets from this struct, so a
// new field needs its own attribute pointer but leaves the others right.
struct Vertex {
  float position[3];
  float normal[3];
  float color[4];
};

// Smooth normals for meshes that come without them.
std::vector<Vec3> SmoothNormals(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
  // Starts every sum at zero; a vertex that no triangle uses keeps a zero sum.
  std::vector<Vec3> normals(vertices.size());
  // Testing t + 2 avoids unsigned underflow on an empty list and drops an incomplete last
  // triangle: seven indices give two triangles. The indices are used unchecked, so the caller must
  // have checked their range, as Upload does.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec3& a = vertices[static_cast<std::size_t>(triangles[t])];
    const Vec3& b = vertices[static_cast<std::size_t>(triangles[t + 1])];
    const Vec3& c = vertices[static_cast<std::size_t>(triangles[t + 2])];
    // Left unnormalised on purpose: its length is twice the triangle's area, so large triangles
    // weigh more in the shared normal than slivers.
    Vec3 n = Vec3::Cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[static_cast<std::size_t>(triangles[t + static_cast<std::size_t>(k)])] += n;
  }
  for (Vec3& n : normals) n = n.Normalized();
  return normals;
}

}  // namespace

// The GL context must still be current here, since the buffers are deleted through it.
GlMeshPass::~GlMeshPass() {
  for (auto& [mesh, b] : _cache) Release(b);
}

Result<void> GlMeshPass::Init() {
  return _program.Build("mesh", VERTEX, FRAGMENT,
                        {{ATTR_POSITION, "a_position"}, {ATTR_NORMAL, "a_normal"}, {ATTR_COLOR, "a_color"}});
}

// Zeroing the names makes a second call harmless and tells Upload to generate new ones.
void GlMeshPass::Release(Buffers& b) {
  if (b.vao) _gl.DeleteVertexArrays(1, &b.vao);
  if (b.vbo) _gl.DeleteBuffers(1, &b.vbo);
  if (b.ibo) _gl.DeleteBuffers(1, &b.ibo);
  b.vao = b.vbo = b.ibo = 0;
}

// Builds the interleaved vertices and the index list on the CPU, then sends them. Until the last
// line the entry counts as not valid, so a refused mesh is not drawn, even from buffers an earlier
// version left behind.
void GlMeshPass::Upload(Buffers& b, const Mesh& mesh, DebugLog& log) {
  const MeshArrays* uploaded = mesh.Uploaded();
  const std::vector<Vec3>& vertices = uploaded ? uploaded->vertices : mesh.vertices;
  const std::vector<Vec3>& normalsIn = uploaded ? uploaded->normals : mesh.normals;
  // A painted model draws its paint; otherwise the uploaded vertex colours.
  const bool painted = mesh.paint.size() == mesh.vertices.size() && !mesh.paint.empty();
  // Paint is measured against the mesh's own vertices, but the chosen colours must also match the
  // vertices being uploaded; hasColors below checks that.
  const std::vector<Color>& colors = painted ? mesh.paint : (uploaded ? uploaded->colors : mesh.colors);
  const std::vector<int>& triangles = uploaded ? uploaded->triangles : mesh.triangles;

  // A bad index would make the GPU read past the buffer: refuse the mesh instead.
  b.valid = false;
  for (int index : triangles)
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
      log.Write("render: mesh skipped: triangle index " + std::to_string(index) + " outside its " +
                std::to_string(vertices.size()) + " vertices");
      return;
    }
  // Missing, zero or not-a-number normals would light nothing (and a zero vector
  // normalises to NaN on the GPU): such vertices get the smooth normal of their
  // triangles instead.
  std::vector<Vec3> computed;
  const std::vector<Vec3>* normals = &normalsIn;
  bool degenerate = normalsIn.size() != vertices.size();
  // Accepts lengths from about 1e-6 up to 1e6. A NaN fails both comparisons, so it needs no test
  // of its own.
  auto usable = [](const Vec3& n) { return n.SqrMagnitude() >= 1e-12f && n.SqrMagnitude() < 1e12f; };
  for (std::size_t i = 0; !degenerate && i < normalsIn.size(); ++i) degenerate = !usable(normalsIn[i]);
  if (degenerate) {
    computed = SmoothNormals(vertices, triangles);
    // Puts the usable supplied normals back over the computed ones, so one broken normal does not
    // smooth away the hard edges of the whole mesh.
    if (normalsIn.size() == vertices.size())
      for (std::size_t i = 0; i < computed.size(); ++i)
        if (usable(normalsIn[i])) computed[i] = normalsIn[i];
    normals = &computed;
  }
  bool hasColors = colors.size() == vertices.size();
  std::vector<Vertex> data(vertices.size());
  // The first vertex seeds the range, so a mesh between heights 2 and 5 gets 2 to 5 and not 0 to
  // 5. With no vertices both stay 0.
  float minY = 0, maxY = 0;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vec3& p = vertices[i];
    const Vec3& n = (*normals)[i];
    Color c = hasColors ? colors[i] : Color::White();
    data[i] = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
    minY = i == 0 ? p.y : std::min(minY, p.y);
    maxY = i == 0 ? p.y : std::max(maxY, p.y);
  }
  // The range check above has ruled out negative indices, so the change to unsigned keeps each
  // value.
  std::vector<GLuint> indices(triangles.begin(), triangles.end());

  // The names are made once and kept across versions; only their contents change.
  if (!b.vao) {
    _gl.GenVertexArrays(1, &b.vao);
    _gl.GenBuffers(1, &b.vbo);
    _gl.GenBuffers(1, &b.ibo);
  }
  _gl.BindVertexArray(b.vao);
  _gl.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
  auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(Vertex));
  auto indexBytes = static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint));
  // The index buffer binding is stored in the vertex array, so this must come after
  // BindVertexArray; DrawOne then binds only the vertex array.
  _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  // BufferSubData cannot resize a buffer, so both counts must equal those of the last upload. A
  // refused mesh returns before the counts change, so they still describe what the buffers hold.
  if (b.vertexCount == data.size() && b.indices.size() == indices.size()) {
    // The restore brush moves vertices every strike; the layout stays the same.
    _gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
    if (b.indices != indices) _gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, indices.data());
  } else {
    _gl.BufferData(GL_ARRAY_BUFFER, bytes, data.data(), GL_DYNAMIC_DRAW);
    _gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, indices.data(), GL_STATIC_DRAW);
  }
  // Each pointer call records the buffer currently bound to GL_ARRAY_BUFFER, so b.vbo must still
  // be bound here.
  _gl.EnableVertexAttribArray(ATTR_POSITION);
  _gl.VertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
  _gl.EnableVertexAttribArray(ATTR_NORMAL);
  _gl.VertexAttribPointer(ATTR_NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  _gl.EnableVertexAttribArray(ATTR_COLOR);
  _gl.VertexAttribPointer(ATTR_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  // Unbound so that a later index buffer binding elsewhere does not change this mesh's vertex
  // array.
  _gl.BindVertexArray(0);

  b.vertexCount = data.size();
  // Taken before the move below, which leaves the local list's contents unspecified.
  b.indexCount = static_cast<GLsizei>(indices.size());
  b.indices = std::move(indices);
  b.hasColors = hasColors;
  b.minY = minY;
  b.maxY = maxY;
  b.valid = true;
}

// Returns the mesh's up-to-date buffers, or null when Upload refused it. The cache is keyed by
// address, and the weak pointer tells whether that address still belongs to the same mesh. The
// result points into the map: adding other meshes leaves it valid, erasing this entry does not.
GlMeshPass::Buffers* GlMeshPass::Prepare(const MeshDraw& draw, DebugLog& log) {
  const Mesh* key = draw.mesh.get();
  auto it = _cache.find(key);
  if (it != _cache.end() && it->second.mesh.expired()) {
    // Same address, new mesh: the old one is gone.
    Release(it->second);
    _cache.erase(it);
    it = _cache.end();
  }
  if (it == _cache.end()) {
    it = _cache.emplace(key, Buffers{}).first;
    it->second.mesh = draw.mesh;
    it->second.version = draw.meshVersion - 1;  // forces the first upload
  }
  Buffers& b = it->second;
  if (b.version != draw.meshVersion || !b.vao) {
    Upload(b, *draw.mesh, log);
    b.version = draw.meshVersion;
  }
  // Preload comes through here too, so meshes uploaded ahead get the same grace period before they
  // are freed.
  b.lastFrame = _frame;
  return b.valid ? &b : nullptr;
}

bool GlMeshPass::Preload(const DrawList& list, DebugLog& log, const std::function<bool()>& more) {
  for (const MeshDraw& d : list.meshes) {
    auto it = _cache.find(d.mesh.get());
    // Only looks for existing buffers, not for their version; a mesh that has changed since is
    // refreshed by Prepare when it is drawn.
    if (it != _cache.end() && !it->second.mesh.expired() && it->second.vao) continue;
    // Stopping here loses nothing: finished uploads stay in _cache, and the next call skips them
    // and carries on.
    if (!more()) return false;
    Prepare(d, log);
  }
  return true;
}

void GlMeshPass::DrawOne(const MeshDraw& draw, const Buffers& b, const DrawList& list) {
  const Material& m = *draw.material;
  // The inverse transpose keeps normals square to the surface under uneven scale. With x doubled,
  // a normal (1, 1, 0) becomes (0.5, 1, 0), still perpendicular to the stretched slope (2, -1, 0);
  // the world matrix itself would give (2, 1, 0).
  Mat4 normalMatrix = draw.world.Inverse().Transposed();
  // The upper 3x3 part, written column by column because GL reads matrices that way when transpose
  // is GL_FALSE.
  float n3[9] = {normalMatrix.At(0, 0), normalMatrix.At(1, 0), normalMatrix.At(2, 0),
                 normalMatrix.At(0, 1), normalMatrix.At(1, 1), normalMatrix.At(2, 1),
                 normalMatrix.At(0, 2), normalMatrix.At(1, 2), normalMatrix.At(2, 2)};
  _gl.UniformMatrix4fv(_program.Uniform("u_model"), 1, GL_FALSE, draw.world.m);
  _gl.UniformMatrix3fv(_program.Uniform("u_normalMatrix"), 1, GL_FALSE, n3);
  _gl.Uniform4f(_program.Uniform("u_color"), m.color.r, m.color.g, m.color.b, m.color.a);
  _gl.Uniform4f(_program.Uniform("u_colorTop"), m.gradientTop.r, m.gradientTop.g, m.gradientTop.b, m.gradientTop.a);
  _gl.Uniform1i(_program.Uniform("u_gradient"), m.gradient ? 1 : 0);
  _gl.Uniform1i(_program.Uniform("u_unlit"), m.unlit ? 1 : 0);
  // Unlit wins over glow. The fragment shader tests unlit first anyway, but the vertex shader
  // would still turn the mesh to face the camera if this were 1.
  _gl.Uniform1i(_program.Uniform("u_glow"), m.glow && !m.unlit ? 1 : 0);
  _gl.Uniform2f(_program.Uniform("u_gradientRange"), b.minY, b.maxY);
  _gl.BindVertexArray(b.vao);
  // Vertex colours count only when the material asks for them.
  if (!m.useVertexColors || !b.hasColors) {
    // The enabled state is stored in the mesh's vertex array and outlives this draw, so both
    // branches must set it: the same mesh may be drawn next with another material. While the array
    // is off, the constant white below stands in for every vertex and leaves the colour unchanged.
    _gl.DisableVertexAttribArray(ATTR_COLOR);
    _gl.VertexAttrib4f(ATTR_COLOR, 1, 1, 1, 1);
  } else {
    _gl.EnableVertexAttribArray(ATTR_COLOR);
  }
  // With an index buffer bound, the last argument is a byte offset, so null means the start of the
  // list.
  _gl.DrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
  (void)list;
}

void GlMeshPass::Draw(const DrawList& list, DebugLog& log) {
  // Counts frames without a camera too, so unused buffers still age and get freed.
  ++_frame;
  if (list.camera.present && !list.meshes.empty()) {
    _program.Use();
    // Applied right to left: world to view first, then the projection.
    Mat4 viewProj = list.camera.projection * list.camera.view;
    _gl.UniformMatrix4fv(_program.Uniform("u_viewProj"), 1, GL_FALSE, viewProj.m);
    // The light's direction is the way it travels; the shader wants the way back towards it.
    Vec3 toLight = (-list.light.direction).Normalized();
    const LightView& l = list.light;
    _gl.Uniform3f(_program.Uniform("u_toLight"), toLight.x, toLight.y, toLight.z);
    _gl.Uniform3f(_program.Uniform("u_lightColor"), l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity);
    Vec3 toFill = (-l.fillDirection).Normalized();
    _gl.Uniform3f(_program.Uniform("u_toFill"), toFill.x, toFill.y, toFill.z);
    _gl.Uniform3f(_program.Uniform("u_fillColor"), l.fillColor.r * l.fillIntensity, l.fillColor.g * l.fillIntensity,
                  l.fillColor.b * l.fillIntensity);
    _gl.Uniform3f(_program.Uniform("u_sky"), l.skyAmbient.r, l.skyAmbient.g, l.skyAmbient.b);
    _gl.Uniform3f(_program.Uniform("u_ground"), l.groundAmbient.r, l.groundAmbient.g, l.groundAmbient.b);
    // The view's right and up in the world, for glows: the rows of its rotation.
    const Mat4& view = list.camera.view;
    // Rows, not columns: the view matrix turns world into camera space, so its rotation's rows are
    // the camera's axes expressed in the world.
    _gl.Uniform3f(_program.Uniform("u_cameraRight"), view.At(0, 0), view.At(0, 1), view.At(0, 2));
    _gl.Uniform3f(_program.Uniform("u_cameraUp"), view.At(1, 0), view.At(1, 1), view.At(1, 2));
    _gl.Uniform3f(_program.Uniform("u_eye"), list.camera.position.x, list.camera.position.y, list.camera.position.z);

    _gl.Enable(GL_DEPTH_TEST);
    _gl.DepthFunc(GL_LEQUAL);
    // Back faces are drawn too; the fragment shader flips their normal towards the viewer.
    _gl.Disable(GL_CULL_FACE);
    _gl.Enable(GL_BLEND);
    // Suits premultiplied colour: what is behind is scaled by 1 - alpha, so a glow's alpha of 0
    // keeps it whole and adds light on top.
    _gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Opaque first; see-through surfaces after, without hiding what is behind them.
    for (int pass = 0; pass < 2; ++pass) {
      _gl.DepthMask(pass == 0 ? GL_TRUE : GL_FALSE);
      for (const MeshDraw& d : list.meshes) {
        // A glow adds light to what is behind it, so it comes after everything solid.
        bool seeThrough =
            d.material->color.a < 1.0f || (d.material->gradient && d.material->gradientTop.a < 1.0f) || d.material->glow;
        // See-through meshes are drawn in list order, not sorted by distance, so where two overlap
        // the list decides which blends over the other.
        if (seeThrough != (pass == 1)) continue;
        if (const Buffers* b = Prepare(d, log)) DrawOne(d, *b, list);
      }
    }
    // Clearing the depth buffer obeys this mask, so leaving it off after the second pass would
    // make the next depth clear do nothing.
    _gl.DepthMask(GL_TRUE);
    _gl.BindVertexArray(0);
    _gl.Disable(GL_DEPTH_TEST);
  }
  // Free the buffers of meshes that are gone or have not been drawn for a while.
  for (auto it = _cache.begin(); it != _cache.end();) {
    // A mesh last used in frame 10 survives frame 310 and is freed in frame 311. If it is drawn
    // again later, Prepare uploads it afresh.
    if (it->second.mesh.expired() || _frame - it->second.lastFrame > 300) {
      Release(it->second);
      it = _cache.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace qb
