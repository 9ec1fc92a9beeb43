// The golden files of the tests, in tests/golden/ of the source tree. A run with
// CIMREPORT_UPDATE_GOLDEN=1 in its environment first writes each text it checks as its golden
// file, so a change meant to alter the reports updates them all at once; git diff then shows
// what changed, to be read line by line before it is committed.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The golden text of the file name; actual is the text the test is about to compare with it.
inline std::string GoldenText(const std::string& name, const std::string& actual) {
  const std::string path = std::string(CIMREPORT_SOURCE_DIR) + "/tests/golden/" + name;
  const char* update = std::getenv("CIMREPORT_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") std::ofstream(path, std::ios::binary) << actual;
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}
