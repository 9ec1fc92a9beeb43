// TTextWriter: the writer that lays a report out as a plain-text file of 200-character lines, or
// of the page width its context gives.
//
// Each operation builds what it writes in memory and hands the lines it completed to the file in
// one write, so every completed line is in the file when the operation that wrote it returns. The
// report is written beside "<filename>.txt" and replaces it whole when the writer is destroyed
// normally; after a failure the old report stays and the new one is kept as "<filename>.txt.partial".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/page_width.h"
#include "writer/cell_split.h"
#include "writer/text_output.h"
#include "writer/writer.h"

class TTextWriter : public TWriter {
 public:
  TTextWriter();
  // Publishes the report: flushed to the disk and renamed over "<filename>.txt". While an
  // exception unwinds, or after a refused write, the report is kept as "<filename>.txt.partial"
  // instead. A publication the system refuses is logged and throws status 12.
  ~TTextWriter() noexcept(false);
  TTextWriter(const TTextWriter&) = delete;
  TTextWriter& operator=(const TTextWriter&) = delete;

  // Reads "filename" from the context and starts the report "<filename>.txt". Missing entry:
  // logs "TEXT: 'filename' not passed via context", throws status 32. Failed open: logs
  // "Report: Failed to open output file" and "cannot write <file>: <reason>", throws status 27
  // (EACCES: the directory, or a report that may not be replaced) or 11 (any other cause).
  // A context entry "width" lays the report out on that page width instead of 200; an entry that
  // is no decimal integer from 1 to 10000 logs "TEXT: 'width' is not a page width: 'TEXT'" and
  // throws status 22 before any file is opened.
  // A second BeginReport publishes the report begun before, then starts the new one.
  void BeginReport(PCIMNamespace cimNamespace, TCIMContext context, const std::string& text) override;

  // Operations that plain text does not use: each only releases what it received.
  void WriterHookOne() override;
  void WriterHookTwo() override;
  void WriterHookThree(std::int32_t value) override;
  void WriterHookFour() override;
  void WriterHookFive(std::int32_t value) override;
  void WriterHookSix() override;
  void WriterHookSeven() override;
  void WriterHookEight() override;
  void WriterHookNine(std::int32_t first, std::int32_t second, std::int32_t third) override;
  void WriterHookTen() override;
  void WriterHookMultiProperty(PCIMInstance instance, TReportProperty first, TReportProperty second,
                               TReportProperty third, TReportProperty fourth, TReportProperty fifth,
                               TReportProperty sixth, TReportProperty seventh, TReportProperty eighth,
                               std::int32_t value) override;
  void WriterHookEleven() override;
  void WriterHookTwelve(PCIMInstance instance) override;
  void WriterHookThirteen(std::vector<PCIMInstance> instances, std::string first, std::string second) override;
  void WriterHookFourteen() override;

  // Both hand a copy of the record to WriteGenericReport.
  void WriteParameterReport(TReportParameters parameters) override;
  void WriteSecondParameterReport(TReportParameters parameters) override;

  // Headings and table frames.
  void WriteSectionHeading(const std::string& title, std::int32_t first, std::int32_t second) override;
  void WriteSubsectionHeading(const std::string& text, std::int32_t first, std::int32_t second) override;
  void BeginTable(std::string widthPercent, std::int32_t first, std::int32_t second) override;
  void BeginNameValueTable(std::string tableWidthPercent, std::string nameColumnPercent,
                           std::int32_t value) override;
  void WriteTableRule() override;
  void EndTable() override;

  // Rows.
  void BeginTableRow(const bool& flag) override;
  void EndTableRow() override;

  // Cells.
  void WriteTableHeaderCell(PCIMClass cimClass, TReportProperty property) override;
  void WriteNameCell(const PCIMPropertyDecl& declaration) override;
  void WriteFirstLineValueCell(TReportProperty property, std::string value) override;
  void WriteValueCell(std::string value, TReportProperty property) override;
  void WriteSensorCell(PCIMInstance instance, TReportProperty property) override;
  void WriteInstanceCell(PCIMInstance instance, TReportProperty property) override;
  void WritePropertyValueCell(PCIMInstance instance, PCIMProperty property) override;
  void WriteCollectionValueCell(PCIMInstance instance, PCIMProperty property) override;
  void WriteTable(TReportTable& table) override;

  std::string GetArraySeparatorText(TReportProperty::ArrayValueSeparator separator) override;
  std::string EscapeText(std::string text) override;

  // Added by the text writer after TWriter's operations.
  virtual void BeginFixedWidthTable(std::int32_t widthPercent, bool flag);  // 40
  virtual void TextWriterHook();                                             // 41

