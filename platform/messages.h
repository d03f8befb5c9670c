#pragma once

// Every text the platform layer shows a user, in one place. "%s" stands for the offending text.
namespace flipstrip::messages {

inline constexpr const char* kInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* kOutOfResources = "Out of system resources";
inline constexpr const char* kNoTimers = "Not enough timers available";
inline constexpr const char* kCannotOpenFile = "Cannot open file %s";
inline constexpr const char* kInvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* kStreamRead = "Stream read error";

}  // namespace flipstrip::messages
