#pragma once

#include <cstdint>
#include <span>

#include "common/result.h"
#include "io/input_file.h"

namespace vrk::nfo {

// The text of an SVG, unpacked: far above any drawing a logo is made from.
inline constexpr Input SvgInput{"an SVG", uint64_t{16} << 20};

// Whether an SVG holds only its own drawing. librsvg, which draws it, would otherwise read the
// pictures it embeds or links (through readers that are not the allowed ones, and past the pixel
// limit), the files it refers to and the style sheets it imports. Refused, saying what and on
// which line:
// - more than SvgInput.maxBytes, XML that is not well-formed, an external entity;
// - an <image>, <feImage> or XInclude element;
// - an href, on any element but <a>, that is not to a part of the same document ('#id');
// - in a <style> or an attribute (librsvg reads those of no namespace as styles), a url() that is
//   not to such a part or an @import; in those of no namespace and a <style>, a CSS escape,
//   which could spell either;
// - a style sheet named by <?xml-stylesheet?>.
// Entities are substituted before anything is looked at, so nothing hides behind one; libxml2's
// own bounds on what entities expand to hold.
Status CheckSvg(std::span<const uint8_t> svg);

}  // namespace vrk::nfo
