/*
 * Keeps the info screen's text in two constants. TopicTable is a count byte followed by
 * NUL-separated topic names. PageText is one block of pages split by '$' marks, with every line
 * closed by its own NUL. Nothing here is parsed at start-up: TopicName walks TopicTable on each
 * call, and readers of PageText find lines and pages by scanning from byte offsets for NULs and
 * marks.
 */
#include "infoscreen/topic_texts.h"

namespace vrk {
namespace {

// Each line is one literal ending in its NUL; the page marks stand alone between the pages.
constexpr char Pages[] =
    "$"
    // Info
    "                     - v.o.r.k.e.l -\0"
    "\0"
    "* This is a temporary info file about Vorkel and the\0"
    "  people behind the name. A proper one will follow as\0"
    "  soon as we find the time to write it; until then, read\0"
    "  on and enjoy the few facts we managed to collect.\0"
    "\0"
    "\0"
    "\0"
    "\0"
    "\0"
    "\0"
    "- What are we:\0"
    "\0"
    "  Vorkel was founded in the winter of 1995 by Quill and\0"
    "  Brack, two trackers who met on a local BBS and found\0"
    "  out that they hated the same music. Tundra and Sleet\0"
    "  joined a few months later. We make tracked music:\0"
    "  ambient, chip tunes and whatever else sounds good at\0"
    "  three in the morning. Our aim is simple: release music\0"
    "  we like ourselves and help others get started. If you\0"
    "  want to join, send us a tune and a few words about\0"
    "  yourself. No rules, no deadlines, just music.\0"
    "\0"
    "- What are we planning:\0"
    "\0"
    "  A music disk is in preparation and should be out this\0"
    "  summer. Some of us will also make guest appearances in\0"
    "  productions of other groups, so keep your eyes (and\0"
    "  ears) open.\0"
    "\0"
    "                         feedback is more than welcome :)\0"
    "                         Quill\0"
    "$"
    // Members
    "- Who are we:\0"
    "\0"
    "  as noted before, this member list is totaly flexible.\0"
    "\0"
    "Handle:          Name:    e-mail:\0"
    "\0"
    "Quill         -  Jonas  - quill@example.org\0"
    "Brack         -  Mikko  - brack@example.net\0"
    "Tundra        -  Aino   - tundra@example.com\0"
    "Sleet         -  Per    - sleet@example.org\0"
    "$"
    // Releases
    "Filename.ext Name             / Author       - Style\0"
    "---------------------------------------------------------\0"
    "VRK-TIDE.ZIP Low Tide Hymn    / Brack        - ambient\0"
    "VRK-RUST.ZIP Rust Belt Sun    / Quill        - chip tune\0"
    "\0"
    "$"
    // Credits
    "                        Credits\0"
    "                        -------\0"
    "\0"
    "Code : Quill and Brack\0"
    "Logo : Tundra\0"
    "Pmode: the PMODE DOS extender, used with thanks\0"
    "\0"
    "This is a beta version of the info page.\0"
    "Please report any bugs or errors to:\0"
    "Quill: quill@example.org\0"
    "$";

}  // namespace

// The literal's own closing NUL is left out: nothing reads past the last page mark.
const std::string_view PageText(Pages, sizeof(Pages) - 1);

const char* TopicName(uint8_t topic) {
  // Skipping the count byte lands on the first name, which is what both topic 1 and topic 0
  // return, since the loop below does not run for either.
  const char* name = TopicTable + 1;
  // Each pass steps over one name and its NUL, with the string_view measuring up to that NUL; for
  // topic 3 the walk goes Info, then Members, then Releases.
  for (uint8_t n = 1; n < topic; ++n) name += std::string_view(name).size() + 1;
  return name;
}

}  // namespace vrk
