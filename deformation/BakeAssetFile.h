// The bake asset on disk (docs/bake-format.md): the mesh copy, the welded groups and the
// vertex mask in one little-endian binary file with a CRC-32. Writing goes through a
// temporary file and a rename, so a failed write never leaves a half-written asset;
// reading checks the layout, the checksum and the content (CheckBakeData) and refuses
// anything else with one message naming the file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "deformation/DeformBakeSO.h"

namespace qb {

struct BakeAssetRead {
  std::shared_ptr<DeformBakeSO> asset;  // null on error
  std::string error;                    // names the file, the place and what was wrong
};

// The bytes of the asset; the asset must have a source mesh.
std::vector<unsigned char> EncodeBakeAsset(const DeformBakeSO& asset);
// `name` is what messages call the data (usually the file's path). The asset comes back
// unpacked (OnLoaded has run) with its `_Mesh` set and no texture.
BakeAssetRead DecodeBakeAsset(const unsigned char* data, std::size_t size, const std::string& name);

BakeAssetRead ReadBakeAssetFile(const std::string& path);
// "" on success; otherwise why not (and no file at `path` was changed).
std::string WriteBakeAssetFile(const std::string& path, const DeformBakeSO& asset);

}  // namespace qb
