// Reading a sprite tool's JSON description of a sheet: both layouts in the order written, the
// fields each tool writes, and a clean refusal with its own message for every kind of bad file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exceptions.h"
#include "platform/picture_file.h"
#include "platform/sheet_data/sheet_data_reader.h"
#include "tests/support/picture_checks.h"

namespace flipstrip::testing {
namespace {

// Folder of sample sheet files, given to the build as a macro; every corpus read below, and the
// seed test, join a file name to it.
const std::filesystem::path kCorpus = FLIPSTRIP_SHEET_CORPUS_DIR;

// Copies each char of the text as one byte with no terminator, so byte-order marks and broken
// UTF-8 sequences reach the reader unchanged.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Parses in-memory text; any refusal escapes as the reader's exception, which the refusal tests
// catch.
SheetData ReadText(std::string_view text) { return ReadSheetData(Bytes(text)); }

// Reads a whole corpus file into bytes and parses those, the same path as ReadText apart from
// where the bytes come from.
SheetData ReadCorpus(const char* name) { return ReadSheetData(ReadBytes(kCorpus / name)); }

// Lists frame names in the order the reader stored them, so order tests can compare names alone
// without the rectangles.
std::vector<std::string> NamesOf(const SheetData& sheet) {
  std::vector<std::string> names;
  for (const SheetFrame& frame : sheet.frames) names.push_back(frame.name);
  return names;
}

// An untrimmed, unrotated 16 × 16 frame at x of a strip.
SheetFrame StripFrame(std::string name, std::int32_t x, std::uint32_t duration) {
  // Fields go name, place in the sheet as left, top, right, bottom, rotated, sprite within its
  // canvas, canvas size, duration; x = 32 gives Rect(32, 0, 48, 16) and a sprite filling its whole
  // canvas.
  return {std::move(name), Rect(x, 0, x + 16, 16), false, Rect(0, 0, 16, 16), {16, 16}, duration};
}

// The hash writes its keys as walk 2, walk 10, walk 1; sorted as text they would be walk 1, walk
// 10, walk 2, so only the written order passes, and each frame must keep its own rectangle and
// duration.
TEST(SheetData, AHashPlaysItsFramesInTheOrderWrittenNotInTheOrderItsNamesSort) {
  const SheetData sheet = ReadCorpus("aseprite-hash.json");
  EXPECT_EQ(NamesOf(sheet), (std::vector<std::string>{"walk 2.aseprite", "walk 10.aseprite", "walk 1.aseprite"}));
  EXPECT_EQ(sheet.frames, (std::vector<SheetFrame>{StripFrame("walk 2.aseprite", 16, 100),
                                                   StripFrame("walk 10.aseprite", 32, 150),
                                                   StripFrame("walk 1.aseprite", 0, 80)}));
  EXPECT_EQ(sheet.image, "walk.png");
  EXPECT_EQ(sheet.tags, (std::vector<SheetTag>{{"step", 0, 2, TagDirection::kPingPong, 0},
                                               {"back", 1, 2, TagDirection::kReverse, 3}}));
}

// Equality covers frames, picture name and tags together, so an array and a hash of the same sheet
// must agree on every field, order included.
TEST(SheetData, BothLayoutsOfEachToolReadAlike) {
  EXPECT_EQ(ReadCorpus("aseprite-array.json"), ReadCorpus("aseprite-hash.json"));
  EXPECT_EQ(ReadCorpus("texturepacker-array.json"), ReadCorpus("texturepacker-hash.json"));
}

TEST(SheetData, APackersFileGivesTrimmedAndRotatedFramesWithoutDurations) {
  // Neither layout gives durations, so each stays default-constructed; run_0 is trimmed to a 10 ×
  // 14 sprite placed at (3, 1) of its 16 × 16 canvas.
  const SheetData sheet = ReadCorpus("texturepacker-hash.json");
  // The rotated frame's 12 × 9 is stored turned, covering 9 across and 12 down.
  EXPECT_EQ(sheet.frames, (std::vector<SheetFrame>{
                              {"hero/run_0.png", Rect(2, 2, 12, 16), false, Rect(3, 1, 13, 15), {16, 16}, {}},
                              {"hero/run_1.png", Rect(14, 2, 23, 14), true, Rect(2, 4, 14, 13), {16, 16}, {}},
                          }));
  EXPECT_EQ(sheet.image, "hero.png");
  EXPECT_TRUE(sheet.tags.empty());
}

TEST(SheetData, MissingFieldsTakeTheUntrimmedDefaultsAndUnknownOnesAreIgnored) {
  // Only the rectangle is given: x 1, y 2, w 3, h 4 gives the sheet rectangle Rect(1, 2, 4, 6), a
  // sprite filling its 3 × 4 canvas, and, with no filename, the name of its array index, 0. The
  // stray z, pivot, extra, layers and other members, and a size given as text, have no effect.
  const SheetData sheet = ReadText(R"({"frames": [{"frame": {"x": 1, "y": 2, "w": 3, "h": 4, "z": 9},
      "pivot": {"x": 0.5}, "extra": [1, {"deep": null}]}], "meta": {"size": "any", "layers": 7}, "other": true})");
  EXPECT_EQ(sheet.frames, (std::vector<SheetFrame>{{"0", Rect(1, 2, 4, 6), false, Rect(0, 0, 3, 4), {3, 4}, {}}}));
  EXPECT_EQ(sheet.image, "");
  EXPECT_TRUE(sheet.tags.empty());
}

