#include "engine/viewer_state.h"

namespace flipstrip {

ViewerState Viewer;

}  // namespace flipstrip
