// Driver commands for the shape of the screen: `screen W H` resizes it as a turned phone
// or a resized window would, `insets TOP RIGHT BOTTOM LEFT` sets the safe-area insets a
// notched phone reports, the `layout` dump key says where every control stands, and the
// `meter` key what the restore meter shows and where.
#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/LayoutReport.h"
#include "app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "ui/RestoreMeterView.h"

namespace qb {

namespace {

constexpr int MIN_SCREEN = 16, MAX_SCREEN = 8192;

nlohmann::json RectJson(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

void RegisterLayoutCommands(Driver& d) {
  d.AddCommand("screen", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    int w = 0, h = 0;
    if (a.size() != 2 || !ParseCount(a[0], w) || !ParseCount(a[1], h) || w < MIN_SCREEN || h < MIN_SCREEN || w > MAX_SCREEN ||
        h > MAX_SCREEN)
      return "screen expects a width and a height in pixels (16 to 8192)";
    if (Result<void> resized = dr.GetRuntime().ResizeScreen(w, h); !resized) return resized.Error();
    return "";
  });
  d.AddCommand("insets", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    double v[4] = {};
    if (a.size() != 4) return "insets expects TOP RIGHT BOTTOM LEFT in pixels";
    for (int i = 0; i < 4; ++i)
      if (!ParseFloat(a[static_cast<std::size_t>(i)], v[i]) || v[i] < 0 || v[i] > MAX_SCREEN)
        return "insets expects TOP RIGHT BOTTOM LEFT in pixels (0 to 8192)";
    SafeInsets insets;
    insets.top = static_cast<float>(v[0]);
    insets.right = static_cast<float>(v[1]);
    insets.bottom = static_cast<float>(v[2]);
    insets.left = static_cast<float>(v[3]);
    dr.GetRuntime().GetEngine().GetInput().SetSafeInsets(insets);
    return "";
  });
  d.AddDumpKeys([](Driver& dr, nlohmann::json& out) {
    LayoutReport r = ReportLayout(dr.GetRuntime());
    nlohmann::json controls = nlohmann::json::array();
    for (const LayoutControl& c : r.controls)
      controls.push_back({{"name", c.name}, {"group", c.group}, {"rect", RectJson(c.rect)}});
    out["layout"] = {{"screen", {r.width, r.height}},
                     {"landscape", r.landscape},
                     {"safe", RectJson(r.safe)},
                     {"controls", controls},
                     {"object", r.hasObject ? RectJson(r.object) : nlohmann::json(nullptr)}};
  });
  d.AddDumpKeys([](Driver& dr, nlohmann::json& out) {
    const RestoreMeterView* m = dr.GetRuntime().Refs().restoreMeter;
    if (!m) {
      out["meter"] = nullptr;
      return;
    }
    const RectTransform* rect = m->_bar ? m->_bar->GetComponent<RectTransform>() : nullptr;
    out["meter"] = {{"shown", m->IsShown()},
                    {"share", m->Share()},
                    {"double", m->DoubleHolds()},
                    {"rect", m->IsShown() && rect ? RectJson(rect->ScreenRect()) : nlohmann::json(nullptr)}};
  });
}

}  // namespace qb
