// Inputs that the fuzz targets in fuzz/ found to break something, cut down to what matters.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/gif_logo.h"

namespace {

TEST(FuzzFindings, GifOfAnEmptyImageIsRefusedWithAMessage) {
  // A 0 x 0 image, which giflib would read as an image of no rows.
  const std::vector<uint8_t> gif = {
      'G',  'I', 'F',  '8', '9', 'a', 0x90, 0x01, 0xC8, 0x00, 0x80, 0, 0,  // 400 x 200, 2 colours
      0,    0,   0,    255, 255, 255,                                      // global colour table
      0x2C, 0,   0,    0,   0,   0,   0,    0,    0,    0,                 // image of 0 x 0
      2,    1,   0x2C, 0,   0x3B};                                         // clear, end, trailer
  const vrk::Result<vrk::nfo::LogoStream> logo = vrk::nfo::MakeLogoStream(gif);
  ASSERT_FALSE(logo.ok());
  EXPECT_EQ(logo.error(), "cannot decode the GIF: its image is 0 x 0 pixels");
}

}  // namespace
