// Writes an imported model as the OBJ that content/models holds: one "v x y z r g b"
// line per vertex (colours the way tinyobjloader reads them back), its normal, its uv
// when kept, and the faces. Coordinates are printed with nine significant digits, which
// is enough for every float to read back as itself, so vertices that share a position
// read back equal and neighbours a bit apart stay apart.
#pragma once

#include <string>

#include "platform/core/Result.h"
#include "tools/import/ImportModel.h"

namespace qb::import {

// `header` lines are written as comments at the top. On failure, why not (nothing is
// left at `path` then).
Result<void> WriteModelObj(const std::string& path, const ImportedMesh& mesh, const std::string& header);

// Reads `path` back and compares it with `mesh`: every position bit for bit, normals,
// colours and faces. Fails with the first difference.
Result<void> CheckWrittenObj(const std::string& path, const ImportedMesh& mesh);

}  // namespace qb::import
