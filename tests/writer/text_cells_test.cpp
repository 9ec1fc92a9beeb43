// Header, name and value cells, with their widths in column and name/value tables.
#include <gtest/gtest.h>

#include <tuple>

#include "host/status.h"
#include "platform/nxacore/cim_model.h"
#include "platform/report/string_layout_probe.h"
#include "support/recording_logger.h"
#include "tests/writer/text_layout_fixture.h"

namespace {

using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
using TReportProperty = TWriter::TReportProperty;

// Builds one class with one instance whose cell text is easy to derive: a raw reading of 455 with
// a unit modifier of -1 is 455 x 10^-1 = 45.5, and base unit 2 is degrees Celsius. CurrentReading
// alone has a display name, so a header or name cell for it reads "Reading", while BaseUnits
// appears under its own property name.
NORXNXA20::PCIMNamespace SensorNamespace() {
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_NumericSensor")
      .Key("DeviceID", TCIMValue::TType::String)
      .Property("CurrentReading", TCIMValue::TType::SignedInteger)
      .DisplayName("Reading")
      .Property("UnitModifier", TCIMValue::TType::SignedInteger)
      .Property("BaseUnits", TCIMValue::TType::UnsignedInteger);
  builder.AddInstance("CIM_NumericSensor", {{"DeviceID", "T0"},
                                            {"CurrentReading", TCIMValue::Signed(455)},
                                            {"UnitModifier", TCIMValue::Signed(-1)},
                                            {"BaseUnits", TCIMValue::Unsigned(2)}});
  return builder.Build();
}

// The percent stays text, so a test can pass one that does not convert. An empty label makes the
// header fall back to the property's display name, or to the property name where the class has no
// such property.
TReportProperty Column(const std::string& name, const std::string& percent, const std::string& label = "") {
  TReportProperty property;
  property.propertyName = name;
  property.columnWidth = percent;
  property.label = label;
  return property;
}

// The members initialise in the order they are declared, and the class and the instance are both
// fetched from cim, so cim has to stay first.
class CellsTest : public LayoutTest {
 protected:
  NORXNXA20::PCIMNamespace cim = SensorNamespace();
  NORXNXA20::PCIMClass sensorClass = cim->GetClass("CIM_NumericSensor", TCIMContext());
  NORXNXA20::PCIMInstance sensor = cim->GetInstances("CIM_NumericSensor", TCIMContext()).at(0);
};

TEST_F(CellsTest, HeaderCellOfAColumnTableRecordsNothing) {
  // Mode 0 is a column table, mode 1 a name/value table. In mode 0 a cell is its percent of the
  // table width less 2: 20% of 200 gives 38 columns, 10% gives 18.
  writer.SetGeometry(0, 200);
  writer.BeginTableRow(true);
  writer.WriteTableHeaderCell(sensorClass, Column("CurrentReading", "20"));
  writer.WriteTableHeaderCell(sensorClass, Column("CurrentReading", "10", "Now"));
  writer.WriteTableHeaderCell(sensorClass, Column("Missing", "10"));
  EXPECT_PRED_FORMAT2(SameText, "| Reading" + Spaces(31) + " |Now" + Spaces(15) + " |Missing" + Spaces(11) + " |",
                      FileText());
  // In a column table the header leaves the recorded widths empty and nextColumn at 1, so no
  // continuation cell is drawn under it.
  EXPECT_TRUE(writer.columnWidths.empty());
  EXPECT_EQ(writer.nextColumn, 1);
}

// The header is the name column of a name/value row; the value's continuation lines show a
// blank cell under it.
TEST_F(CellsTest, HeaderCellOfANameValueTableIsItsNameColumn) {
  // 100% is 200 columns here and the name column is 30% of that, 60. The value gets the rest less
  // 4 for the separators: 200 - 60 - 4 = 136.
  writer.BeginNameValueTable("100", "30", 0);
  writer.BeginTableRow(true);
  // The percent is deliberately not a number: a name/value row takes its widths from the table, so
  // converting this text would make the test fail.
  writer.WriteTableHeaderCell(sensorClass, Column("CurrentReading", "not a percent", "Temperatures"));
  EXPECT_EQ(writer.columnWidths, (std::map<std::int32_t, std::int32_t>{{1, 60}}));
  EXPECT_EQ(writer.nextColumn, 2);
  // The vertical tab splits the value. "41 " keeps its blank and is padded by 133 to 136; the
  // blank after the tab is dropped, so "43" starts the continuation line.
  writer.WriteRecordedCell("41 \v 43", TTextWriterTestAccess::ValueCellWidth(writer, Column("", "junk")));
  writer.EndTableRow();
  const std::string border = "+" + Dashes(200) + "+";
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({border, "| Temperatures" + Spaces(48) + " |41 " + Spaces(133) + " |",
                             "| " + Spaces(60) + " |43" + Spaces(134) + " |"}),
                      FileText());
}

