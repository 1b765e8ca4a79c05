#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/result.h"

namespace vrk::hosts {

// The kinds of file a recording can be: which one follows from the file's extension.
enum class VideoFormat : uint8_t {
  mkv,   // FFV1 in Matroska: lossless, every pixel as the screenshots have it
  mp4,   // H.264 (4:2:0) in MP4: plays everywhere
  webm,  // VP9 (4:2:0) in WebM
  gif,   // GIF: lossless, each frame with the screen's palette
  apng,  // animated PNG: lossless
};

// The extensions a recording may have, for messages and help: ".mkv, .mp4, ...".
extern const char* const VideoExtensions;

// The format a file's name asks for, by its extension in any case (.png is an animated PNG);
// none for another extension.
std::optional<VideoFormat> VideoFormatOfPath(const std::string& path);
// The format of a recording to `path`, or why there is none, in words for a usage message: an
// unknown extension, or standard output ("-"), where a file that needs seeking cannot go.
Result<VideoFormat> RecordingFormat(const std::string& path);
// A format by its extension without the dot ("mkv", "gif", ...); none for another name.
std::optional<VideoFormat> VideoFormatNamed(const std::string& name);
// The extension a new file of the format is given, with its dot.
std::string VideoExtension(VideoFormat format);

}  // namespace vrk::hosts
