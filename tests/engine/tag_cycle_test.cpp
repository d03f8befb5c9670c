// What a sheet's tag plays when it loops by itself, as the sprite tool plays it: each case the
// literal sequence of frames shown, and the one cycle that, repeated, shows it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/tag_cycle.h"

namespace flipstrip::testing {
namespace {

using Frames = std::vector<std::int32_t>;

struct Looped {
  const char* name;
  SheetTag tag;
  Frames shown;  // the first frames the loop shows
  Frames cycle;
};

// The cycle repeated to as many frames as shown.
Frames Repeated(const Frames& cycle, std::size_t count) {
  Frames frames;
  for (std::size_t i = 0; i < count && !cycle.empty(); ++i) frames.push_back(cycle[i % cycle.size()]);
  return frames;
}

void PrintTo(const Looped& c, std::ostream* out) { *out << c.name; }

class TagLoop : public ::testing::TestWithParam<Looped> {};

TEST_P(TagLoop, ShowsTheToolsSequence) {
  const Looped& c = GetParam();
  const Frames cycle = TagCycle(c.tag);
  EXPECT_EQ(cycle, c.cycle);
  EXPECT_EQ(Repeated(cycle, c.shown.size()), c.shown);
}

constexpr auto kForward = TagDirection::kForward;
constexpr auto kReverse = TagDirection::kReverse;
constexpr auto kPingPong = TagDirection::kPingPong;
constexpr auto kPingPongReverse = TagDirection::kPingPongReverse;

// A tag chosen to loop plays on whatever its repeat count: the count says only how often the tool's
// timeline plays it before going on past it, so each direction shows the same with and without one.
INSTANTIATE_TEST_SUITE_P(
    Directions, TagLoop,
    ::testing::Values(
        Looped{"Forward", {"a", 1, 3, kForward, 0}, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1}, {1, 2, 3}},
        Looped{"ForwardTwice", {"a", 1, 2, kForward, 2}, {1, 2, 1, 2, 1, 2, 1, 2}, {1, 2}},
        Looped{"ForwardOneFrame", {"a", 4, 4, kForward, 0}, {4, 4, 4, 4}, {4}},
        Looped{"Reverse", {"a", 1, 3, kReverse, 0}, {3, 2, 1, 3, 2, 1, 3, 2}, {3, 2, 1}},
        Looped{"ReverseThrice", {"a", 1, 3, kReverse, 3}, {3, 2, 1, 3, 2, 1, 3, 2, 1, 3}, {3, 2, 1}},
        Looped{"PingPong", {"a", 0, 3, kPingPong, 0}, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1}, {0, 1, 2, 3, 2, 1}},
        Looped{"PingPongOneWay", {"a", 0, 3, kPingPong, 1}, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0}, {0, 1, 2, 3, 2, 1}},
        Looped{"PingPongThrice", {"a", 0, 2, kPingPong, 3}, {0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2}, {0, 1, 2, 1}},
        Looped{"PingPongInside", {"a", 6, 8, kPingPong, 3}, {6, 7, 8, 7, 6, 7, 8, 7, 6}, {6, 7, 8, 7}},
        Looped{"PingPongTwoFrames", {"a", 0, 1, kPingPong, 2}, {0, 1, 0, 1, 0, 1, 0, 1}, {0, 1}},
        Looped{"PingPongOneFrame", {"a", 0, 0, kPingPong, 3}, {0, 0, 0, 0}, {0}},
        Looped{"PingPongReverse", {"a", 1, 3, kPingPongReverse, 0}, {3, 2, 1, 2, 3, 2, 1, 2, 3}, {3, 2, 1, 2}},
        Looped{"PingPongReverseTwice", {"a", 10, 12, kPingPongReverse, 2}, {12, 11, 10, 11, 12, 11, 10, 11, 12},
               {12, 11, 10, 11}},
        Looped{"PingPongReverseTwoFrames", {"a", 4, 5, kPingPongReverse, 0}, {5, 4, 5, 4, 5}, {5, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TagLoop, WithoutATagEveryFramePlaysInTheFilesOrder) {
  EXPECT_EQ(AllFramesCycle(4), (Frames{0, 1, 2, 3}));
  EXPECT_EQ(AllFramesCycle(1), (Frames{0}));
  EXPECT_EQ(AllFramesCycle(0), Frames{});
}

TEST(TagLoop, ANameUsedTwicePlaysTheFirstTagOfIt) {
  const std::vector<SheetTag> tags = {{"idle", 0, 1}, {"walk", 2, 5}, {"idle", 6, 7}};
  ASSERT_NE(FindTag(tags, "idle"), nullptr);
  EXPECT_EQ(FindTag(tags, "idle"), &tags[0]);
  EXPECT_EQ(FindTag(tags, "walk"), &tags[1]);
  EXPECT_EQ(FindTag(tags, "Idle"), nullptr);
  EXPECT_EQ(FindTag({}, "idle"), nullptr);
}

}  // namespace
}  // namespace flipstrip::testing
