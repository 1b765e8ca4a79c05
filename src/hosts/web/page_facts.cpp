// Writes the facts that the page's scripts share with the program as a script of their own, for
// the build to put before them: the screen's size, a character's box and the data file's name,
// from the program's own headers. Built for node, run by the build.
#include <cstdio>

#include "common/data_file_format.h"
#include "common/screen_size.h"

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  std::FILE* const script = std::fopen(argv[1], "w");
  if (script == nullptr) return 73;
  std::fprintf(script,
               "// Made by the build (page_facts.cpp) from the program's own headers.\n"
               "const VrkFacts = Object.freeze({ screenWidth: %u, screenHeight: %u, "
               "glyphPitch: %u, glyphHeight: %u, dataFileName: '%s' });\n",
               vrk::ScreenWidth, vrk::ScreenHeight, vrk::GlyphPitch, vrk::GlyphHeight,
               vrk::DataFileName);
  return std::fclose(script) == 0 ? 0 : 73;
}
