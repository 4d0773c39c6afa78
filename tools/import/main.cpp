// import_model: the authoring step that turns a downloaded OBJ+MTL model into one of
// content/models. Run by hand when a model is added or changed, never at build time;
// the bake at build time then takes its output. Any problem gets one message naming the
// file and what is wrong, exit status 1, and leaves no file behind.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/common/ObjFile.h"
#include "tools/import/ImportModel.h"
#include "tools/import/ObjWriter.h"
#include "tools/import/SourceModel.h"

namespace {

// The defaults in this text repeat those in ImportOptions, so the two have to change together.
constexpr const char* kUsage =
    "usage: import_model SOURCE.obj --out MODEL.obj [options]\n"
    "  Bakes the material colours (diffuse, or the diffuse texture at each corner) into\n"
    "  vertex colours, splits normals at creases, centres the model on its bounds and\n"
    "  scales it to the radius, simplifies it to the vertex budget, and writes MODEL.obj.\n"
    "options:\n"
    "  --max-vertices N   vertex budget; 0 keeps every vertex (default 8000)\n"
    "  --min-vertices N   split every triangle in four until there are this many\n"
    "                     vertices, within the budget; 0 never splits (default 2000)\n"
    "  --radius R         bounding-sphere radius about the bounds centre (default 1)\n"
    "  --crease DEG       faces bending more than this get a hard edge (default 50)\n"
    "  --turn DEG         turn about the up axis first, to face the camera (default 0)\n"
    "  --tilt DEG         then turn about the right axis, to stand it up (default 0)\n"
    "  --keep-uv          keep texture coordinates (for a model with a vertex mask)\n"
    "  --credit TEXT      a line for the file's header, such as its author and licence\n";

// Returns the exit status, so a caller can report and leave in one statement. `what` is taken by
// value because it is edited here.
int Fail(const std::string& file, std::string what) {
  // One line, whatever the libraries' own messages hold.
  for (char& c : what)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "import_model: " << file << ": " << what << "\n";
  return 1;
}

// Takes the text only if all of it is one finite number: "12abc" leaves characters over, and
// "1e999" and "nan" are not finite. `out` may be overwritten even when the result is false.
bool ParseNumber(const std::string& text, double& out) {
  // strtod converts nothing from an empty text but leaves `end` on its terminator, which would
  // pass below as the number 0.
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Reads all arguments before touching a file, then runs read, import, write and check in that
// order. Each step needs the success of the one before, and the first failure returns 1.
int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string sourcePath, outPath;
  std::vector<std::string> credits;
  qb::import::ImportOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Ends the run as soon as it is met, whatever arguments follow.
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--keep-uv") {
      options.keepUv = true;
      continue;
    }
    if (a == "--out" || a == "--credit" || a == "--max-vertices" || a == "--min-vertices" || a == "--radius" || a == "--crease" ||
        a == "--turn" || a == "--tilt") {
      if (i + 1 >= args.size()) {
        std::cerr << "import_model: " << a << " needs a value\n" << kUsage;
        return 1;
      }
      // The next argument is taken as it stands, even with a leading minus, so "--turn -90" works.
      // Advancing i keeps it from being read again as an option.
      const std::string& value = args[++i];
      if (a == "--out") {
        outPath = value;
        continue;
      }
      // May be given several times; the lines keep their order.
      if (a == "--credit") {
        credits.push_back(value);
        continue;
      }
      double number = 0;
      if (!ParseNumber(value, number)) {
        std::cerr << "import_model: " << a << " needs a number, not \"" << value << "\"\n";
        return 1;
      }
      if (a == "--max-vertices" || a == "--min-vertices") {
        // The range is tested before the cast, since converting a double that does not fit an int
        // is undefined. The last test rejects fractions: 2.5 casts to 2 and differs.
        if (number < 0 || number > 10000000 || number != static_cast<int>(number)) {
          std::cerr << "import_model: " << a << " needs a whole number from 0 to 10000000\n";
          return 1;
        }
        (a == "--max-vertices" ? options.maxVertices : options.minVertices) = static_cast<int>(number);
      } else if (a == "--radius") {
        if (!(number > 0)) {
          std::cerr << "import_model: --radius needs a positive number\n";
          return 1;
        }
        options.radius = static_cast<float>(number);
      } else if (a == "--crease") {
        if (number < 0 || number > 180) {
          std::cerr << "import_model: --crease needs an angle from 0 to 180\n";
          return 1;
        }
        options.creaseDegrees = static_cast<float>(number);
      } else if (a == "--turn") {
        options.turnDegrees = static_cast<float>(number);
      } else {
        options.tiltDegrees = static_cast<float>(number);
      }
    } else if (!a.empty() && a[0] == '-') {
      // Reached only by an argument that no option before it took as its value.
      std::cerr << "import_model: unknown option " << a << "\n" << kUsage;
      return 1;
    } else if (sourcePath.empty()) {
      // The first bare argument is the source, so it may stand before, between or after the
      // options.
      sourcePath = a;
    } else {
      std::cerr << "import_model: more than one source model given (" << sourcePath << ", " << a << ")\n" << kUsage;
      return 1;
    }
  }
  // Checked after the loop because the order of arguments is free. An empty text given for either
  // path counts as missing.
  if (sourcePath.empty() || outPath.empty()) {
    std::cerr << "import_model: " << (sourcePath.empty() ? "no source model given" : "no --out file given") << "\n" << kUsage;
    return 1;
  }
  // Both names are checked before the model is read, so a mistyped output name does not cost a
  // whole import.
  if (!qb::tools::HasObjExtension(sourcePath)) return Fail(sourcePath, "not a Wavefront OBJ model (expected a .obj file)");
  if (!qb::tools::HasObjExtension(outPath)) return Fail(outPath, "the output must be a .obj file");

  qb::import::SourceRead source = qb::import::ReadSourceModel(sourcePath);
  // The import functions leave the file name out of their errors; it is added here. Reading and
  // importing blame the source, writing and checking the output.
  if (!source) return Fail(sourcePath, source.Error());
  qb::import::ImportResult imported = qb::import::ImportModel(*source, options);
  if (!imported) return Fail(sourcePath, imported.Error());
  const qb::import::ImportedModel& result = *imported;

  const qb::import::ImportedMesh& mesh = result.mesh;
  // Counts of the finished mesh, after any splitting or simplifying.
  const int vertices = static_cast<int>(mesh.positions.size()), triangles = static_cast<int>(mesh.indices.size() / 3);
  // Only the file name goes into the header, so the output does not depend on the folder the
  // source was in.
  std::string header =
      "Imported by tools/import (import_model) from " + std::filesystem::path(sourcePath).filename().string() + "\n";
  // A credit may hold line breaks itself: WriteModelObj splits the header into lines and marks
  // each one as a comment.
  for (const std::string& c : credits) header += c + "\n";
  header += std::to_string(vertices) + " vertices at " + std::to_string(mesh.DistinctPositions()) + " positions, " +
            std::to_string(triangles) + " triangles";
  if (qb::Result<void> written = qb::import::WriteModelObj(outPath, mesh, header); !written)
    return Fail(outPath, written.Error());
  // By now the rename has put the new file at outPath. If it does not read back as the mesh, it is
  // removed, so that the bake cannot pick it up.
  if (qb::Result<void> checked = qb::import::CheckWrittenObj(outPath, mesh); !checked) {
    std::filesystem::remove(outPath);
    return Fail(outPath, checked.Error());
  }

  // The summary starts with the source's "v" line count and the counts before simplifying; the
  // parts after an arrow give the finished mesh and appear only if that step took place.
  std::cout << "import_model: " << sourcePath << ": " << source->sourcePositionCount << " positions, "
            << result.trianglesBeforeSimplify << " triangles, " << result.verticesBeforeSimplify << " vertices";
  if (result.subdivisions > 0)
    std::cout << " -> split " << result.subdivisions << (result.subdivisions == 1 ? " time" : " times") << " to " << vertices
              << " vertices, " << triangles << " triangles";
  if (result.simplified) std::cout << " -> simplified to " << vertices << " vertices, " << triangles << " triangles";
  std::cout << "; " << mesh.DistinctPositions() << " positions; written to " << outPath << "\n";
  // Dropped faces and a missed budget are notes, not errors: the model has been written and the
  // exit status stays 0.
  if (result.droppedTriangles > 0)
    std::cout << "import_model: " << sourcePath << ": " << result.droppedTriangles << " faces without area were left out\n";
  if (!result.budgetReached)
    std::cout << "import_model: " << sourcePath << ": the simplifier stopped above the budget of " << options.maxVertices
              << " vertices\n";
  return 0;
}

}  // namespace

// Expected problems come back from Run as a status; only exceptions reach the handler, which gives
// them the same prefix and exit status 1.
int main(int argc, char** argv) {
  // A library's own failure (memory, the file system) ends the run with a message too.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "import_model: " << e.what() << "\n";
    return 1;
  }
}
