#pragma once

// Every text that writing an animation shows a user, beside the platform's own ("Cannot create file
// %s", "Out of system resources"). "%s" stands for the offending text.
namespace flipstrip::messages {

inline constexpr const char* kUnknownAnimationFormat = "Unknown animation format: %s";
inline constexpr const char* kNoFrames = "The animation has no frames";
inline constexpr const char* kAnimationTooLong = "An animation cannot last longer than 2147483647 ms";
inline constexpr const char* kTooLargeForGif = "A GIF cannot hold frames of %s pixels";
inline constexpr const char* kTooLargeForWebp = "A WebP cannot hold frames of %s pixels";
inline constexpr const char* kTooLargeForApng = "An APNG cannot hold frames of %s pixels";
// libwebp's time grows with the square of the frames past this count.
inline constexpr const char* kTooManyFramesForWebp = "A WebP is written with at most %s frames";
// Followed by ": " and the system's reason ("No space left on device").
inline constexpr const char* kCannotWriteFile = "Cannot write file %s";
// The reason given after kCannotCreateFile for a name that is a device, a pipe or a socket.
inline constexpr const char* kNotARegularFile = "Not a regular file";
// An animation named as the very file its strip is read from, however the two names are spelled.
inline constexpr const char* kWouldReplaceTheStrip = "Cannot replace the strip %s with its own animation";

// Nothing to record: what playback needs before it shows a frame.
inline constexpr const char* kNoSpriteSize = "No sprite size is applied";
inline constexpr const char* kEmptySprite = "A sprite of %s pixels shows nothing";  // "29x0"
inline constexpr const char* kNoCells = "No cell of the strip plays at this size";
inline constexpr const char* kNoCellsInsideMargins = "No cell of the strip fits inside its margins of %s pixels";  // "4,2"
inline constexpr const char* kNoPause = "Nothing plays with a pause of %s ms";
// A row the command line names that the sheet does not have.
inline constexpr const char* kNoSuchRow = "The sheet has no row %s";
// A tag the command line names that the sprite sheet's data file does not have: its name, then
// the names of those it has.
inline constexpr const char* kNoSuchTag = "The sprite sheet has no tag '%s'; its tags are: %s";
inline constexpr const char* kNoTagsAtAll = "The sprite sheet has no tag '%s'; it has no tags";
// A tag the command line names for a file that is a picture, not a sprite sheet's data.
inline constexpr const char* kTagOfAPicture = "%s is a picture: only a sprite sheet's data file has tags";

}  // namespace flipstrip::messages
