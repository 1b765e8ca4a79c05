/*
 * Checks the built-in TopicTable and PageText against what the info screen expects: four topic
 * names, fixed line counts per page, lines no longer than 58 characters, and aligned table
 * columns. SplitPages turns the text into pages of lines, and each later test picks one page and
 * checks its fixed lines.
 */
#include "infoscreen/topic_texts.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace vrk::test {
namespace {

using Page = std::vector<std::string>;

// The text must open with PageMark. Each line runs up to its '\0', and a PageMark closes the page
// being gathered. For example, "$a\0\0$b\0$" gives {{"a", ""}, {"b"}}.
std::vector<Page> SplitPages(std::string_view text) {
  std::vector<Page> pages;
  EXPECT_EQ(text.front(), PageMark);
  size_t p = 1;
  Page page;
  while (p < text.size()) {
    if (text[p] == PageMark) {
      pages.push_back(page);
      page.clear();
      ++p;
      continue;
    }
    const size_t end = text.find('\0', p);
    page.emplace_back(text.substr(p, end - p));
    p = end + 1;
  }
  // A non-empty page here means the text did not end with PageMark.
  EXPECT_TRUE(page.empty()) << "text after the last page mark";
  return pages;
}

size_t Printed(const Page& page) {
  size_t count = 0;
  for (const std::string& line : page) count += !line.empty();
  return count;
}

TEST(TopicTextsTest, TheTopicTableNamesFourTopics) {
  // The first byte of TopicTable holds the topic count.
  EXPECT_EQ(TopicTable[0], 4);
  EXPECT_STREQ(TopicName(1), "Info");
  EXPECT_STREQ(TopicName(2), "Members");
  EXPECT_STREQ(TopicName(3), "Releases");
  EXPECT_STREQ(TopicName(4), "Credits");
}

TEST(TopicTextsTest, PagesHaveTheirLineCountsAndFitThePanel) {
  const std::vector<Page> pages = SplitPages(PageText);
  ASSERT_EQ(pages.size(), static_cast<size_t>(TopicTable[0]));
  // lines counts every line, empty ones included. printed counts only the non-empty ones.
  const size_t lines[] = {33, 10, 5, 10};
  const size_t printed[] = {22, 7, 4, 8};
  for (size_t n = 0; n < pages.size(); ++n) {
    EXPECT_EQ(pages[n].size(), lines[n]) << "page " << n + 1;
    EXPECT_EQ(Printed(pages[n]), printed[n]) << "page " << n + 1;
    for (const std::string& line : pages[n]) {
      // 58 glyphs from x 12 end at x 532, the widest run the panel test shows inside the frame.
      EXPECT_LE(line.size(), 58u) << line;
      for (const char c : line) {
        // Only bytes from 0x20 upward are allowed, and never PageMark, which would split the page.
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != PageMark) << line;
      }
    }
  }
}

TEST(TopicTextsTest, EmailAddressesUseReservedDomains) {
  const std::string text(PageText);
  // Group 1 captures the domain after the '@'.
  const std::regex address(R"([A-Za-z0-9._-]+@([A-Za-z0-9.-]+))");
  int found = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), address), end; it != end; ++it, ++found) {
    const std::string domain = (*it)[1];
    EXPECT_TRUE(domain == "example.org" || domain == "example.com" || domain == "example.net")
        << it->str();
  }
  EXPECT_EQ(found, 5);
}

