// bake: the authoring step that turns a model (and an optional mask image) into the
// bake asset the game ships: the mesh copy, the welded groups and the vertex mask
// (docs/bake-format.md). Prints the bake log line. Any problem gets one message naming
// the file and what is wrong, exit status 1, and leaves no file behind.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "deformation/BakeAssetFile.h"
#include "deformation/CheckBakeData.h"
#include "deformation/DeformBakeSO.h"
#include "tools/bake/MaskImageReader.h"
#include "tools/bake/MeshOrder.h"
#include "tools/bake/ObjModelReader.h"
#include "tools/common/ObjFile.h"

namespace {

constexpr const char* kUsage =
    "usage: bake MODEL.obj [--mask MASK.png] --out ASSET.bake\n"
    "  Groups the model's vertices by exact position, reads the vertex mask from the red\n"
    "  channel of MASK.png at each vertex's uv (all zero without a mask), and writes the\n"
    "  bake asset.\n";

int Fail(const std::string& file, const std::string& what) {
  std::cerr << "bake: " << file << ": " << what << "\n";
  return 1;
}

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string model, mask, outPath;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--mask" || a == "--out") {
      if (i + 1 >= args.size()) {
        std::cerr << "bake: " << a << " needs a file name\n" << kUsage;
        return 1;
      }
      (a == "--mask" ? mask : outPath) = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      std::cerr << "bake: unknown option " << a << "\n" << kUsage;
      return 1;
    } else if (model.empty()) {
      model = a;
    } else {
      std::cerr << "bake: more than one model given (" << model << ", " << a << ")\n" << kUsage;
      return 1;
    }
  }
  if (model.empty() || outPath.empty()) {
    std::cerr << "bake: " << (model.empty() ? "no model given" : "no --out file given") << "\n" << kUsage;
    return 1;
  }
  if (!qb::tools::HasObjExtension(model)) return Fail(model, "not a Wavefront OBJ model (expected a .obj file)");

  qb::bake::ObjRead obj = qb::bake::ReadObjModel(model);
  if (!obj) return Fail(model, obj.Error());
  if (qb::Result<void> checked = qb::CheckBakeMesh(obj->mesh); !checked) return Fail(model, checked.Error());

  // The groups and the mask are made from the mesh exactly as the game will read it.
  qb::bake::OrderForLocality(obj->mesh);
  const std::size_t positionsBefore = qb::CountDistinctPositions(obj->mesh);
  if (qb::Result<void> prepared = qb::PrepareBakeMesh(obj->mesh); !prepared) return Fail(model, prepared.Error());
  const std::size_t positionsMerged = positionsBefore - qb::CountDistinctPositions(obj->mesh);

  qb::DeformBakeSO asset;
  asset._Mesh = std::make_shared<qb::Mesh>(std::move(obj->mesh));
  if (!mask.empty()) {
    qb::bake::MaskRead img = qb::bake::ReadMaskImage(mask);
    if (!img) return Fail(mask, img.Error());
    asset._Texture = std::make_shared<qb::Texture2D>(std::move(*img));
  }
  qb::Result<qb::DeformBakeSO::BakeReport> baked = asset.Bake([](const std::string& line) { std::cout << line << "\n"; });
  if (!baked) return Fail(model, baked.Error());
  if (qb::Result<void> checked = qb::CheckBakeData(*asset._Mesh, asset._VertexWieldRaw, asset._VertexMask); !checked)
    return Fail(model, checked.Error());
  if (obj->unusedPositions > 0)
    std::cout << "bake: " << model << ": " << obj->unusedPositions << " positions are used by no face and were left out\n";
  if (positionsMerged > 0)
    std::cout << "bake: " << model << ": " << positionsMerged
              << (positionsMerged == 1 ? " position lies closer to another than the asset's precision and was welded to it\n"
                                       : " positions lie closer to another than the asset's precision and were welded to it\n");
  if (baked->clampedVertices > 0)
    std::cout << "bake: " << model << ": " << baked->clampedVertices
              << " vertices have a uv outside the mask image; they read its nearest edge pixel\n";
  if (qb::Result<void> written = qb::WriteBakeAssetFile(outPath, asset); !written) {
    std::cerr << "bake: " << written.Error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A library's own failure (memory, the file system) ends the run with a message too.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "bake: " << e.what() << "\n";
    return 1;
  }
}
