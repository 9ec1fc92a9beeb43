// Recognition of hypervisors and container engines from the marks they leave.
#include "collector/virtualisation.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstring>

#include "collector/device_text.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// Names the hypervisor or container engine by trying clues in a fixed order and returning at the
// first that matches, so the order of the checks and of the table rows decides between clues that
// disagree. HypervisorName goes from the hypervisor type through firmware names and the
// processor's signature to the bare flag; ContainerEngineName goes from systemd's record through
// marker files to control groups. Both work only on the clues passed in, while
// CpuidHypervisorVendor asks the processor itself.
bool Contains(const std::optional<std::string>& text, const char* part) {
  return text && text->find(part) != std::string::npos;
}

struct TMark {
  const char* text;
  const char* name;
};

}  // namespace

std::optional<std::string> HypervisorName(const TVirtualisationClues& clues) {
  if (clues.hypervisorType && *clues.hypervisorType == "xen") return std::string("Xen");
  // Firmware names first: they tell QEMU without acceleration, and clouds, apart.
  static const TMark productMarks[] = {{"KVM", "KVM"}, {"VirtualBox", "VirtualBox"}, {"VMware", "VMware"},
                                       {"Virtual Machine", "Hyper-V"}, {"HVM domU", "Xen"},
                                       {"Google Compute Engine", "KVM"}, {"Parallels", "Parallels"}};
  static const TMark vendorMarks[] = {{"QEMU", "QEMU"},   {"VMware", "VMware"},          {"innotek", "VirtualBox"},
                                      {"Xen", "Xen"},     {"Parallels", "Parallels"},    {"Amazon EC2", "KVM"},
                                      {"bhyve", "bhyve"}};
  const bool microsoft = Contains(clues.systemVendor, "Microsoft");
  for (const TMark& mark : productMarks) {
    // "Virtual Machine" is too general a product name to go by alone, so it counts as Hyper-V only
    // with Microsoft as the system vendor.
    if (Contains(clues.productName, mark.text) && (std::strcmp(mark.name, "Hyper-V") != 0 || microsoft)) {
      return std::string(mark.name);
    }
  }
  for (const TMark& mark : vendorMarks) {
    if (!Contains(clues.systemVendor, mark.text) && !Contains(clues.biosVendor, mark.text)) continue;
    // QEMU that the kernel accelerates is KVM.
    if (std::strcmp(mark.name, "QEMU") == 0 && Contains(clues.cpuidVendor, "KVMKVMKVM")) return std::string("KVM");
    return std::string(mark.name);
  }
  static const TMark signatures[] = {{"KVMKVMKVM", "KVM"},      {"Microsoft Hv", "Hyper-V"}, {"VMwareVMware", "VMware"},
                                     {"XenVMMXenVMM", "Xen"},   {"TCGTCGTCGTCG", "QEMU"},     {"VBoxVBoxVBox", "VirtualBox"},
                                     {"bhyve bhyve ", "bhyve"}, {"ACRNACRNACRN", "ACRN"},     {" lrpepyh  vr", "Parallels"}};
  for (const TMark& mark : signatures) {
    // The signature has to begin with the mark, and is compared untrimmed because some marks have
    // blanks at their ends, such as " lrpepyh  vr".
    if (clues.cpuidVendor && clues.cpuidVendor->compare(0, std::strlen(mark.text), mark.text) == 0) {
      return std::string(mark.name);
    }
  }
  // A signature not in the table serves as the name itself; a blank one leaves the decision to the
  // flag.
  if (clues.cpuidVendor && !TrimBlanks(*clues.cpuidVendor).empty()) return SanitizeDeviceText(*clues.cpuidVendor);
  if (clues.hypervisorFlag) return std::string("unnamed hypervisor");
  return std::nullopt;
}

std::optional<std::string> ContainerEngineName(const TContainerClues& clues) {
  static const TMark engines[] = {{"docker", "Docker"}, {"podman", "Podman"}, {"lxc", "LXC"},
                                  {"systemd-nspawn", "systemd-nspawn"}, {"wsl", "WSL"}, {"oci", "OCI"}};
  // Once present, this clue settles the answer: a value outside the table is returned as sanitised
  // text, and the later clues are not looked at.
  if (clues.systemdContainer) {
    for (const TMark& engine : engines) {
      if (*clues.systemdContainer == engine.text) return std::string(engine.name);
    }
    return SanitizeDeviceText(*clues.systemdContainer);
  }
  if (clues.containerEnvironment) return std::string("Podman");
  if (clues.dockerEnvironment) return std::string("Docker");
  // Kubernetes comes first because its groups can also carry an engine's name: a path with both
  // "kubepods" and "/docker" gives "Kubernetes".
  static const TMark groups[] = {{"kubepods", "Kubernetes"}, {"/docker", "Docker"}, {"/lxc", "LXC"},
                                 {"libpod", "Podman"}};
  for (const TMark& group : groups) {
    if (clues.initControlGroups.find(group.text) != std::string::npos) return std::string(group.name);
  }
  return std::nullopt;
}

std::optional<std::string> CpuidHypervisorVendor() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  // Bit 31 of ECX in leaf 1 tells that a hypervisor is present; without it, leaf 0x40000000 holds
  // no signature to read.
  if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & (1u << 31)) == 0) return std::nullopt;
  // __get_cpuid would refuse this leaf, as it lies above the highest basic leaf it checks against,
  // hence the unchecked macro.
  __cpuid(0x40000000, a, b, c, d);
  // The twelve bytes come in the order EBX, ECX, EDX, and the thirteenth stays zero to end the
  // string. A shorter signature padded with zeros ends earlier, so "KVMKVMKVM" comes back as nine
  // characters.
  char vendor[13] = {};
  std::memcpy(vendor, &b, 4);
  std::memcpy(vendor + 4, &c, 4);
  std::memcpy(vendor + 8, &d, 4);
  return std::string(vendor);
#else
  return std::nullopt;
#endif
}

}  // namespace NInventory
