// A property value as the report shows it: in its unit, datetimes in UTC, booleans as yes and no,
// names beside ids, a port's MAC address as it is now ("now:...") under its permanent one,
// control characters escaped; one paragraph per array element.
#include "platform/report/value_text.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>

#include "inventory_report/cim_datetime_text.h"
#include "text_rules/control_escape.h"
#include "inventory_report/value_units.h"

namespace NValueText {

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMPropertyDecl;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
using NValueUnits::TUnit;

// Units of the inventory's sized and timed properties, for a namespace whose declarations carry
// no "PUnit" qualifier (one saved before they did). A declaration's qualifier always wins.
struct TFallbackUnit {
  std::string_view className;
  std::string_view property;
  TUnit unit;
};

constexpr TFallbackUnit kFallbackUnits[] = {
    {"CIM_OperatingSystem", "UptimeSeconds", TUnit::Second},
    {"CIM_Processor", "CurrentClockSpeed", TUnit::Megahertz},
    {"CIM_Processor", "MaxClockSpeed", TUnit::Megahertz},
    {"CIM_Processor", "L1CacheSize", TUnit::Byte},
    {"CIM_Processor", "L2CacheSize", TUnit::Byte},
    {"CIM_Processor", "L3CacheSize", TUnit::Byte},
    {"CIM_Memory", "TotalBytes", TUnit::Byte},
    {"CIM_Memory", "AvailableBytes", TUnit::Byte},
    {"CIM_Memory", "SwapTotalBytes", TUnit::Byte},
    {"CIM_Memory", "SwapFreeBytes", TUnit::Byte},
    {"CIM_PhysicalMemory", "Capacity", TUnit::Byte},
    {"CIM_PhysicalMemory", "Speed", TUnit::Megahertz},
    {"CIM_DiskDrive", "Size", TUnit::Byte},
    {"CIM_DiskDrive", "LogicalBlockSize", TUnit::Byte},
    {"CIM_DiskPartition", "Size", TUnit::Byte},
    {"CIM_DiskPartition", "StartingOffset", TUnit::Byte},
    {"CIM_FileSystem", "Size", TUnit::Byte},
    {"CIM_FileSystem", "FreeSpace", TUnit::Byte},
    {"CIM_FileSystem", "UsedPercent", TUnit::Percent},
    {"CIM_NetworkPort", "Speed", TUnit::MegabitPerSecond},
    {"CIM_USBDevice", "Speed", TUnit::MegabitPerSecond},
    {"CIM_DataCollection", "SampleInterval", TUnit::Second},
};

TUnit UnitOf(const PCIMPropertyDecl& declaration, const std::string& className, const std::string& name) {
  if (declaration) {
    const TCIMValue punit = declaration->GetQualifier("PUnit", TCIMContext());
    if (!punit.IsNull()) return NValueUnits::UnitOfQualifier(punit.ToString());
  }
  for (const TFallbackUnit& fallback : kFallbackUnits) {
    if (className == fallback.className && name == fallback.property) return fallback.unit;
  }
  return TUnit::None;
}

// A memory module's speed is in transfers: "hertz * 10^6" of a module reads as MT/s.
bool IsTransferRate(const std::string& className, const std::string& name) {
  return className == "CIM_PhysicalMemory" && (name == "Speed" || name == "ConfiguredSpeed");
}

std::string RawText(const TCIMValue& value) {
  if (value.GetType() == TCIMValue::TType::Boolean && !value.IsArray()) return value.GetBoolean() ? "yes" : "no";
  if (value.GetType() == TCIMValue::TType::DateTime && !value.IsArray()) {
    const std::optional<std::string> shown = NDateTimeText::FormatCimDateTime(value.GetText());
    if (shown) return *shown;
  }
  return value.ToString();
}

std::string Text(const PCIMInstance& instance, const std::string& name) {
  const TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
  return value.IsNull() ? std::string() : value.ToString();
}

// A vendor given as a PCI id ("0x1af4") with the name the collector found for it.
std::optional<std::string> NamedVendor(const PCIMInstance& instance, const std::string& name, const TCIMValue& value) {
  if (name != "Vendor" || value.IsNull() || value.IsArray()) return std::nullopt;
  const std::string id = value.ToString();
  const std::string vendorName = Text(instance, "VendorName");
  if (id.rfind("0x", 0) != 0 || vendorName.empty()) return std::nullopt;
  return vendorName + " (" + id + ")";
}

// What stands where a value is missing for a reason the instance tells. A port without a link has
// no speed to know; a hardware port or a bond with a link and no speed has an unknown one, while
// a loopback, bridge, VLAN or other virtual port has none at all. An empty memory slot holds no
// capacity.
std::optional<std::string> TextOfMissingValue(const PCIMInstance& instance, const std::string& className,
                                              const std::string& name, const TCIMValue& value) {
  if (!value.IsNull()) return std::nullopt;
  if (className == "CIM_NetworkPort" && name == "Speed") {
    if (Text(instance, "LinkState") == "down") return "no link";
    const std::string type = Text(instance, "PortType");
    if (type.empty() || type == "physical" || type == "bond") return "unknown";
  }
  if (className == "CIM_PhysicalMemory" && name == "Capacity" && Text(instance, "Installed") == "false") {
    return "empty slot";
  }
  return std::nullopt;
}

// A port's MAC address: the permanent one, and the one it uses now where that differs (a bond's
// member takes the bond's); a port without a permanent address (a bridge, a VLAN) shows the one it
// uses. Nothing for another property or a port that has neither.
struct TPortAddress {
  std::string permanent;
  std::string now;  // empty when it is the permanent one
};

std::optional<TPortAddress> PortAddress(const PCIMInstance& instance, const std::string& className,
                                        const TCIMValue& value) {
  if (className != "CIM_NetworkPort") return std::nullopt;
  const std::string permanent = value.IsNull() || value.IsArray() ? std::string() : value.ToString();
  const std::string current = Text(instance, "CurrentAddress");
  if (permanent.empty()) {
    if (current.empty()) return std::nullopt;
    return TPortAddress{current, std::string()};
  }
  return TPortAddress{permanent, current.empty() || current == permanent ? std::string() : current};
}

// The firmware gives its release date as MM/DD/YYYY; it reads as 2025-03-11, which no reader
// takes for the 3rd of November.
std::optional<std::string> IsoFirmwareDate(const std::string& className, const std::string& name, const TCIMValue& value) {
  if (className != "CIM_ComputerSystem" || name != "BIOSReleaseDate" || value.IsNull() || value.IsArray()) return std::nullopt;
  const std::string text = value.ToString();
  const auto digits = [&](std::size_t from, std::size_t count) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (text.size() != 10 || text[2] != '/' || text[5] != '/' || !digits(0, 2) || !digits(3, 2) || !digits(6, 4)) {
    return std::nullopt;
  }
  const int month = std::stoi(text.substr(0, 2));
  const int day = std::stoi(text.substr(3, 2));
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return text.substr(6, 4) + "-" + text.substr(0, 2) + "-" + text.substr(3, 2);
}

}  // namespace

