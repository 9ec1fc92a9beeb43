// The machine at a glance: what a person asks of a machine first, each on one line of the first
// table of its report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/cim_objects.h"

namespace NMachineGlance {

struct TRow {
  std::string label;
  std::vector<std::string> lines;  // a line per array, per interface; one for most rows
};

// The rows that the namespace has something for, in this order: computer, manufacturer, model,
// serial number; operating system, kernel, uptime; processors ("2 × NAME; 8 cores, 16 threads in
// all");
// memory ("80 GiB in 2 of 3 slots", else the kernel's total); storage ("2 × 480 GB SSD, 1 × 215 GB
// virtual", disks in decimal units); RAID, one line per array; the addresses of the interfaces
// that are up, one line per interface; virtualisation and container. Block devices that hold
// nothing are no disks here.
std::vector<TRow> Rows(const NORXNXA20::PCIMNamespace& cimNamespace);

// The machine's memory as its glance counts it: the modules installed when the firmware tells
// them, else the kernel's total; 0 when neither is known.
std::uint64_t MemoryBytes(const NORXNXA20::PCIMNamespace& cimNamespace);

}  // namespace NMachineGlance