TEST_F(CellsTest, NameValueHeaderRestartsTheColumnsInsertOnly) {
  writer.SetGeometry(1, 100, 30);
  // Width 12 is already recorded for column 1 and nextColumn is well past it. The header must
  // leave the 12 alone, yet set nextColumn back to 2, and still draw its own cell at the name
  // width of 30.
  writer.columnWidths[1] = 12;
  writer.nextColumn = 5;
  writer.WriteTableHeaderCell(sensorClass, Column("CurrentReading", "20"));
  EXPECT_EQ(writer.columnWidths.at(1), 12);
  EXPECT_EQ(writer.nextColumn, 2);
  EXPECT_EQ(FileText(), "Reading" + Spaces(23) + " |");
}

TEST_F(CellsTest, NullClassIsRecordedBeforeTheAssertion) {
  TRecordingLogger logger;
  writer.SetGeometry(1, 100, 30);
  // Starts at column 1 with nothing recorded, so the 30 found after the exception can only come
  // from the refused call. The width is recorded before the class is checked, and the text would
  // be written after it.
  writer.nextColumn = 1;
  try {
    writer.WriteTableHeaderCell(NORXNXA20::PCIMClass(), Column("CurrentReading", "20"));
    FAIL() << "no exception";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::InternalError);
  }
  EXPECT_EQ(writer.columnWidths.at(1), 30);
  EXPECT_EQ(FileText(), "");
}

TEST_F(CellsTest, NameCellUsesTheNameColumnInEveryTable) {
  const NORXNXA20::PCIMPropertyDecl declaration = sensorClass->GetPropertyDecl("CurrentReading", TCIMContext());
  const NORXNXA20::PCIMPropertyDecl plain = sensorClass->GetPropertyDecl("BaseUnits", TCIMContext());
  writer.SetGeometry(1, 200, 60);
  writer.WriteNameCell(declaration);
  // A name cell takes its width from the name column in column mode too: "BaseUnits" is padded
  // from 9 to 12, then the separator follows. Neither call records a width.
  writer.SetGeometry(0, 40, 12);
  writer.WriteNameCell(plain);
  EXPECT_PRED_FORMAT2(SameText, "Reading" + Spaces(53) + " |BaseUnits    |", FileText());
  EXPECT_TRUE(writer.columnWidths.empty());
}

// The expected cell holds 20 columns of text and fill, then the separator's blank and bar, so an
// empty value shows 21 blanks before the bar.
struct TFirstLineCase {
  const char* name;
  std::string value;
  std::string cell;  // width 20
};

class FirstLineValueCellTest : public LayoutTest, public ::testing::WithParamInterface<TFirstLineCase> {};

// A vertical tab ends the line first; a line feed ends it when there is no vertical tab, and
// otherwise becomes a space, as in "a\nb \v c". Text longer than the width less 3 is cut there: 18
// characters in a cell of 20 show 17. The rest is dropped, not kept for a continuation line.
TEST_P(FirstLineValueCellTest, ShowsTheFirstLineOnly) {
  writer.SetGeometry(0, 200);
  writer.WriteFirstLineValueCell(Column("X", "11"), GetParam().value);  // 11% of 200 less 2: 20
  EXPECT_PRED_FORMAT2(SameText, GetParam().cell, FileText());
  EXPECT_TRUE(writer.continuationText.empty());
  EXPECT_TRUE(writer.columnWidths.empty());
}

