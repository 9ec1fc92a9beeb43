// Escaping of device strings: everything but printable, well-formed UTF-8 becomes "\xNN".
#include "collector/device_text.h"

#include "text_rules/terminal_text.h"

namespace NInventory {

std::string SanitizeDeviceText(const std::string& raw) {
  // The format controls stay, as in any other namespace text: the report and the terminal
  // escape them where they are shown.
  NCoreText::TEscapeRule rule = NCoreText::TerminalRule();
  rule.keepFormatControls = true;
  return NCoreText::EscapedText(raw, rule);
}

}  // namespace NInventory
