// Compression of stored mesh streams (vertex attributes, triangle lists) with
// meshoptimizer's vertex and index codecs. Plain bytes in and out, so no caller sees the
// library. The decoders are safe on damaged input: they return a non-zero code instead
// of reading past it, and the Max*CountFor bounds let a reader refuse a count that its
// stream could never hold before allocating room for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb::MeshStreamCodec {

// vertexSize: a multiple of 4, at most 256. Every byte is kept, padding included.
std::vector<unsigned char> EncodeVertices(const void* vertices, std::size_t count, std::size_t vertexSize);
// 0 on success; otherwise the codec's error code, and `out` holds garbage.
int DecodeVertices(void* out, std::size_t count, std::size_t vertexSize, const unsigned char* data, std::size_t size);
// The most vertices of that size an encoded stream of `bytes` can hold.
std::size_t MaxVertexCountFor(std::size_t bytes, std::size_t vertexSize);

// A triangle list (a multiple of 3 indices), through the triangle codec. That codec may
// start a triangle at another of its corners (the winding stays), and the order a walk
// over the corners takes depends on where each starts, so `turns` gets, per triangle,
// the corner (0 to 2) of the decoded triangle that the original starts at. Empty when
// the codec could not take the list.
std::vector<unsigned char> EncodeTriangles(const std::vector<std::uint32_t>& indices, std::size_t vertexCount,
                                           std::vector<unsigned char>& turns);
// The triangles as the codec gives them back, before the turns are undone.
int DecodeTriangles(std::uint32_t* out, std::size_t indexCount, const unsigned char* data, std::size_t size);
std::size_t MaxIndexCountFor(std::size_t bytes);

}  // namespace qb::MeshStreamCodec