TUnit UnitOfProperty(const PCIMPropertyDecl& declaration, const std::string& className, const std::string& name) {
  return UnitOf(declaration, className, name);
}

bool ShowsUnit(const NORXNXA20::PCIMConstPropertyDecl& declaration) {
  const TCIMValue punit = declaration->GetQualifier("PUnit", TCIMContext());
  if (!punit.IsNull()) return NValueUnits::UnitOfQualifier(punit.ToString()) != TUnit::None;
  const std::string& name = declaration->GetPropertyName(TCIMContext());
  for (const TFallbackUnit& fallback : kFallbackUnits) {
    if (name == fallback.property) return true;
  }
  return false;
}

namespace {

std::string ShownInUnit(const TCIMValue& value, TUnit unit, bool transferRate, bool exact) {
  std::optional<std::string> shown;
  if (unit == TUnit::Megahertz && transferRate && value.GetType() == TCIMValue::TType::UnsignedInteger) {
    shown = std::to_string(value.GetUnsigned()) + " MT/s";
  } else if (unit != TUnit::None) {
    shown = NValueUnits::FormatInUnit(value, unit, exact);
  }
  return NControlEscape::EscapeValueControls(shown ? *shown : RawText(value));
}

}  // namespace

TValueReader::TValueReader(const std::string& propertyName, bool exactCounts)
    : name(propertyName),
      exact(exactCounts),
      namesVendor(std::string_view(name) == "Vendor"),
      namesFirmwareDate(std::string_view(name) == "BIOSReleaseDate"),
      namesPortAddress(std::string_view(name) == "PermanentAddress"),
      mayNameTransferRate(std::string_view(name) == "Speed" || std::string_view(name) == "ConfiguredSpeed") {}

