// Escaping of device strings: everything but printable, well-formed UTF-8 becomes "\xNN".
#include "platform/inventory/device_text.h"

#include "platform/nxacore/terminal_text.h"

namespace NInventory {

std::string SanitizeDeviceText(const std::string& raw) {
  NCoreText::TEscapeRule rule;
  rule.escapeBackslash = true;
  return NCoreText::EscapedText(raw, rule);
}

}  // namespace NInventory
