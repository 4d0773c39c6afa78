// Encoding, decoding and the atomic write of bake assets.
#include "deformation/BakeAssetFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "deformation/CheckBakeData.h"
#include "deformation/Crc32.h"

namespace qb {

namespace {

constexpr unsigned char kMagic[8] = {'Q', 'B', 'B', 'A', 'K', 'E', 0x1A, '\n'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kHasNormals = 1u << 0;
constexpr std::uint32_t kHasUv = 1u << 1;
constexpr std::uint32_t kHasColors = 1u << 2;
constexpr std::uint32_t kMaskFromTexture = 1u << 3;
constexpr std::uint32_t kKnownFlags = kHasNormals | kHasUv | kHasColors | kMaskFromTexture;
constexpr std::size_t kHeaderSize = 8 + 5 * 4 + 6 * 4;

class Writer {
 public:
  std::vector<unsigned char> bytes;
  void U32(std::uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<unsigned char>(v >> (8 * k)));
  }
  void F32(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    U32(u);
  }
  void V3(const Vec3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }
};

// Reads fields in order; the caller has checked the size, so no read runs past the end.
class Reader {
 public:
  explicit Reader(const unsigned char* d) : _d(d) {}
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(_d[_p + static_cast<std::size_t>(k)]) << (8 * k);
    _p += 4;
    return v;
  }
  float F32() {
    std::uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
  }
  Vec3 V3() {
    float x = F32(), y = F32();
    return {x, y, F32()};
  }
  std::size_t Pos() const { return _p; }
  void Skip(std::size_t n) { _p += n; }

 private:
  const unsigned char* _d;
  std::size_t _p = 0;
};

BakeAssetRead Fail(const std::string& name, const std::string& what) {
  BakeAssetRead r;
  r.error = name + ": " + what;
  return r;
}

}  // namespace

std::vector<unsigned char> EncodeBakeAsset(const DeformBakeSO& asset) {
  Writer w;
  const Mesh& m = *asset._Mesh;
  const std::size_t n = m.vertices.size();
  std::uint32_t flags = 0;
  if (!m.normals.empty()) flags |= kHasNormals;
  if (!m.uv.empty()) flags |= kHasUv;
  if (!m.colors.empty()) flags |= kHasColors;
  if (asset._Texture) flags |= kMaskFromTexture;
  w.bytes.insert(w.bytes.end(), std::begin(kMagic), std::end(kMagic));
  w.U32(kVersion);
  w.U32(flags);
  w.U32(static_cast<std::uint32_t>(n));
  w.U32(static_cast<std::uint32_t>(m.triangles.size()));
  w.U32(static_cast<std::uint32_t>(asset._VertexWieldRaw.size()));
  w.V3(m.GetBounds().center);
  w.V3(m.GetBounds().extents);
  for (const Vec3& v : m.vertices) w.V3(v);
  for (const Vec3& v : m.normals) w.V3(v);
  for (const Vec2& v : m.uv) {
    w.F32(v.x);
    w.F32(v.y);
  }
  for (const Color& c : m.colors) {
    w.F32(c.r);
    w.F32(c.g);
    w.F32(c.b);
    w.F32(c.a);
  }
  for (int i : m.triangles) w.U32(static_cast<std::uint32_t>(i));
  for (const IntArray& g : asset._VertexWieldRaw) w.U32(static_cast<std::uint32_t>(g._Data.size()));
  for (const IntArray& g : asset._VertexWieldRaw)
    for (int i : g._Data) w.U32(static_cast<std::uint32_t>(i));
  for (float f : asset._VertexMask) w.F32(f);
  w.U32(Crc32(w.bytes.data(), w.bytes.size()));
  return std::move(w.bytes);
}

