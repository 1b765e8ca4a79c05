// vrk-nfo build from pictures of any format and size, through the real tool, and the screens the
// viewer shows for them.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/frames/dac_colour.h"
#include "infoscreen/screen_layout.h"
#include "infoscreen/text_panel.h"
#include "picture/gif_codec.h"
#include "picture/role_colours.h"
#include "support/indexed_png_reader.h"
#include "support/run_binary.h"
#include "vrk_nfo_fixture.h"

namespace vrk::test {
namespace {

using nfo::Rgb;

Rgb ColourAt(const ReadBack& png, uint32_t x, uint32_t y) {
  const png_color& c = png.palette.at(png.pixels.at(size_t{y} * png.width + x));
  return {c.red, c.green, c.blue};
}

// What the viewer's 6-bit DAC shows of a colour.
Rgb AsShown(const Rgb& colour) {
  return {hosts::WidenDac(colour[0] >> 2), hosts::WidenDac(colour[1] >> 2),
          hosts::WidenDac(colour[2] >> 2)};
}

bool Near(const Rgb& a, const Rgb& b) {
  for (size_t c = 0; c < 3; ++c) {
    if (std::abs(a[c] - b[c]) > 12) return false;
  }
  return true;
}

std::string Hex(const Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c[0], c[1], c[2]);
  return text;
}

class PictureTest : public VrkNfoTest {
 protected:
  // Makes name with ImageMagick's convert from its arguments.
  void Make(const std::string& name, const std::string& arguments) const {
    ASSERT_EQ(
        Run("cd '" + directory.Path().string() + "' && convert " + arguments + " " + name).status,
        0);
  }
  CommandResult Build(const std::string& picture, const std::string& options = "") const {
    return Nfo("build --font " + DefaultFont + " --logo " + Path(picture) + " -o " +
               Path(DataFileName) + " " + options);
  }
  // The logo of the data file built last, as an indexed PNG.
  ReadBack Logo() const {
    EXPECT_EQ(Nfo("extract " + Path(DataFileName) + " --logo " + Path("logo.png")).status, 0);
    return ReadPng(directory.Path() / "logo.png");
  }
};

// Whatever the picture, the seven colours of the screen sit at their indices, and the viewer
// shows the panel, menu, highlight, help bar, frames and background in them.
TEST_F(PictureTest, AnyPictureGivesADataFileWhoseScreenKeepsTheRoleColours) {
  struct Case {
    const char* name;
    const char* picture;
    std::string make;
  };
  const std::vector<Case> cases = {
      {"a JPEG photograph", "photo.jpg", "-size 640x480 -seed 7 plasma:skyblue-green -quality 85"},
      {"a PNG with alpha", "alpha.png",
       "-size 200x100 xc:none -fill '#ff4080' -draw 'circle 100,50 130,50'"},
      {"a small GIF of 16 colours", "small.gif", "-size 40x20 gradient:orange-navy -colors 16"},
  };
  const std::vector<std::pair<std::pair<uint32_t, uint32_t>, uint8_t>> places = {
      {{5, 5}, ScreenBackground},
      {{0, 300}, TextColour},  // the menu's frame
      {{45, 420}, MenuFace},
      {{MenuBoxX + 80, MenuBoxY(1) + 1}, MenuHighlight},
      {{PanelScreenX + PanelWidth - 5, PanelScreenY + PanelHeight - 5}, PanelBackground},
      {{639, 479}, HelpBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.picture, c.make);
    const CommandResult build = Build(c.picture);
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_NE(build.out.find("logo quantised from a"), std::string::npos) << build.out;
    EXPECT_EQ(build.err, "");  // the default colours read well
    EXPECT_EQ(Nfo("check " + Path(DataFileName)).status, 0);

    const auto run = RunViewer(directory.Path(), "--host=headless --screenshot=screen.png");
    ASSERT_EQ(run.status, 0) << run.err;
    const ReadBack screen = ReadPng(directory.Path() / "screen.png");
    ASSERT_EQ(screen.pixels.size(), 640u * 480u);
    for (size_t r = 0; r < nfo::Roles.size(); ++r) {
      const png_color& entry = screen.palette[nfo::Roles[r].index];
      EXPECT_EQ(Rgb({entry.red, entry.green, entry.blue}), AsShown(nfo::DefaultRoleColours[r]))
          << nfo::Roles[r].name;
    }
    for (const auto& [place, index] : places) {
      EXPECT_EQ(screen.pixels[place.second * 640 + place.first], index)
          << place.first << ", " << place.second;
    }
  }
  // Where the PNG is transparent, the logo shows the background colour.
  ASSERT_EQ(Build("alpha.png").status, 0);
  ASSERT_EQ(RunViewer(directory.Path(), "--host=headless --screenshot=alpha-screen.png").status, 0);
  const ReadBack alpha = ReadPng(directory.Path() / "alpha-screen.png");
  EXPECT_EQ(alpha.pixels[5 * 640 + LogoX + 5], ScreenBackground);
  EXPECT_TRUE(Near(ColourAt(alpha, LogoX + 200, 100), {0xff, 0x40, 0x80}))
      << Hex(ColourAt(alpha, LogoX + 200, 100));
}

TEST_F(PictureTest, FitModesGiveTheirGeometry) {
  // 800 x 200: a red quarter, a green half and a blue quarter.
  Make("bands.png",
       "-size 200x200 xc:'#d00000' -size 400x200 xc:'#00b000' -size 200x200 xc:'#0000e0' +append");
  const Rgb red{0xd0, 0, 0}, green{0, 0xb0, 0}, blue{0, 0, 0xe0};
  const Rgb background = nfo::RoleColour(nfo::DefaultRoleColours, ScreenBackground);
  struct Sample {
    uint32_t x, y;
    Rgb colour;
  };
  struct Case {
    const char* fit;
    std::vector<Sample> samples;
  };
  const std::vector<Case> cases = {
      // 400 x 100 in the middle, background above and below.
      {"contain",
       {{200, 30, background},
        {200, 170, background},
        {50, 100, red},
        {200, 100, green},
        {350, 100, blue},
        {200, 60, green}}},
      // The middle 400 x 200 of the picture at its own size: all green.
      {"cover", {{5, 100, green}, {395, 100, green}, {200, 5, green}, {200, 195, green}}},
      // The whole picture squeezed to half its width.
      {"stretch",
       {{50, 5, red}, {50, 195, red}, {200, 5, green}, {350, 195, blue}, {350, 100, blue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fit);
    const CommandResult build = Build("bands.png", std::string("--fit=") + c.fit);
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_NE(build.out.find("800 x 200 png picture (fit " + std::string(c.fit)), std::string::npos)
        << build.out;
    const ReadBack logo = Logo();
    ASSERT_EQ(logo.width, LogoWidth);
    for (const Sample& s : c.samples) {
      EXPECT_TRUE(Near(ColourAt(logo, s.x, s.y), s.colour))
          << s.x << ", " << s.y << ": " << Hex(ColourAt(logo, s.x, s.y));
    }
  }
}

// A picture whose pixels are in a wider colour space, with its profile embedded, shows the colours
// it was made from.
TEST_F(PictureTest, EmbeddedColourProfilesAreHonoured) {
  const std::string profiles = "/usr/share/color/icc/ghostscript/";
  Make("romm.jpg", "-size 100x50 xc:'#20c040' -profile " + profiles + "srgb.icc -profile " +
                       profiles + "rommrgb.icc -quality 95");
  ASSERT_EQ(Build("romm.jpg", "--fit=stretch").status, 0);
  const Rgb shown = ColourAt(Logo(), 200, 100);
  EXPECT_TRUE(Near(shown, {0x20, 0xc0, 0x40})) << Hex(shown);
}

TEST_F(PictureTest, ColoursThatReadBadlyAreNamedWithTheirContrastAndStillBuilt) {
  Make("photo.jpg", "-size 300x200 -seed 3 plasma: -quality 85");
  directory.Write("dim.txt",
                  std::string_view("# a dim set\n0 #505050\n90 #303030\n\n250 #101010\n"));
  const CommandResult build = Build("photo.jpg", "--colours=" + Path("dim.txt"));
  EXPECT_EQ(build.status, 0);
  for (const char* warning :
       {"warning: text (0, #505050) on panel (90, #303030): contrast 1.6",
        "warning: text (0, #505050) on menu (53, #2c4e80)",
        "warning: text (0, #505050) on help bar (220, #402468)",
        "warning: title (250, #101010) on background (255, #08061a): contrast 1.0"}) {
    EXPECT_NE(build.err.find(warning), std::string::npos) << build.err;
  }
  const ReadBack logo = Logo();
  const png_color& panel = logo.palette[PanelBackground];
  EXPECT_EQ(Hex({panel.red, panel.green, panel.blue}), "#303030");

  // A 400 x 200 GIF of 16 colours padded to a table of 256 keeps its table, whose role entries
  // past its own colours are black.
  nfo::DecodedGif padded;
  padded.width = LogoWidth;
  padded.height = LogoHeight;
  padded.pixels.resize(LogoSize);
  for (size_t i = 0; i < LogoSize; ++i) padded.pixels[i] = static_cast<uint8_t>(i % 400 / 25);
  for (size_t i = 0; i < 48; ++i) padded.colours[i] = static_cast<uint8_t>(i * 5);
  directory.Write("padded.gif", nfo::EncodeGif(padded).value());
  const CommandResult kept = Build("padded.gif");
  EXPECT_EQ(kept.status, 0);
  EXPECT_NE(kept.out.find("logo copied unchanged"), std::string::npos) << kept.out;
  for (const char* warning : {"panel (90) is unset in the GIF's table", "title (250) is unset",
                              "text (0, #00050a) on panel (90, #000000): contrast 1.0"}) {
    EXPECT_NE(kept.err.find(warning), std::string::npos) << kept.err;
  }
  EXPECT_EQ(kept.err.find("text (0) is unset"), std::string::npos) << kept.err;
}

// Besides the three formats above, the other two named ones and SVG.
TEST_F(PictureTest, WebPTiffAndSvgBuild) {
  Make("photo.webp", "-size 120x80 -seed 5 plasma:");
  Make("photo.tif", "-size 120x80 gradient:red-blue");
  directory.Write("drawing.svg",
                  std::string_view("<svg xmlns='http://www.w3.org/2000/svg' width='80' height='40'>"
                                   "<rect width='80' height='40' fill='#3060c0'/></svg>"));
  for (const char* picture : {"photo.webp", "photo.tif", "drawing.svg"}) {
    SCOPED_TRACE(picture);
    const CommandResult build = Build(picture);
    EXPECT_EQ(build.status, 0) << build.err;
    EXPECT_NE(build.out.find("logo quantised from a"), std::string::npos) << build.out;
  }
}

// Other formats never reach a reader (the message would name libvips' reader otherwise, such as
// ImageMagick's "magick"), and files too large are refused before they are read.
TEST_F(PictureTest, OtherFormatsAndHugeFilesAreRefusedUnread) {
  Make("picture.bmp", "-size 40x20 xc:red");
  directory.Write("picture.pdf", std::string_view("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n"
                                                  "trailer << /Root 1 0 R >>\n%%EOF\n"));
  directory.Write("picture.xyz", std::string_view("no picture format starts like this\n"));
  const auto sparse = [this](const char* name, uintmax_t size) {
    directory.Write(name, std::string_view("\x89PNG\r\n\x1a\n"));
    std::filesystem::resize_file(directory.Path() / name, size);
  };
  sparse("huge.png", (uintmax_t{256} << 20) + 1);
  sparse("huge.psf", (uintmax_t{1} << 20) + 1);
  const std::string reads =
      "is not one vrk-nfo reads (it reads JPEG, PNG, GIF, WebP, TIFF, SVG, HEIF/AVIF); convert it "
      "to PNG first";
  struct Case {
    std::string arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"--logo " + Path("picture.bmp"),
       "picture.bmp: cannot read the picture: its format, BMP, " + reads},
      {"--logo " + Path("picture.pdf"),
       "picture.pdf: cannot read the picture: its format, PDF, " + reads},
      {"--logo " + Path("picture.xyz"),
       "picture.xyz: cannot read the picture: its format " + reads},
      {"--logo " + Path("huge.png"), "huge.png' is larger than the 256 MiB a picture may be"},
      {"--font " + Path("huge.psf") + " --logo " + Path("picture.bmp"),
       "huge.psf' is larger than the 1 MiB a console font may be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string font = c.arguments.starts_with("--font") ? "" : "--font " + DefaultFont + " ";
    const CommandResult build = Nfo("build " + font + c.arguments + " -o " + Path(DataFileName));
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.err.find(c.message + "\n"), std::string::npos) << build.err;
    EXPECT_EQ(build.err.find('\n'), build.err.size() - 1) << build.err;  // one line, no warning
    EXPECT_FALSE(std::filesystem::exists(directory.Path() / DataFileName));
  }
}

// The preview is the viewer's own screenshot of the file, keys and all.
TEST_F(PictureTest, PreviewWritesTheScreenTheViewerShows) {
  std::filesystem::copy_file(std::string(VRK_BUILD_DIR) + "/VRK.NFO", directory.Path() / "my.nfo");
  std::filesystem::copy_file(directory.Path() / "my.nfo", directory.Path() / DataFileName);
  const CommandResult preview =
      Nfo("preview " + Path("my.nfo") + " -o " + Path("preview.png") + " --keys=down,down");
  ASSERT_EQ(preview.status, 0) << preview.err;
  ASSERT_EQ(RunViewer(directory.Path(), "--host=headless --keys=down,down --screenshot=viewer.png")
                .status,
            0);
  EXPECT_EQ(SlurpBytes(directory.Path() / "preview.png"),
            SlurpBytes(directory.Path() / "viewer.png"));

  const CommandResult early =
      Nfo("preview " + Path("my.nfo") + " -o " + Path("early.png") + " --keys=down,esc,down");
  EXPECT_EQ(early.status, 64);
  EXPECT_NE(early.err.find("the screen is taken after the last key"), std::string::npos)
      << early.err;
  EXPECT_FALSE(std::filesystem::exists(directory.Path() / "early.png"));
}

// The preview's text is the viewer's --text of the same screen; without -o no picture is needed,
// and a text that cannot be written is an output failure that still leaves the picture.
TEST_F(PictureTest, PreviewWritesTheTextTheViewerReads) {
  std::filesystem::copy_file(std::string(VRK_BUILD_DIR) + "/VRK.NFO", directory.Path() / "my.nfo");
  std::filesystem::copy_file(directory.Path() / "my.nfo", directory.Path() / DataFileName);
  const CommandResult preview = Nfo("preview " + Path("my.nfo") + " --text=- --keys=down,down");
  ASSERT_EQ(preview.status, 0) << preview.err;
  const BinaryRun viewer = RunViewer(directory.Path(), "--host=headless --keys=down,down --text=-");
  ASSERT_EQ(viewer.status, 0);
  EXPECT_NE(viewer.out.find("> Releases\n"), std::string::npos) << viewer.out;
  EXPECT_EQ(preview.out, viewer.out);

  const CommandResult unwritable = Nfo("preview " + Path("my.nfo") + " -o " + Path("screen.png") +
                                       " --text " + Path("missing/screen.txt"));
  EXPECT_EQ(unwritable.status, 73);
  EXPECT_NE(unwritable.err.find("cannot write the text '" + Path("missing/screen.txt") + "'"),
            std::string::npos)
      << unwritable.err;
  EXPECT_TRUE(std::filesystem::exists(directory.Path() / "screen.png"));
}

}  // namespace
}  // namespace vrk::test
