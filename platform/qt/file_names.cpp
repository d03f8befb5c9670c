#include "platform/qt/file_names.h"

#include <QByteArray>
#include <QFile>
#include <cstddef>
#include <filesystem>
#include <system_error>

namespace flipstrip {

namespace {

// The bytes that travel as surrogates: those at or above 0x80 outside a valid UTF-8 sequence.
constexpr char16_t kEscapedBytes = 0xDC00;
constexpr unsigned kFirstEscaped = 0x80;

// How many bytes the valid UTF-8 sequence at bytes[at] takes; 0 when none starts there. Overlong
// forms, surrogates and code points past U+10FFFF are not valid.
std::size_t ValidSequenceAt(const std::string& bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned least = 0, most = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = lead == 0xE0 ? 0xA0 : 0x80, most = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = lead == 0xF0 ? 0x90 : 0x80, most = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  if (byte(at + 1) < least || byte(at + 1) > most) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

bool IsEscapedByte(const QString& text, qsizetype at) {
  const char16_t unit = text[at].unicode();
  // A low surrogate after a high one is half of a character beyond the first plane.
  const bool paired = at > 0 && text[at - 1].isHighSurrogate();
  return unit >= kEscapedBytes + kFirstEscaped && unit <= kEscapedBytes + 0xFF && !paired;
}

}  // namespace

QString FileNameText(const std::string& bytes) {
  QString text;
  std::size_t run = 0;  // where the valid bytes not yet decoded start
  const auto decodeRun = [&](std::size_t end) {
    text += QFile::decodeName(QByteArray(bytes.data() + run, qsizetype(end - run)));
  };
  for (std::size_t at = 0; at < bytes.size();) {
    if (const std::size_t length = ValidSequenceAt(bytes, at)) {
      at += length;
      continue;
    }
    decodeRun(at);
    text += QChar(char16_t(kEscapedBytes + static_cast<unsigned char>(bytes[at])));
    run = ++at;
  }
  decodeRun(bytes.size());
  return text;
}

std::string FileNameBytes(const QString& text) {
  std::string bytes;
  qsizetype run = 0;
  const auto encodeRun = [&](qsizetype end) { bytes += QFile::encodeName(text.mid(run, end - run)).toStdString(); };
  for (qsizetype at = 0; at < text.size(); ++at) {
    if (!IsEscapedByte(text, at)) continue;
    encodeRun(at);
    bytes += char(text[at].unicode() - kEscapedBytes);
    run = at + 1;
  }
  encodeRun(text.size());
  return bytes;
}

std::string AbsoluteFileName(const std::string& bytes) {
  std::error_code unused;  // only an empty name fails
  return std::filesystem::absolute(bytes, unused).lexically_normal().string();
}

}  // namespace flipstrip
