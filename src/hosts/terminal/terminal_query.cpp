/*
 * Finds out how the terminal can draw from two sources: its answers to one combined query, and
 * what libchafa's terminal database makes of the environment. AskTerminal writes the query and
 * reads until ParseAnswers sees a complete device attributes answer or the timeout passes. It then
 * parses everything received and keeps the bytes that were no answer as typed keys. ChooseMode and
 * SymbolsMode rank both sources' findings into a mode, and Lacks checks a requested mode against
 * the answers.
 */
#include "hosts/terminal/terminal_query.h"

#include <chafa.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vrk::hosts {
namespace {

// A kitty graphics query for a 1x1 image (id 31) and a query of palette entry 0, followed by
// primary device attributes: every terminal answers the last, so its answer ends the wait; a
// terminal that knows the others answers them before it.
constexpr char Query[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b]4;0;?\x1b\\\x1b[c";
// Matches only the answer to the query's image id 31.
constexpr std::string_view KittyOk = "\x1b_Gi=31;OK";
constexpr std::string_view PaletteEntry = "\x1b]4;0;";
constexpr std::string_view AttributesStart = "\x1b[?";
// Primary device attributes list 4 when the terminal has sixel graphics.
constexpr uint32_t SixelAttribute = 4;

// The device attributes answer "CSI ? a ; b ; ... c"; its end, or npos while incomplete.
size_t AttributesEnd(std::string_view received, size_t start) {
  // The scan starts past the ESC [ ? prefix: for ESC[?62;4c found at 0 it begins at 3 and returns
  // 7, where the 'c' is; any byte other than a digit or ';' first means this is no attributes
  // answer.
  for (size_t i = start + AttributesStart.size(); i < received.size(); ++i) {
    const char c = received[i];
    if (c == 'c') return i;
    if ((c < '0' || c > '9') && c != ';') return std::string_view::npos;
  }
  return std::string_view::npos;
}

bool HasAttribute(std::string_view list, uint32_t wanted) {
  size_t start = 0;
  // The <= lets the field after the last ';' count too: "62;4" yields "62" and then "4"; once end
  // reaches the size, start passes it and the loop ends.
  while (start <= list.size()) {
    const size_t end = std::min(list.find(';', start), list.size());
    if (list.substr(start, end - start) == std::to_string(wanted)) return true;
    start = end + 1;
  }
  return false;
}

bool Contains(const char* value, std::string_view part) {
  return value != nullptr && std::string_view(value).find(part) != std::string_view::npos;
}

}  // namespace

TerminalAnswers ParseAnswers(std::string_view received) {
  TerminalAnswers answers;
  answers.kitty = received.find(KittyOk) != std::string_view::npos;
  answers.palette = received.find(PaletteEntry) != std::string_view::npos;
  const size_t start = received.find(AttributesStart);
  // Without a complete attributes answer, answered stays false, though kitty and palette may
  // already be set.
  if (start == std::string_view::npos) return answers;
  const size_t end = AttributesEnd(received, start);
  if (end == std::string_view::npos) return answers;
  answers.answered = true;
  const size_t listStart = start + AttributesStart.size();
  answers.sixel = HasAttribute(received.substr(listStart, end - listStart), SixelAttribute);
  return answers;
}

std::string TypedBesideAnswers(std::string_view received) {
  // Each answer's start and the end that closes it ("" for a CSI: its final byte).
  struct Kind {
    std::string_view start;
    std::string_view end;
  };
  // An OSC answer may close with ST or BEL; both kinds match at ESC ], and min keeps the nearer
  // close.
  constexpr std::array<Kind, 4> Answers = {
      {{"\x1b[?", ""}, {"\x1b_", "\x1b\\"}, {"\x1b]", "\x1b\\"}, {"\x1b]", "\a"}}};
  std::string typed;
  size_t at = 0;
  while (at < received.size()) {
    size_t end = std::string_view::npos;
    for (const Kind& kind : Answers) {
      if (!received.substr(at).starts_with(kind.start)) continue;
      const size_t from = at + kind.start.size();
      const size_t found = kind.end.empty() ? received.find_first_not_of("0123456789;", from)
                                            : received.find(kind.end, from);
      // An answer with no close runs to the end of what was received, so it and everything after
      // it are dropped; a CSI's close includes its final byte.
      const size_t closed = found == std::string_view::npos
                                ? received.size()
                                : found + std::max<size_t>(kind.end.size(), 1);
      end = std::min(end, closed);
    }
    // A byte that starts no answer is kept: "a", then ESC[?62;4c, then "b" gives "ab".
    if (end == std::string_view::npos) {
      typed += received[at++];
    } else {
      at = end;
    }
  }
  return typed;
}

TerminalAnswers AskTerminal(int input, int output, std::chrono::milliseconds timeout) {
  if (write(output, Query, sizeof Query - 1) < 0) return {};
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + timeout;
  std::string received;
  // The whole buffer is parsed again after each read, since an answer may arrive split across
  // reads.
  while (!ParseAnswers(received).answered) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd in{input, POLLIN, 0};
    const int ready = poll(&in, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    // A timeout, a poll error, or the end of input stops the wait; what came so far is still
    // parsed.
    if (ready <= 0) break;
    std::array<char, 256> buffer;
    const ssize_t got = read(input, buffer.data(), buffer.size());
    if (got <= 0) break;
    received.append(buffer.data(), static_cast<size_t>(got));
  }
  TerminalAnswers answers = ParseAnswers(received);
  answers.typed = TypedBesideAnswers(received);
  return answers;
}

TerminalEnvironment ReadEnvironment() {
  gchar** variables = g_get_environ();
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), variables);
  g_strfreev(variables);
  TerminalEnvironment environment;
  environment.kitty = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
  environment.iterm2 = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE);
  environment.sixel = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS);
  const char* colorTerm = std::getenv("COLORTERM");
  // Direct colour counts when libchafa knows the sequence or COLORTERM mentions truecolor or
  // 24bit.
  environment.directColour = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT) ||
                             Contains(colorTerm, "truecolor") || Contains(colorTerm, "24bit");
  chafa_term_info_unref(info);
  return environment;
}

bool TakesOnlyLines(const char* term) {
  return term == nullptr || std::string_view(term).empty() || std::string_view(term) == "dumb";
}

TerminalMode ChooseMode(const TerminalAnswers& answers, const TerminalEnvironment& environment) {
  if (answers.kitty || environment.kitty) return TerminalMode::kitty;
  // iTerm2 support comes only from the environment, since the query does not ask about it.
  if (environment.iterm2) return TerminalMode::iterm2;
  if (answers.sixel || environment.sixel) return TerminalMode::sixel;
  return SymbolsMode(environment);
}

bool Lacks(const TerminalAnswers& answers, TerminalMode mode) {
  // Only kitty and sixel can be found lacking; every other mode passes.
  if (!answers.answered) return false;  // nothing is known
  return (mode == TerminalMode::kitty && !answers.kitty) ||
         (mode == TerminalMode::sixel && !answers.sixel);
}

TerminalMode SymbolsMode(const TerminalEnvironment& environment) {
  return environment.directColour ? TerminalMode::truecolor : TerminalMode::colors256;
}

}  // namespace vrk::hosts
