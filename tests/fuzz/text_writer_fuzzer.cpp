// Fuzz target: the text writer driven by any sequence of its operations, with any widths and
// texts. Every operation returns or throws TNXAException after logging why; after each one the
// file holds everything written so far; frames and headings are exactly what their geometry
// gives; and a row or grid whose texts all fit their widths is exactly as long as its borders.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/status.h"
#include "support/recording_logger.h"
#include "support/temp_dir.h"
#include "support/text_writer_access.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_namespace.h"
#include "tests/fuzz/report_file_watch.h"
#include "tests/fuzz/utf8_reference.h"
#include "writer/text_writer.h"


namespace {

using NORXNXA20::TCIMValue;
using TReportProperty = TWriter::TReportProperty;

// Opens the writer's geometry and the report library's helpers to the checks.
class TFuzzWriter : public TTextWriter {
 public:
  using TTextWriter::continuationText;
  using TTextWriter::nameColumnWidth;
  using TTextWriter::tableWidth;
  using TWriter::GetDisplayName;
  using TWriter::GetNumericSensorValue;
  using TWriter::GetPropertyValue;
  using TWriter::GetPropertyValueFromAssociation;
  using TWriter::GetTableHeaderLabel;
  using TWriter::tableMode;
};

// Aborting rather than throwing keeps a fault out of reach of the handlers in Run and in the entry
// point, so the fuzzing engine sees a crash and reports the input that led to it.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "text writer fault: %s\n", what.c_str());
  std::abort();
}

