// A small stage for the strike input: a sphere level object (not crumpled, so the ray
// meets the true shape), the hammer rig aimed at it along +z, the UI event system and
// one button in a corner of the screen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "deformation/DeformBakeSO.h"
#include "deformation/DeformationControl.h"
#include "deformation/ModelTemplate.h"
#include "deformation/TestDeform.h"
#include "deformation/UITouchChecker.h"
#include "hammer/HammerEffectController.h"
#include "hammer/HammerItem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qb::testing {

// Builds a complete strike scene that tests drive frame by frame. The constructor wires the
// hammer, aim ray, animator, cursor, button and strike component; AddLevel then creates the object
// to be struck and binds the strike component to it. Finger helpers only queue input, which takes
// effect when a frame runs. The object builds its mesh and collider in its first frame, so tests
// run one before they count strikes.
constexpr double FRAME = 1.0 / 60.0;

// Makes (rings + 1) * (segments + 1) vertices, 13 * 17 = 221 for 12 by 16. The last column repeats
// the first column's positions with u = 1 so the texture can wrap, and each pole is a whole row of
// coinciding vertices. Both counts must be above zero, as they are divisors.
inline std::shared_ptr<Mesh> UvSphere(float radius, int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  const float pi = 3.14159265358979f;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      float th = pi * static_cast<float>(r) / static_cast<float>(rings);
      float ph = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
      m->vertices.push_back(n * radius);
      m->normals.push_back(n);
      m->uv.push_back({static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)});
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // b is the vertex one ring below a. With 16 segments the first quad has a = 0 and b = 17,
      // giving triangles 0, 17, 1 and 1, 17, 18.
      int a = r * (segments + 1) + s, b = a + segments + 1;
      m->triangles.insert(m->triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  m->RecalculateBounds();
  return m;
}

inline std::shared_ptr<DeformBakeSO> SphereBake() {
  auto bake = std::make_shared<DeformBakeSO>();
  bake->_Mesh = UvSphere(1.0f, 12, 16);
  // ADD_FAILURE is used because the fatal ASSERT macros need a function returning void. A failed
  // bake marks the test as failed, but the object is still returned.
  if (auto baked = bake->Bake(); !baked) ADD_FAILURE() << baked.Error();
  return bake;
}

struct StrikeStage {
  Engine e;
  EventSystem events;
  Node* level = nullptr;
  DeformationControl* deform = nullptr;
  Node* hammerRoot = nullptr;
  Node* hitPointNode = nullptr;
  Node* cursor = nullptr;
  HammerEffectController* controller = nullptr;
  HammerItem* item = nullptr;
  Animator* animator = nullptr;
  TestDeform* strike = nullptr;
  UITouchChecker* checker = nullptr;
  Button* button = nullptr;
  DeformTuning tuning;

  StrikeStage() {
    e.GetInput().SetScreenSize(1080, 1920);
    e.AddModule(&events);
    tuning.devianceMin = tuning.devianceMax = 0.0f;  // no crumple: rays meet the sphere itself
    tuning.brushSize = 0.3f;
    tuning.brushPower = 0.5f;

    Node& canvas = e.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    Node& b = canvas.CreateChild("button");
    b.AddComponent<RectTransform>().Place({0, 0}, {100, 100}, {200, 200});
    b.AddComponent<Image>();
    button = &b.AddComponent<Button>();

    // References are assigned after AddComponent, so creation steps wait for EndBuild and find
    // them set.
    e.BeginBuild();
    hammerRoot = &e.CreateNode("HammerRoot");
    controller = &e.CreateNode("HammerController").AddComponent<HammerEffectController>();
    controller->_hammerOrigin = hammerRoot;
    // The hit point hangs on this rig and not on HammerRoot, which the controller moves, so the
    // aim ray stays put while the hammer glides.
    Node& rig = e.CreateNode("AimRig");
    rig.SetRotation(Quat::Euler(0, 90, 0));  // right axis (0, 0, -1): the aim is +z
    hitPointNode = &rig.CreateChild("HitPoint");
    hitPointNode->SetLocalPosition({5, 0, 0});  // at z = -5, in front of the sphere
    item = &hammerRoot->AddComponent<HammerItem>();
    item->hitPoint = hitPointNode;
    animator = &hammerRoot->AddComponent<Animator>();
    item->animator = animator;
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddBool("IsHit");
    auto idle = std::make_shared<AnimationClip>();
    idle->name = "Idle";
    auto hit = std::make_shared<AnimationClip>();
    hit->name = "Hit";
    ctrl->AddState("Idle", idle);
    ctrl->AddState("Hit", hit);
    // States are numbered in the order added: 0 is Idle and 1 is Hit. IsHit alone switches between
    // them, both ways.
    ctrl->AddTransition(0, 1, {{"IsHit", true}});
    ctrl->AddTransition(1, 0, {{"IsHit", false}});
    animator->controller = ctrl;
    Node& s = e.CreateNode("Strike");
    strike = &s.AddComponent<TestDeform>();
    checker = &s.AddComponent<UITouchChecker>();
    cursor = &e.CreateNode("HitCursor");
    strike->hammer = item;
    strike->hitCursor = cursor;
    strike->_hammerRotator = controller;
    strike->_touchChecker = checker;
    e.EndBuild();
    // Lifts the block a new controller starts with; a blocked one lets no strike through.
    controller->Init();
  }

  // This body runs while both members are alive. The event system is declared after the engine and
  // so destroyed first; it has to be unregistered before that.
  ~StrikeStage() { e.RemoveModule(&events); }

  DeformationControl* AddLevel(const DeformTuning& t) {
    level = e.Instantiate(MakeModelTemplate("Sphere", SphereBake(), t));
    deform = level->GetComponent<DeformationControl>();
    // Binds the strike component to the object just made and takes over its brush and pace values.
    // Only the newest object is kept in level, so a test replacing it destroys the old one first.
    strike->UpdateValues();
    return deform;
  }
  // Reads tuning at the time of the call, so changes to it must come before.
  DeformationControl* AddLevel() { return AddLevel(tuning); }

  void Frame() { e.RunFrame(FRAME); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A finger down away from every UI element (the middle of the screen).
  void FingerDown(int id = 0) { e.GetInput().FingerDown(id, {540, 960}); }
  void FingerOnButton(int id) { e.GetInput().FingerDown(id, {200, 200}); }
  // The touch is still present, as ended, in the next frame and gone in the one after.
  void FingerUp(int id = 0) { e.GetInput().FingerUp(id); }
  std::string Clip() const {
    auto info = animator->GetCurrentAnimatorClipInfo(0);
    return info.empty() ? "" : info[0].clip->name;
  }
};

}  // namespace qb::testing
