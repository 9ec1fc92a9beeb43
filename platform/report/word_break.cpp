// Cell texts broken into lines at word boundaries, so that the writer's cut never splits a word.
#include "platform/report/word_break.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "text_rules/utf8.h"

namespace NWordBreak {

namespace {

bool IsGap(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A "/" or "," ends a word, except a "/" before a digit: an address's prefix length
// ("10.0.100.5/24") or a fraction stays with what it follows.
bool EndsWordAt(std::string_view text, std::size_t position) {
  const char c = text[position];
  if (c == ',') return true;
  return c == '/' && !(position + 1 < text.size() && IsDigit(text[position + 1]));
}

// A word and the blanks before it.
struct TUnit {
  std::string_view gap;
  std::string_view word;
};

template <typename TVisit>
void ForEachUnit(std::string_view text, TVisit&& visit) {
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t gapStart = position;
    while (position < text.size() && IsGap(text[position])) ++position;
    const std::size_t wordStart = position;
    while (position < text.size() && !IsGap(text[position])) {
      ++position;
      if (EndsWordAt(text, position - 1)) break;
    }
    visit(TUnit{text.substr(gapStart, wordStart - gapStart), text.substr(wordStart, position - wordStart)});
  }
}

std::size_t Width(std::string_view text) { return NUtf8::Columns(text); }

// The pieces of a paragraph between its own vertical tabs, as the writer splits them: a vertical
// tab ends a piece, and it and the character after it start no piece. So a break of this file
// never falls beside a value's own, and the writer shows the pieces where they were.
template <typename TVisit>
void ForEachPiece(std::string_view paragraph, TVisit&& visit) {
  std::size_t start = 0;
  for (std::size_t tab = paragraph.find('\v'); tab != std::string_view::npos; tab = paragraph.find('\v', start)) {
    visit(paragraph.substr(start, tab - start));
    const std::size_t after = tab + 1;
    start = after < paragraph.size() ? after + NUtf8::CharacterLength(paragraph, after) : after;
  }
  visit(paragraph.substr(std::min(start, paragraph.size())));
}

// Collects the lines of one cell; a line wider than the cut is finished at once.
class TLineBuilder {
 public:
  TLineBuilder(std::size_t cellWidth, std::size_t cut) : width(cellWidth), cutWidth(cut) {}

  void AddParagraph(std::string_view text) {
    current.clear();
    currentWidth = 0;
    open = true;
    bool first = true;
    ForEachUnit(text, [&](const TUnit& unit) {
      const std::size_t gapWidth = Width(unit.gap);
      const std::size_t wordWidth = Width(unit.word);
      if (first) {
        StartWith(unit.gap, gapWidth, unit.word, wordWidth);
      } else if (open && currentWidth + gapWidth + wordWidth <= cutWidth) {
        current.append(unit.gap).append(unit.word);
        currentWidth += gapWidth + wordWidth;
      } else if (unit.word.empty()) {
        // Trailing blanks that do not fit are nobody's loss.
      } else {
        Finish();
        StartWith(std::string_view(), 0, unit.word, wordWidth);
      }
      first = false;
    });
    Finish();
  }

  std::vector<std::string> lines;

 private:
  void StartWith(std::string_view gap, std::size_t gapWidth, std::string_view word, std::size_t wordWidth) {
    if (!open) {
      open = true;
      current.clear();
      currentWidth = 0;
    }
    if (gapWidth + wordWidth <= cutWidth) {
      current.append(gap).append(word);
      currentWidth += gapWidth + wordWidth;
      return;
    }
    if (gapWidth + wordWidth <= width) {
      current.append(gap).append(word);
      currentWidth += gapWidth + wordWidth;
      Finish();
      return;
    }
    // Wider than the cell: pieces as wide as the cell, the last one open for what follows.
    // The rest's width is kept by taking off each piece's, so that a long word is measured once.
    std::string_view rest = word;
    std::size_t restWidth = wordWidth;
    while (restWidth > width) {
      // A character wider than the cell still makes a piece of its own.
      std::size_t end = NUtf8::FitColumns(rest, 0, static_cast<std::int64_t>(width));
      if (end == 0) end = NUtf8::AfterCharacter(rest, 0);
      current.assign(rest.substr(0, end));
      currentWidth = Width(current);
      restWidth -= currentWidth;
      Finish();
      rest.remove_prefix(end);
      open = true;
    }
    current.assign(rest);
    currentWidth = restWidth;
    if (currentWidth > cutWidth) Finish();
  }

