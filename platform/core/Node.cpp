/*
 * Keeps the node tree consistent while nodes are switched, moved and extended. World transforms
 * are worked out on demand by recursing through the parents, whereas the active state is cached in
 * each node and pushed down to descendants when it changes. Changes that matter to the running
 * scene are passed to the engine, at once or through its pending list while its build depth is not
 * zero.
 */
#include "platform/core/Node.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Engine.h"

namespace qb {

Node::Node(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}

Node::~Node() = default;

void Node::RefreshActiveInHierarchy() {
  // Reads the parent's cached flag, so the parent must be up to date first; the recursion below
  // keeps that order.
  bool now = _active && (!_parent || _parent->_activeInHierarchy);
  if (now == _activeInHierarchy) return;  // then no descendant changes either
  _activeInHierarchy = now;
  for (const auto& c : _children) c->RefreshActiveInHierarchy();
}

void Node::SetActive(bool active) {
  if (_active == active) return;
  // Taken before the refresh overwrites it, because PropagateActive compares old with new. Under
  // an inactive parent both are false and the engine is not called.
  bool wasActive = ActiveInHierarchy();
  _active = active;
  // Before any callback runs, so components woken or disabled below read the new state.
  RefreshActiveInHierarchy();
  PropagateActive(wasActive);
}

void Node::PropagateActive(bool wasActive) {
  if (!_live) return;
  bool nowActive = ActiveInHierarchy();
  if (wasActive == nowActive) return;
  if (nowActive) {
    _engine->OnNodeActivated(*this);
  } else {
    _engine->OnNodeDeactivated(*this);
  }
}

std::vector<Node*> Node::Children() const {
  std::vector<Node*> out;
  out.reserve(_children.size());
  for (const auto& c : _children) out.push_back(c.get());
  return out;
}

Node* Node::Find(const std::string& path) const {
  std::size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (const auto& c : _children) {
    if (c->_name != head) continue;
    if (slash == std::string::npos) return c.get();
    // A failed branch does not end the search: with two children named "a", "a/b" tries the second
    // when the first has no "b".
    if (Node* n = c->Find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

// Hands ownership to the caller, who must store it or the whole subtree is destroyed. _parent
// still names the old parent afterwards.
std::unique_ptr<Node> Node::DetachFromParent() {
  auto& siblings = _parent ? _parent->_children : _engine->_roots;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      std::unique_ptr<Node> self = std::move(*it);
      siblings.erase(it);
      return self;
    }
  }
  assert(false && "node not found among its parent's children");
  return nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (Node* p = parent; p; p = p->_parent) assert(p != this && "a node cannot become its own descendant");
  // World values are derived through _parent, so they are read before it changes.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  bool wasActive = ActiveInHierarchy();
  std::unique_ptr<Node> self = DetachFromParent();
  _parent = parent;
  RefreshActiveInHierarchy();
  if (parent) {
    parent->_children.push_back(std::move(self));
  } else {
    _engine->_roots.push_back(std::move(self));
  }
  if (worldPositionStays) {
    SetRotation(worldRot);
    SetPosition(worldPos);
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    // World scale 3 under a parent scale of 2 gives local 1.5. An axis where the parent's scale is
    // 0 gets 0, which avoids dividing by zero but loses that axis.
    _localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0, ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  // A non-live subtree moved under a live node wakes up with it.
  if (parent && parent->_live && !_live) {
    _engine->Awaken(*this);
  } else {
    PropagateActive(wasActive);
  }
}

Node& Node::CreateChild(std::string name) {
  auto child = std::make_unique<Node>(*_engine, std::move(name));
  Node& ref = *child;
  ref._parent = this;
  ref._activeInHierarchy = _activeInHierarchy;
  _children.push_back(std::move(child));
  if (_live) {
    // A new child has no components or children to wake, so outside a build setting the flag is
    // enough.
    if (_engine->_buildDepth == 0) {
      ref._live = true;
    } else {
      _engine->_pendingAwaken.push_back(&ref);
    }
  }
  return ref;
}

Vec3 Node::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Node::SetPosition(const Vec3& world) { _localPosition = _parent ? _parent->InverseTransformPoint(world) : world; }

Quat Node::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Node::SetRotation(const Quat& world) {
  // World is parent times local, so the parent's turn is undone from the left: parent 30 and world
  // 90 degrees about one axis give local 60.
  _localRotation = _parent ? (Quat::Inverse(_parent->Rotation()) * world).Normalized() : world;
}

Vec3 Node::LossyScale() const {
  Vec3 s = _localScale;
  if (_parent) s = Vec3::Scale(_parent->LossyScale(), s);
  return s;
}

Mat4 Node::LocalToWorldMatrix() const {
  Mat4 local = Mat4::TRS(_localPosition, _localRotation, _localScale);
  return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Vec3 Node::TransformPoint(const Vec3& local) const {
  Vec3 p = _localRotation * Vec3::Scale(_localScale, local) + _localPosition;
  return _parent ? _parent->TransformPoint(p) : p;
}

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
  Vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
  // Undoes TransformPoint in reverse, outermost parent first. With position x 10, scale 2 and no
  // rotation, world 12 gives (12 - 10) / 2 = 1.
  p = Quat::Inverse(_localRotation) * (p - _localPosition);
  return {_localScale.x != 0 ? p.x / _localScale.x : 0, _localScale.y != 0 ? p.y / _localScale.y : 0,
          _localScale.z != 0 ? p.z / _localScale.z : 0};
}

void Node::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = Quat::AngleAxis(degrees, axis);
  // Turns the offset from the point: at x 3 around x 1, 180 degrees about y turns offset 2 into -2
  // and ends at x -1.
  SetPosition(point + q * (Position() - point));
  SetRotation((q * Rotation()).Normalized());
}

void Node::Rotate(const Vec3& eulerDegrees, bool selfSpace) {
  Quat q = Quat::Euler(eulerDegrees);
  if (selfSpace) {
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    _localRotation = (_localRotation * q).Normalized();
  } else {
    SetRotation((q * Rotation()).Normalized());
  }
}

void Node::AttachComponent(std::unique_ptr<Component> c) {
  // Set before the engine sees the component, whose GetComponent goes through this pointer.
  c->_node = this;
  Component* raw = c.get();
  _components.push_back(std::move(c));
  _engine->Register(raw);
  if (!_live) return;
  if (_engine->_buildDepth == 0) {
    _engine->WakeComponent(raw);
  } else {
    // Queues the node, not the component, so adding two components during a build queues it twice.
    _engine->_pendingAwaken.push_back(this);
  }
}

}  // namespace qb
