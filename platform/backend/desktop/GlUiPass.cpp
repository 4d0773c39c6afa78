/*
 * Draws the UI items of a draw list, in list order, as shapes, sprites and text with one shader
 * program. Each item becomes quads that Quad appends to _vertices; Flush then sends them with the
 * item's uniforms, draws them and empties the list, so every batch has one colour, mode and
 * texture. Sprite textures are cached by name and the font atlas is sent again when its version
 * changes; Preload can do both before the first Draw. Init must come first, since it makes the
 * program, the vertex array and the font texture.
 */
#include "platform/backend/desktop/GlUiPass.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include <stb_image.h>

#include "platform/core/DebugLog.h"
#include "platform/math/MathF.h"
#include "platform/render/SpriteArt.h"
#include "platform/ui/Graphic.h"

namespace qb {

namespace {

constexpr GLuint ATTR_POSITION = 0, ATTR_LOCAL = 1, ATTR_UV = 2;
// These numbers are repeated as u_mode in the fragment shader; change both together.
constexpr int MODE_SHAPE = 0, MODE_SPRITE = 1, MODE_TEXT = 2;

// Maps pixels to clip space with y pointing up: on a screen 800 wide, x = 200 becomes -0.5, and y
// = 0 is the bottom edge.
const char* VERTEX = R"(#version 300 es
in vec2 a_position;
in vec2 a_local;
in vec2 a_uv;
uniform vec2 u_screen;
out vec2 v_local;
out vec2 v_uv;
void main() {
  v_local = a_local;
  v_uv = a_uv;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// roundedBox gives the signed distance to the outline, negative inside. Cover is 0.5 exactly on
// the outline and runs from 1 to 0 over one pixel, which smooths the edge. Text works alike from
// the atlas value, half covered at 0.502, with u_edgeScale setting how steep the edge is. Sprite
// texels are already premultiplied, so the tint is premultiplied as well before they are
// multiplied.
const char* FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_local;
in vec2 v_uv;
uniform int u_mode;
uniform vec4 u_color;
uniform vec2 u_half;
uniform float u_radius;
uniform float u_edgeScale;
uniform sampler2D u_texture;
out vec4 fragColor;
float roundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  if (u_mode == 0) {
    float cover = clamp(0.5 - roundedBox(v_local, u_half, u_radius), 0.0, 1.0);
    float a = u_color.a * cover;
    fragColor = vec4(u_color.rgb * a, a);
  } else if (u_mode == 1) {
    vec4 t = texture(u_texture, v_uv);
    fragColor = t * vec4(u_color.rgb * u_color.a, u_color.a);
  } else {
    float d = texture(u_texture, v_uv).r;
    float a = u_color.a * clamp((d - 0.502) * u_edgeScale + 0.5, 0.0, 1.0);
    fragColor = vec4(u_color.rgb * a, a);
  }
}
)";

// Turns p about the pivot, counter-clockwise with y up, given the cosine and sine: at 90 degrees
// about the origin, (1, 0) goes to (0, 1).
Vec2 Turn(Vec2 p, Vec2 pivot, float c, float s) {
  Vec2 d = p - pivot;
  return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

// Sprite names become file names: keep them to plain words so none reaches outside
// the sprite folder.
bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
  // bytes above 127.
  for (char ch : name)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-')) return false;
  return true;
}

}  // namespace

GlUiPass::~GlUiPass() {
  for (auto& [name, s] : _sprites)
    if (s.texture) _gl.DeleteTextures(1, &s.texture);
  if (_fontTexture) _gl.DeleteTextures(1, &_fontTexture);
  if (_vbo) _gl.DeleteBuffers(1, &_vbo);
  if (_vao) _gl.DeleteVertexArrays(1, &_vao);
}

Result<void> GlUiPass::Init() {
  if (Result<void> built =
          _program.Build("ui", VERTEX, FRAGMENT, {{ATTR_POSITION, "a_position"}, {ATTR_LOCAL, "a_local"}, {ATTR_UV, "a_uv"}});
      !built)
    return built;
  _gl.GenVertexArrays(1, &_vao);
  _gl.GenBuffers(1, &_vbo);
  // The vertex array remembers the attribute pointers and _vbo with them. Flush refills that same
  // buffer, so the layout is set only once.
  _gl.BindVertexArray(_vao);
  _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
  _gl.EnableVertexAttribArray(ATTR_POSITION);
  _gl.VertexAttribPointer(ATTR_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  _gl.EnableVertexAttribArray(ATTR_LOCAL);
  _gl.VertexAttribPointer(ATTR_LOCAL, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, lx)));
  _gl.EnableVertexAttribArray(ATTR_UV);
  _gl.VertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  _gl.BindVertexArray(0);
  // Only the name is made here; the texture gets its size and pixels in UploadFontIfChanged.
  _gl.GenTextures(1, &_fontTexture);
  return {};
}

