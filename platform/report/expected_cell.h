// The cell a writer is about to fill: the report library tells its own value reader how wide the
// cell is before it asks the writer for the cell, since the writer asks for the value without it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/word_break.h"
#include "writer/writer.h"

namespace NExpectedCell {

// The shown values of one read of a cell, made before the cell is written (while its table was
// sized): the instance, the property and, for a read through an association, the association
// class and target they answer.
struct TReadyValues {
  const NORXNXA20::ICIMInstance* instance = nullptr;
  const std::string* name = nullptr;
  const std::string* associationClass = nullptr;  // null for the instance's own value
  const std::string* target = nullptr;
  bool exact = false;
  std::vector<std::string> paragraphs;
};

struct TCell {
  std::int32_t width;        // characters
  bool exact;                // a name/value row: sizes also as an exact count of bytes
  NWordBreak::TCellKind kind;
  // The reads of the cell already made, so that the writer's read of it reads nothing again; the
  // caller of TExpectation keeps them until the cell is written.
  const std::vector<TReadyValues>* ready = nullptr;
};

// The ready paragraphs of the read, if the cell has them: null when it has none for it.
const std::vector<std::string>* ReadyParagraphs(const TCell& cell, const NORXNXA20::ICIMInstance* instance,
                                                const std::string& name, const std::string* associationClass,
                                                const std::string* target, bool exact);

// The writer's width rules, in characters. A table of tablePercent on a page of pageWidth; a cell
// of a column table, or of a grid, whose column takes columnPercent of the table; the name
// column of a name/value table of namePercent, and its value cell.
// The two cell widths are asked for percent by percent while columns are sized: inline.
std::int32_t TableWidth(std::int32_t tablePercent, std::int32_t pageWidth);
inline std::int32_t ColumnCellWidth(std::int32_t tableWidth, std::int32_t columnPercent) {
  return static_cast<std::int32_t>(tableWidth / 100.0 * columnPercent - 2.0);
}
inline std::int32_t GridCellWidth(std::int32_t tableWidth, std::int32_t columnPercent) {
  return tableWidth * columnPercent / 100 - 2;
}
std::int32_t NameColumnWidth(std::int32_t tableWidth, std::int32_t namePercent);
std::int32_t NameValueCellWidth(std::int32_t tableWidth, std::int32_t nameColumnWidth);

// The cell that the writer's next value read is for; null when nothing is expected.
std::optional<TCell> Find(const TWriter* writer);

// Expects the cell for the lifetime of this object, for one writer.
class TExpectation {
 public:
  TExpectation(const TWriter* writer, TCell cell);
  ~TExpectation();
  TExpectation(const TExpectation&) = delete;
  TExpectation& operator=(const TExpectation&) = delete;

  // Expects the next cell of the row instead. Only the thread that drives the writer reads the
  // cell, so that changing it takes no lock: a row takes two, not three a cell.
  void Expect(const TCell& next) { cell = next; }

 private:
  const TWriter* writer;
  TCell cell;
};

}  // namespace NExpectedCell
