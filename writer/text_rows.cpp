// Rows: their start, the recording of cells that continue, and the continuation lines.
#include <algorithm>
#include <iterator>
#include <limits>

#include "writer/cell_split.h"
#include "writer/layout.h"
#include "writer/text_writer.h"
#include "writer/written_text.h"

using namespace NTextLayout;

void TTextWriter::BeginTableRow(const bool&) {
  RunOutputOperation([&](std::string& text) {
    nextColumn = 1;
    ClearRowState();
    text += kRowLead;
  });
}

namespace {

// Inserts (key, value) unless the map holds key, in a spare node when there is one.
template <typename TMap, typename TValue>
void InsertWithSpare(TMap& map, std::vector<typename TMap::node_type>& spare, std::int32_t key, TValue&& value) {
  if (spare.empty()) {
    map.emplace(key, std::forward<TValue>(value));
    return;
  }
  typename TMap::node_type node = std::move(spare.back());
  spare.pop_back();
  node.key() = key;
  node.mapped() = std::forward<TValue>(value);
  typename TMap::insert_return_type inserted = map.insert(std::move(node));
  if (!inserted.inserted) spare.push_back(std::move(inserted.node));
}

template <typename TMap>
void MoveToSpare(TMap& map, std::vector<typename TMap::node_type>& spare) {
  while (!map.empty()) spare.push_back(map.extract(map.begin()));
}

}  // namespace

void TTextWriter::ClearRowState() {
  MoveToSpare(continuationText, spareTextNodes);
  MoveToSpare(columnWidths, spareWidthNodes);
}

void TTextWriter::RecordCell(std::int32_t width, std::string rest) {
  InsertWithSpare(columnWidths, spareWidthNodes, nextColumn, width);
  if (!rest.empty()) InsertWithSpare(continuationText, spareTextNodes, nextColumn, std::move(rest));
  if (nextColumn < std::numeric_limits<std::int32_t>::max()) ++nextColumn;
}

std::pair<std::string, std::string> TTextWriter::SplitCellText(std::string text, std::int32_t width) {
  return NTextLayout::SplitCellText(std::move(text), width, truncation);
}

void TTextWriter::AppendCell(const std::string& padded) {
  std::string& out = textOutput.Text();
  // Room for the cell end and a line end as well: appending them to a cell of megabytes would
  // otherwise double the buffer while the cell is still held beside it.
  constexpr std::size_t kRoomAfterCell = 64;
  const std::size_t needed = out.size() + padded.size() + sizeof kCellEnd - 1;
  if (needed > out.capacity()) out.reserve(needed + kRoomAfterCell);
  // Filled by its width as counted with its line breaks, written with them as spaces.
  AppendWritten(out, padded);
  out.append(kCellEnd, sizeof kCellEnd - 1);
}

void TTextWriter::AppendPaddedCell(std::string text, std::int32_t width, bool trimBlanks) {
  AppendCell(PadString(std::move(text), width, trimBlanks));
}

void TTextWriter::AppendPaddedCellText(std::int32_t width) {
  cellText = PadString(std::move(cellText), width, false);
  AppendCell(cellText);
}

void TTextWriter::WritePaddedCell(std::string text, std::int32_t width) {
  RunOutputOperation([&](std::string&) { AppendPaddedCell(std::move(text), width); });
}

// Continuation lines are written in a loop, each walking every recorded column once, and each
// continuing text is walked by a cursor, so a row costs time linear in what it writes.
void TTextWriter::EndTableRow() {
  RunOutputOperation([&](std::string& out) {
    out += kLineEnd;

    // A text under a column that the continuation lines do not show is refused: it could never
    // be written, and waiting for it would never end the row.
    const std::int32_t firstUnvisited = nextColumn > 1 ? nextColumn : 1;
    while (!continuationText.empty() && continuationText.begin()->first < 1) {
      spareTextNodes.push_back(continuationText.extract(continuationText.begin()));
    }
    while (!continuationText.empty() && continuationText.rbegin()->first >= firstUnvisited) {
      spareTextNodes.push_back(continuationText.extract(std::prev(continuationText.end())));
    }
    if (continuationText.empty()) return;
    // Every shown column needs its width; without one the row cannot be laid out, so it ends here.
    const auto firstColumn = columnWidths.lower_bound(1);
    const auto endColumn = columnWidths.lower_bound(firstUnvisited);
    if (std::distance(firstColumn, endColumn) != static_cast<std::ptrdiff_t>(firstUnvisited) - 1) {
      MoveToSpare(continuationText, spareTextNodes);
      return;
    }

    std::vector<TContinuingColumn>& continuing = continuingColumns;
    continuing.clear();
    for (auto& [column, text] : continuationText) continuing.emplace_back(column, text);
    MoveToSpare(continuationText, spareTextNodes);

    while (!continuing.empty()) {
      out += kRowLead;
      auto next = continuing.begin();
      for (auto width = firstColumn; width != endColumn; ++width) {
        if (next == continuing.end() || next->column != width->first) {
          cellText.assign(kBlankCell);
          AppendPaddedCellText(width->second);
          continue;
        }
        // Only a vertical tab splits a continuing text; without one the rest goes out whole.
        next->done = !next->text.NextVerticalTabLine(cellText, truncation);
        AppendPaddedCellText(width->second);
        ++next;
      }
      out += kLineEnd;
      continuing.erase(std::remove_if(continuing.begin(), continuing.end(),
                                      [](const TContinuingColumn& column) { return column.done; }),
                       continuing.end());
      textOutput.CommitIfLarge();
    }
    // A very long last line leaves its storage here; the next rows do not need it.
    constexpr std::size_t kCellTextKept = 64 * 1024;
    if (cellText.capacity() > kCellTextKept) std::string().swap(cellText);
  });
}
