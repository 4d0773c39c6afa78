/*
 * Measures how bright a level's restored object looks in the opening view and at both tilt limits,
 * and turns the figures into faults and a Markdown table. For each level a real game is started
 * and driven to its opening view; the object is then drawn alone off screen, once lit and once as
 * a white silhouette that says which pixels to average. Levels are shared out among forked
 * workers, which hand their figures back through text files in the scratch folder, or are measured
 * in this process when one worker is enough. A negative figure stands for "not measured"
 * throughout.
 */
#include "tools/level-report/Brightness.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/Runtime.h"
#include "common/GlobalData.h"
#include "deformation/DeformBakeSO.h"
#include "deformation/DeformationControl.h"
#include "deformation/TestDeform.h"
#include "hammer/PlayerCameraMovement.h"
#include "level/ButtonTapTopPlay.h"
#include "platform/core/Node.h"
#include "platform/render/DrawList.h"
#include "tools/level-report/LevelPlay.h"

#ifdef QB_HAVE_DESKTOP
#include "platform/backend/desktop/GlRenderer.h"
#include "platform/backend/desktop/OffscreenRenderer.h"
#endif

namespace qb {

namespace {

// Negative values print as "n/a", since -1 is what the measuring functions return when they have
// no figure: 0.756 with 2 digits gives "0.76", -1 gives "n/a".
std::string Fixed(double v, int digits) {
  if (v < 0.0) return "n/a";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

std::string Degrees(float v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
  return buf;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Drags the view until its tilt stands at `target` (a limit, where the tilt stops).
Result<void> TiltTo(Driver& driver, const PlayerCameraMovement& tilt, float target) {
  const float step = 10.0f;  // pixels a frame, a brisk but ordinary drag
  const float perFrame = step * tilt.sensitivityY / 10.0f;
  if (perFrame <= 0.0f) return Fail("the view does not tilt (sensitivityY is 0)");
  // With sensitivityY at 2 a frame turns 2 degrees, so going from 0 to 30 takes 15 frames, plus 2
  // to spare. The spare frames do not overshoot only because the target is a limit.
  const int frames = static_cast<int>(std::ceil(std::fabs(target - tilt.rotationY) / perFrame)) + 2;
  driver.Drag({0.0f, target > tilt.rotationY ? step : -step}, frames);
  // The frame count is an estimate, so the tilt actually reached is checked, to within half a
  // degree.
  if (std::fabs(tilt.rotationY - target) > 0.5f)
    return Fail("the tilt stopped at " + Degrees(tilt.rotationY) + " on its way to " + Degrees(target));
  return {};
}

// Matches by mesh identity, not by content; a null mesh matches nothing. The result points into
// `list`, so it is good only while that list lives unchanged.
const MeshDraw* FindDraw(const DrawList& list, const std::shared_ptr<const Mesh>& mesh) {
  for (const MeshDraw& d : list.meshes)
    if (mesh && d.mesh == mesh) return &d;
  return nullptr;
}

BrightnessFigures MeasureLevel(BrightnessMeter& meter, const std::string& contentDir, const std::string& scratchDir, int level,
                               const std::string& pictures) {
  BrightnessFigures f;
  // Returns a copy of `f` with the reason added, so the word and tilt limits filled in so far
  // still reach the report.
  auto fail = [&f](const std::string& why) {
    f.error = why;
    return f;
  };
  // A folder for each level, because workers run games side by side under the same scratch folder.
  const std::string dataDir = scratchDir + "/light" + std::to_string(level);
  Result<OneLevelGame> game = StartOneLevel(contentDir, dataDir, level, 1);
  if (!game) return fail(game.Error());
  Runtime& rt = *game->runtime;
  const QuorbleDataObject& chosen = game->level;
  f.word = chosen.Word();
  f.tiltUp = rt.Content().hammer.cameraMaxAngle;
  f.tiltDown = rt.Content().hammer.cameraMinAngle;
  // The guide would hold the view still; the light does not depend on it.
  rt.Prefs().SetInt(GlobalData::KEY_TUTORIAL_COMPLETED, 1);
  rt.Boot();
  Driver driver(rt, [](const std::string&) {});
  driver.WaitForGameScene();
  const GameSceneRefs& refs = rt.Refs();
  DeformationControl* object = refs.deform ? refs.deform->Deform() : nullptr;
  if (!object || !object->_DeformBake || !object->_DeformBake->_Mesh || !refs.startButton || !refs.cameraMovement)
    return fail("the game scene has no level object, start button or tilt");
  Engine& engine = rt.GetEngine();
  // The opening pose is read from the state these steps leave: 30 frames, the tap on start, then 2
  // more. Changing the counts changes what counts as the opening view.
  driver.RunFrames(30);
  driver.TapNode(&refs.startButton->GetNode(), "start");
  driver.RunFrames(2);

  // The pose the level opens with, kept for every tilt: the tilt carries the object and
  // the view rig up and down together, so the kept pose rides along with the rig.
  const DrawList opening = BuildDrawList(engine);
  const MeshDraw* shown = FindDraw(opening, object->_Mesh);
  if (!shown || !shown->material) return fail("the level object is not drawn");
  // The material and world matrix of this draw serve all three views; only the mesh is replaced,
  // in `measure`.
  const MeshDraw pose = *shown;
  const Node& rig = refs.cameraMovement->GetNode();
  const Vec3 rigAtOpening = rig.Position();
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "/%02d-light-", level + 1);
  // Takes the camera and light from the scene as it stands, but draws the object alone on black.
  // The black matters: Measure() tells object from background by how bright the silhouette picture
  // is.
  auto measure = [&](const char* name) {
    const DrawList all = BuildDrawList(engine);
    DrawList one;
    one.width = BrightnessMeter::WIDTH;
    one.height = BrightnessMeter::HEIGHT;
    one.camera = all.camera;
    one.camera.clearColor = Color(0, 0, 0, 1);
    one.light = all.light;
    MeshDraw restored = pose;
    // The bake's mesh is the restored shape, put in place of the one the game was drawing.
    restored.mesh = object->_DeformBake->_Mesh;
    restored.meshVersion = 0;
    // Only the rig's movement since the opening is added. If the rig has risen by 0.5, the object
    // rises by 0.5 and keeps its opening rotation and size.
    restored.world = Mat4::Translate(rig.Position() - rigAtOpening) * pose.world;
    one.meshes.push_back(restored);
    return meter.Measure(one, engine.Log(), pictures.empty() ? "" : pictures + prefix + name + ".png");
  };

  f.level = measure("level");
  // A positive tilt shows the object from below. `tiltDown` is kept as a size, hence the minus
  // sign when it is the target.
  if (Result<void> up = TiltTo(driver, *refs.cameraMovement, f.tiltUp); !up) return fail(up.Error());
  f.below = measure("below");
  // This drag starts from the upper limit, not from level: with limits of 30 it covers 60 degrees,
  // which TiltTo works out from the current tilt.
  if (Result<void> down = TiltTo(driver, *refs.cameraMovement, -f.tiltDown); !down) return fail(down.Error());
  f.above = measure("above");
  // The game quits before its data folder is removed. A folder that cannot be removed is ignored,
  // as the figures are already taken.
  rt.Quit();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  if (f.level < 0.0) return fail("the restored object covers no pixel of the opening view");
  return f;
}

}  // namespace

// Expects four bytes a pixel in `rgba` and one in `mask`; sizes that do not fit, or a mask that
// picks no pixel, give -1. Green weighs most and alpha is ignored: a pure red pixel counts 0.2126,
// a white one 1. The bytes are weighed as they are, with no gamma conversion.
double MeanBrightness(const std::vector<unsigned char>& rgba, const std::vector<unsigned char>& mask) {
  if (rgba.size() != mask.size() * 4) return -1.0;
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (!mask[i]) continue;
    const unsigned char* p = &rgba[i * 4];
    sum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
    ++n;
  }
  return n ? sum / static_cast<double>(n) : -1.0;
}

// An error replaces the share checks, so a failed level yields one fault; a measured one yields up
// to two, one a side.
std::vector<std::string> BrightnessFaults(const BrightnessFigures& f) {
  if (!f.error.empty()) return {"light not measured: " + f.error};
  std::vector<std::string> faults;
  auto check = [&](double share, const std::string& side) {
    // A share exactly at the limit passes. The clamp makes a negative share read as "0.00" in the
    // message instead of "n/a".
    if (share < BRIGHTNESS_SHARE_LEAST)
      faults.push_back("light " + side + " " + Fixed(std::max(share, 0.0), 2) + " of the untilted view, under " +
                       Fixed(BRIGHTNESS_SHARE_LEAST, 2));
  };
  check(f.BelowShare(), "from below (tilt +" + Degrees(f.tiltUp) + ")");
  check(f.AboveShare(), "from above (tilt -" + Degrees(f.tiltDown) + ")");
  return faults;
}

// A level that is not in the map gives no faults, so an empty answer does not prove it was
// measured.
std::vector<std::string> BrightnessReport::Faults(int level) const {
  auto it = levels.find(level);
  return it == levels.end() ? std::vector<std::string>{} : BrightnessFaults(it->second);
}

std::string BrightnessReport::Markdown() const {
  std::ostringstream md;
  md << "\nLight on the restored object: the mean brightness (0-1) of its pixels in the opening view and sweep, "
        "untilted and at the tilt limits, and each limit's share of the untilted figure (at least "
     << Fixed(BRIGHTNESS_SHARE_LEAST, 1) << " on every level).";
  // A note means there was no renderer to measure with, so it takes the place of the table.
  if (!note.empty()) {
    md << " " << note << ".\n";
    return md.str();
  }
  md << "\n\n";
  std::string up = "+30", down = "-30";
  // The heading has room for one pair of limits, taken from the lowest level index in the map; 30
  // is used only when the map is empty.
  if (!levels.empty()) {
    up = "+" + Degrees(levels.begin()->second.tiltUp);
    down = "-" + Degrees(levels.begin()->second.tiltDown);
  }
  md << "| # | word | untilted | from below (tilt " << up << ") | share | from above (tilt " << down << ") | share |\n";
  md << "|---|---|---|---|---|---|---|\n";
  std::vector<double> belows, aboves;
  for (const auto& [index, f] : levels) {
    md << "| " << index + 1 << " | " << (f.word.empty() ? "?" : f.word) << " | ";
    if (!f.error.empty()) {
      // The message and four blank cells fill the row's remaining five columns. Skipping the rest
      // also keeps a failed level out of the least and median figures.
      md << "not measured: " << f.error << " | | | | |\n";
      continue;
    }
    md << Fixed(f.level, 2) << " | " << Fixed(f.below, 2) << " | " << Fixed(f.BelowShare(), 2) << " | " << Fixed(f.above, 2)
       << " | " << Fixed(f.AboveShare(), 2) << " |\n";
    belows.push_back(f.BelowShare());
    aboves.push_back(f.AboveShare());
  }
  // `belows` and `aboves` grow together, so one check covers both; min_element on an empty list
  // would give nothing to dereference.
  if (!belows.empty())
    md << "\nShare from below: least " << Fixed(*std::min_element(belows.begin(), belows.end()), 2) << ", median "
       << Fixed(Median(belows), 2) << "; from above: least " << Fixed(*std::min_element(aboves.begin(), aboves.end()), 2)
       << ", median " << Fixed(Median(aboves), 2) << ".\n";
  return md.str();
}

namespace {

// Every `stride`-th level from `first`, measured with a renderer of its own; "" in
// `note` unless no renderer could be made.
std::map<int, BrightnessFigures> MeasureShare(const std::string& contentDir, const std::string& scratchDir,
                                              const std::vector<int>& levels, std::size_t first, std::size_t stride,
                                              const std::string& pictures, std::string& note) {
  std::map<int, BrightnessFigures> out;
  Result<std::unique_ptr<BrightnessMeter>> meter = BrightnessMeter::Create(contentDir);
  if (!meter) {
    note = "Not measured: " + meter.Error();
    return out;
  }
  // Workers take turns through the list: with levels 4, 7, 9 and a stride of 2, worker 0 measures
  // 4 and 9, worker 1 measures 7.
  for (std::size_t i = first; i < levels.size(); i += stride) {
    BrightnessFigures f = MeasureLevel(**meter, contentDir, scratchDir, levels[i], pictures);
    // One write a line, so that workers side by side do not mix their lines.
    std::string line = "level " + std::to_string(levels[i] + 1) + " " + f.word + ": light ";
    line += f.error.empty() ? Fixed(f.BelowShare(), 2) + " from below, " + Fixed(f.AboveShare(), 2) + " from above"
                            : "not measured: " + f.error;
    line += BrightnessFaults(f).empty() ? "\n" : " - OUT OF BAND\n";
    std::cerr << line;
    // Moved only now, because the line above still needed the figures.
    out[levels[i]] = std::move(f);
  }
  return out;
}

// User and system time of this process and its children. The system counts a child only once it
// has been waited for, so the closing reading must come after the waitpid loop.
double CpuSeconds() {
  struct rusage self {
  }, children{};
  ::getrusage(RUSAGE_SELF, &self);
  ::getrusage(RUSAGE_CHILDREN, &children);
  auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return secs(self.ru_utime) + secs(self.ru_stime) + secs(children.ru_utime) + secs(children.ru_stime);
}

// Worker and parent both build the name from the worker's number, so nothing else has to pass
// between them.
std::string ShareFile(const std::string& scratchDir, std::size_t worker) {
  return scratchDir + "/light-" + std::to_string(worker) + ".txt";
}

// A worker's figures, one level a line, for the parent to read back: the numbers, then
// the word and the error after tabs (neither holds a tab or a line break).
void WriteShare(const std::string& path, const std::map<int, BrightnessFigures>& figures, const std::string& note) {
  std::ofstream out(path);
  // 17 significant digits let every double read back as the same value.
  out.precision(17);
  // The first line is always the note, blank when there is none; ReadShare depends on that.
  out << note << "\n";
  for (const auto& [index, f] : figures) {
    std::string error = f.error;
    // A tab or line break inside the message would be taken for the end of a field or a record.
    std::replace_if(
        error.begin(), error.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
    out << index << " " << f.tiltUp << " " << f.tiltDown << " " << f.level << " " << f.below << " " << f.above << "\t" << f.word
        << "\t" << error << "\n";
  }
}

// False for a file that is missing, empty or malformed. Levels read before a bad line stay in
// `figures`.
bool ReadShare(const std::string& path, std::map<int, BrightnessFigures>& figures, std::string& note) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return false;
  // Only a note with text is taken over, so a later worker's blank line does not wipe out an
  // earlier worker's note.
  if (!line.empty()) note = line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t'), tab2 = tab == std::string::npos ? tab : line.find('\t', tab + 1);
    if (tab2 == std::string::npos) return false;
    std::istringstream numbers(line.substr(0, tab));
    int index = 0;
    BrightnessFigures f;
    if (!(numbers >> index >> f.tiltUp >> f.tiltDown >> f.level >> f.below >> f.above)) return false;
    f.word = line.substr(tab + 1, tab2 - tab - 1);
    f.error = line.substr(tab2 + 1);
    figures[index] = std::move(f);
  }
  return true;
}

}  // namespace

