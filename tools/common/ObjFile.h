// What the model tools share in reading a Wavefront OBJ: tinyobjloader's parse with its
// errors and warnings turned into one-line messages, and a walk over every triangle that
// checks each corner's indices against the file's arrays before a tool looks at them
// (the reader hands back indices it never checked). Messages say what is wrong without
// the file's name; each tool puts its own name and the file in front.
#pragma once

#include <functional>
#include <string>

#include <tiny_obj_loader.h>

#include "platform/core/Result.h"

namespace qb::tools {

// Whether the path ends in ".obj", in any case.
bool HasObjExtension(const std::string& path);

// The reader's errors and warnings run over several lines; a message is one.
std::string OneLine(std::string text);

// Parses the file (polygons triangulated; with vertex colours when asked); `warning`
// gets the reader's warnings as one line.
Result<void> ParseObj(const std::string& path, bool vertexColors, tinyobj::ObjReader& reader, std::string& warning);

struct ObjTriangle {
  const tinyobj::shape_t& shape;
  std::size_t face;                 // within the shape
  std::size_t number;               // counted from 0 over the whole file
  const tinyobj::index_t* corners;  // three, each with a position and, if any, a uv in range
  // "face N" (counted from 1) and the shape's name, for a message.
  std::string Where() const;
};

// Calls `visit` for every triangle in file order, stopping at the first failure it
// returns. Fails, unless every triangle was visited, with what was wrong: a face that
// is not a triangle, a corner naming a position or uv the file does not have, or a file
// without triangles.
Result<void> ForEachTriangle(const tinyobj::ObjReader& reader, const std::function<Result<void>(const ObjTriangle&)>& visit);

}  // namespace qb::tools
