#include "picture/svg_check.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vrk::nfo {
namespace {

constexpr char Rule[] =
    "an SVG may hold only its own drawing: no <image>, <feImage> or XInclude, no href or url() but "
    "to its own parts ('#id'), no @import, CSS escape or external entity";

constexpr size_t MaxShown = 60;  // of a value quoted in a message

// The external entity libxml2 was asked for last, which the loader below refused.
std::optional<std::string> refusedEntity;

// libxml2's loader of external entities for the whole run: it loads none, for the check below
// and for librsvg alike.
xmlParserInputPtr LoadNoEntity(const char* url, const char*, xmlParserCtxtPtr) {
  refusedEntity = url != nullptr ? url : "";
  return nullptr;
}

std::string Shown(std::string_view text) {
  if (text.size() <= MaxShown) return std::string(text);
  return std::string(text.substr(0, MaxShown)) + "...";
}

std::string_view Text(const xmlChar* text) {
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// A name without its prefix: libxml2 keeps one whose namespace is not declared.
std::string_view LocalName(const xmlChar* name) {
  const std::string_view text = Text(name);
  const size_t colon = text.rfind(':');
  return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

bool HasPrefix(const xmlAttr* attribute) {
  return attribute->ns != nullptr || Text(attribute->name).find(':') != std::string_view::npos;
}

// A string libxml2 made, freed with it.
struct XmlString {
  explicit XmlString(xmlChar* text) : text(text) {}
  XmlString(const XmlString&) = delete;
  XmlString& operator=(const XmlString&) = delete;
  ~XmlString() { xmlFree(text); }
  std::string_view view() const { return Text(text); }
  xmlChar* text;
};

// Why CSS text is refused, or nothing. A backslash counts where librsvg reads CSS (`escapes`):
// an attribute of another namespace, which it does not read, may hold a Windows path.
std::optional<std::string> CssProblem(std::string_view css, bool escapes) {
  if (escapes && css.find('\\') != std::string_view::npos) return "a CSS escape (a backslash)";
  std::string lower(css);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.find("@import") != std::string::npos) return "@import";
  for (size_t at = lower.find("url("); at != std::string::npos; at = lower.find("url(", at + 1)) {
    const size_t target = lower.find_first_not_of(" \t\r\n\f\"'", at + 4);
    if (target == std::string::npos || lower[target] != '#') {
      return Shown(css.substr(at, css.find(')', at) - at + 1));
    }
  }
  return std::nullopt;
}

// " (line 3)", or where a node came from an entity, which has no line of its own, that.
std::string Line(const xmlNode* node) {
  const long line = xmlGetLineNo(node);
  return line > 0 ? " (line " + std::to_string(line) + ")" : " (from an entity)";
}

// "xlink:href", as the SVG spells it.
std::string QualifiedName(const xmlChar* name, const xmlNs* ns) {
  if (ns == nullptr || ns->prefix == nullptr) return std::string(Text(name));
  return std::string(Text(ns->prefix)) + ":" + std::string(Text(name));
}

// "<xi:include> (line 3)"
std::string Where(const xmlNode* node) {
  return "<" + QualifiedName(node->name, node->ns) + ">" + Line(node);
}

Status Refused(const std::string& what) {
  return Error{what + " is refused: " + Rule};
}

Status CheckAttribute(const xmlNode* element, const xmlAttr* attribute) {
  const XmlString value(xmlNodeListGetString(element->doc, attribute->children, 1));
  const std::string name = QualifiedName(attribute->name, attribute->ns);
  if (LocalName(attribute->name) == "href" && LocalName(element->name) != "a" &&
      !value.view().starts_with('#')) {
    return Refused(name + "=\"" + Shown(value.view()) + "\" on " + Where(element));
  }
  if (const auto problem = CssProblem(value.view(), !HasPrefix(attribute))) {
    return Refused(*problem + " in " + name + " on " + Where(element));
  }
  return {};
}

Status CheckElement(const xmlNode* element) {
  const std::string_view name = LocalName(element->name);
  if (name == "image" || name == "feImage" || name == "include") {
    return Refused("the element " + Where(element));
  }
  for (const xmlAttr* attribute = element->properties; attribute != nullptr;
       attribute = attribute->next) {
    if (const Status checked = CheckAttribute(element, attribute); !checked.ok()) return checked;
  }
  if (name == "style") {
    const XmlString css(xmlNodeGetContent(element));
    if (const auto problem = CssProblem(css.view(), true)) {
      return Refused(*problem + " in " + Where(element));
    }
  }
  return {};
}

// The nodes from `first` on, and all they hold.
Status CheckNodes(const xmlNode* first) {
  for (const xmlNode* node = first; node != nullptr; node = node->next) {
    if (node->type == XML_PI_NODE && Text(node->name) == "xml-stylesheet") {
      return Refused("the style sheet of <?xml-stylesheet?>" + Line(node));
    }
    if (node->type == XML_ENTITY_REF_NODE) {
      return Refused("the entity &" + std::string(Text(node->name)) + ";");
    }
    if (node->type != XML_ELEMENT_NODE) continue;
    if (const Status checked = CheckElement(node); !checked.ok()) return checked;
    if (const Status checked = CheckNodes(node->children); !checked.ok()) return checked;
  }
  return {};
}

// libxml2's reason for failing, with its line.
std::string ParseError(const xmlParserCtxt& context) {
  std::string message(Text(reinterpret_cast<const xmlChar*>(context.lastError.message)));
  while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) {
    message.pop_back();
  }
  if (message.empty()) message = "libxml2 gives no reason";
  return "its XML is not well-formed: line " + std::to_string(context.lastError.line) + ": " +
         message;
}

}  // namespace

Status CheckSvg(std::span<const uint8_t> svg) {
  if (svg.size() > SvgInput.maxBytes) {
    return Error{"it is larger than the " + CapText(SvgInput.maxBytes) + " " + SvgInput.what +
                 " may be"};
  }
  static const bool loaderSet = [] {
    xmlSetExternalEntityLoader(LoadNoEntity);
    return true;
  }();
  static_cast<void>(loaderSet);
  refusedEntity.reset();
  const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(),
                                                                             xmlFreeParserCtxt);
  if (!context) return Error{"cannot start libxml2"};
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
      xmlCtxtReadMemory(
          context.get(), reinterpret_cast<const char*>(svg.data()), static_cast<int>(svg.size()),
          nullptr, nullptr,
          XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (refusedEntity) return Refused("the external entity '" + Shown(*refusedEntity) + "'");
  if (!document || context->wellFormed == 0) return Error{ParseError(*context)};
  return CheckNodes(document->children);
}

}  // namespace vrk::nfo
