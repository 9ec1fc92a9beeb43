// Cell texts broken into lines at word boundaries, so that the writer's cut never splits a word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace NWordBreak {

// The line break of a cell: the writer ends the cell's line at a vertical tab and goes on after
// the one character that follows it, here a space that nobody sees.
inline const char* const kLineBreak = "\v ";

// How the writer treats the lines after the first.
enum class TCellKind {
  Recorded,  // a recorded instance cell: a last line without a break is printed whole
  Regrid,    // a cell of a whole grid: every line is split again, so a long last line needs a break
};

// The characters the writer keeps on a line of a cell of width characters before it cuts:
// the width less 3, or the width itself when it is 3 or less.
inline std::int32_t CutOf(std::int32_t width) { return width > 3 ? width - 3 : width; }

// The paragraphs (one per line of the cell: array elements, values of several instances) joined
// with line breaks, each broken into lines of at most the cut at word boundaries: after a space,
// which the break replaces, or after "," or a "/" that no digit follows. A word wider than the cut stands on a line of its
// own; only a word wider than the cell is cut, into pieces as wide as the cell. A width below 1
// breaks nothing.
std::string BreakLines(const std::vector<std::string>& paragraphs, std::int32_t width, TCellKind kind);

// The lines of a text that a cell of width characters shows whole on each of its lines (a header
// label over several rows), broken at word boundaries as above; a word wider than the cell is cut
// into pieces as wide as the cell. A width below 1 breaks nothing.
std::vector<std::string> WholeCellLines(const std::string& text, std::int32_t width);

// The widest paragraph, in characters; and the width of one, as the widest of its pieces.
std::size_t WidestParagraph(const std::vector<std::string>& paragraphs);
std::size_t ParagraphWidth(std::string_view paragraph);

// The widest paragraph of more than one word, which stands on one line within the cut, and the
// widest word, which may stand on a line of its own; in characters.
struct TMeasure {
  std::size_t widestPhrase = 0;
  std::size_t widestWord = 0;
};
TMeasure Measure(const std::vector<std::string>& paragraphs);
TMeasure MeasureParagraph(std::string_view paragraph);

}  // namespace NWordBreak