namespace {

// The units last looked up: a table reads the same few properties of one class row after row,
// each row with a reader of its own. The class is held, so that its address names no other.
// One table for the library, behind a lock, not one per thread: this library is loaded with the
// plug-in, and a thread-local object of a library loaded at run time lives in dynamic TLS, which
// LeakSanitizer's scan at exit can misread.
struct TKnownUnit {
  NORXNXA20::PCIMClass cimClass;
  std::string name;
  TUnit unit = TUnit::None;
};

class TKnownUnits {
 public:
  // The search starts at the unit found last: the cells of a row ask for their columns in the
  // order in which they were remembered, so that the next one is found at once.
  std::optional<TUnit> Find(const NORXNXA20::PCIMClass& cimClass, const std::string& name) {
    const std::lock_guard<std::mutex> hold(lock);
    for (std::size_t tried = 0; tried < units.size(); ++tried) {
      const std::size_t at = (lastFound + tried) % units.size();
      const TKnownUnit& known = units[at];
      if (known.cimClass == cimClass && known.name == name) {
        lastFound = at;
        return known.unit;
      }
    }
    return std::nullopt;
  }

  void Remember(NORXNXA20::PCIMClass cimClass, const std::string& name, TUnit unit) {
    const std::lock_guard<std::mutex> hold(lock);
    if (units.size() < kCapacity) {
      units.push_back({std::move(cimClass), name, unit});
      return;
    }
    units[nextReplaced] = {std::move(cimClass), name, unit};
    nextReplaced = (nextReplaced + 1) % kCapacity;
  }

 private:
  // A machine's report reads some 32 properties in units, of its classes shared with the machines
  // before it: room for them all, so that one machine's do not push out the next one's.
  static constexpr std::size_t kCapacity = 64;
  std::mutex lock;
  std::vector<TKnownUnit> units;
  std::size_t nextReplaced = 0;
  std::size_t lastFound = 0;
};

TKnownUnits& KnownUnits() {
  static TKnownUnits known;
  return known;
}

}  // namespace

TUnit TValueReader::UnitIn(const PCIMInstance& instance, const std::string& className) {
  const auto known = units.find(className);
  if (known != units.end()) return known->second;
  NORXNXA20::PCIMClass cimClass = instance->GetClass(TCIMContext());
  if (const std::optional<TUnit> remembered = KnownUnits().Find(cimClass, name)) {
    // A reader that asks again reads many rows: they ask nobody from now on. One that reads a
    // single value makes no entry for it.
    if (askedKnownUnits) units.emplace(className, *remembered);
    askedKnownUnits = true;
    return *remembered;
  }
  const PCIMPropertyDecl declaration = cimClass->GetPropertyDecl(name, TCIMContext());
  const TUnit unit = UnitOf(declaration, className, name);
  units.emplace(className, unit);
  KnownUnits().Remember(std::move(cimClass), name, unit);
  return unit;
}