TEST(SheetData, NumbersAndTextAreTakenInEveryFormThatMeansTheSame) {
  // A leading byte-order mark and white space are skipped, and a number with a fraction or
  // exponent is taken when its value is whole: 0.0 is 0, 2e0 is 2, 1.0e2 a duration of 100.
  const SheetData sheet = ReadText("\xEF\xBB\xBF" R"( {"frames": {"a": {"frame": {"x": 0, "y": 0.0, "w": 2e0, "h": 2},
      "duration": 1.0e2, "frame": {"x": 9, "y": 9, "w": 9, "h": 9}}},
      "meta": {"frameTags": [{"name": "t", "from": 0, "to": 0, "repeat": 4},
                             {"name": "u", "from": 0, "to": 0, "direction": "pingpong_reverse", "repeat": "12"}]}})");
  // A member written twice counts as first written.
  EXPECT_EQ(sheet.frames, (std::vector<SheetFrame>{{"a", Rect(0, 0, 2, 2), false, Rect(0, 0, 2, 2), {2, 2}, 100}}));
  // A tag without a direction plays forward, and a repeat written as text, "12", is taken as 12.
  EXPECT_EQ(sheet.tags, (std::vector<SheetTag>{{"t", 0, 0, TagDirection::kForward, 4},
                                               {"u", 0, 0, TagDirection::kPingPongReverse, 12}}));
}

TEST(SheetData, AKeyOrderOfThousandsOfFramesIsKept) {
  // The names sort in another order than they are written: 9999 first, 0 last.
  std::string text = R"({"frames": {)";
  // A comma precedes every key but the first; the loop writes f9999 down to f0, 10000 frames in
  // all.
  for (int i = 9999; i >= 0; --i)
    text += (i == 9999 ? "" : ",") + ("\"f" + std::to_string(i)) + R"(": {"frame": {"x": 0, "y": 0, "w": 1, "h": 1}})";
  text += "}}";
  const SheetData sheet = ReadText(text);
  // Stops the test before indexing if the count is wrong, so the checks below never read past the
  // end.
  ASSERT_EQ(sheet.frames.size(), 10000u);
  EXPECT_EQ(sheet.frames.front().name, "f9999");
  // Index k holds the key written k-th, f(9999 − k), so index 5000 is f4999; a reader that sorted
  // the keys as text would put f0 first.
  EXPECT_EQ(sheet.frames[5000].name, "f4999");
  EXPECT_EQ(sheet.frames.back().name, "f0");
}

