// Escaping of device strings: everything but printable, well-formed UTF-8 becomes "\xNN".
#include "collector/device_text.h"

#include "text_rules/terminal_text.h"

namespace NInventory {

std::string SanitizeDeviceText(const std::string& raw) {
  NCoreText::TEscapeRule rule;
  rule.escapeBackslash = true;
  return NCoreText::EscapedText(raw, rule);
}

}  // namespace NInventory
