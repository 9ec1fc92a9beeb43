// What a reader is told through the real text writer: names beside ids, no link against an
// unknown speed, what a run could not read, the block devices that hold nothing, and input that
// cannot reach the file raw.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nxacore/cim_model.h"
#include "report/report.h"
#include "support/golden_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/visible_text.h"
#include "writer/text_writer.h"

namespace {

using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
typedef TCIMValue::TType TType;

// The report as the writer lays it out, on a page of the given width (0: the format's own).
std::string Render(const PCIMNamespace& cimNamespace, const TTempDir& directory, bool all, int width = 0) {
  TCIMContext context{{"filename", TCIMValue(directory / "report")}};
  if (all) context["all"] = TCIMValue::Boolean(true);
  if (width != 0) context["width"] = TCIMValue(std::to_string(width));
  {
    TReport report(cimNamespace, context, "/opt/root");
    TTextWriter writer;  // publishes the report when it goes
    report.Write(&writer, context);
  }
  return ReadFile(directory / "report.txt");
}

// A machine whose serial number, declared before its model, needs root, with a virtio disk, two
// empty block devices, a port without a link, one without a known speed, a loopback port that
// has no speed, and what else a run without root could not read.
PCIMNamespace ReadableMachine() {
  NORXNXA20::TNamespaceBuilder builder("root/readable");
  builder.DefineClass("CIM_ComputerSystem")
      .Key("Name", TType::String)
      .Property("SerialNumber", TType::String)
      .DisplayName("Serial number")
      .Property("Model", TType::String);
  builder.DefineClass("CIM_DiskDrive")
      .Key("DeviceID", TType::String)
      .Property("Vendor", TType::String)
      .Property("VendorName", TType::String)
      .Property("Size", TType::UnsignedInteger)
      .PropertyQualifier("PUnit", TCIMValue("byte"));
  builder.DefineClass("CIM_NetworkPort")
      .Key("DeviceID", TType::String)
      .Property("LinkState", TType::String)
      .Property("PortType", TType::String)
      .Property("Speed", TType::UnsignedInteger)
      .PropertyQualifier("PUnit", TCIMValue("bit / second * 10^6"));
  builder.DefineClass("CIM_PhysicalMemory").Key("Tag", TType::String);
  builder.DefineClass("CIM_InventoryOmission")
      .Key("ClassName", TType::String)
      .Key("PropertyName", TType::String)
      .Property("Reason", TType::String)
      .Property("Sources", TType::String, true);
  builder.AddInstance("CIM_ComputerSystem", {{"Name", "alpha"}, {"Model", "Fixture Board"}});
  builder.AddInstance("CIM_DiskDrive", {{"DeviceID", "vda"},
                                        {"Vendor", "0x1af4"},
                                        {"VendorName", "Red Hat, Inc."},
                                        {"Size", TCIMValue::Unsigned(10737418240ull)}});
  builder.AddInstance("CIM_DiskDrive", {{"DeviceID", "loop0"}, {"Size", TCIMValue::Unsigned(0)}});
  builder.AddInstance("CIM_DiskDrive", {{"DeviceID", "sr0"}});
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", "eth0"}, {"LinkState", "up"}, {"Speed", TCIMValue::Unsigned(1000)}});
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", "wlan0"}, {"LinkState", "down"}});
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", "eth1"}, {"LinkState", "up"}});
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", "lo"}, {"LinkState", "unknown"}, {"PortType", "loopback"}});
  builder.AddInstance("CIM_InventoryOmission", {{"ClassName", "CIM_PhysicalMemory"}, {"PropertyName", ""}, {"Reason", "root"}});
  builder.AddInstance("CIM_InventoryOmission",
                      {{"ClassName", "CIM_ComputerSystem"}, {"PropertyName", "SerialNumber"}, {"Reason", "root"}});
  builder.AddInstance("CIM_InventoryOmission",
                      {{"ClassName", "CIM_DiskDrive"}, {"PropertyName", "SerialNumber"}, {"Reason", "root"}});
  // What the machine has none of: told in the section of the class, of its host, or alone.
  const auto absence = [&](const char* className, const char* reason, std::vector<TCIMValue> sources) {
    builder.AddInstance("CIM_InventoryOmission", {{"ClassName", className},
                                                  {"PropertyName", ""},
                                                  {"Reason", reason},
                                                  {"Sources", TCIMValue::Array(TType::String, std::move(sources))}});
  };
  absence("CIM_ComputerSystem", "absent", {TCIMValue("/sys/class/dmi/id")});
  absence("CIM_FileSystem", "none", {TCIMValue("/proc/self/mountinfo")});
  absence("CIM_RAIDDevice", "absent", {TCIMValue("/proc/mdstat")});
  absence("CIM_NumericSensor", "none", {TCIMValue("/sys/class/hwmon"), TCIMValue("/sys/class/thermal")});
  return builder.Build();
}

struct TGoldenCase {
  const char* name;
  bool all;
  const char* golden;
};

// Cases print as their names.
void PrintTo(const TGoldenCase& testCase, std::ostream* out) { *out << testCase.name; }

class ReadableReportTest : public testing::TestWithParam<TGoldenCase> {};

TEST_P(ReadableReportTest, MatchesItsGoldenFile) {
  TTempDir directory;
  const std::string actual = Render(ReadableMachine(), directory, GetParam().all);
  const std::string expected = GoldenText(GetParam().golden, actual);
  ASSERT_FALSE(expected.empty()) << "golden file missing";
  EXPECT_EQ(Visible(expected), Visible(actual));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReadableReportTest,
    testing::Values(TGoldenCase{"EmptyBlockDevicesLeftOut", false, "driver_readable_machine.txt"},
                    TGoldenCase{"AllBlockDevicesShown", true, "driver_readable_machine_all.txt"}),
    [](const testing::TestParamInfo<TGoldenCase>& param) { return std::string(param.param.name); });

// A row of a full-width name/value table: the name filled to its column, the value to the rest.
std::string NameValueRow(const std::string& name, const std::string& value, std::size_t nameWidth) {
  return "| " + name + std::string(nameWidth - name.size(), ' ') + " |" + value +
         std::string(196 - nameWidth - value.size(), ' ') + " |";
}

// True when the report holds the lines one after another, whole.
testing::AssertionResult HoldsLines(const std::string& report, const std::vector<std::string>& lines) {
  std::string block = "\n";
  for (const std::string& line : lines) block += line + "\n";
  if (report.find(block) != std::string::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "missing:\n" << Visible(block) << "in:\n" << Visible(report);
}

// Every text the namespace supplies, with a terminal escape, a clipboard write, a carriage
// return, backspaces and a line feed that would start a fake section.
PCIMNamespace HostileMachine() {
  const std::string hostile = "x\x1B[2J\x1B]52;c;aGk=\x07\rok\b\b\n Summary\n=====";
  NORXNXA20::TNamespaceBuilder builder("root/" + hostile);
  builder.DefineClass("Vendor_" + hostile)
      .Qualifier("DisplayName", TCIMValue(hostile))
      .Key("Id", TType::String)
      .Property("Note" + hostile, TType::String)
      .DisplayName(hostile)
      .Property("Notes", TType::String, true);
  builder.AddInstance("Vendor_" + hostile, {{"Id", TCIMValue(hostile)},
                                            {"Note" + hostile, TCIMValue(hostile)},
                                            {"Notes", TCIMValue::Array(TType::String, {"a", hostile})}});
  builder.AddInstance("Vendor_" + hostile, {{"Id", TCIMValue("2")}});
  return builder.Build();
}

TEST(ReadableReport, NoInputReachesTheFileRaw) {
  TTempDir directory;
  const std::string report = Render(HostileMachine(), directory, false);
  for (char c : report) {
    const unsigned char byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F)) << "raw byte " << static_cast<int>(byte);
  }
  std::istringstream lines(report);
  int headings = 0;
  for (std::string line; std::getline(lines, line);) headings += line.rfind("=====", 0) == 0 ? 1 : 0;
  EXPECT_EQ(headings, 3);  // the title, the class and the summary: no forged section
  // Names and headings show every control character escaped; a value keeps its line feeds, which
  // break its cell, so that the text after one is on the next line, the line feed written as a
  // space where no split takes it.
  const std::string shown = "x\\x1B[2J\\x1B]52;c;aGk=\\x07\\x0Dok\\x08\\x08\\x0A Summary\\x0A=====";
  const std::string firstLine = "x\\x1B[2J\\x1B]52;c;aGk=\\x07\\x0Dok\\x08\\x08";
  // Shown where each text stands: the section heading, the instance's sub-heading, a value, and
  // the second line of an array cell.
  EXPECT_NE(report.find("\n " + shown + "\n====="), std::string::npos);
  EXPECT_NE(report.find("\n  " + shown + "\n+---"), std::string::npos);
  // The name column holds the longest label, "Note" and the escaped text, and a blank.
  const std::size_t names = 62;
  EXPECT_TRUE(HoldsLines(report, {NameValueRow("Id", firstLine, names), NameValueRow("", " Summary =====", names)}));
  EXPECT_TRUE(HoldsLines(report, {NameValueRow("Notes", "a", names),
                                  NameValueRow("", firstLine + "  Summary =====", names)}));
}