// One refused input: its name labels the generated test and its printout, its text goes to
// ReadText, and the reason and message are what the thrown exception must carry.
struct BadData {
  const char* name;
  std::string text;
  Refusal reason;
  std::string message;
};

// A frame of the given fields, inside a hash that names it "f".
std::string WithFrame(const std::string& fields) { return R"({"frames": {"f": {)" + fields + "}}}"; }
// A valid 4 × 4 rectangle at the origin, so each bad case fails only on the field it adds.
const std::string kFrame = R"("frame": {"x": 0, "y": 0, "w": 4, "h": 4})";
// A sheet of two frames with the given tags.
std::string WithTags(const std::string& tags) {
  // Two valid frames, indices 0 and 1, so a tag may reach 1 but not 2.
  return R"({"frames": [{)" + kFrame + "}, {" + kFrame + R"(}], "meta": {"frameTags": [)" + tags + "]}}";
}

// Googletest finds this by argument-dependent lookup in BadData's namespace and prints a failing
// parameter as its name instead of its raw bytes.
void PrintTo(const BadData& c, std::ostream* out) { *out << c.name; }

class SheetDataRefusal : public ::testing::TestWithParam<BadData> {};

TEST_P(SheetDataRefusal, IsRefusedWithItsReasonAndMessage) {
  const BadData& c = GetParam();
  // If ReadText returns, the test fails; an exception not derived from Exception is not caught
  // here and fails the test as thrown.
  try {
    ReadText(c.text);
    ADD_FAILURE() << "read without complaint";
  } catch (const Exception& error) {
    // Reasons are compared as their names so that a mismatch prints readable text on both sides.
    EXPECT_EQ(NameOf(error.Reason()), std::string(NameOf(c.reason)));
    EXPECT_EQ(error.Message(), c.message);
  }
}

// Broken JSON syntax gets one message and well-formed JSON that is no usable sheet another; bad
// frames and tags get messages naming them.
const std::string kNotJson = messages::kSheetNotJson;
const std::string kNotSheet = messages::kSheetNotSheet;
// A frame is named by its hash key, here f; in an array by its filename, or by its index when it
// has none, as the NamedInAnArray and NumberedInAnArray cases show.
const std::string kFrameInvalid = "Frame 'f' of the sprite sheet is not valid";
// Durations must be whole numbers from 1 to 2147483647: 0, −40, 16.5, the text "100" and
// 2147483648, one past the top, are each refused with this message.
const std::string kDuration = "Frame 'f' has a duration outside 1 to 2147483647 ms";

