// Fuzz target: the export's JSON strings and records from any bytes. Every record is one line of
// valid JSON that reads back as what it was given, each byte that starts no well-formed UTF-8
// character read back as U+FFFD.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "json_export/json_record.h"
#include "tests/fuzz/utf8_reference.h"

namespace {

[[noreturn]] void Fail(const char* what, std::size_t size) {
  std::fprintf(stderr, "json export fault: %s (input of %zu bytes)\n", what, size);
  std::abort();
}

// The text as a JSON reader should read it back: invalid bytes replaced one by one.
std::string Replaced(const std::string& text) {
  std::string read;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = NFuzzUtf8::CharacterLength(text, at);
    if (length == 1 && static_cast<unsigned char>(text[at]) > 0x7F) {
      read += "\xEF\xBF\xBD";
    } else {
      read.append(text, at, length);
    }
    at += length;
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The input is cut at its NUL bytes into the record's texts: section, a column's name, its
  // shown value, its raw string.
  std::string parts[4];
  std::size_t part = 0;
  for (const char c : input) {
    if (c == '\0' && part < 3) {
      ++part;
    } else {
      parts[part] += c;
    }
  }
  TJsonRecord record;
  record.section = parts[0];
  record.table = 1;
  record.columns.push_back({parts[1], parts[2], NORXNXA20::TCIMValue::String(parts[3])});
  record.columns.push_back({parts[1], parts[3], std::nullopt});
  const std::string line = record.Line();
  if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) Fail("not one line", size);
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(line);
  } catch (const nlohmann::json::exception&) {
    Fail("not valid JSON", size);
  }
  const std::string name = Replaced(parts[1]);
  // A column of the name taken already is told apart; the replaced names may meet only then.
  const std::string second = name + " (2)";
  if (parsed.at("section") != Replaced(parts[0])) Fail("section read back otherwise", size);
  if (parsed.at("columns").size() != 2) Fail("a column lost", size);
  if (parsed.at("columns").at(name) != Replaced(parts[2])) Fail("shown value read back otherwise", size);
  if (parsed.at("columns").at(second) != Replaced(parts[3])) Fail("second column read back otherwise", size);
  if (parsed.at("raw").at(name) != Replaced(parts[3])) Fail("raw value read back otherwise", size);
  return 0;
}
