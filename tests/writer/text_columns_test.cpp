// Widths in terminal columns: tables and grids of wide, combining and emoji characters keep every
// border of every framed line in the same display column, and ASCII keeps its byte layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fuzz/utf8_reference.h"
#include "tests/writer/text_layout_fixture.h"

namespace {

using ColumnsTest = LayoutTest;

// The display columns of every "|" and "+" of a line, measured apart from the writer.
std::vector<std::size_t> FrameColumns(const std::string& line) {
  std::vector<std::size_t> columns;
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = NFuzzUtf8::CharacterLength(line, at);
    if (line[at] == '|' || line[at] == '+') columns.push_back(column);
    column += static_cast<std::size_t>(NFuzzUtf8::Width(line, at, length));
    at += length;
  }
  return columns;
}

// Every line of a framed table ends in the column of its borders, and the row lines of the
// table put their separators in the same columns.
void ExpectFramesLineUp(const std::vector<std::string>& lines) {
  const std::vector<std::size_t> border = FrameColumns(lines.front());
  const std::vector<std::size_t> row = FrameColumns(lines[1]);
  for (const std::string& line : lines) {
    const std::vector<std::size_t> frame = FrameColumns(line);
    const bool isBorder = line.front() == '+';
    EXPECT_EQ(frame, isBorder ? border : row) << line;
    EXPECT_EQ(NFuzzUtf8::Columns(line), border.back() + 1) << line;
  }
}

const std::string kBorder = "+" + Dashes(40) + "+";

TEST_F(ColumnsTest, RowsOfWideCombiningAndEmojiTextsLineUp) {
  writer.BeginTable("20", 0, 0);  // 40 columns: two cells of 18
  writer.BeginTableRow(true);
  // Eight wide characters, cut at 15 columns: the eighth would straddle the cut and goes on.
  writer.WriteRecordedCell("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88", 18);
  // A combining accent takes no column; the emoji two.
  writer.WriteRecordedCell("Cafe\xCC\x81 \v \xF0\x9F\x98\x80 ok", 18);
  writer.EndTableRow();
  writer.EndTable();
  const std::vector<std::string> lines = {
      kBorder,
      "| \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9     |Cafe\xCC\x81 " +
          Spaces(13) + " |",
      "| \xE3\x83\x88" + Spaces(16) + " |\xF0\x9F\x98\x80 ok" + Spaces(13) + " |",
      kBorder,
      ""};
  EXPECT_PRED_FORMAT2(SameText, Lines(lines), FileText());
  ExpectFramesLineUp({lines.begin(), lines.end() - 1});
}

TEST_F(ColumnsTest, GridPassesCutWideTextsByColumns) {
  const std::string cjk = "\xE4\xB8\xAD\xE6\x96\x87";  // two wide characters
  const std::string emoji = "\xF0\x9F\x98\x80";
  std::string nineEmoji;  // 18 columns
  for (int i = 0; i < 9; ++i) nineEmoji += emoji;
  TGrid grid(1, 2, {cjk + cjk + cjk + cjk + cjk, nineEmoji}, {50, 50}, 20);  // cells of 18, cut at 15
  writer.WriteTable(grid.table);
  std::string sevenEmoji;
  for (int i = 0; i < 7; ++i) sevenEmoji += emoji;
  const std::vector<std::string> lines = {
      kBorder,
      "| " + cjk + cjk + cjk + "\xE4\xB8\xAD     |" + sevenEmoji + "     |",
      "| \xE6\x96\x87" + cjk + Spaces(12) + " |" + emoji + emoji + Spaces(14) + " |",
      kBorder,
      ""};
  EXPECT_PRED_FORMAT2(SameText, Lines(lines), FileText());
  ExpectFramesLineUp({lines.begin(), lines.end() - 1});
}

// A wide character in a cell of one column cannot fit: the pass takes it whole all the same, so
// the grid makes progress, and that line's border stands one column further right.
TEST_F(ColumnsTest, AWideCharacterTooWideForItsGridCellTakesAPassOfItsOwn) {
  TGrid grid(1, 1, {"\xE4\xB8\xAD" "a\xCC\x81"}, {3}, 50);  // a cell of 1
  writer.WriteTable(grid.table);
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"+" + Dashes(100) + "+", "| \xE4\xB8\xAD |", "| a\xCC\x81 |", "+" + Dashes(100) + "+", ""}),
                      FileText());
}

}  // namespace
