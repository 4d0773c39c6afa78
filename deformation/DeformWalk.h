// The crumple's propagation walk in its fast form: the linked-vertex lists come from a
// vertex-to-triangle adjacency built in triangle order (so each list is exactly what a
// full scan of the triangle list gives), membership is a flag per vertex, and the
// depth-first recursion is an explicit stack. Visiting order and random draws are those
// of the straightforward walk, so the deviance values are bit-identical.
#pragma once

#include <cstdint>
#include <vector>

#include "deformation/WieldedLookup.h"
#include "platform/mesh/VertexTriangles.h"

namespace qb {

class Random;

class DeformWalk {
 public:
  struct Range {
    float min = 0.0f, max = 1.0f;
    float roughness = 0.2f;
  };

  // The lookup must hold every vertex index below vertexCount and the triangles must
  // name only such vertices (DeformationControl checks both at start-up).
  DeformWalk(const std::vector<int>& tris, int vertexCount, const WieldedLookup& wielded);
  // Builds the adjacency again from the triangles (into the buffers it already has).
  void Rebuild();

  // Fills deviance (n values). Returns false when a vertex is neither a triangle corner
  // nor welded to one (the walk could never reach it); the asset checks keep such
  // meshes out of the game.
  bool Run(const Range& range, Random& random, std::vector<float>& deviance);

  // GetLinkedVertexes through the adjacency: appends L(v) to out.
  void Linked(int v, std::vector<int>& out);
  const VertexTriangles& Adjacency() const { return _adj; }

 private:
  const std::vector<int>& _tris;
  int _n;
  const WieldedLookup& _wielded;
  VertexTriangles _adj;
  std::vector<std::uint32_t> _seen;  // per-list duplicate test, by stamp
  std::uint32_t _stamp = 0;
  struct Frame {
    int v;
    std::size_t begin, end, next;
  };
  std::vector<Frame> _stack;
  std::vector<int> _lists;
  std::vector<char> _proceeded;
};

}  // namespace qb
