#include "platform/backend/desktop/GlApi.h"

namespace qb {

bool GlApi::Load(Loader loader, std::string& error) {
#define QB_GL_LOAD(name, upper)                                    \
  name = reinterpret_cast<PFNGL##upper##PROC>(loader("gl" #name)); \
  if (!name) {                                                     \
    error = "the GL function gl" #name " is missing";              \
    return false;                                                  \
  }
  QB_GL_FUNCTIONS(QB_GL_LOAD)
#undef QB_GL_LOAD
  return true;
}

}  // namespace qb
