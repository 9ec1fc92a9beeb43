// Machines for the fleet tests and benchmarks: the fixture tree's namespace under other names and figures.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "namespace_model/namespace_file.h"
#include "collector/inventory.h"

namespace NFleetFixture {

// The namespace file text of the machine the fixture tree describes.
inline std::string FixtureNamespaceText() {
  const std::string root = std::string(CIMREPORT_SOURCE_DIR) + "/tests/fixtures/sysroot";
  return NCimreport::FormatNamespaceText(*NInventory::CollectInventory(NInventory::FixtureRoots(root)));
}

// What tells one generated machine from the fixture's.
struct TMachineFigures {
  std::string hostName;
  std::string model;
  std::uint64_t memoryBytes;
  std::uint64_t firstDiskBytes;
};

// The fixture's namespace text with another host name, model, memory and first disk.
inline std::string MachineVariant(std::string text, const TMachineFigures& figures) {
  auto replace = [&text](const std::string& from, const std::string& to) {
    const std::string::size_type at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("the fixture namespace has no " + from);
    text.replace(at, from.size(), to);
  };
  replace("\"Name\": \"fixture-host\"", "\"Name\": \"" + figures.hostName + "\"");
  replace("\"Model\": \"FX-1000\"", "\"Model\": \"" + figures.model + "\"");
  replace("\"TotalBytes\": 16705974272", "\"TotalBytes\": " + std::to_string(figures.memoryBytes));
  replace("\"Size\": 512110190592", "\"Size\": " + std::to_string(figures.firstDiskBytes));
  return text;
}

}  // namespace NFleetFixture