 protected:
  TReportFile output;
  std::int32_t tableWidth = 0;
  std::int32_t nameColumnWidth = 0;
  std::map<std::int32_t, std::string> continuationText;
  std::map<std::int32_t, std::int32_t> columnWidths;
  std::int32_t nextColumn = 1;

 private:
  // Tests and benchmarks reach the row state through this class of theirs.
  friend class TTextWriterTestAccess;

  // Records a cell that takes part in continuation lines, after its first line is written:
  // width under nextColumn in columnWidths, a non-empty rest under nextColumn in
  // continuationText (an entry a column already holds stays unchanged), then nextColumn + 1.
  void RecordCell(std::int32_t width, std::string rest);
  // The width of a value cell: tableWidth - nameColumnWidth - 4 in a name/value table, else the
  // property's column percent of tableWidth less 2 (the percent converted once per table).
  std::int32_t ValueCellWidth(TReportProperty& property);

  // The line to print now and the rest of a cell text (see writer/cell_split.h).
  std::pair<std::string, std::string> SplitCellText(std::string text, std::int32_t width);
  // PadString of the text at the width (flag false), then " |". Inside another output operation
  // it only appends; on its own it is an operation of its own, which completes no line.
  void WritePaddedCell(std::string text, std::int32_t width);
  // Appends a filled cell, then " |", to the operation's output; its tabs, vertical tabs and
  // line feeds are written as spaces.
  void AppendCell(const std::string& padded);
  // Appends PadString of the text at the width with the flag, then " |", to the operation's output.
  void AppendPaddedCell(std::string text, std::int32_t width, bool trimBlanks = false);
  // The same for the text in cellText, whose storage goes through PadString and back, so that a
  // cell costs no allocation once the storage has grown.
  void AppendPaddedCellText(std::int32_t width);
  // WriteTable's frame and rows, once its grid has been checked.
  void WriteGrid(TReportTable& table, std::int32_t printedRows, std::int32_t printedColumns, std::string& out);
  // Appends the top border of a table that opens.
  void AppendTopBorder();
  // Appends a border ("+", stretch, "+") or a rule ("|", stretch, "|") of tableWidth.
  void AppendFrameLine(char corner);
  static bool IsRaidProviderClass(const std::string& className);

  // Runs one output operation: what body appends to the text (its argument) goes to the file,
  // line-complete, when body returns; when body throws, the lines it completed still do.
  template <typename TBody>
  void RunOutputOperation(TBody&& body) {
    TOutputOperation operation(textOutput);
    body(textOutput.Text());
    operation.Finish();
  }

  // Ends the report begun: publishes it, or keeps it as the partial report after a failure.
  void FinishReport(bool failing);

  // Beside the row containers: the map nodes of earlier rows, kept for the next ones, so that a
  // row recorded cell by cell allocates no node once the writer has seen a row as wide; and the
  // texts that continue, walked by cursors while EndTableRow writes them.
  struct TContinuingColumn {
    // Takes the column's text, leaving rest empty.
    TContinuingColumn(std::int32_t at, std::string& rest) : column(at) { text.Take(rest); }
    std::int32_t column;
    NTextLayout::TCellCursor text;
    bool done = false;
  };
  std::vector<std::map<std::int32_t, std::string>::node_type> spareTextNodes;
  std::vector<std::map<std::int32_t, std::int32_t>::node_type> spareWidthNodes;
  std::vector<TContinuingColumn> continuingColumns;
  // Empties the row containers into the spare nodes.
  void ClearRowState();

  // The column percents of the open table, each converted once: a table has few columns and
  // many cells. Emptied when a table opens.
  struct TConvertedPercent {
    std::string text;
    std::int32_t percent;
  };
  std::vector<TConvertedPercent> convertedPercents;
  std::size_t lastPercentFound = 0;
  std::int32_t ColumnPercent(const std::string& text);

  // The text of the cell being filled, kept for its storage.
  std::string cellText;
  // Every cut of a cell text is TruncString's.
  class TLibraryTruncation final : public NTextLayout::TTruncate {
   public:
    explicit TLibraryTruncation(TTextWriter& cutFor) : writer(cutFor) {}
    std::string operator()(std::string text, std::int32_t count) const override {
      return writer.TruncString(std::move(text), count);
    }

   private:
    TTextWriter& writer;
  };
  const TLibraryTruncation truncation{*this};

  // What the operations have written and the file does not hold yet: at most an unfinished line
  // between operations.
  TTextOutput textOutput{output};
  // The page a full-width table spans, from the context of BeginReport.
  std::int32_t pageWidth = NPageWidth::kDefault;
  // Exceptions under way when the report began: more of them at the end mean it is unwinding.
  int exceptionsAtBegin = 0;
};