// Cases are grouped by reason: broken syntax, including a number beyond range and broken UTF-8;
// nesting 40 deep, refused though well formed; frames absent, empty, of the wrong type or only
// under textures; bad meta; bad frame fields; bad durations; oversize canvases; bad tags. In
// PastTheCoordinates x 2147483000 plus w 1000 makes 2147484000, past the 32-bit top of 2147483647;
// the turned case overflows on its h of 1000 instead, while its x + w, 2147483004, would fit. The
// canvases 65536 × 4 and 4 × 2048 are refused as a pair.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, SheetDataRefusal,
    ::testing::Values(
        BadData{"Empty", "", Refusal::kSheetSyntax, kNotJson},
        BadData{"PlainText", "frames: 3", Refusal::kSheetSyntax, kNotJson},
        BadData{"CutShort", R"({"frames": {"f": {"frame": {"x": 0)", Refusal::kSheetSyntax, kNotJson},
        BadData{"TrailingText", WithFrame(kFrame) + " }", Refusal::kSheetSyntax, kNotJson},
        BadData{"BrokenUtf8", "{\"frames\": {\"\xC3\x28\": {}}}", Refusal::kSheetSyntax, kNotJson},
        BadData{"NumberTooLarge", R"({"frames": [1e999]})", Refusal::kSheetSyntax, kNotJson},
        BadData{"TooDeep", std::string(40, '[') + std::string(40, ']'), Refusal::kSheetTooDeep, kNotSheet},
        BadData{"AnArray", "[]", Refusal::kSheetNoFrames, kNotSheet},
        BadData{"NoFrames", R"({"meta": {"image": "a.png"}})", Refusal::kSheetNoFrames, kNotSheet},
        BadData{"NoFramesYet", R"({"frames": {}})", Refusal::kSheetNoFrames, kNotSheet},
        BadData{"FramesAsText", R"({"frames": "a"})", Refusal::kSheetNoFrames, kNotSheet},
        BadData{"MultiAtlas",
                R"({"textures": [{"image": "a.png", "frames": [{"filename": "x", )" + kFrame + "}]}]}",
                Refusal::kSheetNoFrames, kNotSheet},
        BadData{"MetaAsText", WithFrame(kFrame).insert(1, R"("meta": "x", )"), Refusal::kSheetMetaInvalid, kNotSheet},
        BadData{"ImageAsNumber", WithFrame(kFrame).insert(1, R"("meta": {"image": 3}, )"),
                Refusal::kSheetMetaInvalid, kNotSheet},
        BadData{"TagsAsObject", WithFrame(kFrame).insert(1, R"("meta": {"frameTags": {}}, )"),
                Refusal::kSheetMetaInvalid, kNotSheet},
        BadData{"FrameAsNumber", R"({"frames": {"f": 1}})", Refusal::kSheetFrameFields, kFrameInvalid},
        BadData{"NoRectangle", WithFrame(R"("duration": 10)"), Refusal::kSheetFrameFields, kFrameInvalid},
        BadData{"RectangleWithoutHeight", WithFrame(R"("frame": {"x": 0, "y": 0, "w": 4})"),
                Refusal::kSheetFrameFields, kFrameInvalid},
        BadData{"NegativeX", WithFrame(R"("frame": {"x": -1, "y": 0, "w": 4, "h": 4})"), Refusal::kSheetFrameFields,
                kFrameInvalid},
        BadData{"FractionalWidth", WithFrame(R"("frame": {"x": 0, "y": 0, "w": 4.5, "h": 4})"),
                Refusal::kSheetFrameFields, kFrameInvalid},
        BadData{"WidthAsText", WithFrame(R"("frame": {"x": 0, "y": 0, "w": "4", "h": 4})"),
                Refusal::kSheetFrameFields, kFrameInvalid},
        BadData{"PastTheCoordinates", WithFrame(R"("frame": {"x": 2147483000, "y": 0, "w": 1000, "h": 4})"),
                Refusal::kSheetFrameFields, kFrameInvalid},
        BadData{"TurnedPastTheCoordinates",
                WithFrame(R"("frame": {"x": 2147483000, "y": 0, "w": 4, "h": 1000}, "rotated": true)"),
                Refusal::kSheetFrameFields, kFrameInvalid},
        BadData{"RotatedAsText", WithFrame(kFrame + R"(, "rotated": "yes")"), Refusal::kSheetFrameFields,
                kFrameInvalid},
        BadData{"SourceSizeWithoutWidth", WithFrame(kFrame + R"(, "sourceSize": {"h": 4})"),
                Refusal::kSheetFrameFields, kFrameInvalid},
        BadData{"SpriteWiderThanItsFrame",
                WithFrame(kFrame + R"(, "spriteSourceSize": {"x": 0, "y": 0, "w": 5, "h": 4})"),
                Refusal::kSheetSpriteLargerThanFrame, kFrameInvalid},
        BadData{"NamedInAnArray", R"({"frames": [{)" + kFrame + R"(}, {"filename": "run 2"}]})",
                Refusal::kSheetFrameFields, "Frame 'run 2' of the sprite sheet is not valid"},
        BadData{"NumberedInAnArray", R"({"frames": [{)" + kFrame + "}, {}]}", Refusal::kSheetFrameFields,
                "Frame '1' of the sprite sheet is not valid"},
        BadData{"DurationZero", WithFrame(kFrame + R"(, "duration": 0)"), Refusal::kSheetDurationInvalid, kDuration},
        BadData{"DurationNegative", WithFrame(kFrame + R"(, "duration": -40)"), Refusal::kSheetDurationInvalid,
                kDuration},
        BadData{"DurationPastTheTimer", WithFrame(kFrame + R"(, "duration": 2147483648)"),
                Refusal::kSheetDurationInvalid, kDuration},
        BadData{"DurationFraction", WithFrame(kFrame + R"(, "duration": 16.5)"), Refusal::kSheetDurationInvalid,
                kDuration},
        BadData{"DurationAsText", WithFrame(kFrame + R"(, "duration": "100")"), Refusal::kSheetDurationInvalid,
                kDuration},
        BadData{"CanvasPastTheBitmap", WithFrame(kFrame + R"(, "sourceSize": {"w": 65536, "h": 4096})"),
                Refusal::kSheetCanvasTooLarge, messages::kOutOfResources},
        BadData{"CanvasesTogetherPastTheBitmap",
                R"({"frames": [{)" + kFrame + R"(, "sourceSize": {"w": 65536, "h": 4}}, {)" + kFrame +
                    R"(, "sourceSize": {"w": 4, "h": 2048}}]})",
                Refusal::kSheetCanvasTooLarge, messages::kOutOfResources},
        BadData{"TagPastTheLastFrame", WithTags(R"({"name": "run", "from": 1, "to": 2})"), Refusal::kSheetTagOutside,
                "Tag 'run' lies outside the sprite sheet's frames"},
        BadData{"TagReversed", WithTags(R"({"name": "run", "from": 1, "to": 0})"), Refusal::kSheetTagOutside,
                "Tag 'run' lies outside the sprite sheet's frames"},
        BadData{"TagBeforeTheFirstFrame", WithTags(R"({"name": "run", "from": -1, "to": 0})"),
                Refusal::kSheetTagOutside, "Tag 'run' lies outside the sprite sheet's frames"},
        BadData{"TagWithoutEnd", WithTags(R"({"name": "run", "from": 0})"), Refusal::kSheetTagFields,
                "Tag 'run' of the sprite sheet is not valid"},
        BadData{"TagWithoutName", WithTags(R"({"name": "a", "from": 0, "to": 0}, {"from": 0, "to": 0})"),
                Refusal::kSheetTagFields, "Tag '1' of the sprite sheet is not valid"},
        BadData{"TagDirectionUnknown", WithTags(R"({"name": "run", "from": 0, "to": 1, "direction": "sideways"})"),
                Refusal::kSheetTagFields, "Tag 'run' of the sprite sheet is not valid"},
        BadData{"TagRepeatNotANumber", WithTags(R"({"name": "run", "from": 0, "to": 1, "repeat": "often"})"),
                Refusal::kSheetTagFields, "Tag 'run' of the sprite sheet is not valid"},
        BadData{"TagRepeatNegative", WithTags(R"({"name": "run", "from": 0, "to": 1, "repeat": "-2"})"),
                Refusal::kSheetTagFields, "Tag 'run' of the sprite sheet is not valid"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SheetData, AFrameMayReachThePicturesEdgeButNotPassIt) {
  const SheetData sheet = ReadCorpus("texturepacker-hash.json");
  // The rotated frame reaches 23 across and 14 down, the other 12 across and 16 down.
  EXPECT_NO_THROW(CheckSheetFitsPicture(sheet, 23, 16));
  // Each size is one short on a side: 22 cuts run_1, whose right edge is 23; 15 cuts run_0, whose
  // bottom is 16; 11 cuts both, yet only run_0 is named, the first frame in order.
  for (const auto& [width, height, frame] : {std::tuple{22, 16, "hero/run_1.png"}, std::tuple{23, 15, "hero/run_0.png"},
                                             std::tuple{11, 16, "hero/run_0.png"}}) {
    try {
      CheckSheetFitsPicture(sheet, width, height);
      ADD_FAILURE() << width << " x " << height << " fits";
    } catch (const EInvalidGraphic& error) {
      EXPECT_EQ(error.Reason(), Refusal::kSheetFrameOutside);
      EXPECT_EQ(error.Message(), FormatMessage(messages::kSheetFrameOutside, frame));
    }
  }
}

TEST(SheetData, EveryStoredSeedReads) {
  const auto seeds = FilesIn(kCorpus);
  // At least five files must be found, so an empty or misplaced corpus folder cannot pass the loop
  // below without reading anything.
  ASSERT_GE(seeds.size(), 5u);
  for (const std::string& seed : seeds) EXPECT_NO_THROW(ReadSheetData(ReadBytes(kCorpus / seed))) << seed;
}

// What the fuzzer found (scripts/fuzz keeps it there): read, or refused for a reason of ours.
TEST(SheetData, EveryStoredRegressionIsReadOrRefusedCleanly) {
  const std::filesystem::path folder = FLIPSTRIP_SHEET_REGRESSIONS_DIR;
  const auto found = FilesIn(folder);
  if (found.empty()) GTEST_SKIP() << "no regression stored";
  for (const std::string& file : found) {
    try {
      ReadSheetData(ReadBytes(folder / file));
    } catch (const Exception& error) {
      // Any exception derived from Exception must be one IsCleanRefusal accepts; other exceptions
      // escape this catch and fail the test.
      EXPECT_TRUE(IsCleanRefusal(error)) << file;
    }
  }
}

TEST(SheetDataFile, IsReadWholeAndRefusedPastItsBoundBeforeAnyOfItIsRead) {
  ScratchFolder folder("sheet-data");
  const std::string path = folder.Write("walk.json", ReadBytes(kCorpus / "aseprite-hash.json"));
  // Reading from a path gives the same sheet as parsing the corpus bytes directly.
  EXPECT_EQ(ReadSheetDataFile(path), ReadCorpus("aseprite-hash.json"));

  // Sparse: its bytes are never there to read.
  const std::filesystem::path large = folder.Path() / "large.json";
  // The temporary stream closes at the end of this statement, flushing the one brace before the
  // resize, so the file starts like sheet data.
  std::ofstream(large).put('{');
  // One byte past kMaxSheetDataBytes, so only a check on size, made before reading, can refuse it
  // with kSheetDataTooLarge.
  std::filesystem::resize_file(large, kMaxSheetDataBytes + 1);
  try {
    ReadSheetDataFile(large.string());
    ADD_FAILURE() << "read a file past the bound";
  } catch (const EOutOfResources& error) {
    EXPECT_EQ(error.Reason(), Refusal::kSheetDataTooLarge);
    EXPECT_EQ(error.Message(), messages::kOutOfResources);
  }

  // A path never written must raise EFOpenError whose message carries that path.
  const std::string missing = (folder.Path() / "missing.json").string();
  try {
    ReadSheetDataFile(missing);
    ADD_FAILURE() << "read a missing file";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), FormatMessage(messages::kCannotOpenFile, missing));
  }
}

