/*
 * Tests KeyDecoder, which turns bytes read from a terminal into PC scan-code keystrokes. Each
 * keystroke is a press code followed by its release code with the top bit set, and extended keys
 * put E0 before each code. Feed accepts any chunk of input and returns the keys completed so far,
 * keeping an unfinished escape sequence for the next call. Waiting reports such a pending prefix,
 * and Timeout resolves it: a lone Esc becomes the Esc key, and an unfinished sequence yields
 * nothing.
 */
#include "hosts/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace vrk::hosts {
namespace {

// The string's bytes are wrapped as a span without copying. The caller's decoder is used, so a
// prefix left by one call carries into the next.
std::vector<KeyBytes> Decode(KeyDecoder& decoder, const std::string& bytes) {
  return decoder.Feed(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// A fresh decoder for each call, so no prefix is left over from an earlier case.
std::vector<KeyBytes> Decode(const std::string& bytes) {
  KeyDecoder decoder;
  return Decode(decoder, bytes);
}

// Each arrow is E0, the make code, E0, then the break code, which is the make code plus 0x80 (for
// example 0x48 becomes 0xC8).
const KeyBytes Up = {0xE0, 0x48, 0xE0, 0xC8};
const KeyBytes Down = {0xE0, 0x50, 0xE0, 0xD0};
const KeyBytes Right = {0xE0, 0x4D, 0xE0, 0xCD};
const KeyBytes Left = {0xE0, 0x4B, 0xE0, 0xCB};
const KeyBytes Esc = {0x01, 0x81};

// All the bytes are fed in a single Feed, and the keys are expected in this order.
struct SequenceCase {
  std::string bytes;
  std::vector<KeyBytes> keys;
};

TEST(KeyDecoder, TerminalSequencesBecomePcKeys) {
  const SequenceCase cases[] = {
      // Cursor keys in both forms, and with modifiers (which are ignored).
      SequenceCase{"\x1b[A\x1b[B\x1b[C\x1b[D", {Up, Down, Right, Left}},
      SequenceCase{"\x1bOA\x1bOB\x1bOC\x1bOD", {Up, Down, Right, Left}},
      SequenceCase{"\x1b[1;5A\x1b[1;2D", {Up, Left}},
      // Editing and function keys.
      SequenceCase{"\x1b[5~\x1b[3~\x1b[H\x1bOF",
                   {{0xE0, 0x49, 0xE0, 0xC9},
                    {0xE0, 0x53, 0xE0, 0xD3},
                    {0xE0, 0x47, 0xE0, 0xC7},
                    {0xE0, 0x4F, 0xE0, 0xCF}}},
      SequenceCase{"\x1bOP\x1b[15~\x1b[24~", {{0x3B, 0xBB}, {0x3F, 0xBF}, {0x58, 0xD8}}},
      // Characters: plain, shifted, Enter and Ctrl-C (Esc).
      SequenceCase{"a1 \r", {{0x1E, 0x9E}, {0x02, 0x82}, {0x39, 0xB9}, {0x1C, 0x9C}}},
      SequenceCase{"A?", {{0x2A, 0x1E, 0x9E, 0xAA}, {0x2A, 0x35, 0xB5, 0xAA}}},
      SequenceCase{"\x03", {Esc}},
      // Esc followed at once by a key that starts no sequence: both count.
      SequenceCase{"\x1bq", {Esc, {0x10, 0x90}}},
      // The terminal's own reports and characters no PC key makes are dropped.
      SequenceCase{"\x1b[?1;2c\x1b_Gi=31;OK\x1b\\\x1b]11;rgb:0/0/0\x07", {}},
      SequenceCase{"\xc3\xa9\x1b[200~\x1b[99Z", {}},
      SequenceCase{"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17A", {Up}},
  };
  // The trace prints the bytes escaped, so a failing case can be told apart from the others.
  for (const SequenceCase& sequence : cases) {
    SCOPED_TRACE(testing::PrintToString(sequence.bytes));
    EXPECT_EQ(Decode(sequence.bytes), sequence.keys);
  }
}

// A lone ESC byte may be the Esc key or the start of a sequence. Feed therefore returns nothing
// until Timeout settles it as Esc.
TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\x1b").empty());
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_EQ(decoder.Timeout(), std::vector<KeyBytes>{Esc});
  EXPECT_FALSE(decoder.Waiting());
}

// The same three bytes as "\x1b[B" arrive in three reads and still give exactly one Down.
TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\x1b").empty());
  EXPECT_TRUE(Decode(decoder, "[").empty());
  EXPECT_EQ(Decode(decoder, "B"), std::vector<KeyBytes>{Down});
}

// At the timeout the half-read "\x1b[1;" gives no key, and the pending state is cleared, so the
// next complete sequence decodes normally.
TEST(KeyDecoder, UnfinishedSequenceIsDroppedAtTheTimeout) {
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\x1b[1;").empty());
  EXPECT_TRUE(decoder.Timeout().empty());
  EXPECT_EQ(Decode(decoder, "\x1b[A"), std::vector<KeyBytes>{Up});
}

}  // namespace
}  // namespace vrk::hosts
