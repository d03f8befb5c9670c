#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/vector_level.h"

namespace flipstrip::testing {

// Runs check once per vector level this processor has, the portable path included, so that the
// narrower paths are tested on a processor that has wider ones.
template <typename Check>
void AtEveryVectorLevel(Check check) {
  LimitVectorLevel(VectorLevel::kAvx512Vbmi);
  const VectorLevel widest = UsableVectorLevel();
  for (int level = int(VectorLevel::kPortable); level <= int(widest); ++level) {
    SCOPED_TRACE("vector level " + std::to_string(level));
    LimitVectorLevel(VectorLevel(level));
    check();
  }
  LimitVectorLevel(VectorLevel::kAvx512Vbmi);
}

}  // namespace flipstrip::testing