// The case name becomes part of the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstLineValueCellTest,
    ::testing::Values(TFirstLineCase{"BeforeVerticalTab", "first \v second", "first                |"},
                      TFirstLineCase{"EighteenCharactersShowSeventeen", "abcdefghijklmnopqr", "abcdefghijklmnopq    |"},
                      TFirstLineCase{"BeforeLineFeed", "x\ny", "x                    |"},
                      TFirstLineCase{"TabsAsSpaces", "a\tb", "a b                  |"},
                      TFirstLineCase{"LineFeedBeforeAVerticalTabAsASpace", "a\nb \v c", "a b                  |"},
                      TFirstLineCase{"Empty", "", "                     |"}),
    [](const ::testing::TestParamInfo<TFirstLineCase>& lineCase) { return std::string(lineCase.param.name); });

// Written whole: its vertical tab, tab and line feed are filled as a column each and written as
// spaces, so that no control character reaches the file.
TEST_F(CellsTest, ValueCellIsWrittenWhole) {
  writer.SetGeometry(0, 200);
  writer.WriteValueCell("a \v b\t\nc", Column("X", "11"));
  // 26 letters in a cell of 20: the text is neither cut nor padded, and the separator moves right.
  writer.WriteValueCell("abcdefghijklmnopqrstuvwxyz", Column("X", "11"));
  EXPECT_PRED_FORMAT2(SameText, "a   b  c" + Spaces(12) + " |abcdefghijklmnopqrstuvwxyz |", FileText());
}

TEST_F(CellsTest, NameValueWidthWhateverTheColumnSays) {
  writer.BeginNameValueTable("50", "30", 0);  // 100 and 30: value width 66
  // Beginning another table without ending the first changes the table width to 40 but keeps the
  // name column of 30, which leaves 6 for the value. The columns' own percents, "not a percent"
  // and "90", have no effect.
  writer.BeginTable("20", 0, 0);              // still name/value: 40 - 30 - 4
  writer.WriteValueCell("v", Column("X", "not a percent"));
  writer.WriteTableHeaderCell(sensorClass, Column("CurrentReading", "90"));
  const std::string text = FileText();
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"+" + Dashes(100) + "+", "+" + Dashes(40) + "+"}) + "v" + Spaces(5) + " |Reading" +
                          Spaces(23) + " |",
                      text);
}

TEST_F(CellsTest, RefusedColumnPercentWritesNothing) {
  TRecordingLogger logger;
  writer.SetGeometry(0, 200);
  // The percent is converted before anything is written, so a refusal leaves no half cell in the
  // file.
  EXPECT_THROW(writer.WriteValueCell("v", Column("X", "wide")), NORXNXA20::TNXAException);
  EXPECT_EQ(FileText(), "");
}

TEST_F(CellsTest, SensorCellShowsReadingAndUnit) {
  writer.SetGeometry(0, 200);
  writer.BeginTableRow(true);
  writer.WriteSensorCell(sensor, Column("CurrentReading", "6"));  // width 10
  writer.WriteValueCell("next", Column("X", "3"));                 // width 4
  writer.EndTableRow();
  // The degree sign is two bytes but one column: "45.5 °C" counts as 7 and gets 3 blanks to reach
  // 10. The literal is split before the C because C is a hexadecimal digit and would otherwise be
  // read as part of the escape.
  EXPECT_PRED_FORMAT2(SameText, Lines({"| 45.5 \xC2\xB0" "C    |next |"}), FileText());
}