TEST(SheetDataFile, IsToldFromAPictureByItsFirstBytes) {
  // Spaces, tabs, carriage returns, line feeds and a full UTF-8 byte-order mark may come before
  // the opening brace; an empty buffer, white space alone, an array, another first byte or a
  // partial mark is not sheet data.
  const struct {
    std::string start;
    bool sheetData;
  } cases[] = {
      {"{", true},
      {" \t\r\n  {\"frames\"", true},
      {"\xEF\xBB\xBF{", true},
      {"\xEF\xBB\xBF \n{", true},
      {"", false},
      {"   ", false},
      {"[{}]", false},
      {"BM{", false},
      {"\x89PNG\r\n\x1A\n", false},
      {"\xEF\xBB{", false},
      {"x{", false},
  };
  // Each start is printed in quotes on failure so white-space cases stay readable.
  for (const auto& c : cases) EXPECT_EQ(StartsLikeSheetData(Bytes(c.start)), c.sheetData) << '"' << c.start << '"';
}

TEST(SheetDataFile, IsRoutedByWhatItHoldsNotByItsName) {
  ScratchFolder folder("sheet-route");
  // The name walk.png does not stop JSON content being taken as sheet data, even with frames
  // empty, which the reader itself refuses.
  EXPECT_EQ(FileContentOf(folder.Write("walk.png", Bytes("\n {\"frames\": {}}"))), FileContent::kSheetData);
  EXPECT_EQ(FileContentOf(folder.Write("walk.json", Bytes("BM...."))), FileContent::kPicture);
  EXPECT_EQ(FileContentOf(folder.Write("notes.json", Bytes("frames"))), FileContent::kPicture);
  // Only the first bytes are looked at: white space longer than that starts no sheet data.
  EXPECT_EQ(FileContentOf(folder.Write("far.json", Bytes(std::string(kSheetDataProbeBytes, ' ') + "{}"))),
            FileContent::kPicture);
  // A missing file raises EFOpenError instead of being routed either way.
  EXPECT_THROW(FileContentOf((folder.Path() / "missing.json").string()), EFOpenError);
}