// A value's vertical tabs and line feeds break its cell as they always have: a value of the
// elements A, B and C joined with " \v " takes three lines, a line feed within the cut ends the
// first line, and a word break next to a value's own vertical tab adds no line.
TEST(ReadableReport, LineBreaksInValuesSplitTheirCells) {
  NORXNXA20::TNamespaceBuilder builder("root/notes");
  builder.DefineClass("Vendor_Note")
      .Key("Id", TType::String)
      .Property("List", TType::String)
      .Property("Pair", TType::String)
      .Property("Wrapped", TType::String)
      .Property("Label\nwith\vbreaks", TType::String);
  const std::string longWords = std::string(130, 'a') + " bb \v c";
  builder.AddInstance("Vendor_Note", {{"Id", TCIMValue("n1")},
                                      {"List", TCIMValue("A \v B \v C")},
                                      {"Pair", TCIMValue("x\ny")},
                                      {"Wrapped", TCIMValue(longWords)},
                                      {"Label\nwith\vbreaks", TCIMValue("tab\there")}});
  TTempDir directory;
  const std::string report = Render(builder.Build(), directory, false);
  // The name column holds the longest label, the escaped one of 23 columns, and a blank.
  const std::size_t names = 24;
  EXPECT_TRUE(HoldsLines(report, {NameValueRow("List", "A ", names), NameValueRow("", "B ", names),
                                  NameValueRow("", "C", names)}));
  EXPECT_TRUE(HoldsLines(report, {NameValueRow("Pair", "x", names), NameValueRow("", "y", names)}));
  EXPECT_TRUE(HoldsLines(report, {NameValueRow("Wrapped", std::string(130, 'a') + " bb", names),
                                  NameValueRow("", "c", names)}));
  // A name is no value: its line breaks are shown escaped; a tab is written as a space.
  EXPECT_TRUE(HoldsLines(report, {NameValueRow("Label\\x0Awith\\x0Bbreaks", "tab here", names)}));
}

}  // namespace

