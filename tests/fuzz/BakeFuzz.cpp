// Fuzz target: bytes as a bake asset for the model loader's reader. Whatever the bytes,
// the reader returns an asset that passed its checks or one message, and an asset it
// accepts must be usable: its triangles must index its vertices.
//
// An asset ends in a CRC-32 of every byte before it, so nearly every mutation would stop
// at the checksum. Each input is therefore read twice: as it is, and with its last four
// bytes set to the checksum of the rest, which lets mutations reach the checks behind it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "deformation/BakeAssetFile.h"
#include "deformation/Crc32.h"
#include "platform/mesh/Mesh.h"

namespace {

void Read(const std::uint8_t* data, std::size_t size) {
  qb::BakeAssetRead read = qb::DecodeBakeAsset(data, size, "fuzz.bake");
  if (!read.Ok()) {
    if (read.Error().empty()) {
      std::fprintf(stderr, "fuzz: refused without a message\n");
      std::abort();
    }
    return;
  }
  const std::shared_ptr<qb::Mesh> mesh = read.Value()->Mesh();
  if (!mesh || mesh->triangles.size() % 3 != 0) {
    std::fprintf(stderr, "fuzz: an accepted asset has no whole triangles\n");
    std::abort();
  }
  for (int index : mesh->triangles)
    if (index < 0 || static_cast<std::size_t>(index) >= mesh->vertices.size()) {
      std::fprintf(stderr, "fuzz: an accepted asset's triangle names vertex %d of %zu\n", index, mesh->vertices.size());
      std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Read(data, size);
  if (size < 4) return 0;
  std::vector<std::uint8_t> sealed(data, data + size);
  const std::uint32_t crc = qb::Crc32(sealed.data(), size - 4);
  for (int i = 0; i < 4; ++i) sealed[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  Read(sealed.data(), sealed.size());
  return 0;
}