BrightnessReport MeasureBrightness(const std::string& contentDir, const std::string& scratchDir, const std::vector<int>& levels,
                                   const std::string& pictures, int jobs) {
  BrightnessReport report;
  const auto start = std::chrono::steady_clock::now();
  const double cpuAtStart = CpuSeconds();
  // No more workers than levels, and a job count below 1 counts as 1: 3 levels with 8 jobs make 3
  // workers. An empty list makes 0, which takes the single-process path.
  const std::size_t workers = std::min(levels.size(), static_cast<std::size_t>(std::max(jobs, 1)));
  if (workers <= 1) {
    report.levels = MeasureShare(contentDir, scratchDir, levels, 0, 1, pictures, report.note);
  } else {
    // Each worker makes its own GL context: one does not survive a fork.
    std::vector<pid_t> started;
    for (std::size_t w = 0; w < workers; ++w) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        std::string note;
        // `note` is passed by reference, so WriteShare sees what MeasureShare put there. Its file
        // is closed on return, which has to happen before _exit, as that skips the usual cleanup
        // along with the parent's exit handlers.
        WriteShare(ShareFile(scratchDir, w), MeasureShare(contentDir, scratchDir, levels, w, workers, pictures, note), note);
        ::_exit(0);
      }
      // A failed fork leaves nothing to wait for; its levels are picked up by the check at the
      // end.
      if (pid > 0) started.push_back(pid);
    }
    // Every worker has to end before the files are read, or a half-written one could be taken for
    // complete.
    for (pid_t pid : started) ::waitpid(pid, nullptr, 0);
    for (std::size_t w = 0; w < workers; ++w) ReadShare(ShareFile(scratchDir, w), report.levels, report.note);
    // A level whose worker died, or could not start, is reported as such.
    for (int level : levels)
      if (!report.levels.count(level) && report.note.empty()) report.levels[level].error = "its measuring process did not finish";
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cerr << "level-report: light measured on " << levels.size() << " level(s) in " << Fixed(seconds, 1) << " s ("
            << Fixed(CpuSeconds() - cpuAtStart, 1) << " CPU s)\n";
  return report;
}