template <typename TSink>
void TValueReader::EachShown(const PCIMInstance& instance, TSink&& sink) {
  const TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
  const std::string& className = instance->GetClassName(TCIMContext());
  // The property's name is compared once per reader, the class's only where the name matches.
  if (namesVendor) {
    if (const std::optional<std::string> vendor = NamedVendor(instance, name, value)) {
      sink(NControlEscape::EscapeValueControls(*vendor));
      return;
    }
  }
  if (namesPortAddress) {
    if (const std::optional<TPortAddress> address = PortAddress(instance, className, value)) {
      sink(NControlEscape::EscapeValueControls(address->permanent));
      if (!address->now.empty()) sink.Aside("now", NControlEscape::EscapeValueControls(address->now));
      return;
    }
  }
  if (std::optional<std::string> missing = TextOfMissingValue(instance, className, name, value)) {
    sink(std::move(*missing));
    return;
  }
  if (namesFirmwareDate) {
    if (std::optional<std::string> date = IsoFirmwareDate(className, name, value)) {
      sink(std::move(*date));
      return;
    }
  }
  if (value.IsNull()) return;
  // A string reads the same in any unit (no unit formats text), so its unit is never looked up:
  // a table of text cells takes no lock.
  std::optional<TUnit> unit;
  const auto shown = [&](const TCIMValue& shownValue) {
    if (!unit) unit = UnitIn(instance, className);
    return ShownInUnit(shownValue, *unit, mayNameTransferRate && IsTransferRate(className, name), exact);
  };
  // Each text is moved on, not copied: a large value is held twice at most.
  if (!value.IsArray()) {
    sink(value.GetType() == TCIMValue::TType::String ? NControlEscape::EscapeValueControls(value.GetText())
                                                     : shown(value));
    return;
  }
  std::size_t textBytes = 0;
  for (const TCIMValue& element : value.GetElements()) {
    if (element.GetType() == TCIMValue::TType::String) textBytes += element.GetText().size();
  }
  sink.Expect(value.GetElements().size(), textBytes);
  for (const TCIMValue& element : value.GetElements()) {
    // A string is shown as its text, escaped: handed over without a copy.
    if (element.GetType() == TCIMValue::TType::String) {
      sink.Plain(element.GetText());
    } else {
      sink(shown(element));
    }
  }
}

namespace {

// The shown texts as a list.
struct TParagraphSink {
  std::vector<std::string> paragraphs;
  void Expect(std::size_t count, std::size_t) { paragraphs.reserve(count); }
  void operator()(std::string text) { paragraphs.push_back(std::move(text)); }
  // A remark on the text before it, on a line of its own, as one word ("now:b4:96:91:00:00:01"):
  // a narrow column never breaks it between its marker and the address it names.
  void Aside(const std::string& marker, const std::string& text) { paragraphs.push_back(marker + ":" + text); }
  void Plain(const std::string& text) { paragraphs.push_back(NControlEscape::EscapeValueControls(text)); }
};

// The shown texts joined with a separator, the room for an array's strings made at once.
struct TJoiningSink {
  const std::string& separator;
  std::string joined;
  bool first = true;
  void Expect(std::size_t count, std::size_t textBytes) {
    joined.reserve(textBytes + (count > 0 ? (count - 1) * separator.size() : 0));
  }
  void operator()(std::string text) {
    if (first && joined.capacity() < text.size()) {
      joined = std::move(text);
    } else {
      if (!first) joined += separator;
      joined += text;
    }
    first = false;
  }
  // A remark on the text before it, in brackets after a space: it is no element of its own.
  void Aside(const std::string& marker, const std::string& text) {
    joined += " (";
    joined += marker;
    joined += " ";
    joined += text;
    joined += ")";
  }
  void Plain(const std::string& text) {
    if (!first) joined += separator;
    NControlEscape::AppendEscapedValueControls(text, joined);
    first = false;
  }
};

}  // namespace

std::vector<std::string> TValueReader::Shown(const PCIMInstance& instance) {
  TParagraphSink sink;
  EachShown(instance, sink);
  return std::move(sink.paragraphs);
}

std::string TValueReader::ShownJoined(const PCIMInstance& instance, const std::string& separator) {
  TJoiningSink sink{separator, std::string()};
  EachShown(instance, sink);
  return std::move(sink.joined);
}

std::vector<std::string> ShownParagraphs(const PCIMInstance& instance, const std::string& name, bool exact) {
  return TValueReader(name, exact).Shown(instance);
}

std::string ShownText(const PCIMInstance& instance, const std::string& name, bool exact, const std::string& separator) {
  return TValueReader(name, exact).ShownJoined(instance, separator);
}

}  // namespace NValueText
