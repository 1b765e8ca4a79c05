/*
 * Encodes screen pictures as a looping animated GIF, built in memory with giflib. Add holds each
 * picture back until a later one comes at least two hundredths of a second after it, so its delay
 * is known before it is written; a picture that comes sooner replaces the waiting one.
 * WriteWaiting starts the file on first use, then writes only the rectangle whose colours changed
 * since the last written picture, with a local palette. Unchanged pixels inside that rectangle are
 * made transparent where an index is free. Finish writes the waiting picture and closes the file.
 */
#include "hosts/video/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "common/screen_size.h"

namespace vrk::hosts {
namespace {

constexpr uint64_t FramesPerSecond = 60;  // the display's retrace
constexpr int64_t Shortest = 2;           // hundredths of a second a picture is shown at least

int64_t Hundredths(uint64_t frame) {
  // Rounds to the nearest hundredth: frame 1 gives (100 + 30) / 60 = 2, and frame 2 gives 230 / 60
  // = 3.
  return static_cast<int64_t>((frame * 100 + FramesPerSecond / 2) / FramesPerSecond);
}

int WriteToMemory(GifFileType* gif, const GifByteType* bytes, int size) {
  auto& out = *static_cast<std::vector<uint8_t>*>(gif->UserData);
  out.insert(out.end(), bytes, bytes + size);
  return size;
}

std::string GifError(int code) {
  const char* const text = GifErrorString(code);
  return text != nullptr ? text : "giflib error " + std::to_string(code);
}

// What a GIF image adds to the one before: the rectangle around the pixels whose colour changed,
// its pixels, and the index that stands for "as before" in them, when one was free.
struct Update {
  int left = 0;
  int top = 0;
  int width = static_cast<int>(ScreenWidth);
  int height = static_cast<int>(ScreenHeight);
  std::vector<GifByteType> pixels;
  int transparent = NO_TRANSPARENT_COLOR;
};

bool ColourChanged(const ScreenPicture* before, const ScreenPicture& after, size_t at) {
  // Compares the colours shown, not the indices. A palette change alone counts as a change, and a
  // new index of the same colour does not; with no picture before, every pixel counts as changed.
  return before == nullptr ||
         before->palette[before->pixels[at]] != after.palette[after.pixels[at]];
}

Update UpdateFrom(const ScreenPicture* before, const ScreenPicture& after) {
  uint32_t top = ScreenHeight, bottom = 0, left = ScreenWidth, right = 0;
  for (uint32_t y = 0; y < ScreenHeight; ++y) {
    for (uint32_t x = 0; x < ScreenWidth; ++x) {
      if (!ColourChanged(before, after, size_t{y} * ScreenWidth + x)) continue;
      top = std::min(top, y);
      bottom = y + 1;
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
  }
  if (bottom == 0) {  // only the border changed: one pixel stands for the frame
    // Its one pixel is unchanged, so below it takes the free index 0 as transparent, and the image
    // only carries the delay.
    top = left = 0;
    bottom = right = 1;
  }
  Update update{static_cast<int>(left),
                static_cast<int>(top),
                static_cast<int>(right - left),
                static_cast<int>(bottom - top),
                {},
                NO_TRANSPARENT_COLOR};
  std::array<bool, 256> used{};
  std::vector<bool> changed;
  for (uint32_t y = top; y < bottom; ++y) {
    for (uint32_t x = left; x < right; ++x) {
      const size_t at = size_t{y} * ScreenWidth + x;
      changed.push_back(ColourChanged(before, after, at));
      update.pixels.push_back(after.pixels[at]);
      if (changed.back()) used[after.pixels[at]] = true;
    }
  }
  // An index that no changed pixel uses cannot hide one, so it can stand for the unchanged pixels.
  // When changed pixels use all 256, unchanged ones keep their own index, which shows the colour
  // they already had.
  const auto free = std::find(used.begin(), used.end(), false);
  if (free == used.end()) return update;
  update.transparent = static_cast<int>(free - used.begin());
  for (size_t i = 0; i < changed.size(); ++i) {
    if (!changed[i]) update.pixels[i] = static_cast<GifByteType>(update.transparent);
  }
  return update;
}

class GifEncoder : public VideoEncoder {
 public:
  GifEncoder() = default;
  ~GifEncoder() override {
    if (gif != nullptr) EGifCloseFile(gif, nullptr);
  }
  GifEncoder(const GifEncoder&) = delete;
  // gif's UserData points at out, so the encoder must stay where it is; deleting the copy
  // operations also leaves it without implicit moves.
  GifEncoder& operator=(const GifEncoder&) = delete;

  Status Add(const ScreenPicture& picture, uint64_t frame) override;
  Result<std::vector<uint8_t>> Finish(uint64_t end) override;

 private:
  Status Start();
  // Writes the waiting picture, shown until `until` (in hundredths of a second).
  Status WriteWaiting(int64_t until);
  Status Failed();

  std::vector<uint8_t> out;
  GifFileType* gif = nullptr;
  std::optional<ScreenPicture> written;  // the last picture in the file
  std::optional<ScreenPicture> waiting;  // the next, until its time shown is known
  int64_t waitingFrom = 0;               // its start, in hundredths of a second
};

Status GifEncoder::Start() {
  int error = 0;
  gif = EGifOpen(&out, WriteToMemory, &error);
  if (gif == nullptr) return Error{"cannot start the GIF: " + GifError(error)};
  EGifSetGifVersion(gif, true);
  static constexpr GifByteType Netscape[] = "NETSCAPE2.0";
  // Sub-block id 1 followed by a 16-bit loop count of 0, which means loop forever.
  static constexpr GifByteType LoopForever[] = {1, 0, 0};
  const bool started = EGifPutScreenDesc(gif, static_cast<int>(ScreenWidth),
                                         static_cast<int>(ScreenHeight), 8, 0, nullptr) == GIF_OK &&
                       EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                       EGifPutExtensionBlock(gif, 11, Netscape) == GIF_OK &&
                       EGifPutExtensionBlock(gif, sizeof LoopForever, LoopForever) == GIF_OK &&
                       EGifPutExtensionTrailer(gif) == GIF_OK;
  return started ? Status{} : Failed();
}

Status GifEncoder::Add(const ScreenPicture& picture, uint64_t frame) {
  const int64_t from = Hundredths(frame);
  // Example: with a picture waiting from frame 1 (2 hundredths), a picture at frame 2 (3) is only
  // 1 later, so it replaces the waiting one, which keeps its start of 2.
  if (waiting && from - waitingFrom >= Shortest) {
    if (Status put = WriteWaiting(from); !put.ok()) return put;
    waiting.reset();
  }
  if (!waiting) waitingFrom = from;  // else the waiting picture gives way, keeping its time
  waiting = picture;
  return {};
}

Result<std::vector<uint8_t>> GifEncoder::Finish(uint64_t end) {
  if (waiting) {
    // The last picture is shown until `end`, or for at least the shortest time.
    if (Status put = WriteWaiting(std::max(Hundredths(end), waitingFrom + Shortest)); !put.ok()) {
      return put.Failure();
    }
  }
  // Start runs only when a picture is written, so with no Add at all there is no file to close.
  if (gif == nullptr) return Error{"the GIF has no picture"};
  int error = 0;
  const int closed = EGifCloseFile(gif, &error);
  gif = nullptr;
  if (closed != GIF_OK) return Error{"cannot end the GIF: " + GifError(error)};
  return std::move(out);
}

Status GifEncoder::WriteWaiting(int64_t until) {
  if (gif == nullptr) {
    if (Status started = Start(); !started.ok()) return started;
  }
  const ScreenPicture& picture = *waiting;
  Update area = UpdateFrom(written ? &*written : nullptr, picture);

  GraphicsControlBlock control{};
  // Each image is left in place, so the next image's transparent pixels show this one through.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = static_cast<int>(std::min<int64_t>(until - waitingFrom, 0xFFFF));
  control.TransparentColor = area.transparent;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);

  std::array<GifColorType, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {picture.palette[i][0], picture.palette[i][1], picture.palette[i][2]};
  }
  // Every image gets its own local colour table from its picture's palette, as the palette can
  // change between pictures.
  ColorMapObject* const map = GifMakeMapObject(256, colours.data());
  if (map == nullptr) return Error{"no memory for the GIF's colours"};
  bool put =
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_OK &&
      EGifPutImageDesc(gif, area.left, area.top, area.width, area.height, false, map) == GIF_OK;
  GifFreeMapObject(map);
  for (int y = 0; put && y < area.height; ++y) {
    put = EGifPutLine(gif, area.pixels.data() + ptrdiff_t{y} * area.width, area.width) == GIF_OK;
  }
  if (!put) return Failed();
  // Only a fully written picture becomes the base that the next update is taken against.
  written = picture;
  return {};
}

Status GifEncoder::Failed() {
  return Error{"cannot write the GIF: " + GifError(gif->Error)};
}

}  // namespace

std::unique_ptr<VideoEncoder> MakeGifEncoder() {
  return std::make_unique<GifEncoder>();
}

}  // namespace vrk::hosts
