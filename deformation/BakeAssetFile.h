// The bake asset on disk (docs/bake-format.md): the mesh copy (quantised, its streams
// compressed with meshoptimizer's codecs), the welded groups and the vertex mask in one
// little-endian binary file with a CRC-32. Writing goes through a
// temporary file and a rename, so a failed write never leaves a half-written asset;
// reading checks the layout, the checksum and the content (CheckBakeData) and refuses
// anything else with one message naming the file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "deformation/DeformBakeSO.h"
#include "platform/core/Result.h"

namespace qb {

// The asset, or why not: the message names the file, the place and what was wrong.
using BakeAssetRead = Result<std::shared_ptr<DeformBakeSO>>;

// Moves a model's mesh to what a bake asset can hold, as a read will give it back:
// positions on a 12-bit grid over the model's extent (distinct positions kept apart),
// 8-bit octahedral normals, uvs on a 16-bit grid, 8-bit colours; each triangle started
// at the corner the triangle codec gives back (its corners and winding kept).
// Bake (the welded groups, the mask) runs on the prepared mesh, so the groups are
// exactly those of the positions the game reads, and the same as the source model's.
// Fails with why the mesh cannot be held (too many vertices, positions too large or not
// finite).
Result<void> PrepareBakeMesh(Mesh& mesh);

// The bytes of the asset; the asset must have a source mesh, prepared by
// PrepareBakeMesh for the read to give it back unchanged. Fails when the mesh cannot be
// stored at all (positions no grid holds, too many vertices).
Result<std::vector<unsigned char>> EncodeBakeAsset(const DeformBakeSO& asset);
// `name` is what messages call the data (usually the file's path). The asset comes back
// unpacked (OnLoaded has run) with its `_Mesh` set and no texture.
BakeAssetRead DecodeBakeAsset(const unsigned char* data, std::size_t size, const std::string& name);

BakeAssetRead ReadBakeAssetFile(const std::string& path);
// On failure, why not (and no file at `path` was changed). Refuses an asset that would
// not read back exactly as it is (a mesh not prepared by PrepareBakeMesh).
Result<void> WriteBakeAssetFile(const std::string& path, const DeformBakeSO& asset);

// Whether two assets hold the same mesh arrays, groups and mask, bit for bit.
bool SameBakeContent(const DeformBakeSO& a, const DeformBakeSO& b);

}  // namespace qb
