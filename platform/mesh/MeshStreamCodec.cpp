// The stream codec over meshoptimizer (vertex codec version 0, index sequence codec).
#include "platform/mesh/MeshStreamCodec.h"

#include <algorithm>
#include <cassert>

#include <meshoptimizer.h>

namespace qb::MeshStreamCodec {

std::vector<unsigned char> EncodeVertices(const void* vertices, std::size_t count, std::size_t vertexSize) {
  assert(vertexSize % 4 == 0 && vertexSize > 0 && vertexSize <= 256 && "the vertex codec takes 4 to 256 bytes a vertex, by fours");
  meshopt_encodeVertexVersion(0);
  std::vector<unsigned char> out(meshopt_encodeVertexBufferBound(count, vertexSize));
  out.resize(meshopt_encodeVertexBuffer(out.data(), out.size(), vertices, count, vertexSize));
  return out;
}

int DecodeVertices(void* out, std::size_t count, std::size_t vertexSize, const unsigned char* data, std::size_t size) {
  assert(vertexSize % 4 == 0 && vertexSize > 0 && vertexSize <= 256 && "the vertex codec takes 4 to 256 bytes a vertex, by fours");
  return meshopt_decodeVertexBuffer(out, count, vertexSize, data, size);
}

std::size_t MaxVertexCountFor(std::size_t bytes, std::size_t vertexSize) {
  // Every byte of every vertex costs at least two header bits per 16 vertices, plus at
  // most one partly filled block of 256.
  return static_cast<std::size_t>(static_cast<std::uint64_t>(bytes) * 64 / vertexSize + 256);
}

std::vector<unsigned char> EncodeTriangles(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
  assert(indices.size() % 3 == 0 && "a triangle list");
  meshopt_encodeIndexVersion(1);  // the sequence codec's format version too
  // The bound counts on indices below the vertex count; a list that names more (a
  // damaged asset made on purpose) still gets room.
  std::size_t span = vertexCount;
  for (std::uint32_t i : indices) span = std::max(span, static_cast<std::size_t>(i) + 1);
  std::vector<unsigned char> out(meshopt_encodeIndexSequenceBound(indices.size(), span));
  out.resize(meshopt_encodeIndexSequence(out.data(), out.size(), indices.data(), indices.size()));
  return out;
}

int DecodeTriangles(std::uint32_t* out, std::size_t indexCount, const unsigned char* data, std::size_t size) {
  assert(indexCount % 3 == 0 && "a triangle list");
  return meshopt_decodeIndexSequence(out, indexCount, sizeof(std::uint32_t), data, size);
}

std::size_t MaxIndexCountFor(std::size_t bytes) {
  // A header byte, at least one byte per index and a 4-byte tail.
  return bytes < 5 ? 0 : bytes - 5;
}

}  // namespace qb::MeshStreamCodec
