// Whether the machine is a virtual machine or a container, and whose.
#pragma once

#include <optional>
#include <string>

#include "collector/inventory_api.h"

namespace NInventory {

struct TVirtualisationClues {
  std::optional<std::string> hypervisorType;  // /sys/hypervisor/type
  std::optional<std::string> systemVendor, productName, biosVendor;  // DMI
  std::optional<std::string> cpuidVendor;  // the processor's hypervisor signature, "KVMKVMKVM"
  bool hypervisorFlag = false;  // cpuinfo's "hypervisor" flag
};

// The hypervisor's name ("KVM", "Xen", "VMware", "Hyper-V", ...), "unnamed hypervisor" when only
// the flag tells of one; nothing on bare metal.
INVENTORY_API std::optional<std::string> HypervisorName(const TVirtualisationClues& clues);

struct TContainerClues {
  std::optional<std::string> systemdContainer;  // /run/systemd/container
  bool dockerEnvironment = false;  // /.dockerenv
  bool containerEnvironment = false;  // /run/.containerenv
  std::string initControlGroups;  // /proc/1/cgroup
};

// The container engine ("Docker", "Podman", "LXC", "Kubernetes", "systemd-nspawn", ...); nothing
// outside a container.
INVENTORY_API std::optional<std::string> ContainerEngineName(const TContainerClues& clues);

// The processor's hypervisor signature on the machine this runs on (x86 only).
std::optional<std::string> CpuidHypervisorVendor();

}  // namespace NInventory