void GlUiPass::UploadFontIfChanged() {
  if (_font.Version() == _fontVersion) return;
  _fontVersion = _font.Version();
  _gl.BindTexture(GL_TEXTURE_2D, _fontTexture);
  // Atlas rows are one byte per pixel. At GL's default alignment of 4, a width that is not a
  // multiple of 4 would be read skewed.
  _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, _font.AtlasWidth(), _font.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 _font.Pixels().data());
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  _fontHeight = _font.AtlasHeight();
}

// Returns the cached sprite, or tries the image file, then SpriteArt, then the pixels passed in,
// taking the first that works. The outcome is kept under the name either way: a failure is logged
// once and not tried again, and different pixels passed later under the same name are not looked
// at.
const GlUiPass::Sprite& GlUiPass::GetSprite(const std::string& name, DebugLog& log, const SpritePixels* made) {
  auto it = _sprites.find(name);
  if (it != _sprites.end()) return it->second;
  Sprite& s = _sprites[name];
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  std::string path = _spriteDir + "/" + name + ".png";
  std::error_code ec;
  // The error code overload reports a missing or unreadable path as false instead of throwing.
  if (PlainName(name) && !_spriteDir.empty() && std::filesystem::is_regular_file(path, ec)) {
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the size computed below fits every
    // image.
    if (unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4)) {
      rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
      stbi_image_free(pixels);
    } else {
      log.Write("render: sprite image '" + path + "' cannot be read: " + stbi_failure_reason());
    }
  }
  if (rgba.empty() && SpriteArt::Paint(name, SPRITE_SIZE, rgba)) w = h = SPRITE_SIZE;
  // The byte count must match the dimensions exactly, because the row copy and the texture upload
  // below read width * height * 4 bytes.
  if (rgba.empty() && made && made->width > 0 && made->height > 0 &&
      made->rgba.size() == static_cast<std::size_t>(made->width) * static_cast<std::size_t>(made->height) * 4) {
    rgba = made->rgba;
    w = made->width;
    h = made->height;
  }
  if (rgba.empty()) {
    log.Write("render: unknown sprite '" + name + "', drawn as its plain shape");
    return s;
  }
  // Premultiplied, so filtering never bleeds the colour of transparent texels.
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    unsigned a = rgba[i + 3];
    // Adding 127 rounds to the nearest value: colour 201 at alpha 128 gives 101, where plain
    // division would give 100.
    for (int c = 0; c < 3; ++c)
      rgba[i + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((rgba[i + static_cast<std::size_t>(c)] * a + 127) / 255);
  }
  // Rows go bottom first, the way GL reads them.
  std::vector<std::uint8_t> flipped(rgba.size());
  std::size_t row = static_cast<std::size_t>(w) * 4;
  // Row y lands at h - 1 - y, so with three rows the first becomes the last.
  for (int y = 0; y < h; ++y)
    std::copy(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
              rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
              flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - y) * row));
  _gl.GenTextures(1, &s.texture);
  _gl.BindTexture(GL_TEXTURE_2D, s.texture);
  _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // Has to follow the upload of the base image. The minifying filter below reads the smaller
  // levels, and without them the texture would be incomplete.
  _gl.GenerateMipmap(GL_TEXTURE_2D);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  s.width = w;
  s.height = h;
  s.found = true;
  return s;
}

