/*
 * Tests the vrk-nfo tool end to end: building data files from GIFs made by outside encoders,
 * decoding them with the viewer on the emulated PC, checking and extracting the default data file,
 * reporting broken files at their offsets, reading PSF2 console fonts, and reporting command-line
 * errors. The fixture supplies a scratch directory, Run and Nfo to launch shell commands and the
 * tool, and MakePc, Decode, Logo and palette to run the viewer. Each test first writes its inputs
 * into the directory, then runs the tool or a library call and compares what comes out byte by
 * byte.
 */
#include <png.h>

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data_file/console_font.h"
#include "data_file/data_file_check.h"
#include "data_file/screen_glyphs.h"
#include "picture/gif_logo.h"
#include "resources/logo_stream_builder.h"
#include "vrk_nfo_fixture.h"

namespace vrk::test {
namespace {

using nfo::DecodedGif;

// A 400 x 200 picture of exactly 256 distinct colours with long runs and busy parts, so the
// encoders make every kind of code.
DecodedGif TestPicture() {
  DecodedGif picture;
  picture.width = LogoWidth;
  picture.height = LogoHeight;
  // Red takes i, so all 256 entries differ and no two indices share a colour. Green wraps on the
  // cast, as 255 * 7 does past 255.
  for (uint32_t i = 0; i < 256; ++i) {
    picture.colours[3 * i] = static_cast<uint8_t>(i);
    picture.colours[3 * i + 1] = static_cast<uint8_t>(i * 7);
    picture.colours[3 * i + 2] = static_cast<uint8_t>(255 - i);
  }
  picture.pixels.resize(LogoSize);
  for (uint32_t y = 0; y < LogoHeight; ++y) {
    for (uint32_t x = 0; x < LogoWidth; ++x) {
      // The top 60 rows are broad bands that change every 25 columns and 10 rows, which gives long
      // runs. Below them the quadratic term changes at nearly every pixel. The cast on the next
      // line keeps only the low 8 bits, so the index wraps.
      const uint32_t value = y < 60 ? x / 25 + y / 10 : (x * x / 40 + y * 3 + (x / 16) * (y / 16));
      // (x + y) % 256 / 200 is 1 only where (x + y) % 256 is 200 to 255. For example, x = 150 and
      // y = 60 give 210 / 200 = 1; elsewhere it adds 0.
      picture.pixels[y * LogoWidth + x] = static_cast<uint8_t>(value + (x + y) % 256 / 200);
    }
  }
  // Overwriting the first 256 pixels with 0 to 255 puts every index into the picture, so it really
  // uses all 256 colours.
  for (uint32_t i = 0; i < 256; ++i) picture.pixels[i] = static_cast<uint8_t>(i);
  return picture;
}

void WritePpm(const std::filesystem::path& path, const DecodedGif& picture) {
  // A binary PPM header. The size is written out as 400 x 200, so it must follow LogoWidth and
  // LogoHeight.
  std::string ppm = "P6\n400 200\n255\n";
  for (const uint8_t index : picture.pixels) {
    // Each index becomes its three palette bytes, so the PPM carries colours, not indices.
    for (int c = 0; c < 3; ++c) ppm += static_cast<char>(picture.colours[3 * index + c]);
  }
  // The temporary stream closes at the end of this statement, so the file is complete before any
  // encoder reads it.
  std::ofstream(path, std::ios::binary) << ppm;
}

// The round trip: a GIF from some encoder, through vrk-nfo build, decoded by the viewer on the
// emulated PC, gives what giflib decodes from the same GIF.
TEST_F(VrkNfoTest, ViewerDecodesWhatGiflibDecodesForGifsOfEveryEncoder) {
  const DecodedGif picture = TestPicture();
  WritePpm(directory.Path() / "picture.ppm", picture);
  // giflib.gif is the tool's own encoding. The cp and gifsicle commands start from it, the others
  // from the PPM.
  directory.Write("giflib.gif", nfo::EncodeGif(picture).value());
  struct Encoder {
    const char* name;
    std::string command;  // makes encoded.gif
    // Text that build must print for this encoder's GIF; nullptr skips that check.
    const char* logoWas;
  };
  const std::vector<Encoder> encoders = {
      {"giflib", "cp giflib.gif encoded.gif", "copied unchanged"},
      {"ImageMagick", "/usr/bin/convert-im6.q16 picture.ppm encoded.gif", nullptr},
      {"netpbm", "pamtogif picture.ppm > encoded.gif", nullptr},
      {"gifsicle, interlaced", "gifsicle --interlace giflib.gif -o encoded.gif", "re-encoded"},
      {"gifsicle, optimised with a comment",
       "gifsicle -O3 --comment 'made by gifsicle' giflib.gif -o encoded.gif", nullptr},
  };
  for (const Encoder& encoder : encoders) {
    SCOPED_TRACE(encoder.name);
    // Commands run from the scratch directory, so the relative file names in them resolve there.
    ASSERT_EQ(Run("cd '" + directory.Path().string() + "' && " + encoder.command).status, 0);
    const vrk::Result<DecodedGif> decoded =
        nfo::DecodeGif(SlurpBytes(directory.Path() / "encoded.gif"));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    const DecodedGif& expected = *decoded;
    // Encoders may reorder the colour table, so compare colours, not indices.
    for (size_t i = 0; i < LogoSize; ++i) {
      for (int c = 0; c < 3; ++c) {
        // Each side is looked up through its own table, so a reordered table still matches.
        ASSERT_EQ(expected.colours[3 * expected.pixels[i] + c],
                  picture.colours[3 * picture.pixels[i] + c]);
      }
    }

    const CommandResult build = Nfo("build --font " + DefaultFont + " --logo " +
                                    Path("encoded.gif") + " -o " + Path("VRK.NFO"));
    ASSERT_EQ(build.status, 0) << build.err;
    if (encoder.logoWas) {
      EXPECT_NE(build.out.find(encoder.logoWas), std::string::npos) << build.out;
    }
    EXPECT_EQ(Nfo("check " + Path("VRK.NFO")).status, 0);

    MakePc();
    ASSERT_TRUE(Decode());
    // The viewer's indices must be exactly those giflib reads from encoded.gif, not just the same
    // colours.
    EXPECT_TRUE(std::equal(Logo().begin(), Logo().end(), expected.pixels.begin()));
    for (size_t i = 0; i < palette.size(); ++i)
      ASSERT_EQ(palette[i], expected.colours[i] >> 2) << i;
  }
}

TEST_F(VrkNfoTest, DefaultDataFileChecksCleanAndExtractsToIndexedPngAndPsf2) {
  const std::string nfo = std::string(VRK_BUILD_DIR) + "/VRK.NFO";
  EXPECT_EQ(Nfo("check " + nfo).status, 0);
  ASSERT_EQ(
      Nfo("extract " + nfo + " --logo " + Path("logo.png") + " --font " + Path("font.psf")).status,
      0);

  const std::vector<uint8_t> file = SlurpBytes(nfo);
  const vrk::Result<nfo::ConsoleFont> font = nfo::ReadConsoleFont(directory.Path() / "font.psf");
  ASSERT_TRUE(font.ok()) << font.error();
  // The extracted PSF2 must be the file's first FontSize bytes with FontKey undone by XOR.
  for (size_t i = 0; i < FontSize; ++i) ASSERT_EQ(font->font[i], file[i] ^ FontKey) << i;

  const std::vector<uint8_t> png = SlurpBytes(directory.Path() / "logo.png");
  // The IHDR colour type sits at byte 25, after 8 signature bytes, 4 of length, 4 of chunk type, 4
  // of width, 4 of height and 1 of bit depth.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[25], PNG_COLOR_TYPE_PALETTE);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  // libpng expands the palette into RGB triples, so the comparison below is by colour.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 makes libpng use packed rows of width * 3 bytes.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  ASSERT_EQ(image.width, LogoWidth);

  // The default file is placed under DataFileName in the scratch directory for Decode.
  std::filesystem::copy_file(nfo, directory.Path() / DataFileName);
  ASSERT_TRUE(Decode());
  // The global table follows the font directly: 256 colours of 3 bytes each.
  const std::span<const uint8_t> table(file.begin() + FontSize, 768);  // no local table
  for (size_t i = 0; i < LogoSize; ++i) {
    // Each PNG pixel must be the table colour of the index the viewer decoded at that spot.
    for (int c = 0; c < 3; ++c) ASSERT_EQ(rgb[3 * i + c], table[3 * Logo()[i] + c]) << i;
  }
}

TEST_F(VrkNfoTest, CheckReportsEachProblemAtItsOffset) {
  const std::vector<uint8_t> good = SlurpBytes(std::string(VRK_BUILD_DIR) + "/VRK.NFO");
  // Returns a copy of the good file with one byte replaced.
  auto changed = [&](size_t offset, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[offset] = value;
    return bytes;
  };
  // Keeps the good font and puts the given bytes after it, in place of the table, image and
  // trailer.
  auto withStream = [&](const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> bytes(FontSize + stream.size());
    std::copy_n(good.begin(), FontSize, bytes.begin());
    std::copy(stream.begin(), stream.end(), bytes.begin() + FontSize);
    return bytes;
  };
  // Codes are 9 bits wide, as with an 8-bit code size; 256 is the clear code and 257 the end code.
  CodePacker noClear;
  noClear.Put(1, 9);
  noClear.Put(257, 9);
  // A well-formed stream for just 3 pixels, far fewer than the 400 x 200 the checker expects.
  CodePacker threePixels;
  for (const uint16_t code : {256, 1, 2, 3, 257}) threePixels.Put(code, 9);
  // A clear code and two pixels, but no end code.
  CodePacker noEnd;
  for (const uint16_t code : {256, 1, 2}) noEnd.Put(code, 9);
  // A comment extension (0x21 0xFE), split into two one-byte sub-blocks, sits between the table
  // and the descriptor. The checker reports it at its start, 4864.
  const std::vector<uint8_t> twoSubBlocks = LogoStreamBuilder()
                                                .GreyColourTable()
                                                .Raw({0x21, 0xFE, 1, 'a', 1, 'b', 0})
                                                .Descriptor()
                                                .CodeSize()
                                                .SubBlocks(threePixels.Bytes())
                                                .Bytes();
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    uint64_t offset;
    const char* message;
  };
  // The offsets assume the font takes bytes 0 to 4095, the table 4096 to 4863 and the 10-byte
  // descriptor 4864 to 4873, with the code size at 4874. In the image size case, byte 4869 is the
  // width's low byte: 400 is 0x0190, so writing 0x91 makes 0x0191, which is 401. In the interlaced
  // case, 0x40 in the packed byte at 4873 is GIF's interlace flag.
  const std::vector<Case> cases = {
      {"short font", {good.begin(), good.begin() + 4000}, 4000, "ends inside the font"},
      {"truncated table",
       {good.begin(), good.begin() + 4600},
       4096,
       "ends inside the colour table"},
      {"image size", changed(4864 + 5, 0x91), 4865, "the image is 401 x 200"},
      {"interlaced", changed(4864 + 9, 0x40), 4873, "interlaced"},
      {"code size", changed(4874, 7), 4874, "LZW code size is 7"},
      {"several sub-blocks", withStream(twoSubBlocks), 4864, "2 sub-blocks"},
      {"missing clear code", withStream(SimpleStream(noClear)), 4876,
       "does not start with a clear"},
      {"output too short", withStream(SimpleStream(threePixels)), 4880, "decodes to 3 pixels"},
      {"data ends before the end code", withStream(SimpleStream(noEnd)), 4880,
       "ends before its end code"},
      {"cut inside the data", {good.begin(), good.end() - 100}, good.size() - 100, "the file ends"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<nfo::Problem> problems = nfo::CheckDataFile(c.file);
    ASSERT_FALSE(problems.empty());
    bool found = false;
    for (const nfo::Problem& problem : problems) {
      // A case passes if any problem's message contains the expected text, and every such problem
      // must also carry the expected offset.
      found |= problem.message.find(c.message) != std::string::npos;
      if (problem.message.find(c.message) != std::string::npos) {
        EXPECT_EQ(problem.offset, c.offset);
      }
    }
    EXPECT_TRUE(found) << problems.front().message;
  }
  // The viewer decodes with 8 whatever the file says, and shows the file: check names the
  // problem, says how the viewer reads on, and passes the file.
  directory.Write("bad.nfo", cases[4].file);
  const CommandResult check = Nfo("check " + Path("bad.nfo"));
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("offset 4874: the LZW code size is 7; the viewer needs 8; vrk-info "
                           "reads on: it decodes with 8 all the same"),
            std::string::npos)
      << check.out;
}

TEST_F(VrkNfoTest, CheckRefusesAFileThatEndsInsideTheLastSubBlockAfterTheEndCode) {
  // The default file ending with its last data byte, its last sub-block saying it holds one byte
  // more: every code is there, but the viewer reads a sub-block whole and finds the file short.
  std::vector<uint8_t> file = SlurpBytes(std::string(VRK_BUILD_DIR) + "/VRK.NFO");
  // Adds 10 bytes of image descriptor and 1 of code size, so firstBlock is the first sub-block's
  // length byte.
  const size_t firstBlock = FontSize + 768 + 10 + 1;  // after the table, descriptor and code size
  size_t last = firstBlock;
  // Each sub-block is a length byte followed by that many data bytes. The walk stops at the zero
  // terminator, leaving last at the final non-empty block's length byte.
  for (size_t at = firstBlock; file[at] != 0; at += 1 + file[at]) last = at;
  // The length must be able to grow by one within a byte.
  ASSERT_LT(file[last], 255);
  // Cuts the file right after the last data byte, dropping the terminator and everything after it.
  file.resize(last + 1 + file[last]);
  // For example, a last length of 100 at position p leaves the file p + 101 bytes long. The new
  // length of 101 then asks for a byte past the end.
  ++file[last];
  WriteDataFile(file);
  EXPECT_FALSE(Decode());
  const std::vector<nfo::Problem> problems = nfo::CheckDataFile(file);
  ASSERT_EQ(problems.size(), 1u);
  // The problem is placed at the end of the file, where the missing byte would be.
  EXPECT_EQ(problems[0].offset, file.size());
  EXPECT_NE(problems[0].message.find("ends inside a data sub-block"), std::string::npos)
      << problems[0].message;
}

// A PSF2 font of 128 glyphs in reverse order of the characters they show, with a Unicode table.
std::vector<uint8_t> ReversedPsf2(bool withTable, char32_t leaveOut) {
  // The PSF2 magic number.
  std::vector<uint8_t> font = {0x72, 0xB5, 0x4A, 0x86};
  // Header words, little-endian: version 0, header size 32, flags (1 when a Unicode table
  // follows), 128 glyphs, 16 bytes per glyph, 16 rows high, 8 wide.
  for (const uint32_t field : {0u, 32u, withTable ? 1u : 0u, 128u, 16u, 16u, 8u}) {
    for (int i = 0; i < 4; ++i) font.push_back(static_cast<uint8_t>(field >> (8 * i)));
  }
  for (uint32_t glyph = 0; glyph < 128; ++glyph) {
    // Every row of glyph g is the byte 127 - g, the character it shows, so a mapped font's bytes
    // tell which glyph landed where.
    for (uint32_t row = 0; row < 16; ++row) font.push_back(static_cast<uint8_t>(127 - glyph));
  }
  // One table entry per glyph in glyph order, holding its UTF-8 characters and sequences and
  // ending with 0xFF.
  for (uint32_t glyph = 0; withTable && glyph < 128; ++glyph) {
    const char32_t shown = 127 - glyph;
    // Leaving a character out removes its only mapping; passing 0 leaves out only U+0000.
    if (shown != leaveOut) font.push_back(static_cast<uint8_t>(shown));
    // The arrows and the sharp s ride on the glyphs of a few letters, one as a sequence only.
    if (shown == 'v') font.insert(font.end(), {0xE2, 0x86, 0x93});  // U+2193
    if (shown == '^') font.insert(font.end(), {0xE2, 0x86, 0x91});  // U+2191
    if (shown == '-') font.insert(font.end(), {0xE2, 0x86, 0x94});  // U+2194
    if (shown == 'B') font.insert(font.end(), {0xCE, 0xB2});        // U+03B2 beta for sharp s
    if (shown == 'a') font.insert(font.end(), {0xFE, 'a', 'b'});    // a sequence: not a character
    font.push_back(0xFF);
  }
  return font;
}

TEST_F(VrkNfoTest, FontsAreMappedToCodePage437ThroughTheirUnicodeTable) {
  const vrk::Result<nfo::ConsoleFont> mapped = nfo::ParseConsoleFont(ReversedPsf2(true, 0));
  ASSERT_TRUE(mapped.ok()) << mapped.error();
  ASSERT_TRUE(nfo::RequireScreenGlyphs(*mapped).ok());
  EXPECT_TRUE(mapped->mappedThroughUnicode);
  // Position 'A' must hold the glyph whose rows are 'A', found through the table, in both its
  // first and last row.
  EXPECT_EQ(mapped->font[16 * 'A'], 'A');
  EXPECT_EQ(mapped->font[16 * 'A' + 15], 'A');
  // CP437 0x19, the down arrow, gets the 'v' glyph through U+2193, and 0xE1 gets 'B' through beta.
  EXPECT_EQ(mapped->font[16 * 0x19], 'v');
  EXPECT_EQ(mapped->font[16 * 0xE1], 'B');

  const vrk::Status missing =
      nfo::RequireScreenGlyphs(*nfo::ParseConsoleFont(ReversedPsf2(true, 'Q')));
  ASSERT_FALSE(missing.ok());
  // With 'Q' unlisted, position 0x51 has no glyph.
  EXPECT_NE(missing.error().find("no glyph for 0x51 (U+0051)"), std::string::npos)
      << missing.error();
  // Without a Unicode table, the glyphs are taken in their own order.
  const vrk::Result<nfo::ConsoleFont> ownOrder = nfo::ParseConsoleFont(ReversedPsf2(false, 0));
  ASSERT_TRUE(ownOrder.ok()) << ownOrder.error();
  const vrk::Status ownOrderMissing = nfo::RequireScreenGlyphs(*ownOrder);
  ASSERT_FALSE(ownOrderMissing.ok());
  EXPECT_NE(ownOrderMissing.error().find("0xE1"), std::string::npos);  // only 128 glyphs
  // Position 65 holds glyph 65, whose rows are 127 - 65 = 62.
  EXPECT_EQ(ownOrder->font[16 * 'A'], 127 - 'A');
}

TEST_F(VrkNfoTest, DebianFontsLoadGzippedOrNotAndOtherSizesAreRefused) {
  const vrk::Result<nfo::ConsoleFont> gzipped = nfo::ReadConsoleFont(DefaultFont);
  ASSERT_TRUE(gzipped.ok()) << gzipped.error();
  // gzip -dc unpacks the same font to a plain PSF, so both reading paths can be compared.
  ASSERT_EQ(Run("gzip -dc " + DefaultFont + " > " + Path("plain.psf")).status, 0);
  const vrk::Result<nfo::ConsoleFont> plain = nfo::ReadConsoleFont(directory.Path() / "plain.psf");
  ASSERT_TRUE(plain.ok()) << plain.error();
  EXPECT_EQ(plain->font, gzipped->font);
  // The output of WritePsf2 must parse back to the same glyphs.
  EXPECT_EQ(nfo::ParseConsoleFont(nfo::WritePsf2(gzipped->font)).value().font, gzipped->font);

  // A font of 8 x 9 glyphs must be refused, with its size named.
  const vrk::Result<nfo::ConsoleFont> small =
      nfo::ReadConsoleFont("/usr/share/consolefonts/default8x9.psf.gz");
  ASSERT_FALSE(small.ok());
  EXPECT_NE(small.error().find("8 x 9; the screen needs 8 x 16"), std::string::npos)
      << small.error();
}

TEST(ScreenGlyphs, AreTheCharactersTheScreenDrawsAndNoMarks) {
  const std::bitset<GlyphCount> glyphs = nfo::ScreenGlyphs();
  // The help bar's arrows, the title's sharp s, letters of the title, a topic name and the pages.
  for (const int drawn : {0x18, 0x19, 0x1D, 0xE1, int{'V'}, int{'M'}, int{'Q'}, int{' '}}) {
    EXPECT_TRUE(glyphs[drawn]) << drawn;
  }
  // Line ends, the topic count and the page marks are structure, never drawn.
  for (const int mark : {0x00, 0x04, int{'$'}}) EXPECT_FALSE(glyphs[mark]) << mark;
}

TEST_F(VrkNfoTest, AFontThatUnpacksToGigabytesIsRefusedEarly) {
  // 100,000,000 zero bytes compress to a small gzip file. Reading must stop once more than 1 MiB
  // comes out.
  ASSERT_EQ(Run("head -c 100000000 /dev/zero | gzip -1 > " + Path("bomb.psf.gz")).status, 0);
  const vrk::Result<nfo::ConsoleFont> bomb = nfo::ReadConsoleFont(directory.Path() / "bomb.psf.gz");
  ASSERT_FALSE(bomb.ok());
  EXPECT_NE(bomb.error().find("it unpacks to more than the 1 MiB a console font may be"),
            std::string::npos)
      << bomb.error();
}

TEST_F(VrkNfoTest, CommandLineErrorsSayWhatIsWrong) {
  directory.Write("logo.gif", nfo::EncodeGif(TestPicture()).value());
  directory.Write("notes.txt", std::string_view("not a picture\n"));
  directory.Write("colours.txt", std::string_view("# the panel\n90 #202858\n12 #ffffff\n"));
  // The colour lacks its '#'.
  directory.Write("typo.txt", std::string_view("90 202858\n"));
  // 47 bytes of GIF: a 16 x 16 screen whose one frame, 9 x 16 pixels, stands at (27904, 51977),
  // which makes the picture 27913 x 51993 pixels as libvips reads it.
  const std::vector<uint8_t> farFrame = {
      'G',  'I',  'F',  '8',  '9',  'a',  16,   0,    16,   0,    0xF0, 0,    0,    0x23, 0,   0x21,
      0xF9, 0,    0,    0x2C, 0x00, 0x6D, 0x09, 0xCB, 9,    0,    16,   0,    0,    2,    14,  0x84,
      0x8F, 0xA9, 0xCB, 0xED, 0x0F, 0x2A, 0x9C, 0xB4, 0xDA, 0x8B, 0xB3, 0x3E, 0x05, 0,    0x3B};
  directory.Write("far.gif", farFrame);
  // A frame of 65535 x 32767 pixels, which giflib would allocate whole before finding that its
  // data ends at once.
  const std::vector<uint8_t> hugeFrame = {
      'G', 'I',  'F', '8', '9', 'a', 16,   0,    16,   0,    0x80, 0, 0, 0,    0, 0, 255, 255,
      255, 0x2C, 0,   0,   0,   0,   0xFF, 0xFF, 0xFF, 0x7F, 0,    2, 2, 0x4C, 1, 0, 0x3B};
  directory.Write("huge.gif", hugeFrame);
  // A photograph cut short, as a failed download leaves it.
  ASSERT_EQ(Run("cd '" + directory.Path().string() +
                "' && convert -size 300x200 -seed 1 plasma: whole.jpg && head -c 3000 whole.jpg > "
                "cut.jpg")
                .status,
            0);
  // A build command lacking only its -o, which each case completes or breaks.
  const std::string build = "build --font " + DefaultFont + " --logo " + Path("logo.gif");
  struct Case {
    std::string arguments;
    int status;
    const char* message;
  };
  // Expected statuses are 64 for bad usage, 1 when an input cannot be used, and 73 when the output
  // cannot be created.
  const std::vector<Case> cases = {
      {"", 64, "no command"},
      {"frobnicate", 64, "unknown command"},
      {"build --font " + DefaultFont, 64, "build needs"},
      {build + " -o " + Path("x") + " --fit=fill", 64, "--fit takes contain, cover or stretch"},
      {build + " -o " + Path("x") + " --dither=2", 64, "--dither takes a number from 0 to 1"},
      {build + " -o " + Path("x") + " --dither=half", 64, "--dither takes a number"},
      {build + " -o " + Path("x") + " --colours=" + Path("colours.txt"), 1,
       "line 3: colour 12 has no role on the screen; the roles are 255 background, 0 text"},
      {build + " -o " + Path("x") + " --colours=" + Path("typo.txt"), 1,
       "line 1: expected 'INDEX #RRGGBB', found '90 202858'"},
      {build + " -o " + Path("x") + " --colours=" + Path("none.txt"), 1, "cannot read"},
      {"build --font " + Path("none.psf") + " --logo " + Path("logo.gif") + " -o " + Path("x"), 1,
       "none.psf': No such file or directory"},
      {"build --font " + DefaultFont + " --logo " + Path("notes.txt") + " -o " + Path("x"), 1,
       "notes.txt: cannot read the picture: "},
      {"build --font " + DefaultFont + " --logo " + Path("picture.ppm") + " -o " + Path("x"), 1,
       "cannot read"},
      {"build --font " + DefaultFont + " --logo " + Path("cut.jpg") + " -o " + Path("x"), 1,
       "cut.jpg: cannot read the picture: Premature end of input file"},
      {"build --font " + DefaultFont + " --logo " + Path("far.gif") + " -o " + Path("x"), 1,
       "far.gif: cannot read the picture: 27913 x 51993 pixels, more than the 100 million that are "
       "read"},
      {"build --font " + DefaultFont + " --logo " + Path("huge.gif") + " -o " + Path("x"), 1,
       "huge.gif: cannot read the picture: 65535 x 32767 pixels, more than the 100 million that "
       "are read"},
      {build + " -o " + Path("no/x"), 73, "cannot write"},
      {"check " + Path("none.nfo"), 1, "cannot read"},
      {"preview " + Path("none.nfo") + " -o " + Path("x"), 1, "cannot read"},
      {"preview " + Path("notes.txt"), 64, "preview needs VRK.NFO -o SCREEN.png"},
      {"preview " + Path("notes.txt") + " -o " + Path("x") + " --keys=down,hyper", 64,
       "vrk-nfo: --keys: unknown key 'hyper'\n"},
      {"preview " + Path("notes.txt") + " -o " + Path("x"), 1,
       "the viewer stops with status 7: ERROR: file read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CommandResult result = Nfo(c.arguments);
    EXPECT_EQ(result.status, c.status);
    // Messages go to standard error, and the case passes when the expected text appears anywhere
    // in it.
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // No failing build may leave its output file x behind.
  EXPECT_FALSE(std::filesystem::exists(directory.Path() / "x"));
  const CommandResult help = Nfo("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("vrk-nfo build --font FONT --logo PICTURE -o VRK.NFO"),
            std::string::npos);
}

}  // namespace
}  // namespace vrk::test
