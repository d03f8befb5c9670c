#pragma once

#include <webp/encode.h>
#include <webp/mux.h>

namespace flipstrip {

// How our animated WebPs are encoded: lossless at libwebp's greatest effort, exact, as small as its
// animation encoder makes them, looping forever. Shared by the encoder and
// the benchmark that times libwebp alone on the same frames. Either init fails only when the
// library's version does not match its headers; then false.
bool InitWebpEncoding(WebPConfig& config, WebPAnimEncoderOptions& options);

}  // namespace flipstrip
