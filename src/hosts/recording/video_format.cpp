/*
 * Maps the extensions of file names to video formats and back. A fixed table of names drives both
 * directions: VideoFormatNamed compares a lowered name against it, VideoFormatOfPath feeds it a
 * path's extension, and RecordingFormat adds the --record checks on top. VideoExtension takes the
 * first name the table lists for a format.
 */
#include "hosts/recording/video_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace vrk::hosts {
namespace {

struct Name {
  const char* extension;  // without its dot
  VideoFormat format;
};

// The first name of each format is the extension new files get.
constexpr std::array<Name, 6> Names = {{{"mkv", VideoFormat::mkv},
                                        {"mp4", VideoFormat::mp4},
                                        {"webm", VideoFormat::webm},
                                        {"gif", VideoFormat::gif},
                                        {"apng", VideoFormat::apng},
                                        {"png", VideoFormat::apng}}};

// The lambda takes an unsigned char, because std::tolower is undefined for the negative values a
// plain char can hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

const char* const VideoExtensions = ".mkv, .mp4, .webm, .gif, .apng, .png";

std::optional<VideoFormat> VideoFormatNamed(const std::string& name) {
  const std::string lower = Lower(name);
  for (const Name& known : Names) {
    if (lower == known.extension) return known.format;
  }
  return std::nullopt;
}

std::optional<VideoFormat> VideoFormatOfPath(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  // std::filesystem gives the extension with its dot. Both a path without one and a path ending in
  // "." give fewer than two characters, so "clip." has no format, while "clip.MP4" gives "MP4" and
  // thus mp4.
  if (extension.size() < 2) return std::nullopt;
  return VideoFormatNamed(extension.substr(1));
}

Result<VideoFormat> RecordingFormat(const std::string& path) {
  // "-" is refused before the extension is looked at, so the message about standard output is the
  // one given.
  if (path == "-") {
    return Error{"--record cannot write to standard output: a video is written with seeking"};
  }
  const std::optional<VideoFormat> format = VideoFormatOfPath(path);
  if (!format) return Error{std::string("--record takes a file ending in ") + VideoExtensions};
  return *format;
}

std::string VideoExtension(VideoFormat format) {
  // Every format appears in the table, so the search always finds a name. For apng it finds "apng"
  // before "png".
  const auto name = std::find_if(Names.begin(), Names.end(),
                                 [format](const Name& known) { return known.format == format; });
  return std::string(".") + name->extension;
}

}  // namespace vrk::hosts