// Header, name, value and sensor cells fill their texts untrimmed: a text's own leading and
// trailing blanks stay (only the RAID provider classes' instance cells are filled trimmed).
TEST_F(CellsTest, HeaderNameValueAndSensorCellsFillUntrimmed) {
  NORXNXA20::TNamespaceBuilder builder;
  // The tab in the display name is written as a space, so the name cell shows two leading blanks.
  // The reading is a string with a blank in front, and base unit 5 is volts, giving " 12 V".
  builder.DefineClass("Vendor_Gauge")
      .Key("DeviceID", TCIMValue::TType::String)
      .Property("CurrentReading", TCIMValue::TType::String)
      .DisplayName("\t Shown ")
      .Property("BaseUnits", TCIMValue::TType::UnsignedInteger);
  builder.AddInstance("Vendor_Gauge", {{"DeviceID", "G0"}, {"CurrentReading", " 12"}, {"BaseUnits", TCIMValue::Unsigned(5)}});
  const NORXNXA20::PCIMNamespace gauges = builder.Build();
  const NORXNXA20::PCIMClass gaugeClass = gauges->GetClass("Vendor_Gauge", TCIMContext());
  const NORXNXA20::PCIMInstance gauge = gauges->GetInstances("Vendor_Gauge", TCIMContext()).at(0);
  writer.SetGeometry(1, 40, 10);  // a name column of 10, values of 26
  writer.BeginTableRow(true);
  writer.WriteTableHeaderCell(gaugeClass, Column("CurrentReading", "20", "  Now "));
  writer.WriteValueCell("  v ", Column("X", "10"));
  writer.EndTableRow();
  writer.BeginTableRow(true);
  writer.WriteNameCell(gaugeClass->GetPropertyDecl("CurrentReading", TCIMContext()));
  writer.WriteSensorCell(gauge, Column("CurrentReading", "10"));
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"|   Now      |  v" + Spaces(23) + " |", "|   Shown    | 12 V" + Spaces(21) + " |"}),
                      FileText());
}

// The report library's fill and cut switched for one test: a fill or cut that the writer made
// itself would show as a space or a longer line.
class TLayoutProbe {
 public:
  // The switches are shared by the whole process, not held by the probe, so they affect every fill
  // and cut made while it lives.
  TLayoutProbe(char fill, std::int32_t cutShortfall) {
    NStringLayoutProbe::SetFill(fill);
    NStringLayoutProbe::SetCutShortfall(cutShortfall);
  }
  // Restores the defaults, not the earlier settings, so probes must not be nested. Being a
  // destructor, it also runs when a test returns early, and later tests see normal layout.
  ~TLayoutProbe() {
    NStringLayoutProbe::SetFill(' ');
    NStringLayoutProbe::SetCutShortfall(0);
  }
  // A copy would reset the switches when it is destroyed, while the first probe is still meant to
  // be in force.
  TLayoutProbe(const TLayoutProbe&) = delete;
  TLayoutProbe& operator=(const TLayoutProbe&) = delete;
};

std::string Dots(std::size_t count) { return std::string(count, '.'); }

TEST_F(CellsTest, EveryFillIsTheLibrarysPadString) {
  const TLayoutProbe probe('.', 0);
  writer.BeginNameValueTable("20", "40", 0);  // 40 wide, a name column of 16, values of 20
  writer.BeginTableRow(true);
  writer.WriteTableHeaderCell(sensorClass, Column("CurrentReading", "20"));
  // The continuation line's blank name cell is itself a text of one space filled to 16, hence a
  // space and 15 dots. The blanks beside the bars belong to the separators and stay spaces.
  writer.WriteRecordedCell("a \v b", 20);
  writer.EndTableRow();
  writer.BeginTableRow(true);
  writer.WriteNameCell(sensorClass->GetPropertyDecl("CurrentReading", TCIMContext()));
  writer.WriteValueCell("v", Column("X", "10"));
  writer.EndTableRow();
  // Ending the table leaves name/value mode, so the next table's cells follow their own percents:
  // 50% of 40 less 2 is 18.
  writer.EndTable();
  writer.BeginTable("20", 0, 0);
  writer.BeginTableRow(true);
  writer.WriteSensorCell(sensor, Column("CurrentReading", "50"));  // 18
  writer.WriteFirstLineValueCell(Column("X", "50"), "x \v y");
  writer.EndTableRow();
  writer.EndTable();
  TGrid grid(1, 1, {"g"}, {100}, 10);  // a cell of 18
  writer.WriteTable(grid.table);
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"+" + Dashes(40) + "+", "| Reading" + Dots(9) + " |a " + Dots(18) + " |",
                             "|  " + Dots(15) + " |b" + Dots(19) + " |", "| Reading" + Dots(9) + " |v" + Dots(19) + " |",
                             "+" + Dashes(40) + "+", "", "+" + Dashes(40) + "+",
                             "| 45.5 \xC2\xB0" "C" + Dots(11) + " |x " + Dots(16) + " |", "+" + Dashes(40) + "+", "",
                             "+" + Dashes(20) + "+", "| g" + Dots(17) + " |", "+" + Dashes(20) + "+", ""}),
                      FileText());
}