BrightnessMeter::BrightnessMeter() = default;
BrightnessMeter::~BrightnessMeter() = default;

#ifdef QB_HAVE_DESKTOP

Result<std::unique_ptr<BrightnessMeter>> BrightnessMeter::Create(const std::string& contentDir) {
  Result<std::unique_ptr<OffscreenRenderer>> renderer = OffscreenRenderer::Create(WIDTH, HEIGHT, contentDir);
  if (!renderer) return Fail(renderer.Error());
  std::unique_ptr<BrightnessMeter> m(new BrightnessMeter());
  m->_renderer = std::move(*renderer);
  return m;
}

// Draws twice with the same camera and size, so that pixel i of the lit picture and of the
// silhouette are the same spot.
double BrightnessMeter::Measure(const DrawList& list, DebugLog& log, const std::string& picturePath) {
  GlRenderer& gl = _renderer->Gl();
  gl.Draw(list, log);
  std::vector<unsigned char> lit, covered;
  int w = 0, h = 0;
  if (!gl.ReadPixels(lit, w, h)) return -1.0;
  // Saved before the second draw, which would replace the lit picture with the silhouette. A
  // picture that cannot be saved is only reported; the figure still counts.
  if (!picturePath.empty())
    if (Result<void> saved = _renderer->SaveScreenshot(picturePath); !saved)
      std::cerr << "level-report: picture " << picturePath << ": " << saved.Error() << "\n";
  DrawList silhouette = list;
  // Unlit white marks the object's pixels even where the light leaves them black. The draws hold a
  // plain pointer to this local, so `silhouette` must not outlive it.
  Material white;
  white.name = "mask";
  white.unlit = true;
  for (MeshDraw& d : silhouette.meshes) d.material = &white;
  gl.Draw(silhouette, log);
  if (!gl.ReadPixels(covered, w, h)) return -1.0;
  std::vector<unsigned char> mask(covered.size() / 4);
  // The red channel is enough to tell white from black. An edge pixel that blends the two counts
  // from 128 up.
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = covered[i * 4] > 127 ? 1 : 0;
  return MeanBrightness(lit, mask);
}

#else

// MeasureShare turns this failure into the report's note, so a build without a renderer still
// gives a report.
Result<std::unique_ptr<BrightnessMeter>> BrightnessMeter::Create(const std::string&) {
  return Fail("this build has no renderer (it was built without SDL2)");
}
double BrightnessMeter::Measure(const DrawList&, DebugLog&, const std::string&) { return -1.0; }

#endif

}  // namespace qb