BakeAssetRead DecodeBakeAsset(const unsigned char* data, std::size_t size, const std::string& name) {
  if (size < kHeaderSize + 4)
    return Fail(name, "too short for a bake asset (" + std::to_string(size) + " bytes; the header alone is " +
                          std::to_string(kHeaderSize + 4) + ")");
  if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return Fail(name, "not a bake asset (the file does not start with QBBAKE)");
  Reader r(data);
  r.Skip(sizeof kMagic);
  std::uint32_t version = r.U32();
  if (version != kVersion)
    return Fail(name, "bake format version " + std::to_string(version) + ", but this game reads version " + std::to_string(kVersion) +
                          "; bake the model again");
  std::uint32_t flags = r.U32();
  if (flags & ~kKnownFlags) return Fail(name, "unknown flags in the header (byte 12)");
  std::uint64_t n = r.U32(), m = r.U32(), g = r.U32();
  // The size the counts call for, computed before anything is allocated, so a damaged
  // count can neither overrun the data nor ask for gigabytes.
  std::uint64_t perVertex = 12 + 4 + 4;  // position, group member, mask
  if (flags & kHasNormals) perVertex += 12;
  if (flags & kHasUv) perVertex += 8;
  if (flags & kHasColors) perVertex += 16;
  std::uint64_t expected = kHeaderSize + n * perVertex + m * 4 + g * 4 + 4;
  if (expected != size)
    return Fail(name, "the header's counts (" + std::to_string(n) + " vertices, " + std::to_string(m) + " triangle indices, " +
                          std::to_string(g) + " groups) call for " + std::to_string(expected) + " bytes, but the file has " +
                          std::to_string(size) + " (truncated or damaged)");
  std::uint32_t stored = 0;
  for (int k = 0; k < 4; ++k) stored |= static_cast<std::uint32_t>(data[size - 4 + static_cast<std::size_t>(k)]) << (8 * k);
  if (Crc32(data, size - 4) != stored) return Fail(name, "the checksum does not match: the file is damaged; bake the model again");
  if (n > 0x7FFFFFFFu || m > 0x7FFFFFFFu || g > n) return Fail(name, "the header's counts are out of range");

  auto mesh = std::make_shared<Mesh>();
  Bounds bounds;
  bounds.center = r.V3();
  bounds.extents = r.V3();
  mesh->SetBounds(bounds);
  mesh->vertices.resize(n);
  for (auto& v : mesh->vertices) v = r.V3();
  if (flags & kHasNormals) {
    mesh->normals.resize(n);
    for (auto& v : mesh->normals) v = r.V3();
  }
  if (flags & kHasUv) {
    mesh->uv.resize(n);
    for (auto& v : mesh->uv) {
      v.x = r.F32();
      v.y = r.F32();
    }
  }
  if (flags & kHasColors) {
    mesh->colors.resize(n);
    for (auto& c : mesh->colors) {
      c.r = r.F32();
      c.g = r.F32();
      c.b = r.F32();
      c.a = r.F32();
    }
  }
  mesh->triangles.resize(m);
  for (auto& i : mesh->triangles) {
    std::uint32_t u = r.U32();
    i = u > 0x7FFFFFFFu ? -1 : static_cast<int>(u);
  }
  auto asset = std::make_shared<DeformBakeSO>();
  asset->_VertexWieldRaw.resize(g);
  std::uint64_t members = 0;
  for (auto& grp : asset->_VertexWieldRaw) {
    std::uint32_t count = r.U32();
    members += count;
    if (members > n) return Fail(name, "the welded groups list more members than there are vertices");
    grp._Data.resize(count);
  }
  if (members != n)
    return Fail(name, "the welded groups hold " + std::to_string(members) + " members for " + std::to_string(n) + " vertices");
  for (auto& grp : asset->_VertexWieldRaw)
    for (auto& i : grp._Data) {
      std::uint32_t u = r.U32();
      i = u > 0x7FFFFFFFu ? -1 : static_cast<int>(u);
    }
  asset->_VertexMask.resize(n);
  for (auto& f : asset->_VertexMask) f = r.F32();

  if (std::string problem = CheckBakeData(*mesh, asset->_VertexWieldRaw, asset->_VertexMask); !problem.empty())
    return Fail(name, problem);
  asset->_Mesh = std::move(mesh);
  asset->OnLoaded();
  BakeAssetRead ok;
  ok.asset = std::move(asset);
  return ok;
}

BakeAssetRead ReadBakeAssetFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "cannot open the bake asset");
  // One read of the whole file: a character-wise copy costs most of a launch in a
  // debug build, once per model.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return Fail(path, "cannot read the bake asset");
  in.seekg(0, std::ios::beg);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  if (size > 0) in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (in.bad() || in.gcount() != size) return Fail(path, "cannot read the bake asset");
  return DecodeBakeAsset(bytes.data(), bytes.size(), path);
}

std::string WriteBakeAssetFile(const std::string& path, const DeformBakeSO& asset) {
  if (!asset._Mesh) return path + ": nothing to write (the asset has no mesh)";
  std::vector<unsigned char> bytes = EncodeBakeAsset(asset);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return temp + ": cannot create the file";
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return temp + ": cannot write the file (disk full?)";
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    return path + ": cannot replace the file (" + ec.message() + ")";
  }
  return "";
}

}  // namespace qb