// Where a sheet's picture is looked for, in a folder of its own.
class SheetPicture : public ::testing::Test {
 protected:
  // Full path of a name inside this test's folder; the data file itself is never written, only its
  // path is used.
  std::string Data(const std::string& name) const { return (folder_.Path() / name).string(); }
  void Make(const std::string& name) const { folder_.Write(name, {1}); }
  // A sheet with no frames or tags, holding only the picture name.
  static SheetData Naming(const std::string& image) { return SheetData{{}, {}, image}; }

  ScratchFolder folder_{"sheet-picture"};
};

TEST_F(SheetPicture, IsTheNamedOneBesideTheData) {
  Make("art.png");
  Make("walk.png");
  std::filesystem::create_directory(folder_.Path() / "sub");
  folder_.Write("sub/frames.png", {1});
  // A relative name is taken from the data file's folder, subfolders included, and an absolute one
  // as it stands; art.png wins over walk.png, which also exists.
  EXPECT_EQ(SheetPicturePath(Data("walk.json"), Naming("art.png")), Data("art.png"));
  EXPECT_EQ(SheetPicturePath(Data("walk.json"), Naming("sub/frames.png")), Data("sub/frames.png"));
  EXPECT_EQ(SheetPicturePath(Data("walk.json"), Naming(Data("art.png"))), Data("art.png"));
}