TEST(TopicTextsTest, InfoHasItsTitleHeadingsAndSignOff) {
  const Page info = SplitPages(PageText)[0];
  EXPECT_EQ(info[0], std::string(21, ' ') + "- v.o.r.k.e.l -");
  EXPECT_EQ(info[2].substr(0, 2), "* ");
  // The numbers are 1-based lines. Each listed line is indented by exactly two blanks, so its
  // third character is not a blank.
  for (const size_t n :
       {4u, 5u, 6u, 15u, 16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 27u, 28u, 29u, 30u}) {
    EXPECT_EQ(info[n - 1].substr(0, 2), "  ") << "line " << n;
    EXPECT_NE(info[n - 1][2], ' ') << "line " << n;
  }
  for (const size_t n : {2u, 7u, 8u, 9u, 10u, 11u, 12u, 14u, 24u, 26u, 31u}) {
    EXPECT_TRUE(info[n - 1].empty()) << "line " << n;
  }
  // The second and third views begin with the two headings.
  EXPECT_EQ(info[12], "- What are we:");
  EXPECT_EQ(info[24], "- What are we planning:");
  // The sign-off sits 25 blanks in, on the second-to-last line.
  EXPECT_EQ(info[31], std::string(25, ' ') + "feedback is more than welcome :)");
  EXPECT_EQ(info[32].substr(0, 25), std::string(25, ' '));
  EXPECT_NE(info[32][25], ' ');
}

// Every column of a table row, by the character that starts it.
void ExpectColumns(const std::string& line, std::initializer_list<std::pair<size_t, char>> marks,
                   std::initializer_list<size_t> starts) {
  // Each mark must sit at its column with a blank before it. Each start column must be non-blank,
  // with a blank before it unless it is column 0.
  for (const auto& [column, mark] : marks) {
    ASSERT_GT(line.size(), column) << line;
    EXPECT_EQ(line[column], mark) << line;
    EXPECT_EQ(line[column - 1], ' ') << line;
  }
  for (const size_t column : starts) {
    EXPECT_NE(line[column], ' ') << line;
    if (column > 0) {
      EXPECT_EQ(line[column - 1], ' ') << line;
    }
  }
}

TEST(TopicTextsTest, MembersKeepTheirColumns) {
  const Page members = SplitPages(PageText)[1];
  EXPECT_EQ(members[0], "- Who are we:");
  EXPECT_EQ(members[2], "  as noted before, this member list is totaly flexible.");
  EXPECT_EQ(members[4], "Handle:          Name:    e-mail:");
  for (size_t n = 6; n < 10; ++n) {
    // Rows 7 to 10 hold the handle at 0, dashes at 14 and 24, the name at 17 and the e-mail at 26.
    // The find check also keeps columns 15 and 16 blank.
    ExpectColumns(members[n], {{14, '-'}, {24, '-'}}, {0, 17, 26});
    EXPECT_EQ(members[n].find_first_not_of(' ', 15), 17u) << members[n];
  }
}

TEST(TopicTextsTest, ReleasesKeepTheirColumns) {
  const Page releases = SplitPages(PageText)[2];
  EXPECT_EQ(releases[0], "Filename.ext Name             / Author       - Style");
  EXPECT_EQ(releases[1], std::string(57, '-'));
  // An archive name fills exactly the first 12 columns.
  const std::regex archive("VRK-[A-Z]{4}\\.ZIP");
  for (size_t n = 2; n < 4; ++n) {
    EXPECT_TRUE(std::regex_match(releases[n].substr(0, 12), archive)) << releases[n];
    ExpectColumns(releases[n], {{30, '/'}, {45, '-'}}, {13, 32, 47});
  }
  EXPECT_TRUE(releases[4].empty());
}

TEST(TopicTextsTest, CreditsHaveTheirLabelsAndContact) {
  const Page credits = SplitPages(PageText)[3];
  EXPECT_EQ(credits[0], std::string(24, ' ') + "Credits");
  EXPECT_EQ(credits[1], std::string(24, ' ') + "-------");
  EXPECT_EQ(credits[3].substr(0, 6), "Code :");
  EXPECT_EQ(credits[4].substr(0, 6), "Logo :");
  EXPECT_EQ(credits[5].substr(0, 6), "Pmode:");
  EXPECT_EQ(credits[7], "This is a beta version of the info page.");
  EXPECT_EQ(credits[8], "Please report any bugs or errors to:");
  // The last line is a label, a colon, a blank and a lower-case address.
  EXPECT_TRUE(
      std::regex_match(credits[9], std::regex("[A-Za-z]+: [a-z]+@example\\.(org|com|net)")));
}

}  // namespace
}  // namespace vrk::test
