// Every file vrk-nfo reads comes in one way, with a cap of its own that holds for what a gzip file
// unpacks to as well; and an SVG holds nothing but its own drawing.
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "io/gzip.h"
#include "io/input_file.h"
#include "vrk_nfo_fixture.h"

namespace vrk::test {
namespace {

// A place in a command where vrk-nfo reads a file: {} stands for the file.
struct Slot {
  const char* name;
  // Holds one {} that Filled replaces with the input's path.
  std::string arguments;
  const char* what;  // as the messages name the input
  // Cap is the size as the messages print it, and capBytes is the same size in bytes; 16 MiB is 16
  // << 20, which is 16,777,216.
  const char* cap;
  uintmax_t capBytes;
};

// The root element the SVG cases build on. It declares a 40 x 20 drawing and the xlink namespace,
// so xlink:href attributes parse.
constexpr char SvgHead[] =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
    "width='40' height='20'>";

// Puts path, in single quotes for the shell, in place of the first {} in text.
std::string Filled(std::string text, const std::string& path) {
  return text.replace(text.find("{}"), 2, "'" + path + "'");
}

// Packs text as one gzip member in memory. A windowBits of 16 + MAX_WBITS makes zlib write a gzip
// header and trailer instead of a zlib wrapper; the level is 9.
std::vector<uint8_t> Gzipped(const std::string& text) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound is the most output this input can produce, so a single deflate with Z_FINISH
  // completes and must return Z_STREAM_END.
  std::vector<uint8_t> out(deflateBound(&stream, text.size()));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  // Trims the buffer to the bytes actually written.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

class InputTest : public VrkNfoTest {
 protected:
  // Every test starts with the seed SVG drawing, a one-line colours file and an empty folder in
  // the fixture's directory.
  InputTest() {
    directory.Write("drawing.svg",
                    Slurp(std::string(VRK_SOURCE_DIR) + "/fuzz/seeds/nfo_picture/drawing.svg"));
    directory.Write("colours.txt", std::string_view("90 #202858\n"));
    std::filesystem::create_directory(directory.Path() / "folder");
  }
  // The data file into the output's place, then the places each input is read in.
  std::vector<Slot> Slots() const {
    // Outputs go to out.nfo, out.psf, out.png and site in the directory, which are the names
    // ExpectNothingWritten checks.
    const std::string build = "build -o " + Path("out.nfo") + " ";
    // The four data-file commands share the 16 MiB cap. Each build input has its own cap: the font
    // 1 MiB (1 << 20), the logo 256 MiB (256 << 20) and the colours 64 KiB (64 << 10).
    return {
        {"check", "check {}", "a data file", "16 MiB", uintmax_t{16} << 20},
        {"extract", "extract {} --font " + Path("out.psf"), "a data file", "16 MiB",
         uintmax_t{16} << 20},
        {"preview", "preview {} -o " + Path("out.png"), "a data file", "16 MiB",
         uintmax_t{16} << 20},
        {"site", "site {} -o " + Path("site"), "a data file", "16 MiB", uintmax_t{16} << 20},
        {"build's font", build + "--font {} --logo " + Path("drawing.svg"), "a console font",
         "1 MiB", uintmax_t{1} << 20},
        {"build's logo", build + "--font " + DefaultFont + " --logo {}", "a picture", "256 MiB",
         uintmax_t{256} << 20},
        {"build's colours",
         build + "--font " + DefaultFont + " --logo " + Path("drawing.svg") + " --colours {}",
         "a colours file", "64 KiB", uintmax_t{64} << 10},
    };
  }
  // Nothing a refused command would have written is there.
  void ExpectNothingWritten() const {
    // For a directory such as site, exists is true as well, so an output directory left behind
    // also fails the check.
    for (const char* name : {"out.nfo", "out.psf", "out.png", "site"}) {
      EXPECT_FALSE(std::filesystem::exists(directory.Path() / name)) << name;
    }
  }
  // Builds a data file from a picture in the directory, using the default console font.
  CommandResult Build(const std::string& picture) const {
    return Nfo("build --font " + DefaultFont + " --logo " + Path(picture) + " -o " +
               Path("out.nfo"));
  }
};

// A directory, an endless device and a file one byte past the cap are refused in every place,
// with one line that names the file and what is wrong, before anything is written.
TEST_F(InputTest, WhatIsNoFileOrTooLargeIsRefusedWhereverItIsRead) {
  // A file named huge is made fresh for each slot: one byte is written, then resize_file extends
  // it with zero bytes. For the font slot that gives 1,048,577 bytes.
  for (const Slot& slot : Slots()) {
    SCOPED_TRACE(slot.name);
    const std::string huge = Path("huge");
    directory.Write("huge", std::string_view("x"));
    std::filesystem::resize_file(huge, slot.capBytes + 1);
    const std::string tooLarge =
        std::string(" is larger than the ") + slot.cap + " " + slot.what + " may be";
    // Three inputs are tried: a directory; /dev/zero, which never reaches end of file and so can
    // only fail by passing the cap; and a regular file one byte past the cap.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Path("folder"), "vrk-nfo: '" + Path("folder") + "' is a directory, not " + slot.what},
        {"/dev/zero", "vrk-nfo: '/dev/zero'" + tooLarge},
        {huge, "vrk-nfo: '" + huge + "'" + tooLarge},
    };
    for (const auto& [input, message] : cases) {
      SCOPED_TRACE(input);
      const CommandResult result = Nfo(Filled(slot.arguments, input));
      EXPECT_EQ(result.status, 1);
      // Standard error must be exactly this one line, so any warning or extra output fails the
      // case.
      EXPECT_EQ(result.err, message + "\n");
      // Checked after every input, so an output left behind by a refused command is caught at the
      // case that wrote it.
      ExpectNothingWritten();
    }
  }
}

// A pipe, whether a FIFO or standard input, is read to its end like a file.
TEST_F(InputTest, PipesAndStandardInputAreReadAsStreams) {
  const std::string dataFile = std::string(VRK_BUILD_DIR) + "/VRK.NFO";
  const std::vector<std::pair<std::string, std::string>> sources = {
      {"check", dataFile},
      {"extract", dataFile},
      {"preview", dataFile},
      {"build's font", DefaultFont},
      {"build's logo", Path("drawing.svg")},
      {"build's colours", Path("colours.txt")},
  };
  // One FIFO serves every slot, and each run starts its own writer.
  ASSERT_EQ(Run("mkfifo " + Path("fifo")).status, 0);
  for (const Slot& slot : Slots()) {
    const auto source = std::find_if(sources.begin(), sources.end(),
                                     [&](const auto& s) { return s.first == slot.name; });
    // The site slot has no source here, so find_if reaches the end and the slot is skipped.
    if (source == sources.end()) continue;  // the site needs the web page's build
    SCOPED_TRACE(slot.name);
    const std::string command = std::string(VRK_NFO_BINARY) + " " + slot.arguments;
    // Opening a FIFO for writing blocks until a reader opens it, so the writer runs in the
    // background. timeout 20 ends the writer if the tool never opens the FIFO, so a failing tool
    // cannot hang the test.
    const CommandResult fifo = Run("(timeout 20 cat '" + source->second + "' > " + Path("fifo") +
                                   " &); " + Filled(command, Path("fifo")));
    EXPECT_EQ(fifo.status, 0) << fifo.err;
    // The same bytes are piped to standard input, which the command names as -.
    const CommandResult piped = Run("cat '" + source->second + "' | " + Filled(command, "-"));
    EXPECT_EQ(piped.status, 0) << piped.err;
  }
  // Naming - for both the font and the logo must be refused, since standard input can be read only
  // once.
  const CommandResult twice = Run("cat " + DefaultFont + " | " + VRK_NFO_BINARY +
                                  " build --font - --logo - -o " + Path("out.nfo"));
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(twice.err, "vrk-nfo: standard input is read once: '-' can stand for one input only\n");
}

// A cap is the most bytes an input may hold: a file and a stream of exactly that many are read,
// one byte more is refused.
TEST_F(InputTest, CapsAreExactForFilesAndStreams) {
  // The nfo::Input pairs the name the message uses with a cap of 1000 bytes.
  constexpr nfo::Input small{"a test input", 1000};
  // 1000 bytes is exactly the cap and must be read whole; 1001 bytes is one past the cap and must
  // be refused.
  for (const size_t size : {size_t{1000}, size_t{1001}}) {
    SCOPED_TRACE(size);
    const std::string bytes(size, 'x');
    directory.Write("file", bytes);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // ReadInput reads the pipe through /dev/fd/N, so it gets a stream whose size is not known in
    // advance, unlike the file. The writer closes its end after writing, which gives the reader
    // the end of file it needs to finish at exactly 1000 bytes.
    std::thread writer([&] {
      EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      close(ends[1]);
    });
    const auto stream = nfo::ReadInput("/dev/fd/" + std::to_string(ends[0]), small);
    // The writer is joined before the read end is closed, so it never writes into a pipe that has
    // no reader.
    writer.join();
    close(ends[0]);
    // The file and the stream must meet the same rules: read whole at the cap, refused one byte
    // past it.
    for (const auto& read : {nfo::ReadInput(directory.Path() / "file", small), stream}) {
      if (size == 1000) {
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read->size(), 1000u);
      } else {
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find("is larger than the 1000 bytes a test input may be"),
                  std::string::npos)
            << read.error();
      }
    }
  }
}

