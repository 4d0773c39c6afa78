// The fast propagation walk. Every step mirrors DeformationControl::ProceedVertex and
// GetLinkedVertexes; the comments name the step of the straightforward form.
#include "deformation/DeformWalk.h"

#include <algorithm>

#include "deformation/DeformMath.h"
#include "platform/core/Random.h"

namespace qb {

DeformWalk::DeformWalk(const std::vector<int>& tris, int vertexCount, const WieldedLookup& wielded)
    : _tris(tris), _n(vertexCount), _wielded(wielded) {
  Rebuild();
}

void DeformWalk::Rebuild() {
  _adj.Build(_n, _tris);
  _seen.assign(static_cast<std::size_t>(_n > 0 ? _n : 0), 0u);
  _stamp = 0;
}

void DeformWalk::Linked(int v, std::vector<int>& out) {
  const std::size_t begin = out.size();
  if (++_stamp == 0) {
    std::fill(_seen.begin(), _seen.end(), 0u);
    _stamp = 1;
  }
  auto add = [&](int x) {
    std::uint32_t& s = _seen[static_cast<std::size_t>(x)];
    if (s != _stamp) {
      s = _stamp;
      out.push_back(x);
    }
  };
  // Step 2: the triangles of v in ascending order; a triangle that names v twice is
  // listed twice in the adjacency but scanned once.
  std::int32_t previous = -1;
  for (std::int32_t tri : _adj.Of(v)) {
    if (tri == previous) continue;
    previous = tri;
    const int a = _tris[3 * static_cast<std::size_t>(tri)], b = _tris[3 * static_cast<std::size_t>(tri) + 1],
              c = _tris[3 * static_cast<std::size_t>(tri) + 2];
    if (v == a) {
      add(b);
      add(c);
    } else if (v == b) {
      add(a);
      add(c);
    } else {
      add(a);
      add(b);
    }
  }
  // Step 3: the mates of every entry so far, without the duplicate test.
  const std::size_t firstPart = out.size();
  for (std::size_t k = begin; k < firstPart; ++k)
    for (int m : _wielded.AtChecked(out[k])) out.push_back(m);
  // Step 4: v itself goes.
  out.erase(std::remove(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end(), v), out.end());
}

bool DeformWalk::Run(const Range& range, Random& random, std::vector<float>& deviance) {
  deviance.assign(static_cast<std::size_t>(_n), 0.0f);
  std::vector<char>& proceeded = _proceeded;
  proceeded.assign(static_cast<std::size_t>(_n), 0);
  int proceededCount = 0;
  auto mark = [&](int x) {
    char& p = proceeded[static_cast<std::size_t>(x)];
    if (!p) {
      p = 1;
      ++proceededCount;
    }
  };
  const float step = range.roughness * (range.max - range.min);

  // One frame per vertex being visited; its linked list lives in `lists` from `begin`.
  // The walk can go as deep as there are welded groups, so both are kept between runs.
  std::vector<Frame>& stack = _stack;
  std::vector<int>& lists = _lists;
  stack.clear();
  lists.clear();

  // ProceedVertex steps 1 and 2 for v; pushes its frame for step 3.
  auto enter = [&](int v) {
    std::size_t begin = lists.size();
    Linked(v, lists);
    std::size_t end = lists.size();
    if (!proceeded[static_cast<std::size_t>(v)]) {
      float smallest = kCenterStart, largest = -kCenterStart;
      bool any = false;
      for (std::size_t k = begin; k < end; ++k) {
        int x = lists[k];
        if (!proceeded[static_cast<std::size_t>(x)]) continue;
        any = true;
        smallest = MinF(smallest, deviance[static_cast<std::size_t>(x)]);
        largest = MaxF(largest, deviance[static_cast<std::size_t>(x)]);
      }
      float centre = any ? (largest + smallest) * 0.5f : (range.max + range.min) * 0.5f;
      float value = ClampF(centre + random.Range(step * -0.5f, step * 0.5f), range.min, range.max);
      deviance[static_cast<std::size_t>(v)] = value;
      for (int m : _wielded.AtChecked(v)) {
        if (m == v) continue;
        deviance[static_cast<std::size_t>(m)] = value;
        mark(m);
      }
      mark(v);
    }
    stack.push_back({v, begin, end, begin});
  };

  const std::size_t triCount = _tris.size();
  std::size_t i = 0;
  while (proceededCount < _n) {
    while (i < triCount && proceeded[static_cast<std::size_t>(_tris[i])]) ++i;
    if (i >= triCount) return false;
    enter(_tris[i]);
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == f.end) {
        lists.resize(f.begin);
        stack.pop_back();
        continue;
      }
      int t = lists[f.next++];
      if (!proceeded[static_cast<std::size_t>(t)]) enter(t);  // may grow the stack: f is not used after
    }
  }
  return true;
}

}  // namespace qb
