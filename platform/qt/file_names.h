#pragma once

#include <QString>
#include <string>

namespace flipstrip {

// A file's name crosses between Qt's text and the system's bytes, which our own code keeps, only
// through these two. The system's names are bytes, which need not be valid in its encoding (a
// Latin-1 "é" is byte 0xE9 on a UTF-8 system), while Qt 6, which takes every name as UTF-8,
// decodes such a byte as a stand-in character and loses it. So valid UTF-8 goes through
// QFile::decodeName and encodeName, and each other byte travels as the lone low surrogate
// U+DC00 + byte, which no valid name holds: every name comes back byte for byte.
QString FileNameText(const std::string& bytes);
std::string FileNameBytes(const QString& text);

// The name made absolute against the current folder and cleaned of "." and "..", as
// QFileInfo::absoluteFilePath does, but in bytes throughout; an empty name stays empty.
std::string AbsoluteFileName(const std::string& bytes);

}  // namespace flipstrip