  void Finish() {
    if (!open) return;
    lines.push_back(current);
    current.clear();
    currentWidth = 0;
    open = false;
  }

  std::size_t width;
  std::size_t cutWidth;
  std::string current;
  std::size_t currentWidth = 0;
  bool open = false;
};

}  // namespace

namespace {

// Paragraphs that each fit the cut whole and hold no vertical tab of their own break nowhere: the
// lines are the paragraphs themselves.
bool FitWhole(const std::vector<std::string>& paragraphs, std::int32_t width) {
  const std::size_t cut = static_cast<std::size_t>(CutOf(width));
  for (const std::string& paragraph : paragraphs) {
    if (paragraph.find('\v') != std::string::npos || NUtf8::ColumnsUpTo(paragraph, cut + 1) > cut) return false;
  }
  return true;
}

// The lines, one after the other with a line break between each two.
std::string JoinedLines(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size + 1);  // and a break at the end, should the last line need one
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) text += kLineBreak;
    text += lines[i];
  }
  return text;
}

}  // namespace

std::string BreakLines(const std::vector<std::string>& paragraphs, std::int32_t width, TCellKind kind) {
  if (width >= 1 && FitWhole(paragraphs, width)) {
    return paragraphs.size() == 1 ? paragraphs.front() : JoinedLines(paragraphs);
  }
  std::vector<std::string> lines;
  if (width < 1) {
    lines = paragraphs;
  } else {
    TLineBuilder builder(static_cast<std::size_t>(width), static_cast<std::size_t>(CutOf(width)));
    for (const std::string& paragraph : paragraphs) {
      ForEachPiece(paragraph, [&](std::string_view piece) { builder.AddParagraph(piece); });
    }
    lines = std::move(builder.lines);
  }
  std::string text = JoinedLines(lines);
  // A last line wider than the cut would be cut where the writer splits it again: a break
  // with nothing after it keeps it whole.
  const bool splitAgain = kind == TCellKind::Regrid || lines.size() == 1;
  if (width >= 1 && !lines.empty() && splitAgain && Width(lines.back()) > static_cast<std::size_t>(CutOf(width))) {
    text += '\v';
  }
  return text;
}

std::vector<std::string> WholeCellLines(const std::string& text, std::int32_t width) {
  // A text that fits the cell is its one line.
  if (width < 1 || NUtf8::ColumnsUpTo(text, static_cast<std::size_t>(width) + 1) <= static_cast<std::size_t>(width)) {
    return {text};
  }
  TLineBuilder builder(static_cast<std::size_t>(width), static_cast<std::size_t>(width));
  builder.AddParagraph(text);
  return std::move(builder.lines);
}

std::size_t ParagraphWidth(std::string_view paragraph) {
  std::size_t widest = 0;
  ForEachPiece(paragraph, [&](std::string_view piece) { widest = std::max(widest, Width(piece)); });
  return widest;
}

std::size_t WidestParagraph(const std::vector<std::string>& paragraphs) {
  std::size_t widest = 0;
  for (const std::string& paragraph : paragraphs) widest = std::max(widest, ParagraphWidth(paragraph));
  return widest;
}

namespace {

void AddToMeasure(std::string_view paragraph, TMeasure& measure) {
  ForEachPiece(paragraph, [&](std::string_view piece) {
    // A piece of ASCII, as most are, is as wide as it is long, and so is each of its words.
    const bool ascii = NUtf8::EndOfAscii(piece, 0, piece.size()) == piece.size();
    std::size_t words = 0;
    ForEachUnit(piece, [&](const TUnit& unit) {
      if (unit.word.empty()) return;
      ++words;
      measure.widestWord = std::max(measure.widestWord, ascii ? unit.word.size() : Width(unit.word));
    });
    if (words > 1) measure.widestPhrase = std::max(measure.widestPhrase, ascii ? piece.size() : Width(piece));
  });
}

}  // namespace

TMeasure Measure(const std::vector<std::string>& paragraphs) {
  TMeasure measure;
  for (const std::string& paragraph : paragraphs) AddToMeasure(paragraph, measure);
  return measure;
}

TMeasure MeasureParagraph(std::string_view paragraph) {
  TMeasure measure;
  AddToMeasure(paragraph, measure);
  return measure;
}

}  // namespace NWordBreak