TEST_F(CellsTest, EveryCutIsTheLibrarysTruncStringAndTheRestFollowsIt) {
  const TLayoutProbe probe(' ', 1);  // every cut one column short of the cut position
  writer.SetGeometry(0, 40);
  writer.BeginTableRow(true);
  // The rest must start where the cut was really made, at "e"; starting from the nominal position
  // 5 would lose a letter. This rest, "efghij", goes out whole on the continuation line.
  writer.WriteRecordedCell("abcdefghij", 8);                                  // cut 5, made at 4
  writer.WriteFirstLineValueCell(Column("X", "25"), "abcdefghijklmnopqrstuvwxyz");  // 8 as well
  writer.EndTableRow();
  // Unlike the recorded cell, a grid cell cuts its rest again on each line: "abcd", "efgh", "ij".
  TGrid grid(1, 1, {"abcdefghij"}, {100}, 5);  // a cell of 8
  writer.WriteTable(grid.table);
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"| abcd     |abcd     |", "| efghij   |", "+----------+", "| abcd     |", "| efgh     |",
                             "| ij       |", "+----------+", ""}),
                      FileText());
}

// A column's percent text is converted once per table, however many cells the column has.
TEST_F(CellsTest, AColumnPercentIsConvertedOncePerTable) {
  // The counter runs for the whole process, so the test compares differences. Two tables with 150
  // cells each must cost 8 conversions, not 300; the second table converts its percents afresh.
  const std::uint64_t before = NStringLayoutProbe::PercentConversions();
  for (int table = 0; table < 2; ++table) {
    writer.BeginTable("100", 0, 0);
    for (int row = 0; row < 50; ++row) {
      writer.BeginTableRow(true);
      for (const char* percent : {"20", "30", "50"}) writer.WriteValueCell("v", Column("X", percent));
      writer.EndTableRow();
    }
    writer.EndTable();
  }
  EXPECT_EQ(NStringLayoutProbe::PercentConversions() - before, 2u * (1u + 3u));  // the table's and its columns'
  EXPECT_EQ(FileText().substr(0, 203), "+" + Dashes(200) + "+\n");
}

// The two operations that keep TWriter's empty bodies change nothing, called through the writer
// interface in the middle of a row: not the geometry, the row state, the namespace or the report
// name, and they write nothing, not even the end of the unfinished line.
TEST_F(CellsTest, TheTwoEmptyBodiesLeaveTheWriterAndTheFileAsTheyWere) {
  writer.BeginNameValueTable("50", "20", 0);
  writer.BeginTableRow(true);
  writer.WriteTableHeaderCell(sensorClass, Column("CurrentReading", "20"));
  writer.WriteRecordedCell("a \v b", 76);
  // Holds the file text and the commit count as well as the fields, so a call that merely flushed
  // the unfinished line would also be noticed.
  const auto state = [&] {
    return std::make_tuple(writer.tableMode, writer.tableWidth, writer.nameColumnWidth, writer.nextColumn,
                           writer.columnWidths, writer.continuationText, writer.cimNamespace == nullptr,
                           writer.outputName, FileText(), TTextWriterTestAccess::CommitCount(writer));
  };
  const auto before = state();
  TWriter& writerInterface = writer;
  writerInterface.WriteZarnicRawDataReport("raw\n", "data\n");
  EXPECT_EQ(state(), before);
  writerInterface.SetLinkSortable();
  EXPECT_EQ(state(), before);
  // The continuation text "b" was still pending during both calls; finishing the row shows that it
  // survived them.
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"+" + Dashes(100) + "+", "| Reading" + Spaces(13) + " |a " + Spaces(74) + " |",
                             "| " + Spaces(20) + " |b" + Spaces(75) + " |"}),
                      FileText());
}

}  // namespace