void Expect(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// Percents as the report library might hand them over: numbers with blanks, signs and "%", or
// any text. A text is kept to three digits: a percent of millions would make a border of millions
// of characters, which is right but only slow.
std::string PercentText(TFuzzInput& input) {
  switch (input.Byte() % 4) {
    case 0:
    case 1: return std::to_string(input.Number(-50, 250));
    case 2: {
      static const char* const leads[] = {"", " ", "+", " +", "-", "\t"};
      static const char* const tails[] = {"", "%", " %", " ", "%%", "% x"};
      return std::string(leads[input.Byte() % 6]) + std::to_string(input.Number(-50, 250)) + tails[input.Byte() % 6];
    }
    default: {
      std::string text = input.RawText(8);
      // Digits are counted over the whole text, not per run of digits: "12a34" becomes "12a3x",
      // because the 4 is the fourth digit. The increment sits behind the range test, so other
      // characters do not count.
      std::size_t digits = 0;
      for (char& c : text) {
        if (c >= '0' && c <= '9' && ++digits > 3) c = 'x';
      }
      return text;
    }
  }
}

// The percent a text gives, or nothing for one that ConvertPercent refuses.
bool PercentOf(const std::string& text, std::int32_t& percent) {
  TRecordingLogger quiet;
  try {
    // When the conversion throws, the assignment does not happen and percent keeps the value the
    // caller gave it, which is why callers start it at 0.
    percent = TReportParameters::ConvertPercent(text);
    return true;
  } catch (const NORXNXA20::TNXAException&) {
    return false;
  }
}

// Fields are drawn from the input in a fixed order, so moving a line here changes what a saved
// input decodes to. A secondary target is drawn only together with an association.
TReportProperty DecodeProperty(TFuzzInput& input) {
  TReportProperty property;
  property.propertyName = kFuzzPropertyNames[input.Byte() % 6];
  property.columnWidth = PercentText(input);
  if (input.Flag()) property.label = input.CellText(6);
  if (input.Flag()) {
    property.associationClass = input.Flag() ? kFuzzAssociation : "Fuzz_NoSuchAssociation";
    property.associationTarget = input.Flag() ? kFuzzPartClass : "Fuzz_NoSuchClass";
    if (input.Flag()) property.secondaryAssociationTarget = kFuzzPartClass;
  }
  // The cast deliberately lets through numbers that name no enumerator, up to the ends of the
  // 32-bit range, so the writer also has to cope with separators it does not know.
  property.separator = static_cast<TReportProperty::ArrayValueSeparator>(
      input.Flag() ? input.Number(-1, 5) : input.Number(std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
  return property;
}

// A text fits a cell of width w when it prints on one line and leaves room: no control
// character, valid UTF-8, at most w - 3 columns.
bool Fits(const std::string& text, std::int32_t width) {
  // A cell 10 wide takes at most 7 columns of text and one 3 wide takes none, so below 3 not even
  // an empty text fits.
  if (width < 3 || !NFuzzUtf8::IsValid(text)) return false;
  for (char c : text) {
    // Without the unsigned cast, the bytes of multi-byte characters would be negative where char
    // is signed and would pass for control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return static_cast<std::int64_t>(NFuzzUtf8::Columns(text)) <= std::int64_t{width} - 3;
}

// The geometry the operations should leave, from the rules of the layout.
struct TGeometry {
  // 1 while a name/value table is open, otherwise 0. BeginTable and BeginFixedWidthTable leave it
  // alone; EndTable and a successful WriteTable set it back to 0.
  std::int32_t mode = 0;
  // The dashes between the two end characters of a border, so a whole line is width + 2 long. It
  // can be negative, since negative percents are drawn too.
  std::int64_t width = 0;
  // Set only by a BeginNameValueTable that returned, and kept after the table ends, so later name
  // cells are still measured with it.
  std::int64_t nameWidth = 0;

  // Gives the width of a value cell under the current mode. In name/value mode the column percent
  // is not read and known keeps the caller's value; otherwise known turns false for a refused
  // percent, and the width returned then means nothing.
  std::int64_t ValueWidth(const std::string& columnPercent, bool& known) const {
    // The 4 makes a name and a value cell fill the line: with width 150 and name width 49 the
    // value gets 97, and 2 + (49 + 2) + (97 + 2) is 152, the length of the border.
    if (mode == 1) return width - nameWidth - 4;
    std::int32_t percent = 0;
    known = PercentOf(columnPercent, percent);
    // The 2 is taken off before truncating, and truncation goes toward zero: width 50 at 33
    // percent gives 14.5 and so 14, while 3 percent gives -0.5 and so 0. Rounding down, or
    // truncating first, would differ for such small columns.
    return static_cast<std::int64_t>(std::trunc((static_cast<double>(width) / 100.0) * percent - 2.0));
  }
  std::string Frame(char end) const {
    // A negative width would turn into a huge unsigned length, so it is drawn as no dashes at all:
    // just the two end characters and the line end.
    return end + std::string(static_cast<std::size_t>(std::max<std::int64_t>(width, 0)), '-') + end + "\n";
  }
};

// Lines of text (each ending with a line end) that each take exactly length columns.
bool EveryLineIs(const std::string& text, std::int64_t length) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return false;
    if (static_cast<std::int64_t>(NFuzzUtf8::Columns(std::string_view(text).substr(start, end - start))) != length) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

// Runs the writer beside a small model of it. Each operation in One goes through Run, which puts
// the newly written text in added; One then updates geometry and the row fields by the layout
// rules and compares. The model must change exactly when the writer should, including for
// operations that are refused, because CheckGeometry compares the two after every operation.
class TRun {
 public:
  // The namespace is decoded first and the operations get the bytes that remain. Decoding may
  // throw std::invalid_argument, which the entry point takes as an input to skip.
  TRun(TFuzzInput& fuzzInput, const std::string& reportBase) : input(fuzzInput), pool(DecodeNamespace(fuzzInput)) {
    NORXNXA20::TCIMContext context;
    context["filename"] = TCIMValue(reportBase);
    writer.BeginReport(pool.cimNamespace, context, "fuzz");
    // The watch needs the path being written, so it is made only after BeginReport.
    watch = std::make_unique<TReportFileWatch>(TTextWriterTestAccess::WritingPath(writer));
  }

  void Operations() {
    // The limit of 64 bounds the time one input can take, however long it is.
    for (int count = 0; count < 64 && !input.Empty(); ++count) {
      One(input.Byte() % 18);
      CheckGeometry();
    }
  }

 private:
  NORXNXA20::PCIMInstance Instance() {
    // A null instance comes up for one byte value in eight, so the null handling of the cell
    // methods is exercised too. With no instances at all, no byte is read.
    if (pool.instances.empty() || input.Byte() % 8 == 0) return {};
    return pool.instances[input.Byte() % pool.instances.size()];
  }
  NORXNXA20::PCIMClass Class() {
    if (input.Byte() % 8 == 0) return {};
    // The modulo needs at least one class in the pool.
    return pool.classes[input.Byte() % pool.classes.size()];
  }

  // Runs one operation: it returns, or throws TNXAException with its failure logged first.
  template <typename TOperation>
  bool Run(const char* name, TOperation operation) {
    // The count before the call shows whether the operation logged anything itself; older messages
    // do not excuse a silent throw.
    const std::size_t logged = logger.messages.size();
    bool returned = true;
    try {
      operation();
    } catch (const NORXNXA20::TNXAException& failure) {
      const std::int32_t code = failure.GetStatusCode().GetCode();
      Expect(logger.messages.size() > logged, std::string(name) + " threw without logging why");
      const std::string& message = logger.messages.back();
      // Two failures are accepted: a null pointer caught by an assertion, and an argument refused
      // for its percent or its table shape. The status code and the start of the last logged
      // message must agree; rfind with position 0 tests only the start.
      Expect((code == NORXNXA20::NStatus::InternalError && message.rfind("Assertion failed: px != 0", 0) == 0) ||
                 (code == NORXNXA20::NStatus::InvalidArgument &&
                  (message.rfind("Report: invalid percent '", 0) == 0 || message.rfind("TEXT: table ", 0) == 0)),
             std::string(name) + " threw status " + std::to_string(code) + " after \"" + message + "\"");
      returned = false;
    } catch (const std::exception& failure) {
      Fail(std::string(name) + " threw " + failure.what());
    }
    // This also runs after a throw, so text written by an operation that was then refused shows up
    // in added and fails the check for an empty addition.
    added = watch->Added(TTextWriterTestAccess::PendingText(writer), TTextWriterTestAccess::BytesWritten(writer));
    return returned;
  }

  // A heading as the file shows it: its tabs, vertical tabs and line feeds as spaces.
  static std::string WrittenText(std::string text) {
    // Each character is replaced by one space, so the length stays the same. Other control
    // characters are expected in the file as they are.
    for (char& c : text) {
      if (c == '\t' || c == '\v' || c == '\n') c = ' ';
    }
    return text;
  }

  void ExpectAdded(const std::string& expected, const char* name) {
    Expect(added == expected, std::string(name) + " wrote other than its frame or heading");
  }

  void CheckGeometry() {
    // A refused operation leaves the model as it was, apart from what BeginNameValueTable sets
    // first, so this also finds a refusal that changed the writer's state.
    Expect(writer.tableMode == geometry.mode, "tableMode is not what the operations give");
    Expect(writer.tableWidth == geometry.width, "tableWidth is not what the operations give");
  }

  bool LineStartsHere() const { return watch->Text().empty() || watch->Text().back() == '\n'; }

  // A cell of the open row: its width and the text it shows decide whether the row stays exact.
  void Cell(bool returned, std::int64_t width, bool widthKnown, const std::string& text) {
    // Cells may be written with no row open; they still run, but there is no row to measure.
    if (!inRow) return;
    // Clamping comes before the narrowing to 32 bits so that a large width cannot wrap around. A
    // negative width becomes -1 at the lowest, which Fits still refuses.
    if (!returned || !widthKnown || !Fits(text, static_cast<std::int32_t>(std::clamp<std::int64_t>(width, -1, 1 << 20)))) {
      rowExact = false;
    }
    // Each cell adds two characters to its width. At table width 200, two cells of 50 percent are
    // 98 wide each, and 2 + 100 + 100 gives 202, as long as the border.
    rowCharacters += width + 2;
  }

  // Called by operations that write something else while a row may be open. The row stays open,
  // but its length is no longer checked when it ends.
  void OtherThanCell() { rowExact = false; }

  void One(int operation) {
    switch (operation) {
      case 0: {
        std::string percentText = PercentText(input);
        std::int32_t percent = 0;
        // The converter is asked beforehand, so BeginTable must refuse exactly the texts that
        // ConvertPercent refuses.
        const bool valid = PercentOf(percentText, percent);
        OtherThanCell();
        const bool returned = Run("BeginTable", [&] { writer.BeginTable(percentText, 0, 0); });
        Expect(returned == valid, "BeginTable and its percent disagree");
        if (returned) {
          // A table of 100 percent is 200 wide, so 75 percent gives 150. The mode stays as it was:
          // inside an open name/value table, cells are still measured as name and value.
          geometry.width = std::int64_t{percent} * 2;
          ExpectAdded(geometry.Frame('+'), "BeginTable");
        } else {
          ExpectAdded("", "a refused BeginTable");
        }
        break;
      }
      case 1: {
        std::string widthText = PercentText(input), nameText = PercentText(input);
        std::int32_t percent = 0, namePercent = 0;
        const bool widthValid = PercentOf(widthText, percent);
        // The name percent is looked at only when the width percent is valid, in the order in
        // which the writer is expected to stop.
        const bool valid = widthValid && PercentOf(nameText, namePercent);
        OtherThanCell();
        // Name/value mode, and the width once its percent is read, hold even when a percent is refused.
        geometry.mode = 1;
        if (widthValid) geometry.width = static_cast<std::int64_t>(std::trunc(percent * 2.0));
        const bool returned = Run("BeginNameValueTable", [&] { writer.BeginNameValueTable(widthText, nameText, 0); });
        Expect(returned == valid, "BeginNameValueTable and its percents disagree");
        if (returned) {
          // With width 150, a name percent of 33 gives 49.5 and so 49. CheckGeometry does not
          // cover this column, so it is compared here, and only after a call that returned.
          geometry.nameWidth = static_cast<std::int64_t>(std::trunc((geometry.width / 100.0) * namePercent));
          Expect(writer.nameColumnWidth == geometry.nameWidth, "BeginNameValueTable: name column width");
          ExpectAdded(geometry.Frame('+'), "BeginNameValueTable");
        } else {
          ExpectAdded("", "a refused BeginNameValueTable");
        }
        break;
      }
      case 2: {
        const std::int32_t percent = input.Number(-50, 250);
        const bool flag = input.Flag();
        OtherThanCell();
        // The percent comes as a number, so there is no text to refuse and any throw is a fault.
        Expect(Run("BeginFixedWidthTable", [&] { writer.BeginFixedWidthTable(percent, flag); }),
               "BeginFixedWidthTable failed");
        geometry.width = std::int64_t{percent} * 200 / 100;
        ExpectAdded(geometry.Frame('+'), "BeginFixedWidthTable");
        break;
      }
      case 3:
        OtherThanCell();
        Expect(Run("WriteTableRule", [&] { writer.WriteTableRule(); }), "WriteTableRule failed");
        ExpectAdded(geometry.Frame('|'), "WriteTableRule");
        break;
      case 4:
        OtherThanCell();
        // Only the mode is reset. The width stays, so EndTable with no table open draws the last
        // border again, or just its two ends when no width was ever set.
        geometry.mode = 0;
        Expect(Run("EndTable", [&] { writer.EndTable(); }), "EndTable failed");
        ExpectAdded(geometry.Frame('+') + "\n", "EndTable");
        break;
      case 5: {
        // This has to be read before the call, which itself puts "| " on the line.
        const bool lineStart = LineStartsHere();
        const bool flag = true;
        Expect(Run("BeginTableRow", [&] { writer.BeginTableRow(flag); }), "BeginTableRow failed");
        ExpectAdded("| ", "BeginTableRow");
        // A row begun inside another row, or in the middle of a line, has foreign text on its line
        // and cannot be measured. The old value of inRow is needed here, so it is set only
        // afterwards.
        rowExact = !inRow && lineStart;
        inRow = true;
        rowCharacters = 2;
        // Points at the "| " just written, so that EndTableRow can cut the whole row out of the
        // watched text.
        rowStart = watch->Text().size() - 2;
        break;
      }
      case 6: {
        Expect(Run("EndTableRow", [&] { writer.EndTableRow(); }), "EndTableRow failed");
        Expect(writer.continuationText.empty(), "EndTableRow left continuation text");
        Expect(!added.empty() && added.back() == '\n', "EndTableRow did not end the row's line");
        // The length is checked only when all texts fit and the cells add up to the border. Cells
        // of 50 and 40 percent at width 200 make 2 + 100 + 80 = 182 characters, not 202, so such a
        // row is left unchecked.
        if (inRow && rowExact && rowCharacters == geometry.width + 2) {
          const std::string row = watch->Text().substr(rowStart);
          // The first line end must be the last character, so no continuation line may follow a
          // row whose texts all fit.
          Expect(row.find('\n') == row.size() - 1, "a row of fitting texts took more than one line");
          Expect(EveryLineIs(row, geometry.width + 2), "a row of fitting texts is not as long as its borders");
        }
        inRow = false;
        break;
      }
      case 7: {
        NORXNXA20::PCIMClass cimClass = Class();
        TReportProperty property = DecodeProperty(input);
        bool known = true;
        // In name/value mode a header cell takes the name column and its own percent is not read,
        // so known stays true.
        const std::int64_t width = geometry.mode == 1 ? geometry.nameWidth : geometry.ValueWidth(property.columnWidth, known);
        const bool returned = Run("WriteTableHeaderCell", [&] { writer.WriteTableHeaderCell(cimClass, property); });
        // The class may be null, so it is dereferenced only once the writer has returned normally.
        Cell(returned, width, known, returned ? writer.GetTableHeaderLabel(*cimClass, property, {}) : "");
        break;
      }
      case 8: {
        // Unlike Class, this draw never gives null on purpose, because the declaration is looked
        // up through the class right here.
        NORXNXA20::PCIMClass cimClass = pool.classes[input.Byte() % pool.classes.size()];
        NORXNXA20::PCIMPropertyDecl declaration = cimClass->GetPropertyDecl(kFuzzPropertyNames[input.Byte() % 6], {});
        const bool returned = Run("WriteNameCell", [&] { writer.WriteNameCell(declaration); });
        // The name width applies in either mode, so outside a name/value table it is the one left
        // by the last such table, or 0.
        Cell(returned, geometry.nameWidth, true, returned ? writer.GetDisplayName(declaration) : "");
        break;
      }
      case 9:
      case 10: {
        TReportProperty property = DecodeProperty(input);
        const std::string value = input.CellText(48);
        bool known = true;
        const std::int64_t width = geometry.ValueWidth(property.columnWidth, known);
        const bool returned = operation == 9
                                  ? Run("WriteFirstLineValueCell", [&] { writer.WriteFirstLineValueCell(property, value); })
                                  : Run("WriteValueCell", [&] { writer.WriteValueCell(value, property); });
        Cell(returned, width, known, value);
        break;
      }
      case 11: {
        NORXNXA20::PCIMInstance instance = Instance();
        TReportProperty property = DecodeProperty(input);
        bool known = true;
        const std::int64_t width = geometry.ValueWidth(property.columnWidth, known);
        const bool returned = Run("WriteInstanceCell", [&] { writer.WriteInstanceCell(instance, property); });
        Cell(returned, width, known, returned ? InstanceValue(instance, property) : "");
        break;
      }
      case 12: {
        NORXNXA20::PCIMInstance instance = Instance();
        TReportProperty property = DecodeProperty(input);
        bool known = true;
        const std::int64_t width = geometry.ValueWidth(property.columnWidth, known);
        const bool returned = Run("WriteSensorCell", [&] { writer.WriteSensorCell(instance, property); });
        Cell(returned, width, known, returned ? writer.GetNumericSensorValue(instance, false) : "");
        break;
      }
      case 13:
      case 14: {
        NORXNXA20::PCIMInstance instance = Instance();
        const char* name = kFuzzPropertyNames[input.Byte() % 6];
        // A null instance settles this without reading a byte; otherwise one byte value in eight
        // passes a null property along with a real instance.
        NORXNXA20::PCIMProperty property = instance && input.Byte() % 8 != 0 ? instance->GetProperty(name, {}) : nullptr;
        const bool returned =
            operation == 13 ? Run("WritePropertyValueCell", [&] { writer.WritePropertyValueCell(instance, property); })
                            : Run("WriteCollectionValueCell", [&] { writer.WriteCollectionValueCell(instance, property); });
        // A regrouped value loses its commas and gains four characters at most.
        std::string shown = returned ? writer.GetPropertyValue(instance, name, ",") : "";
        // The spaces stand for the characters that regrouping may add, so a value with fewer than
        // four columns to spare counts as not fitting.
        if (operation == 14) shown += "    ";
        Cell(returned, geometry.width - geometry.nameWidth - 4, true, shown);
        break;
      }
      case 15:
        // Grid does its own bookkeeping of mode, width and the open row.
        Grid();
        break;
      case 16: {
        const std::string title = input.CellText(16);
        OtherThanCell();
        Expect(Run("WriteSectionHeading", [&] { writer.WriteSectionHeading(title, 0, 0); }), "WriteSectionHeading failed");
        // The line of 202 signs matches a full table of 200 with its two ends, whatever width is
        // set at the moment.
        ExpectAdded("\n\n " + WrittenText(title) + "\n" + std::string(202, '=') + "\n\n", "WriteSectionHeading");
        break;
      }
      default: {
        const std::string heading = input.CellText(16);
        OtherThanCell();
        Expect(Run("WriteSubsectionHeading", [&] { writer.WriteSubsectionHeading(heading, 0, 0); }),
               "WriteSubsectionHeading failed");
        ExpectAdded("  " + WrittenText(heading) + "\n", "WriteSubsectionHeading");
        break;
      }
    }
  }

  // What WriteInstanceCell shows: the value read as the column says.
  std::string InstanceValue(const NORXNXA20::PCIMInstance& instance, TReportProperty property) {
    // Without an association the column's own separator joins array values; through an association
    // it is a line break, whatever the column says. The secondary target is tried only when the
    // first gives an empty text.
    if (!property.HasAssociationTarget()) {
      return writer.GetPropertyValue(instance, property.GetProperty(),
                                     writer.GetArraySeparatorText(property.GetArrayValueSeparator()));
    }
    const std::string separator = writer.GetArraySeparatorText(TReportProperty::SeparatorLineBreak);
    std::string value = writer.GetPropertyValueFromAssociation(instance, property.GetProperty(), property.GetAssociationClass(),
                                                               property.GetAssociationTarget(), separator);
    if (value.empty() && property.HasSecondaryAssociationTarget()) {
      value = writer.GetPropertyValueFromAssociation(instance, property.GetProperty(), property.GetAssociationClass(),
                                                     property.GetSecondaryAssociationTarget(), separator);
    }
    return value;
  }

  // A whole grid of any shape; a balanced one has percents that add up to the table.
  void Grid() {
    TReportTable table;
    const bool balanced = input.Flag();
    table.rowCount = input.Number(-1, 4);
    table.columnCount = input.Number(-1, 4);
    // A stride one below the column count makes a shape that must be refused, while a larger one
    // leaves unused cells at the end of each stored row.
    table.cellStride = std::max(table.columnCount, 0) + input.Number(-1, 2);
    table.transposed = input.Flag();
    table.ruleAfterFirstRow = input.Flag();
    table.beginTableFlag = input.Flag();
    // Transposing prints stored columns as rows, so the percents then belong to the stored rows.
    const std::int32_t printedRows = std::max(table.transposed ? table.columnCount : table.rowCount, 0);
    const std::int32_t printedColumns = std::max(table.transposed ? table.rowCount : table.columnCount, 0);
    if (balanced) {
      table.widthPercent = input.Flag() ? 100 : 50;
      std::int32_t left = 100;
      for (std::int32_t column = 0; column < printedColumns; ++column) {
        // The last column takes what is left, so the percents add up to 100: draws of 30 and 45
        // leave 25 for a third column.
        const std::int32_t percent = column + 1 == printedColumns ? left : input.Number(0, left);
        table.columnPercents.push_back(percent);
        left -= percent;
      }
    } else {
      table.widthPercent = input.Number(-50, 250);
      // The number of percents may be too small, which must be refused when cells are printed, or
      // one too many, which is accepted.
      for (std::int32_t column = input.Number(0, printedColumns + 1); column > 0; --column) {
        table.columnPercents.push_back(input.Number(-20, 120));
      }
    }
    std::vector<TReportTable::TCell> cells(
        static_cast<std::size_t>(std::max(table.rowCount, 0)) * static_cast<std::size_t>(std::max(table.cellStride, 0)));
    for (auto& cell : cells) cell.text = input.CellText(24);
    table.cells = cells.empty() && input.Flag() ? nullptr : cells.data();

    const bool printsCells = printedRows > 0 && printedColumns > 0;
    // With nothing to print, any shape is accepted. Whether data() of an empty vector is null does
    // not matter: when there are rows and columns to print, the vector is empty only if the stride
    // is 0, and the column count is then above it.
    const bool valid = !printsCells || (table.columnPercents.size() >= static_cast<std::size_t>(printedColumns) &&
                                        table.cells != nullptr && table.columnCount <= table.cellStride);
    const std::int64_t width = std::int64_t{table.widthPercent} * 200 / 100;
    // Every printed text prints whole in pieces of its width less 3 when it has no vertical tab
    // and no control character but tabs and line feeds, and every column is at least 4 wide.
    bool exact = LineStartsHere() && valid && width >= 0;
    std::int64_t gridCharacters = 2;
    for (std::int32_t column = 0; exact && printsCells && column < printedColumns; ++column) {
      // The loop runs only while exact holds, which includes valid, so there is a percent for each
      // printed column.
      const std::int64_t cellWidth = width * table.columnPercents[static_cast<std::size_t>(column)] / 100 - 2;
      exact = cellWidth >= 4;
      gridCharacters += cellWidth + 2;
    }
    std::vector<std::size_t> printed;
    for (std::int32_t row = 0; valid && row < printedRows; ++row) {
      for (std::int32_t column = 0; column < printedColumns; ++column) {
        const std::size_t stride = static_cast<std::size_t>(table.cellStride);
        // For a transposed grid with a stride of 3, printed row 1 and column 2 is stored at 2 * 3
        // + 1 = 7. The texts must be read before WriteTable runs, since it empties them.
        printed.push_back(table.transposed ? static_cast<std::size_t>(column) * stride + static_cast<std::size_t>(row)
                                           : static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(column));
        const std::string& text = cells[printed.back()].text;
        if (!NFuzzUtf8::IsValid(text)) exact = false;
        for (char c : text) {
          if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7F) exact = false;
        }
      }
    }
    // Rounding can lose a character: at width 150, columns of 33 and 67 percent take 49 and 100,
    // and 2 + 149 is one short of 152. A grid without rows has only borders, so its columns do not
    // matter.
    if (printedRows > 0 && gridCharacters != width + 2) exact = false;

    inRow = false;
    const bool returned = Run("WriteTable", [&] { writer.WriteTable(table); });
    Expect(returned == valid, "WriteTable and the shape of its grid disagree");
    if (!returned) {
      // Returning here leaves the model untouched, so a refused WriteTable must change neither
      // mode nor width.
      ExpectAdded("", "a refused WriteTable");
      return;
    }
    geometry.mode = 0;
    geometry.width = width;
    Expect(writer.tableMode == 0, "WriteTable left a name/value table open");
    for (std::size_t stored : printed) Expect(cells[stored].text.empty(), "WriteTable left a cell text in its record");
    const std::string border = geometry.Frame('+');
    Expect(added.compare(0, border.size(), border) == 0, "WriteTable did not start with its border");
    // The size test keeps one border from counting as both the first and the last.
    Expect(added.size() >= 2 * border.size() + 1 &&
               added.compare(added.size() - border.size() - 1, border.size() + 1, border + "\n") == 0,
           "WriteTable did not end with its border and a blank line");
    // The closing blank line is cut off, as it would fail the length check. The grid is printed
    // before Expect aborts, so that the report shows its lines.
    if (exact && !EveryLineIs(added.substr(0, added.size() - 1), width + 2)) {
      std::fprintf(stderr, "%s", added.c_str());
    }
    if (exact) {
      Expect(EveryLineIs(added.substr(0, added.size() - 1), width + 2), "a grid of fitting texts is not as long as its borders");
    }
  }

  TFuzzInput& input;
  // Declared before the pool and the writer, so it is built before them and destroyed after them.
  TRecordingLogger logger;
  TFuzzNamespace pool;
  TFuzzWriter writer;
  std::unique_ptr<TReportFileWatch> watch;
  TGeometry geometry;
  std::string added;
  bool inRow = false;
  bool rowExact = false;
  std::int64_t rowCharacters = 0;
  std::size_t rowStart = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made once per process and shared by all inputs, each of which writes its report under the same
  // base name.
  static TTempDir directory;
  TFuzzInput input(data, size);
  try {
    TRun run(input, directory / "report");
    // An std::invalid_argument thrown by a writer operation does not get as far as the handler
    // below, because Run already turns it into a fault.
    run.Operations();
  } catch (const std::invalid_argument&) {
    // The namespace builder refused a decoded namespace: not an input for the writer.
  }
  return 0;
}
