// Driver commands, tap targets and dump keys of the ads subsystem: how the simulated ad
// network answers (`ads POLICY`), what the reachability query answers (`network on|off`),
// taps on the ad on screen, and `ad_on_screen` and `ad_error_messages` in the dump.
#include <nlohmann/json.hpp>

#include "ads/AdAdapterController.h"
#include "ads/AdsTuning.h"
#include "app/Driver.h"
#include "app/Runtime.h"
#include "platform/core/Node.h"
#include "platform/services/LocalReachability.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace qb {

namespace {

// Each command, tap and dump looks up its service in the running engine when it executes, so
// registering them needs neither the ad network nor the reachability service. An absent service is
// handled by kind: the two commands return an error message, the taps pass a null node to TapNode,
// and the dump writes null for the ad.
SimulatedAdNetwork* AdNetworkOf(Driver& d) { return d.GetRuntime().GetEngine().GetModule<SimulatedAdNetwork>(); }

// Ad-error messages still on screen (each fades and removes itself).
int AdErrorMessages(Driver& d) {
  Node* canvas = d.GetRuntime().GetEngine().FindWithTag(AdAdapterController::MAIN_CANVAS_TAG);
  int n = 0;
  // Looks at direct children only. A destroyed message can still be listed under the canvas, so it
  // is left out explicitly; with no tagged canvas the count stays 0.
  if (canvas)
    for (Node* child : canvas->Children()) n += child->Name() == AdErrorMessageTuning::NODE_NAME && !child->IsDestroyed();
  return n;
}

LocalReachability* ReachabilityOf(Driver& d) {
  // The cast yields null when the engine has no reachability service or a different
  // implementation, and `network` then reports that it cannot switch it.
  return dynamic_cast<LocalReachability*>(d.GetRuntime().GetEngine().GetServices().reachability);
}

}  // namespace

void RegisterAdsCommands(Driver& d) {
  d.AddCommand("ads", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    const char* expected = "ads expects one of fill, early-close, click, no-fill, fail-display";
    if (a.size() != 1) return expected;
    // Parsed before the network is looked up, so a misspelt policy gets the list of accepted words
    // even in a run with no ad network.
    std::optional<AdPolicy> policy = SimulatedAdNetwork::ParsePolicy(a[0]);
    if (!policy) return expected;
    SimulatedAdNetwork* network = AdNetworkOf(dr);
    if (!network) return "ads: this run has no simulated ad network";
    network->SetPolicy(*policy);
    return "";
  });
  d.AddCommand("network", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "network expects on or off";
    LocalReachability* reachability = ReachabilityOf(dr);
    if (!reachability) return "network: this run's reachability cannot be switched";
    reachability->SetReachable(a[0] == "on");
    return "";
  });
  d.AddTap("ad-close", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    if (!a.empty()) return "tap ad-close takes no arguments";
    SimulatedAdNetwork* network = AdNetworkOf(dr);
    // A null node is a logged miss, not a script error, so the script carries on.
    dr.TapNode(network ? network->CloseButtonNode() : nullptr, "ad-close");
    return "";
  });
  d.AddTap("ad-click", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    if (!a.empty()) return "tap ad-click takes no arguments";
    SimulatedAdNetwork* network = AdNetworkOf(dr);
    dr.TapNode(network ? network->AdPanelNode() : nullptr, "ad-click");
    return "";
  });
  d.AddDumpKeys([](Driver& dr, nlohmann::json& out) {
    SimulatedAdNetwork* network = AdNetworkOf(dr);
    // A run without a network and a network with no ad showing both give an empty kind, so a
    // script sees null for either.
    std::optional<AdKind> kind = network ? network->AdOnScreen() : std::nullopt;
    if (!kind)
      out["ad_on_screen"] = nullptr;
    else
      out["ad_on_screen"] = *kind == AdKind::Rewarded ? "rewarded" : "interstitial";
    // Counted from the canvas, so it is reported even when there is no simulated network.
    out["ad_error_messages"] = AdErrorMessages(dr);
  });
}

}  // namespace qb