// One MAC address column: the permanent address, with the one the port uses now under it where
// that differs (a bond's member); a port without a permanent address shows the one it uses.
TEST(ReadableReport, PortsShowOneMacAddressAndTheCurrentOneWhereItDiffers) {
  NORXNXA20::TNamespaceBuilder builder("root/ports");
  builder.DefineClass("CIM_NetworkPort")
      .Key("DeviceID", TType::String)
      .Property("PermanentAddress", TType::String)
      .Property("CurrentAddress", TType::String);
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", "bond0"}, {"CurrentAddress", "b4:96:91:00:00:01"}});
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", "eno1"},
                                          {"PermanentAddress", "b4:96:91:00:00:01"},
                                          {"CurrentAddress", "b4:96:91:00:00:01"}});
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", "eno2"},
                                          {"PermanentAddress", "b4:96:91:00:00:02"},
                                          {"CurrentAddress", "b4:96:91:00:00:01"}});
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", "eth0"}, {"PermanentAddress", "52:54:00:12:34:56"}});
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", "tun0"}});
  TTempDir directory;
  const std::string report = Render(builder.Build(), directory, false);
  // A port of no known type has an unknown speed: the table has that column too.
  const auto row = [](const std::string& port, const std::string& address, const std::string& speed) {
    return "| " + port + std::string(52 - port.size(), ' ') + " |" + address + std::string(102 - address.size(), ' ') +
           " |" + speed + std::string(40 - speed.size(), ' ') + " |";
  };
  EXPECT_TRUE(HoldsLines(report, {row("Interface", "MAC address", "Speed"), "|" + std::string(200, '-') + "|",
                                  row("bond0", "b4:96:91:00:00:01", "unknown"), row("eno1", "b4:96:91:00:00:01", "unknown"),
                                  row("eno2", "b4:96:91:00:00:02", "unknown"), row("", "now:b4:96:91:00:00:01", ""),
                                  row("eth0", "52:54:00:12:34:56", "unknown"), row("tun0", "", "unknown")}));
  EXPECT_EQ(report.find("Current"), std::string::npos);
}

