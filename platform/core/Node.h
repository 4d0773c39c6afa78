// A node of the scene graph: name, tag, active flag, parent and children, a local
// position, rotation and scale (world values derived through the parents), and the
// components that hang on it. Nodes are owned by their parent, roots by the engine.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace qb {

class Engine;

class Node {
 public:
  Node(Engine& engine, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  Engine& GetEngine() const { return *_engine; }

  bool ActiveSelf() const { return _active; }
  // Kept up to date by SetActive and SetParent rather than walked to the root: it is
  // asked many times a frame (every callback, every collider of a ray cast).
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool IsLive() const { return _live; }
  bool IsDestroyed() const { return _destroyed; }

  // --- hierarchy ---
  Node* Parent() const { return _parent; }
  std::vector<Node*> Children() const;
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Node* Child(int i) const { return _children[static_cast<std::size_t>(i)].get(); }
  // Direct child by name, or a path "a/b/c" of names.
  Node* Find(const std::string& path) const;
  // Reparents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Node* parent, bool worldPositionStays = true);
  // Creates a child node (live when this node is live).
  Node& CreateChild(std::string name);

  // --- transform ---
  Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(const Vec3& p) { _localPosition = p; }
  Quat LocalRotation() const { return _localRotation; }
  void SetLocalRotation(const Quat& q) { _localRotation = q; }
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(const Vec3& s) { _localScale = s; }
  Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vec3& e) { _localRotation = Quat::Euler(e); }

  Vec3 Position() const;
  void SetPosition(const Vec3& world);
  Quat Rotation() const;
  void SetRotation(const Quat& world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
  Vec3 LossyScale() const;

  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }

  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  // Turns the node about an axis through a world point (position and rotation change).
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  // Turns by Euler angles, in local space (selfSpace) or world space.
  void Rotate(const Vec3& eulerDegrees, bool selfSpace = true);
  void Translate(const Vec3& delta) { SetPosition(Position() + delta); }

  // --- components ---
  template <typename T, typename... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this node first; includeInactive searches inactive children too.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : _children)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& ch : _children) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->_parent)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

 private:
  friend class Engine;
  void AttachComponent(std::unique_ptr<Component> c);
  void PropagateActive(bool wasActive);
  // Recomputes the cached hierarchy state of this node and, where it changed, of its
  // descendants.
  void RefreshActiveInHierarchy();
  std::unique_ptr<Node> DetachFromParent();

  Engine* _engine;
  std::string _name;
  std::string _tag = "Untagged";
  bool _active = true;
  bool _activeInHierarchy = true;  // _active of this node and of every ancestor
  bool _live = false;              // awoken: part of the running scene
  bool _destroyed = false;         // queued for destruction at the end of the frame
  bool _persistent = false;        // survives scene loads
  Node* _parent = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  Vec3 _localPosition;
  Quat _localRotation;
  Vec3 _localScale = Vec3::One();
};

template <typename T>
T* Component::GetComponent() const {
  return _node->GetComponent<T>();
}

}  // namespace qb