TEST_F(SheetPicture, IsTheOneOfTheDatasNameWhereTheNamedOneIsNotThere) {
  Make("walk.png");
  std::filesystem::create_directory(folder_.Path() / "old.png");
  // Each named picture here is absent or, for old.png, a folder, and the empty name names nothing,
  // so the lookup falls back to walk.png, the data file's stem with .png, beside it.
  for (const char* image : {"renamed.png", "C:\\Users\\artist\\walk.png", "/home/someone/else/walk.png", "old.png", ""})
    EXPECT_EQ(SheetPicturePath(Data("walk.json"), Naming(image)), Data("walk.png")) << image;
}

TEST_F(SheetPicture, NamesBothPlacesLookedInWhenNeitherIsThere) {
  try {
    // With neither art.png nor walk.png present, the message names both paths.
    SheetPicturePath(Data("walk.json"), Naming("art.png"));
    ADD_FAILURE() << "found a picture";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot find the sprite sheet's picture: neither " + Data("art.png") + " nor " +
                                   Data("walk.png") + " exists");
  }
  try {
    // With no name given only the fallback was tried, so the plain cannot-open message names just
    // walk.png.
    SheetPicturePath(Data("walk.json"), Naming(""));
    ADD_FAILURE() << "found a picture";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), FormatMessage(messages::kCannotOpenFile, Data("walk.png")));
  }
}

}  // namespace
}  // namespace flipstrip::testing