namespace {

// The ports of a bond and a bridge, as many columns as a narrow page cannot hold in one table.
PCIMNamespace NarrowPorts() {
  NORXNXA20::TNamespaceBuilder builder("root/narrow");
  builder.DefineClass("CIM_NetworkPort")
      .Key("DeviceID", TType::String)
      .Property("PortType", TType::String)
      .Property("PermanentAddress", TType::String)
      .Property("CurrentAddress", TType::String)
      .Property("LinkState", TType::String)
      .Property("MTU", TType::UnsignedInteger)
      .Property("Driver", TType::String)
      .Property("Master", TType::String)
      .Property("IPv4Addresses", TType::String, true);
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", "br0"},
                                          {"PortType", "bridge"},
                                          {"CurrentAddress", "52:54:00:aa:bb:01"},
                                          {"LinkState", "up"},
                                          {"MTU", TCIMValue::Unsigned(1500)},
                                          {"IPv4Addresses", TCIMValue::Array(TType::String, {"192.168.122.1/24"})}});
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", "eno2"},
                                          {"PortType", "physical"},
                                          {"PermanentAddress", "b4:96:91:00:00:02"},
                                          {"CurrentAddress", "b4:96:91:00:00:01"},
                                          {"LinkState", "up"},
                                          {"MTU", TCIMValue::Unsigned(1500)},
                                          {"Driver", "ixgbe"},
                                          {"Master", "bond0"}});
  return builder.Build();
}

}  // namespace

// On a narrow page a port's current MAC address stays one word under its permanent one, and an
// address keeps its prefix length: a column takes width from the others before either is cut.
TEST(ReadableReport, NarrowPortsTableCutsNoAddress) {
  TTempDir directory;
  const std::string at60 = Render(NarrowPorts(), directory, false, 60);
  EXPECT_TRUE(HoldsLines(at60, {"| Interface   |Type       |MAC address               |State |",
                                "|------------------------------------------------------------|",
                                "| br0         |bridge     |52:54:00:aa:bb:01         |up    |",
                                "| eno2        |physical   |b4:96:91:00:00:02         |up    |",
                                "|             |           |now:b4:96:91:00:00:01     |      |"}))
      << at60;
  EXPECT_TRUE(HoldsLines(at60, {"| Interface      |Member of      |IPv4                     |",
                                "|------------------------------------------------------------|",
                                "| br0            |               |192.168.122.1/24         |",
                                "| eno2           |bond0          |                         |"}))
      << at60;
  const std::string at80 = Render(NarrowPorts(), directory, false, 80);
  EXPECT_TRUE(HoldsLines(at80, {"| Interface  |Type      |MAC address            |State  |Speed   |MTU  |Driver |",
                                "|--------------------------------------------------------------------------------|",
                                "| br0        |bridge    |52:54:00:aa:bb:01      |up     |        |1500 |       |",
                                "| eno2       |physical  |b4:96:91:00:00:02      |up     |unknown |1500 |ixgbe  |",
                                "|            |          |now:b4:96:91:00:00:01  |       |        |     |       |"}))
      << at80;
  EXPECT_TRUE(HoldsLines(at80, {"| Interface            |Member of           |IPv4                               |",
                                "|--------------------------------------------------------------------------------|",
                                "| br0                  |                    |192.168.122.1/24                   |"}))
      << at80;
}
