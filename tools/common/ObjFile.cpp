// The shared OBJ parse and triangle walk of the model tools.
#include "tools/common/ObjFile.h"

#include <cctype>
#include <fstream>

namespace qb::tools {

// Parses an OBJ file and walks its triangles for the model tools, reporting problems as one-line
// messages. A tool calls ParseObj first, then passes the filled reader to ForEachTriangle, which
// checks position and uv indices before its callback sees a triangle. ObjTriangle points into the
// reader's own arrays, so it is valid only while the reader lives and keeps its parse.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  // With the trailing breaks already gone, "a\nb\n" becomes "a; b".
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "; ");
  return text;
}

bool HasObjExtension(const std::string& path) {
  // Without this, size() - 4 would wrap around on a short path and substr would throw.
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".obj";
}

Result<void> ParseObj(const std::string& path, bool vertexColors, tinyobj::ObjReader& reader, std::string& warning) {
  {
    // Opening the file first gives a missing or locked one its own message, apart from a parse
    // failure; the scope closes it before the parse.
    std::ifstream probe(path, std::ios::binary);
    if (!probe) return Fail("cannot open the model file");
  }
  tinyobj::ObjReaderConfig config;
  config.triangulate = true;
  config.vertex_color = vertexColors;
  if (!reader.ParseFromFile(path, config))
    return Fail("not a readable OBJ model (" + (reader.Error().empty() ? std::string("parse failed") : OneLine(reader.Error())) +
                ")");
  // Set only once the parse succeeds; on a parse failure the caller's string is left as it was.
  warning = OneLine(reader.Warning());
  // The reader skips faces it cannot index and only warns; a model missing faces is not
  // what its author made.
  if (warning.find("invalid") != std::string::npos) return Fail("the model names vertices that do not exist (" + warning + ")");
  return {};
}

std::string ObjTriangle::Where() const {
  return "face " + std::to_string(number + 1) + (shape.name.empty() ? std::string() : " (in \"" + shape.name + "\")");
}

Result<void> ForEachTriangle(const tinyobj::ObjReader& reader, const std::function<Result<void>(const ObjTriangle&)>& visit) {
  const tinyobj::attrib_t& attrib = reader.GetAttrib();
  const std::size_t nv = attrib.vertices.size() / 3, nt = attrib.texcoords.size() / 2;
  std::size_t number = 0;
  for (const tinyobj::shape_t& shape : reader.GetShapes()) {
    // k is the face's first corner in this shape's indices and restarts with each shape, while
    // number runs on. After a shape of two triangles, the next shape's first face has f 0, k 0,
    // number 2, and is reported as "face 3".
    std::size_t k = 0;
    for (std::size_t f = 0; f < shape.mesh.num_face_vertices.size(); ++f, ++number) {
      const ObjTriangle triangle{shape, f, number, &shape.mesh.indices[k]};
      const std::size_t corners = shape.mesh.num_face_vertices[f];
      // Checked before any corner is read, since both the loop below and k += 3 rely on three
      // corners per face.
      if (corners != 3) return Fail(triangle.Where() + " has " + std::to_string(corners) + " corners after triangulation");
      for (std::size_t c = 0; c < 3; ++c) {
        const tinyobj::index_t& idx = triangle.corners[c];
        // The sign is tested first because a negative index cast to size_t would become a huge
        // number.
        if (idx.vertex_index < 0 || static_cast<std::size_t>(idx.vertex_index) >= nv)
          return Fail(triangle.Where() +
                      (idx.vertex_index < 0 ? " names a position before the first one"
                                            : " names position " + std::to_string(idx.vertex_index + 1)) +
                      ", but the model has " + std::to_string(nv));
        // A negative uv index passes: it means the corner has no uv.
        if (idx.texcoord_index >= 0 && static_cast<std::size_t>(idx.texcoord_index) >= nt)
          return Fail(triangle.Where() + " names uv " + std::to_string(idx.texcoord_index + 1) + ", but the model has " +
                      std::to_string(nt));
      }
      if (Result<void> visited = visit(triangle); !visited) return visited;
      k += 3;
    }
  }
  // Reached with 0 only when no shape held a face; nv picks which message fits.
  if (number == 0)
    return Fail(nv == 0 ? "the model has no vertices and no faces"
                        : "the model has no triangles (no faces with three or more corners)");
  return {};
}

}  // namespace qb::tools
