#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "common/result.h"
#include "infoscreen/screen_layout.h"
#include "infoscreen/text_panel.h"

namespace vrk::nfo {

using Rgb = std::array<uint8_t, 3>;

// A palette entry that colours part of the screen besides the logo.
struct Role {
  uint8_t index;
  const char* name;
};

inline constexpr std::array<Role, 7> Roles = {{
    {ScreenBackground, "background"},
    {TextColour, "text"},
    {PanelBackground, "panel"},
    {MenuFace, "menu"},
    {MenuHighlight, "highlighted entry"},
    {HelpBar, "help bar"},
    {TitleColour, "title"},
}};

// The colour of each role, in the order of Roles.
using RoleColours = std::array<Rgb, Roles.size()>;

// The default logo's: a deep blue night with light text and a golden title.
inline constexpr RoleColours DefaultRoleColours = {{
    {8, 6, 26},
    {236, 236, 250},
    {34, 38, 88},
    {44, 78, 128},
    {200, 70, 30},
    {64, 36, 104},
    {255, 206, 70},
}};

const Rgb& RoleColour(const RoleColours& colours, uint8_t index);
bool IsRole(uint8_t index);

// A colours file: one "INDEX #RRGGBB" line for each role it changes (the others keep the default
// logo's colour); blank lines and lines that start with '#' are left alone.
Result<RoleColours> ParseRoleColours(std::string_view text);
Result<RoleColours> ReadRoleColours(const std::filesystem::path& path);

}  // namespace vrk::nfo
