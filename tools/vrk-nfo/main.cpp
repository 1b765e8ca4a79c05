// vrk-nfo: makes, checks and takes apart the viewer's data file.
#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"
#include "data_file/console_font.h"
#include "data_file/data_file_check.h"
#include "data_file/data_file_layout.h"
#include "data_file/data_file_verdict.h"
#include "hosts/files/indexed_png.h"
#include "hosts/files/output_file.h"
#include "hosts/files/standard_output.h"
#include "hosts/files/text_output.h"
#include "hosts/keys/key_script.h"
#include "hosts/video/open_video_encoder.h"
#include "io/file_bytes.h"
#include "io/input_file.h"
#include "picture/gif_logo.h"
#include "picture/picture_logo.h"
#include "picture/role_colours.h"
#include "preview/preview.h"
#include "resources/data_file.h"
#include "site/site.h"

namespace {

using namespace vrk::nfo;
using vrk::Error;
using vrk::Result;
using vrk::Status;

namespace exit_status = vrk::exit_status;

// Printed unchanged to standard output, with status Ok, for --help, -h or help as the first
// argument, or for --help anywhere after the command.
constexpr char UsageText[] =
    "Usage: vrk-nfo build --font FONT --logo PICTURE -o VRK.NFO [--fit=contain|cover|stretch]\n"
    "                     [--dither=0..1] [--colours=FILE]\n"
    "       vrk-nfo check VRK.NFO\n"
    "       vrk-nfo extract VRK.NFO [--logo LOGO.png] [--font FONT.psf]\n"
    "       vrk-nfo preview VRK.NFO [-o SCREEN.png] [--text=FILE] [--keys=LIST]\n"
    "                       [--record=CLIP.mkv|.mp4|.webm|.gif|.apng]\n"
    "       vrk-nfo site VRK.NFO -o DIR [--force] [--serve [PORT]]\n"
    "       vrk-nfo --help | --version\n"
    "\n"
    "Makes, checks and takes apart the data file of vrk-info.\n"
    "\n"
    "  build    FONT is a Linux console font of 8 x 16 glyphs (PSF1 or PSF2, gzipped or not).\n"
    "           PICTURE is a JPEG, PNG, GIF, WebP, TIFF, SVG, HEIF or AVIF picture of up to\n"
    "           100 million pixels; it becomes the 400 x 200 logo, whose 256 colours are\n"
    "           the colours of the whole screen. Seven of them colour the rest: 255 background\n"
    "           and text shadow, 0 text and frames, 90 panel, 53 menu, 7 highlighted entry,\n"
    "           220 help bar, 250 title. These keep the default logo's colours (or those of\n"
    "           --colours) and the picture gets the other 249. A 400 x 200 GIF with a table\n"
    "           of 256 colours keeps its own table instead (unless --colours is given), and is\n"
    "           copied unchanged when the viewer reads it as it is.\n"
    "           --fit=contain   the whole picture, centred on the background colour (default)\n"
    "           --fit=cover     fills 400 x 200, cut to the centre\n"
    "           --fit=stretch   fills 400 x 200, out of proportion\n"
    "           --dither=D      from 0 (flat areas) to 1 (full dithering, the default)\n"
    "           --colours=FILE  the seven colours: lines of 'INDEX #RRGGBB', such as\n"
    "                           '90 #202858' for the panel; roles left out keep their default\n"
    "           Warns when text would be hard to read: text on the panel, the menu or the\n"
    "           help bar, or the title on the background, under a contrast of 4.5:1.\n"
    "  check    lists every problem of the file with its byte offset, and how vrk-info reads\n"
    "           on past it; runs vrk-info on the file, and ends with 0 when vrk-info shows it,\n"
    "           1 when vrk-info stops with an error (named in the last line).\n"
    "  extract  writes the logo as an indexed PNG and the font as a PSF2 file.\n"
    "  preview  runs vrk-info on the file, headless, and writes its screen as the indexed PNG\n"
    "           of its --screenshot (-o), its text as its --text does (--text, - for\n"
    "           standard output), or both; --keys presses keys first, as vrk-info --keys does.\n"
    "           --record records the run to the end of the fade, a second before each key,\n"
    "           as vrk-info --record does (not to standard output).\n"
    "  site     checks the file as check does, then writes the web page with it into DIR:\n"
    "           index.html, vrk-info.js, vrk-info.wasm and VRK.NFO, for any web server.\n"
    "           --force         writes into a DIR that is not empty\n"
    "           --serve [PORT]  then serves the four files, as written, at\n"
    "                           http://127.0.0.1:PORT/ until Ctrl-C (default 8080;\n"
    "                           0 takes a free port and prints its address)\n"
    "\n"
    "Every output FILE may be - for standard output; a FIFO or a device is written as it is,\n"
    "a regular file replaced whole, keeping its permissions.\n"
    "\n"
    "Example, from a photograph:\n"
    "  vrk-nfo build --font /usr/share/consolefonts/default8x16.psf.gz --logo photo.jpg \\\n"
    "          --fit=cover -o VRK.NFO\n"
    "  vrk-nfo preview VRK.NFO -o screen.png\n"
    "  vrk-nfo site VRK.NFO -o site --serve\n"
    "\n"
    "Exit status: 0 success, 1 unusable input or problems found, 64 wrong command line,\n"
    "70 out of memory or an internal error, 73 an output file or standard output cannot be\n"
    "written (or site's DIR is not empty).\n";

// Only the three exact lower-case names match; anything else gives nullopt, so Build can quote the
// bad value back in its usage message.
std::optional<Fit> ParseFit(const std::string& name) {
  if (name == "contain") return Fit::contain;
  if (name == "cover") return Fit::cover;
  if (name == "stretch") return Fit::stretch;
  return std::nullopt;
}

// The number must use up the whole text and lie in [0, 1]. The negated range test also refuses
// NaN, since any comparison with NaN is false. from_chars takes no leading '+' or spaces. For
// example, '0.5' gives 0.5, '0.5x' stops before the end and gives nullopt, and '1.5' fails the
// range and gives nullopt.
std::optional<float> ParseDither(const std::string& text) {
  float level = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (error != std::errc() || end != text.data() + text.size() || !(level >= 0 && level <= 1)) {
    return std::nullopt;
  }
  return level;
}

// Every option is checked before any file is read. Then the font, the picture and the logo are
// made in turn, and each failure returns at once. The data file is written only when both the font
// and the logo succeeded.
int Build(const Arguments& args) {
  const auto fontPath = args.Option("--font");
  const auto logoPath = args.Option("--logo");
  const auto outPath = args.Option("-o");
  // The three options are required and positional arguments are refused: every input and output of
  // build is named by an option.
  if (!fontPath || !logoPath || !outPath || !args.positional.empty()) {
    return Usage("build needs --font FONT --logo PICTURE -o VRK.NFO");
  }
  LogoOptions options;
  if (const auto fit = args.Option("--fit")) {
    const auto parsed = ParseFit(*fit);
    if (!parsed) return Usage("--fit takes contain, cover or stretch, not '" + *fit + "'");
    options.fit = *parsed;
  }
  if (const auto dither = args.Option("--dither")) {
    const auto parsed = ParseDither(*dither);
    if (!parsed) return Usage("--dither takes a number from 0 to 1, not '" + *dither + "'");
    options.dither = *parsed;
  }
  // The colours file is read before the font and the picture, so a bad --colours fails before
  // either of them is opened.
  if (const auto coloursPath = args.Option("--colours")) {
    const Result<RoleColours> colours = ReadRoleColours(*coloursPath);
    if (!colours.ok()) return Fail(colours.error());
    options.colours = *colours;
  }

  const Result<ConsoleFont> font = ReadConsoleFont(*fontPath);
  if (!font.ok()) return Fail(font.error());
  // PictureInput governs how the picture's bytes are read; MakePictureLogo then gets them with the
  // fit, dither and colours gathered above.
  const Result<std::vector<uint8_t>> picture = ReadInput(*logoPath, PictureInput);
  if (!picture.ok()) return Fail(picture.error());
  const Result<PictureLogo> logo = MakePictureLogo(*picture, options);
  if (!logo.ok()) return Fail(*logoPath + ": " + logo.error());
  // Warnings go to standard error and neither stop the build nor change its exit status.
  for (const std::string& warning : logo->warnings) {
    std::fprintf(stderr, "vrk-nfo: warning: %s\n", warning.c_str());
  }

  // The whole file is built in memory from the font and the logo's stream before WriteFile is
  // given it.
  const std::vector<uint8_t> file = DataFileBytes(font->font, logo->stream);
  // A write failure ends with CannotCreate rather than Failed, keeping the output problem apart
  // from bad input.
  if (const Status written = WriteFile(*outPath, file); !written.ok()) {
    return Fail(written.error(), exit_status::CannotCreate);
  }
  // The summary goes where the file does not.
  std::FILE* const summary = vrk::hosts::IsStandardOutput(*outPath) ? stderr : stdout;
  // The byte count is that of the file just written. The font's wording depends on whether
  // ReadConsoleFont reordered it through its Unicode table, and logo->made describes how the logo
  // was produced.
  std::fprintf(summary, "%s: font %s, logo %s, %zu bytes\n", outPath->c_str(),
               font->mappedThroughUnicode ? "mapped to code page 437 through its Unicode table"
                                          : "taken in its own order",
               logo->made.c_str(), file.size());
  return exit_status::Ok;
}

// Takes exactly one file and no options. The exit status follows only verdict->Shown(), not how
// many lines were printed, so a file with problems that vrk-info still shows ends with Ok.
int Check(const Arguments& args) {
  if (args.positional.size() != 1 || !args.options.empty()) return Usage("check needs one file");
  const std::string& path = args.positional[0];
  const Result<std::vector<uint8_t>> file = ReadInput(path, DataFileInput);
  if (!file.ok()) return Fail(file.error());
  const Result<DataFileVerdict> verdict = JudgeDataFile(*file);
  // A judgement that cannot be made at all ends with CannotCreate, kept apart from Failed, which
  // means vrk-info stopped on the file.
  if (!verdict.ok()) return Fail(verdict.ErrorIn(path).message, exit_status::CannotCreate);
  for (const std::string& line : VerdictLines(path, *verdict)) std::puts(line.c_str());
  return verdict->Shown() ? exit_status::Ok : exit_status::Failed;
}

// Either or both of --logo and --font may be given. The font is written first, so a logo that then
// fails can leave the font file already written.
int Extract(const Arguments& args) {
  if (args.positional.size() != 1) return Usage("extract needs one file");
  const auto logoPath = args.Option("--logo");
  const auto fontPath = args.Option("--font");
  if (!logoPath && !fontPath) return Usage("extract needs --logo LOGO.png or --font FONT.psf");
  const std::string& path = args.positional[0];
  const Result<std::vector<uint8_t>> read = ReadInput(path, DataFileInput);
  if (!read.ok()) return Fail(read.error());
  const std::vector<uint8_t>& file = *read;
  // The logo stream starts at offset vrk::FontSize, so a file shorter than that is refused before
  // either part is taken from it.
  if (file.size() < vrk::FontSize) return Fail(path + ": the file ends inside the font");

  if (fontPath) {
    if (const Status written = WriteFile(*fontPath, WritePsf2(DataFileFont(file))); !written.ok()) {
      return Fail(written.error(), exit_status::CannotCreate);
    }
  }
  if (logoPath) {
    // The bytes after the font are turned into a GIF and decoded. The PNG keeps the decoded pixel
    // indices and their colour table as they are.
    const Result<DecodedGif> logo =
        DecodeGif(GifOfLogoStream(std::span(file).subspan(vrk::FontSize)));
    if (!logo.ok()) return Fail(path + ": " + logo.error());
    const Result<std::vector<uint8_t>> png =
        vrk::hosts::EncodeIndexedPng(logo->width, logo->height, logo->pixels, logo->colours);
    if (!png.ok()) return Fail(path + ": " + png.error());
    if (const Status written = WriteFile(*logoPath, *png); !written.ok()) {
      return Fail(written.error(), exit_status::CannotCreate);
    }
  }
  return exit_status::Ok;
}

// Command-line mistakes (no output, a bad key script, an unknown record format, an encoder that
// cannot open) end with Usage before the data file is read. The recording is opened before the run
// too, so a record file that cannot be opened ends with CannotCreate first.
int PreviewCommand(const Arguments& args) {
  const auto outPath = args.Option("-o");
  const auto textPath = args.Option("--text");
  const auto recordPath = args.Option("--record");
  if (args.positional.size() != 1 || (!outPath && !textPath && !recordPath)) {
    return Usage("preview needs VRK.NFO -o SCREEN.png, --text=FILE, --record=FILE or several");
  }
  // Without --keys the script is empty. The same text is parsed here only to check it, and is
  // passed unparsed to Preview.
  const std::string keys = args.Option("--keys").value_or("");
  const Result<std::vector<vrk::hosts::KeyBytes>> parsed = vrk::hosts::ParseKeyScript(keys);
  if (!parsed.ok()) return Usage(parsed.error());
  // A key script that parses can still be refused here, and this too counts as a command-line
  // error.
  if (const Status kept = vrk::hosts::CheckKeysKeepTheScreen(*parsed); !kept.ok()) {
    return Usage(kept.error());
  }
  std::unique_ptr<vrk::hosts::Recording> recording;
  if (recordPath) {
    const Result<vrk::hosts::VideoFormat> format = vrk::hosts::RecordingFormat(*recordPath);
    if (!format.ok()) return Usage(format.error());
    Result<std::unique_ptr<vrk::hosts::VideoEncoder>> encoder =
        vrk::hosts::OpenVideoEncoder(*format);
    if (!encoder.ok()) return Usage("--record: " + encoder.error());
    Result<std::unique_ptr<vrk::hosts::Recording>> opened =
        vrk::hosts::Recording::Open(*recordPath, std::move(*encoder), 0);
    if (!opened.ok()) return Fail(opened.error(), exit_status::CannotCreate);
    recording = std::move(*opened);
  }
  const std::string& path = args.positional[0];
  const Result<std::vector<uint8_t>> file = ReadInput(path, DataFileInput);
  if (!file.ok()) return Fail(file.error());
  // The recording's ownership moves into Preview. It is empty when --record was not given.
  const Result<PreviewScreen> screen = Preview(*file, keys, std::move(recording));
  if (!screen.ok()) {
    // Only the exact CannotRunMessage text gives CannotCreate; any other error from the run gives
    // Failed.
    const bool cannotRun = screen.error() == CannotRunMessage;
    return Fail(screen.ErrorIn(path).message,
                cannotRun ? exit_status::CannotCreate : exit_status::Failed);
  }
  // Each requested output is tried even after another one fails, and status keeps the code of the
  // last failure. A failed recording does not stop the screenshot or the text from being written.
  int status = exit_status::Ok;
  if (!screen->recorded.ok()) status = Fail(screen->recorded.error(), exit_status::CannotCreate);
  if (outPath) {
    if (const Status written = WriteFile(*outPath, screen->png); !written.ok()) {
      status = Fail(written.error(), exit_status::CannotCreate);
    }
  }
  if (textPath) {
    if (const vrk::Status written = vrk::hosts::WriteText(screen->text, *textPath); !written.ok()) {
      status = Fail(written.error(), exit_status::CannotCreate);
    }
  }
  return status;
}

// Each command with the options it takes.
struct Command {
  const char* name;
  std::vector<KnownOption> options;
  int (*run)(const Arguments&);
};
// Main picks the entry whose name equals the first argument and parses the rest against that
// entry's options. --force and --serve carry their own Takes kinds, unlike the others.
const std::vector<Command> Commands = {
    {"build", {{"--font"}, {"--logo"}, {"-o"}, {"--fit"}, {"--dither"}, {"--colours"}}, Build},
    {"check", {}, Check},
    {"extract", {{"--logo"}, {"--font"}}, Extract},
    {"preview", {{"-o"}, {"--text"}, {"--keys"}, {"--record"}}, PreviewCommand},
    {"site", {{"-o"}, {"--force", Takes::nothing}, {"--serve", Takes::optionalPort}}, RunSite},
};

// The first argument is the command unless it asks for help or the version; --version counts only
// there. --help anywhere later prints the usage before the command's options are parsed, so 'build
// --help' succeeds even when the rest is wrong.
int Main(const std::vector<std::string>& args) {
  if (args.empty()) return Usage("no command");
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(UsageText, stdout);
    return exit_status::Ok;
  }
  if (args[0] == "--version") {
    std::puts("vrk-nfo " VRK_VERSION);
    return exit_status::Ok;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
    std::fputs(UsageText, stdout);
    return exit_status::Ok;
  }
  // A linear search, since the names differ; a name matching no entry falls through to the
  // unknown-command usage.
  for (const Command& command : Commands) {
    if (args[0] != command.name) continue;
    const Result<Arguments> parsed = ParseArguments(rest, command.options);
    return parsed.ok() ? command.run(*parsed) : Usage(parsed.error());
  }
  return Usage("unknown command '" + args[0] + "'");
}

