// TTextWriterTestAccess: the one door of the tests, fuzz targets and benchmarks to the text
// writer's private members; the writer names this class its friend.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "writer/text_writer.h"

class TTextWriterTestAccess {
 public:
  static void RecordCell(TTextWriter& writer, std::int32_t width, std::string rest) {
    writer.RecordCell(width, std::move(rest));
  }
  static std::pair<std::string, std::string> SplitCellText(TTextWriter& writer, std::string text, std::int32_t width) {
    return writer.SplitCellText(std::move(text), width);
  }
  static void WritePaddedCell(TTextWriter& writer, std::string text, std::int32_t width) {
    writer.WritePaddedCell(std::move(text), width);
  }
  // A recording cell as a cell operation writes it: its first line, then its record.
  static void WriteRecordedCell(TTextWriter& writer, const std::string& text, std::int32_t width) {
    auto [line, rest] = writer.SplitCellText(text, width);
    writer.WritePaddedCell(line, width);
    writer.RecordCell(width, std::move(rest));
  }
  static std::int32_t ValueCellWidth(TTextWriter& writer, TTextWriter::TReportProperty property) {
    return writer.ValueCellWidth(property);
  }

  // Writes and bytes handed to the file, and what waits for its line end.
  static std::uint64_t CommitCount(const TTextWriter& writer) { return writer.textOutput.CommitCount(); }
  static std::uint64_t BytesWritten(const TTextWriter& writer) { return writer.textOutput.BytesWritten(); }
  static const std::string& PendingText(TTextWriter& writer) { return writer.textOutput.Text(); }
  static std::size_t BufferCapacity(const TTextWriter& writer) { return writer.textOutput.BufferCapacity(); }
  // The file the report is written into until it is published.
  static const std::string& WritingPath(const TTextWriter& writer) { return writer.output.TemporaryPath(); }

  // Everything the writer's operations have produced: the file, then what the writer holds
  // (the lines of a block not yet full, and the unfinished line). Throws when the file ends inside
  // a line, which it never does before the report ends.
  static std::string ProducedText(TTextWriter& writer);
};

inline std::string TTextWriterTestAccess::ProducedText(TTextWriter& writer) {
  const std::string& pending = writer.textOutput.Text();
  std::ifstream in(WritingPath(writer), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!text.empty() && text.back() != '\n') throw std::logic_error("the file ends inside a line");
  return text + pending;
}
