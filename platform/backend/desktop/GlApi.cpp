/*
 * Looks up each listed GL function through the caller's loader, in order, and stops at the first
 * null pointer.
 */
#include "platform/backend/desktop/GlApi.h"

namespace qb {

Result<void> GlApi::Load(Loader loader) {
#define QB_GL_LOAD(name, upper)                                    \
  name = reinterpret_cast<PFNGL##upper##PROC>(loader("gl" #name)); \
  if (!name) return Fail("the GL function gl" #name " is missing");
  QB_GL_FUNCTIONS(QB_GL_LOAD)
#undef QB_GL_LOAD
  return {};
}

}  // namespace qb
