// The stream codec over meshoptimizer (vertex codec version 0, index buffer codec version 1).
#include "platform/mesh/MeshStreamCodec.h"

#include <algorithm>
#include <cassert>

#include <meshoptimizer.h>

namespace qb::MeshStreamCodec {

std::vector<unsigned char> EncodeVertices(const void* vertices, std::size_t count, std::size_t vertexSize) {
  assert(vertexSize % 4 == 0 && vertexSize > 0 && vertexSize <= 256 &&
         "the vertex codec takes 4 to 256 bytes a vertex, by fours");
  meshopt_encodeVertexVersion(0);
  std::vector<unsigned char> out(meshopt_encodeVertexBufferBound(count, vertexSize));
  out.resize(meshopt_encodeVertexBuffer(out.data(), out.size(), vertices, count, vertexSize));
  return out;
}

int DecodeVertices(void* out, std::size_t count, std::size_t vertexSize, const unsigned char* data, std::size_t size) {
  assert(vertexSize % 4 == 0 && vertexSize > 0 && vertexSize <= 256 &&
         "the vertex codec takes 4 to 256 bytes a vertex, by fours");
  return meshopt_decodeVertexBuffer(out, count, vertexSize, data, size);
}

std::size_t MaxVertexCountFor(std::size_t bytes, std::size_t vertexSize) {
  // Every byte of every vertex costs at least two header bits per 16 vertices, plus at
  // most one partly filled block of 256.
  return static_cast<std::size_t>(static_cast<std::uint64_t>(bytes) * 64 / vertexSize + 256);
}

std::vector<unsigned char> EncodeTriangles(const std::vector<std::uint32_t>& indices, std::size_t vertexCount,
                                           std::vector<unsigned char>& turns) {
  assert(indices.size() % 3 == 0 && "a triangle list");
  turns.clear();
  meshopt_encodeIndexVersion(1);
  // The bound counts on indices below the vertex count; a list that names more (a
  // damaged asset made on purpose) still gets room.
  std::size_t span = vertexCount;
  for (std::uint32_t i : indices) span = std::max(span, static_cast<std::size_t>(i) + 1);
  std::vector<unsigned char> out(meshopt_encodeIndexBufferBound(indices.size(), span));
  out.resize(meshopt_encodeIndexBuffer(out.data(), out.size(), indices.data(), indices.size()));
  if (out.empty()) return out;
  // Where the codec started each triangle is known only by decoding it.
  std::vector<std::uint32_t> back(indices.size());
  if (DecodeTriangles(back.data(), back.size(), out.data(), out.size()) != 0) return {};
  turns.resize(indices.size() / 3);
  for (std::size_t t = 0; t < turns.size(); ++t) {
    const std::uint32_t* a = &indices[3 * t];
    const std::uint32_t* d = &back[3 * t];
    int turn = -1;
    for (int k = 0; k < 3 && turn < 0; ++k)
      if (d[k] == a[0] && d[(k + 1) % 3] == a[1] && d[(k + 2) % 3] == a[2]) turn = k;
    if (turn < 0) {
      turns.clear();
      return {};
    }
    turns[t] = static_cast<unsigned char>(turn);
  }
  return out;
}

int DecodeTriangles(std::uint32_t* out, std::size_t indexCount, const unsigned char* data, std::size_t size) {
  assert(indexCount % 3 == 0 && "a triangle list");
  return meshopt_decodeIndexBuffer(out, indexCount, sizeof(std::uint32_t), data, size);
}

std::size_t MaxIndexCountFor(std::size_t bytes) {
  // A header byte, a code byte per triangle and a 16-byte tail.
  return bytes < 17 ? 0 : 3 * (bytes - 17);
}

}  // namespace qb::MeshStreamCodec