// Appends one rectangle as two triangles. Corners are turned about the pivot, but the local
// coordinates stay unturned offsets from the rectangle's own centre, so the shader's outline
// distance is the same at any rotation. The pivot may lie elsewhere: the glyphs of a text all turn
// about the centre of the whole text box.
void GlUiPass::Quad(const Rect& r, float rotationDeg, Vec2 pivot, float pad, float u0, float v0, float u1, float v1) {
  float a = rotationDeg * DEG2RAD, c = std::cos(a), s = std::sin(a);
  float x0 = r.x - pad, y0 = r.y - pad, x1 = r.x + r.width + pad, y1 = r.y + r.height + pad;
  Vec2 centre = r.Center();
  auto vertex = [&](float x, float y, float u, float v) {
    Vec2 p = Turn({x, y}, pivot, c, s);
    _vertices.push_back({p.x, p.y, x - centre.x, y - centre.y, u, v});
  };
  // Padding widens the quad for the anti-aliased edge; texture coordinates follow it.
  float du = r.width > 0 ? (u1 - u0) * pad / r.width : 0.0f, dv = r.height > 0 ? (v1 - v0) * pad / r.height : 0.0f;
  // For a width of 100, a pad of 1.5 and u from 0 to 1, the quad spans -0.015 to 1.015, so the
  // image itself keeps its size.
  float uu0 = u0 - du, uu1 = u1 + du, vv0 = v0 - dv, vv1 = v1 + dv;
  vertex(x0, y0, uu0, vv0);
  vertex(x1, y0, uu1, vv0);
  vertex(x1, y1, uu1, vv1);
  vertex(x0, y0, uu0, vv0);
  vertex(x1, y1, uu1, vv1);
  vertex(x0, y1, uu0, vv1);
}

// Draws what Quad has gathered, relying on Draw having bound the program, the vertex array and
// _vbo.
void GlUiPass::Flush(GLenum texture, int mode, const UiDraw& d, float halfW, float halfH, float radius, float edgeScale) {
  // Nothing gathered, as with a text that lays out to no glyphs, means no draw call.
  if (_vertices.empty()) return;
  _gl.Uniform1i(_program.Uniform("u_mode"), mode);
  _gl.Uniform4f(_program.Uniform("u_color"), d.color.r, d.color.g, d.color.b, d.color.a);
  _gl.Uniform2f(_program.Uniform("u_half"), halfW, halfH);
  _gl.Uniform1f(_program.Uniform("u_radius"), radius);
  _gl.Uniform1f(_program.Uniform("u_edgeScale"), edgeScale);
  // Shapes pass 0 and leave the previous texture bound; their mode does not sample it.
  if (texture) _gl.BindTexture(GL_TEXTURE_2D, texture);
  // Replaces the whole buffer store each time, so the driver need not wait for earlier draws still
  // reading the old contents.
  _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(), GL_STREAM_DRAW);
  _gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
  _vertices.clear();
}

void GlUiPass::DrawShape(const UiDraw& d) {
  float hw = d.rect.width * 0.5f, hh = d.rect.height * 0.5f;
  float radius = 0.0f;
  // Half the shorter side, so only a square gives a true circle; a 100 by 40 rect becomes a
  // capsule with radius 20.
  if (d.shape == ImageShape::Circle) radius = std::min(hw, hh);
  if (d.shape == ImageShape::Rounded) radius = Clamp(d.cornerRadius, 0.0f, std::min(hw, hh));
  // The smoothed edge reaches half a pixel beyond the outline; without the padding the quad would
  // cut it off.
  Quad(d.rect, d.rotation, d.rect.Center(), 1.5f, 0, 0, 1, 1);
  Flush(0, MODE_SHAPE, d, hw, hh, radius);
}

void GlUiPass::DrawSprite(const UiDraw& d, const Sprite& s) {
  // Fitted: the whole sprite shows at its own proportions, centred in the rect.
  float scale = std::min(d.rect.width / static_cast<float>(s.width), d.rect.height / static_cast<float>(s.height));
  float w = static_cast<float>(s.width) * scale, h = static_cast<float>(s.height) * scale;
  Rect r{d.rect.x + (d.rect.width - w) * 0.5f, d.rect.y + (d.rect.height - h) * 0.5f, w, h};
  Quad(r, d.rotation, d.rect.Center(), 0.0f, 0, 0, 1, 1);
  Flush(s.texture, MODE_SPRITE, d, w * 0.5f, h * 0.5f, 0.0f);
}