// The status, unless standard output lost what was printed: then 73, and a line that says so.
int CloseStandardOutput(int status) {
  const Status closed = vrk::hosts::CloseStandardOutput();
  if (closed.ok()) return status;
  return Fail(closed.error(), status == exit_status::Ok ? exit_status::CannotCreate : status);
}

// The last resort: what every input's cap should already prevent ends with a message and a
// status, never an abort.
int Guarded(const std::vector<std::string>& args) {
  // std::bad_alloc is caught before std::exception because it derives from it, and would otherwise
  // be reported as an internal error with the library's text.
  try {
    return Main(args);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory", exit_status::Internal);
  } catch (const std::exception& error) {
    return Fail(std::string("internal error: ") + error.what(), exit_status::Internal);
  } catch (...) {
    return Fail("internal error", exit_status::Internal);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // This is done before anything is written. Left at its default, SIGXFSZ would end the process;
  // ignored, the failing write returns an error that the write's Status reports.
  std::signal(SIGXFSZ, SIG_IGN);  // a file grown past its size limit is a write error, EFBIG
  // The arguments after the program name go to Guarded. Standard output is closed last, so output
  // still buffered at exit is checked too, and its failure can change the status.
  return CloseStandardOutput(Guarded(std::vector<std::string>(argv + 1, argv + argc)));
}