TEST(Gunzip, UnpacksEveryMemberUpToItsCap) {
  constexpr nfo::Input cap{"a test input", 1000};
  // Two members placed one after the other unpack to 600 + 400 = 1000 bytes, exactly the cap.
  const std::vector<uint8_t> first = Gzipped(std::string(600, 'a'));
  const std::vector<uint8_t> second = Gzipped(std::string(400, 'b'));
  std::vector<uint8_t> both = first;
  both.insert(both.end(), second.begin(), second.end());
  std::vector<uint8_t> padded = first;
  // 512 zero bytes after a member must be taken as padding, not as a second member.
  padded.resize(padded.size() + 512, 0);
  std::vector<uint8_t> damaged = first;
  // Offset size - 6 lies in the CRC-32, which takes bytes size - 8 to size - 5; the last four
  // bytes hold the unpacked length.
  damaged[damaged.size() - 6] ^= 0xFF;  // its checksum
  struct Case {
    const char* name;
    std::vector<uint8_t> gzip;
    size_t size;        // unpacked, when it unpacks
    const char* error;  // else
  };
  // Dropping the last four bytes removes the length field, so the data ends inside the trailer.
  // Flipping a CRC byte leaves the data complete but makes its check fail.
  const std::vector<Case> cases = {
      {"one member", first, 600, nullptr},
      {"two members, exactly the cap", both, 1000, nullptr},
      {"padding after the member", padded, 600, nullptr},
      {"one byte past the cap", Gzipped(std::string(1001, 'c')), 0,
       "it unpacks to more than the 1000 bytes a test input may be"},
      {"cut short", {first.begin(), first.end() - 4}, 0, "its gzip data is cut short"},
      {"a wrong checksum", damaged, 0, "its gzip data is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Even the broken inputs must pass IsGzip, so each error comes from unpacking and not from
    // recognising the format.
    ASSERT_TRUE(nfo::IsGzip(c.gzip));
    const auto unpacked = nfo::Gunzip(c.gzip, cap);
    if (c.error == nullptr) {
      ASSERT_TRUE(unpacked.ok()) << unpacked.error();
      EXPECT_EQ(unpacked->size(), c.size);
    } else {
      ASSERT_FALSE(unpacked.ok());
      EXPECT_EQ(unpacked.error(), c.error);
    }
  }
}

// A gzip font and an .svgz are held to their caps once unpacked: a few kilobytes that unpack
// past them are refused, whatever they would unpack to.
TEST_F(InputTest, WhatGzipUnpacksToIsCapped) {
  // 1,048,577 zero bytes, one past the font's 1 MiB cap, pack to a small gzip file, so only the
  // unpacked size can trip the cap.
  ASSERT_EQ(Run("head -c 1048577 /dev/zero | gzip > " + Path("font.psf.gz")).status, 0);
  // A 16 MiB comment of spaces plus the head and tail puts the SVG past the 16 MiB SVG cap, which
  // is tighter than the 256 MiB picture cap.
  const std::string svg = std::string(SvgHead) + "<!--" + std::string(16 << 20, ' ') + "--></svg>";
  directory.Write("bomb.svgz", Gzipped(svg));
  directory.Write("large.svg", svg);
  directory.Write("fine.svgz", Gzipped(Slurp(Path("drawing.svg"))));
  // A gzip file holding only PNG signature bytes shows that an SVG is the only picture accepted
  // packed.
  directory.Write("packed.png.gz", Gzipped("\x89PNG\r\n\x1a\n"));
  // The packed bomb stays under 64 KiB, so it is refused for what it unpacks to, not for its own
  // size.
  ASSERT_LT(std::filesystem::file_size(directory.Path() / "bomb.svgz"), 64u << 10);
  struct Case {
    std::string arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"--font " + Path("font.psf.gz") + " --logo " + Path("drawing.svg"),
       Path("font.psf.gz") + ": it unpacks to more than the 1 MiB a console font may be"},
      {"--font " + DefaultFont + " --logo " + Path("bomb.svgz"),
       Path("bomb.svgz") +
           ": cannot read the picture: it unpacks to more than the 16 MiB an SVG may be"},
      {"--font " + DefaultFont + " --logo " + Path("large.svg"),
       Path("large.svg") + ": cannot read the picture: it is larger than the 16 MiB an SVG may be"},
      {"--font " + DefaultFont + " --logo " + Path("packed.png.gz"),
       Path("packed.png.gz") + ": cannot read the picture: it is packed with gzip and holds no "
                               "SVG (an SVG is the one picture read packed)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CommandResult result = Nfo("build " + c.arguments + " -o " + Path("out.nfo"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vrk-nfo: " + c.message + "\n");
    ExpectNothingWritten();
  }
  // A packed SVG under its cap still builds. The output names the 40 x 20 size from the drawing's
  // root.
  const CommandResult fine = Build("fine.svgz");
  EXPECT_EQ(fine.status, 0) << fine.err;
  EXPECT_NE(fine.out.find("from a 40 x 20 svg picture"), std::string::npos) << fine.out;
}

