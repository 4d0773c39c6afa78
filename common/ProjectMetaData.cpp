/*
 * Defines the static state that Bind fills and the header's getters read.
 */
#include "common/ProjectMetaData.h"

#include "platform/services/Reachability.h"

namespace qb {

AdProjectIds ProjectMetaData::_configuration;
const Reachability* ProjectMetaData::_reachability = nullptr;

void ProjectMetaData::Bind(const AdProjectIds& configuration, const Reachability* reachability) {
  _configuration = configuration;
  // Only the pointer is kept, so the service must outlive later HasInternet calls.
  _reachability = reachability;
}

bool ProjectMetaData::HasInternet() { return _reachability && _reachability->InternetReachability() != NetworkKind::None; }

}  // namespace qb
