// Hypervisors, container engines and arm processor names recognised from their marks.
#include <gtest/gtest.h>

#include "collector/arm_cpu_names.h"
#include "collector/virtualisation.h"

namespace {

using namespace NInventory;

// Feeds sets of clues to the functions that name a hypervisor, a container engine or an arm
// processor, and compares the names. The clues are passed in as plain values, so no test depends
// on the machine it runs on. The tables settle which clue wins when several are present, what is
// shown for a mark that is not recognised, and when there is no name at all.
TEST(HypervisorTest, NamesTheHypervisorFromItsMarks) {
  const struct {
    const char* name;
    // Filled by position, so the rows depend on the order of the members: the fifth is the CPUID
    // signature and the last the processor's hypervisor flag.
    TVirtualisationClues clues;
    std::optional<std::string> expected;
  } cases[] = {
      {"bare metal", {}, std::nullopt},
      {"bare metal with firmware names", {std::nullopt, "Fixture Servers Inc.", "FS-2200", "Fixture", std::nullopt, false}, std::nullopt},
      {"xen from sysfs", {"xen", std::nullopt, std::nullopt, std::nullopt, std::nullopt, true}, "Xen"},
      {"kvm product", {std::nullopt, "QEMU", "KVM Virtual Machine", std::nullopt, std::nullopt, true}, "KVM"},
      {"qemu without acceleration", {std::nullopt, "QEMU", "Standard PC (Q35 + ICH9, 2009)", "SeaBIOS", std::nullopt, true}, "QEMU"},
      {"qemu accelerated by kvm", {std::nullopt, "QEMU", "Standard PC (i440FX + PIIX, 1996)", std::nullopt, "KVMKVMKVM", true}, "KVM"},
      {"vmware", {std::nullopt, "VMware, Inc.", "VMware7,1", std::nullopt, std::nullopt, true}, "VMware"},
      {"hyper-v", {std::nullopt, "Microsoft Corporation", "Virtual Machine", std::nullopt, std::nullopt, true}, "Hyper-V"},
      {"virtual machine of another vendor", {std::nullopt, "Other Corp", "Virtual Machine", std::nullopt, std::nullopt, false}, std::nullopt},
      {"virtualbox", {std::nullopt, "innotek GmbH", "VirtualBox", std::nullopt, std::nullopt, true}, "VirtualBox"},
      {"amazon", {std::nullopt, "Amazon EC2", "m6i.large", std::nullopt, std::nullopt, true}, "KVM"},
      {"cpuid only", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "Microsoft Hv", true}, "Hyper-V"},
      {"unknown signature", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "NewHyper\x01", true}, "NewHyper\\x01"},
      {"flag alone", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true}, "unnamed hypervisor"},
  };
  // QEMU as vendor gives "QEMU" unless the product or the signature points to KVM. The product
  // "Virtual Machine" means Hyper-V only beside Microsoft as vendor. An unknown signature is shown
  // with its control bytes escaped, and the bare flag still gives "unnamed hypervisor".
  for (const auto& c : cases) EXPECT_EQ(HypervisorName(c.clues), c.expected) << c.name;
}

TEST(ContainerEngineTest, NamesTheEngineFromItsMarks) {
  const struct {
    const char* name;
    // By position: the engine systemd names, the marks of the Docker and Podman environment files,
    // and the control group text.
    TContainerClues clues;
    std::optional<std::string> expected;
  } cases[] = {
      {"no container", {std::nullopt, false, false, "0::/init.scope\n"}, std::nullopt},
      {"systemd says podman", {"podman", false, false, ""}, "Podman"},
      {"systemd says nspawn", {"systemd-nspawn", false, false, ""}, "systemd-nspawn"},
      {"systemd names another", {"runc\x1b", false, false, ""}, "runc\\x1B"},
      {"docker environment file", {std::nullopt, true, false, ""}, "Docker"},
      {"podman environment file", {std::nullopt, true, true, ""}, "Podman"},
      {"docker control group", {std::nullopt, false, false, "12:cpu:/docker/0123abcd\n"}, "Docker"},
      {"kubernetes control group", {std::nullopt, false, false, "0::/kubepods/besteffort/pod1\n"}, "Kubernetes"},
      {"lxc control group", {std::nullopt, false, false, "0::/lxc/web01\n"}, "LXC"},
  };
  // With both file marks set the answer is Podman. A name from systemd that is not recognised is
  // passed on, escaped, and a control group such as /init.scope means no container.
  for (const auto& c : cases) EXPECT_EQ(ContainerEngineName(c.clues), c.expected) << c.name;
}

TEST(ArmProcessorNameTest, IsNeverBlankWhenAnImplementerIsGiven) {
  const struct {
    // One declaration makes all three members optional strings; each row fills them in this order.
    std::optional<std::string> implementer, part, expected;
  } cases[] = {
      {"0x41", "0xd0c", "ARM Neoverse-N1"},
      {"0x41", "0xd08", "ARM Cortex-A72"},
      {"0x61", "0x023", "Apple M1 Firestorm"},
      {"0xc0", "0xac3", "Ampere Ampere-1"},
      {"0x41", "0xd99", "ARM part 0xd99"},
      {"0x41", std::nullopt, "ARM"},
      {"0x99", "0x001", "implementer 0x99 part 0x001"},
      {"bad\x1b", "0x001", "implementer bad\\x1B part 0x001"},
      {std::nullopt, "0xd0c", std::nullopt},
  };
  // What is unknown is shown by its number: a known implementer with an unknown part gives "ARM
  // part 0xd99", an unknown one "implementer 0x99 part 0x001". Without an implementer the part
  // alone gives no name.
  for (const auto& c : cases) {
    EXPECT_EQ(ArmProcessorName(c.implementer, c.part), c.expected)
        << c.implementer.value_or("-") << " " << c.part.value_or("-");
  }
  // The lookup itself returns nothing for an unlisted number; the "implementer ..." wording
  // belongs to ArmProcessorName.
  EXPECT_EQ(ArmImplementerName("0x48"), "HiSilicon");
  EXPECT_EQ(ArmImplementerName("0x00"), std::nullopt);
}

}  // namespace