// An SVG that would have librsvg read another picture or file is refused, however it says so;
// one that refers only to its own parts builds.
TEST_F(InputTest, SvgsHoldOnlyTheirOwnDrawing) {
  // A 2 x 2 BMP, which gdk-pixbuf's reader would decode for librsvg.
  const std::string bmp =
      "data:image/bmp;base64,Qk1GAAAAAAAAADYAAAAoAAAAAgAAAAIAAAABABgAAAAAABAAAAAAAAAAAAAAAAAAAAAA"
      "AAAAAAD/AAD/AAAAAP8AAP8AAA==";
  struct Case {
    const char* name;
    std::string svg;
    std::string refused;  // what the message names
  };
  const std::string head = SvgHead;
  const std::vector<Case> cases = {
      {"a BMP as a data: URL", head + "<image width='2' height='2' href='" + bmp + "'/></svg>",
       "the element <image> (line 1)"},
      {"a linked picture", head + "<image width='9' height='9' xlink:href='photo.png'/></svg>",
       "the element <image> (line 1)"},
      {"a filter's picture", head + "<filter id='f'>\n<feImage href='#r'/></filter></svg>",
       "the element <feImage> (line 2)"},
      {"an <image> behind an entity",
       "<!DOCTYPE svg [<!ENTITY i \"<image href='photo.png'/>\">]>" + head + "&i;</svg>",
       "the element <image> (from an entity)"},
      {"a part of another file", head + "<use href='other.svg#x'/></svg>",
       "href=\"other.svg#x\" on <use> (line 1)"},
      {"a gradient of another file", head + "<linearGradient xlink:href='g.svg#g'/></svg>",
       "xlink:href=\"g.svg#g\" on <linearGradient> (line 1)"},
      {"an XInclude",
       head + "<xi:include xmlns:xi='http://www.w3.org/2001/XInclude' href='#x'/></svg>",
       "the element <xi:include> (line 1)"},
      {"a style's url()", head + "<rect width='9' height='9' style='fill:url(file.svg#p)'/></svg>",
       "url(file.svg#p) in style on <rect> (line 1)"},
      {"a presentation attribute's URL()",
       head + "<rect width='9' height='9' fill='URL( \"file.svg#p\")'/></svg>",
       "URL( \"file.svg#p\") in fill on <rect> (line 1)"},
      {"an @import", head + "<style>@import 'more.css';</style></svg>",
       "@import in <style> (line 1)"},
      {"a CSS escape that spells url(", head + "<style>rect{fill:\\75rl(a.svg)}</style></svg>",
       "a CSS escape (a backslash) in <style> (line 1)"},
      {"a linked style sheet", "<?xml-stylesheet href='a.css' type='text/css'?>" + head + "</svg>",
       "the style sheet of <?xml-stylesheet?> (line 1)"},
      {"an external entity",
       "<!DOCTYPE svg [<!ENTITY e SYSTEM 'file:///etc/hostname'>]>" + head +
           "<text>&e;</text></svg>",
       "the external entity 'file:///etc/hostname'"},
  };
  // Each case overwrites logo.svg. The message must end in the same fixed explanation after the
  // part that names what was refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    directory.Write("logo.svg", c.svg);
    const CommandResult result = Build("logo.svg");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vrk-nfo: " + Path("logo.svg") +
                              ": cannot read the picture: " + c.refused +
                              " is refused: an SVG may hold only its own drawing: no <image>, "
                              "<feImage> or XInclude, no href or url() but to its own parts "
                              "('#id'), no @import, CSS escape or external entity\n");
    ExpectNothingWritten();
  }

  // The <svg> root is never closed, so the XML is not well-formed. Only the message up to the line
  // number is checked.
  directory.Write("broken.svg", head + "<rect/>");
  const CommandResult broken = Build("broken.svg");
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("cannot read the picture: its XML is not well-formed: line 1: "),
            std::string::npos)
      << broken.err;

  // Gradients, a pattern, <use>, a <style> and a link, all to its own parts, and the external
  // DTD that older editors name, which is never read.
  directory.Write(
      "own.svg",
      "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
      "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'>\n" +
          head +
          "<defs><linearGradient id='g'><stop offset='0' stop-color='red'/>"
          "<stop offset='1' stop-color='blue'/></linearGradient>"
          "<linearGradient id='h' xlink:href='#g'/><circle id='c' r='5'/>"
          "<pattern id='p' width='4' height='4' patternUnits='userSpaceOnUse'>"
          "<rect width='2' height='2' fill='url(#g)'/></pattern></defs>"
          "<style>.a { fill: url( '#h' ) }</style><rect class='a' width='40' height='20'/>"
          "<use href='#c' x='10' y='10' style='fill:url(#p)'/>"
          "<a href='https://example.org/'><rect width='4' height='4'/></a></svg>");
  // Own.svg also holds an <a> whose href points to another site rather than to '#id', and it must
  // still build.
  for (const char* svg : {"drawing.svg", "own.svg"}) {
    SCOPED_TRACE(svg);
    const CommandResult built = Build(svg);
    EXPECT_EQ(built.status, 0) << built.err;
    // The 40 x 20 in the output comes from the width and height in SvgHead.
    EXPECT_NE(built.out.find("from a 40 x 20 svg picture"), std::string::npos) << built.out;
  }
}

}  // namespace
}  // namespace vrk::test
