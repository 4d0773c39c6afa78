// bake_bench: what the bake assets of a folder (by default this build's baked models)
// weigh and cost to read: per model the file's bytes beside the bytes the same content
// takes uncompressed (32-bit floats and indices, as bake assets of version 1 held it),
// and the time to decode it from memory (best of several reads), then the totals.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "deformation/BakeAssetFile.h"

using namespace qb;
namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Header, positions, optional normals/uvs/colours, triangles, group sizes and members,
// mask and checksum, all 32-bit.
std::size_t UncompressedBytes(const DeformBakeSO& a) {
  const Mesh& m = *a._Mesh;
  std::size_t n = m.vertices.size();
  std::size_t perVertex = 12 + 4 + 4 + (m.normals.empty() ? 0 : 12) + (m.uv.empty() ? 0 : 8) + (m.colors.empty() ? 0 : 16);
  return 52 + n * perVertex + 4 * m.triangles.size() + 4 * a._VertexWieldRaw.size() + 4;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = QB_BAKE_DIR;
  int reps = 20;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--quick")
      reps = 3;
    else if (a == "--help" || a == "-h") {
      std::printf("usage: bake_bench [--quick] [FOLDER]\n");
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "bake_bench: unknown option %s\nusage: bake_bench [--quick] [FOLDER]\n", a.c_str());
      return 2;
    } else
      dir = a;
  }
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".bake") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "bake_bench: no .bake files in %s (build the bake_models target)\n", dir.c_str());
    return 1;
  }
  std::printf("bake assets in %s, decode from memory, best of %d\n", dir.c_str(), reps);
  std::printf("  %-12s %9s %10s %11s %12s %7s %10s\n", "model", "vertices", "triangles", "bytes", "uncompressed", "ratio",
              "decode ms");
  std::size_t totalBytes = 0, totalRaw = 0;
  double totalMs = 0, worstMs = 0;
  for (const fs::path& f : files) {
    std::vector<unsigned char> bytes = ReadAll(f);
    double best = 1e30;
    BakeAssetRead r = qb::Fail(f.string() + ": not decoded");
    for (int k = 0; k < reps; ++k) {
      auto t0 = std::chrono::steady_clock::now();
      r = DecodeBakeAsset(bytes.data(), bytes.size(), f.string());
      best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (!r.Ok()) {
      std::fprintf(stderr, "bake_bench: %s\n", r.Error().c_str());
      return 1;
    }
    std::size_t raw = UncompressedBytes(*r.Value());
    std::printf("  %-12s %9d %10zu %11zu %12zu %6.1fx %10.3f\n", f.stem().string().c_str(), r.Value()->_Mesh->VertexCount(),
                r.Value()->_Mesh->triangles.size() / 3, bytes.size(), raw, static_cast<double>(raw) / bytes.size(), best);
    totalBytes += bytes.size();
    totalRaw += raw;
    totalMs += best;
    worstMs = std::max(worstMs, best);
  }
  std::printf("\nbake_models: %zu\n", files.size());
  std::printf("bake_bytes: %zu bytes\n", totalBytes);
  std::printf("bake_uncompressed_bytes: %zu bytes\n", totalRaw);
  std::printf("bake_decode_total_ms: %.3f ms\n", totalMs);
  std::printf("bake_decode_worst_ms: %.3f ms\n", worstMs);
  return 0;
}