void GlUiPass::DrawText(const UiDraw& d) {
  if (!_font.Loaded()) return;
  // Laid out before the upload check, so that any change this makes to the atlas reaches the
  // texture before the quads are drawn.
  std::vector<FontAtlas::GlyphQuad> glyphs = _font.Layout(d.text, d.fontSize, d.rect, d.alignment);
  UploadFontIfChanged();
  Vec2 pivot = d.rect.Center();
  // Light lettering sits on coloured buttons and on the bright 3D scene: a soft shadow
  // under it keeps it readable on either. Dark lettering sits on light panels and needs none.
  float luminance = 0.3f * d.color.r + 0.59f * d.color.g + 0.11f * d.color.b;
  // White scores 1.0 and yellow 0.89, so both get a shadow; pure green at 0.59 just misses it.
  if (luminance > 0.6f) {
    // One pixel up to size 20, then a twentieth of the size: 2 pixels at 40.
    float drop = std::max(1.0f, d.fontSize * 0.05f);
    float a = d.rotation * DEG2RAD;
    // This is (0, -drop) turned by the text's own rotation, so the shadow stays below the letters
    // as they are read, even on tilted text.
    Vec2 offset{drop * std::sin(a), -drop * std::cos(a)};
    for (const FontAtlas::GlyphQuad& g : glyphs) {
      Rect r = g.rect;
      r.x += offset.x;
      r.y += offset.y;
      // Glyph and pivot move by the same offset, so the turned shadow is an exact shifted copy of
      // the turned text.
      Quad(r, d.rotation, pivot + offset, 0.0f, g.u0, g.v1, g.u1, g.v0);
    }
    // A copy, because Flush takes the colour from the item. The shadow's alpha follows the text's,
    // so both fade together.
    UiDraw shadow = d;
    shadow.color = Color{0.08f, 0.1f, 0.22f, 0.3f * d.color.a};
    // Flushed before the letters are added, so they paint over it. The smaller edge scale widens
    // the ramp from clear to solid, which makes the shadow soft.
    Flush(_fontTexture, MODE_TEXT, shadow, 0, 0, 0, FontAtlas::EdgeScale(d.fontSize) * 0.35f);
  }
  // v1 goes to the lower edge of each quad and v0 to the upper one, the reverse of the sprites,
  // whose rows were flipped before upload.
  for (const FontAtlas::GlyphQuad& g : glyphs) Quad(g.rect, d.rotation, pivot, 0.0f, g.u0, g.v1, g.u1, g.v0);
  Flush(_fontTexture, MODE_TEXT, d, 0, 0, 0, FontAtlas::EdgeScale(d.fontSize));
}

// The pixels the game made for a drawn image, if it made them.
const SpritePixels* GlUiPass::MadePixels(const UiDraw& d) {
  // Gives null for a source that is no Image as well as for a null source. The pixels returned
  // still belong to the image.
  const auto* image = dynamic_cast<const Image*>(d.source);
  return image ? image->pixels.get() : nullptr;
}

bool GlUiPass::PreloadSprite(const std::string& name, DebugLog& log) {
  // False tells the caller that the name was already settled and no work was done; true means a
  // load was tried, even if nothing was found.
  if (_sprites.count(name)) return false;
  GetSprite(name, log);
  return true;
}

bool GlUiPass::Preload(const DrawList& list, DebugLog& log, const std::function<bool()>& more) {
  // The atlas counts as one step and goes first; like each sprite below, it asks for leave before
  // starting. A call that stops early can be repeated, since finished work is skipped.
  if (_font.Version() != _fontVersion) {
    if (!more()) return false;
    UploadFontIfChanged();
  }
  for (const UiDraw& d : list.ui) {
    if (d.kind != UiDrawKind::Sprite || _sprites.count(d.sprite)) continue;
    if (!more()) return false;
    GetSprite(d.sprite, log, MadePixels(d));
  }
  return true;
}

void GlUiPass::Draw(const DrawList& list, DebugLog& log) {
  if (list.ui.empty()) return;
  UploadFontIfChanged();
  _program.Use();
  _gl.Uniform2f(_program.Uniform("u_screen"), static_cast<float>(list.width), static_cast<float>(list.height));
  // The sampler reads unit 0, so that unit must also be the active one when Flush binds a texture.
  _gl.Uniform1i(_program.Uniform("u_texture"), 0);
  _gl.ActiveTexture(GL_TEXTURE0);
  // Without the depth test, items simply cover those before them in the list.
  _gl.Disable(GL_DEPTH_TEST);
  _gl.Disable(GL_CULL_FACE);
  _gl.Enable(GL_BLEND);
  _gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _gl.BindVertexArray(_vao);
  // Unlike the attribute layout, this binding is not part of the vertex array, and Flush writes to
  // whatever buffer is bound here.
  _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
  for (const UiDraw& d : list.ui) {
    switch (d.kind) {
      case UiDrawKind::Shape: DrawShape(d); break;
      case UiDrawKind::Sprite: {
        const Sprite& s = GetSprite(d.sprite, log, MadePixels(d));
        // A sprite without an image falls back to the item's plain shape, so something still shows
        // in its place.
        if (s.found) {
          DrawSprite(d, s);
        } else {
          DrawShape(d);
        }
        break;
      }
      case UiDrawKind::Text: DrawText(d); break;
    }
  }
  _gl.BindVertexArray(0);
}

}  // namespace qb
