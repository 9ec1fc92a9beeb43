// Cell texts broken at word boundaries for the writer's cut; only a word wider than the cell is cut.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/report/word_break.h"
#include "tests/support/visible_text.h"

namespace {

using NWordBreak::TCellKind;

// Checks how NWordBreak splits and measures cell texts. BreakLines turns paragraphs into one text
// with break marks that the writer's own cutting then follows, WholeCellLines returns the lines of
// a label as separate strings, and Measure reports the widest word and the widest phrase. CutOf
// links them to the writer: it gives the number of characters kept on a line of a given width,
// which BreakLines has to respect.
struct TBreakCase {
  const char* name;
  std::vector<std::string> paragraphs;
  // Zero turns breaking off, though paragraphs still stand on lines of their own.
  int width;
  // Decides about a last line wider than the cut that follows other lines: a Recorded cell leaves
  // it as it is, while a Regrid cell ends it with one more break.
  TCellKind kind;
  // A break is written as a vertical tab and a blank. The character after a tab already in the
  // value gives way to that blank: "ab\vxcd" becomes "ab\v cd".
  std::string broken;
};

// Cases print as their names.
void PrintTo(const TBreakCase& testCase, std::ostream* out) { *out << testCase.name; }

class BreakLinesTest : public testing::TestWithParam<TBreakCase> {};

// At width 20 the cut is 17: "Mass storage" has 12 characters and the whole text 23, so the break
// falls before "controller". A word of 19 is over the cut but within the cell and stays whole; one
// of 25 is split after its 20th character.
TEST_P(BreakLinesTest, BreaksAtWordBoundaries) {
  const TBreakCase& test = GetParam();
  EXPECT_EQ(Visible(NWordBreak::BreakLines(test.paragraphs, test.width, test.kind)), Visible(test.broken));
}

// A cell of width 20 keeps 17 characters on a line.
INSTANTIATE_TEST_SUITE_P(
    Cells, BreakLinesTest,
    testing::Values(
        TBreakCase{"TextWithinTheCut", {"Mass storage"}, 20, TCellKind::Recorded, "Mass storage"},
        TBreakCase{"BreaksAtASpace", {"Mass storage controller"}, 20, TCellKind::Recorded, "Mass storage\v controller"},
        TBreakCase{"TextExactlyAsWideAsTheCut", {"abcdefgh ijklmnopq"}, 21, TCellKind::Recorded,
                   "abcdefgh ijklmnopq"},
        TBreakCase{"TextAColumnWiderThanTheCut", {"abcdefgh ijklmnopqr"}, 21, TCellKind::Recorded,
                   "abcdefgh\v ijklmnopqr"},
        TBreakCase{"ShortValueKeepsItsOwnBreakWhereTheWriterSplits", {"ab\vxcd"}, 20, TCellKind::Recorded,
                   "ab\v cd"},
        TBreakCase{"WordExactlyAsWideAsTheCut", {"abcdefghijklmnopq x"}, 20, TCellKind::Recorded,
                   "abcdefghijklmnopq\v x"},
        TBreakCase{"WordWiderThanTheCutStandsAlone", {"a abcdefghijklmnopqrs b"}, 20, TCellKind::Recorded,
                   "a\v abcdefghijklmnopqrs\v b"},
        TBreakCase{"LoneWordWiderThanTheCutIsKeptWhole", {"abcdefghijklmnopqrs"}, 20, TCellKind::Recorded,
                   "abcdefghijklmnopqrs\v"},
        TBreakCase{"WordWiderThanTheCellIsCutAtTheCell", {"abcdefghijklmnopqrstuvwxy"}, 20, TCellKind::Recorded,
                   "abcdefghijklmnopqrst\v uvwxy"},
        TBreakCase{"PathBreaksAfterItsSeparators", {"/var/lib/containers/storage"}, 20, TCellKind::Recorded,
                   "/var/lib/\v containers/\v storage"},
        TBreakCase{"AddressKeepsItsPrefixLength", {"192.168.122.1/24"}, 16, TCellKind::Recorded,
                   "192.168.122.1/24\v"},
        TBreakCase{"AddressesBreakBetweenThemNotAtTheirPrefix", {"10.0.100.5/24, 10.0.100.6/24"}, 20,
                   TCellKind::Recorded, "10.0.100.5/24,\v 10.0.100.6/24"},
        TBreakCase{"CellOfOneCharacter", {"ab c"}, 1, TCellKind::Recorded, "a\v b\v c"},
        TBreakCase{"ParagraphsStandOnLinesOfTheirOwn", {"fe80::1/64", "2001:db8::10/64"}, 20, TCellKind::Recorded,
                   "fe80::1/64\v 2001:db8::10/64"},
        TBreakCase{"EmptyParagraphKeepsItsLine", {"", "x"}, 20, TCellKind::Recorded, "\v x"},
        TBreakCase{"NoParagraphs", {}, 20, TCellKind::Recorded, ""},
        TBreakCase{"LongLastLineOfARecordedCellIsPrintedWhole", {"a abcdefghijklmnopqrs"}, 20, TCellKind::Recorded,
                   "a\v abcdefghijklmnopqrs"},
        TBreakCase{"LongLastLineOfAGridCellKeepsABreak", {"a abcdefghijklmnopqrs"}, 20, TCellKind::Regrid,
                   "a\v abcdefghijklmnopqrs\v"},
        TBreakCase{"NoWidthBreaksNothing", {"a b", "c"}, 0, TCellKind::Recorded, "a b\v c"},
        TBreakCase{"CountsCharactersNotBytes", {"\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9"}, 6, TCellKind::Recorded,
                   "\xC3\xA9t\xC3\xA9\v \xC3\xA9t\xC3\xA9"}),
    [](const testing::TestParamInfo<TBreakCase>& param) { return std::string(param.param.name); });

TEST(WordBreakMeasureTest, WidestParagraphPhraseAndWord) {
  const std::vector<std::string> paragraphs = {"Mass storage controller", "/srv/data store", "b4:96:91:00:00:01-long"};
  EXPECT_EQ(NWordBreak::WidestParagraph(paragraphs), 23u);
  const NWordBreak::TMeasure measure = NWordBreak::Measure(paragraphs);
  // A phrase needs at least two words, so this 23 comes from "Mass storage controller".
  EXPECT_EQ(measure.widestPhrase, 23u);  // the one word of 22 is no phrase
  EXPECT_EQ(measure.widestWord, 22u);
  // Words end after "," and after a "/" that no digit follows, and trailing blanks make no word.
  EXPECT_EQ(NWordBreak::Measure({"/srv/data"}).widestPhrase, 9u);
  // The slash stands before a digit, so it ends no word: the address is one word of 16 characters
  // and there is no phrase.
  EXPECT_EQ(NWordBreak::Measure({"192.168.122.1/24"}).widestPhrase, 0u);
  EXPECT_EQ(NWordBreak::Measure({"192.168.122.1/24"}).widestWord, 16u);
  EXPECT_EQ(NWordBreak::Measure({"eno1   "}).widestPhrase, 0u);
  EXPECT_EQ(NWordBreak::Measure({"\xC3\xA9t\xC3\xA9 x"}).widestPhrase, 5u);  // characters, not bytes
  EXPECT_EQ(NWordBreak::Measure({"\xC3\xA9t\xC3\xA9 x"}).widestWord, 3u);
  // Each piece between vertical tabs is measured as what it holds: an ASCII one beside one that
  // is not counts no byte as a character.
  const NWordBreak::TMeasure pieces = NWordBreak::Measure({"ab cd\v \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9"});
  // The second piece has words of 4 and 1 characters, which with the blank between them make a
  // phrase of 4 + 1 + 1 = 6. Counted in bytes they would give 8 and 11.
  EXPECT_EQ(pieces.widestWord, 4u);
  EXPECT_EQ(pieces.widestPhrase, 6u);
}

// A header label's lines fill the whole cell: no cut at the width less 3.
TEST(WholeCellLinesTest, LabelsBreakAtWordsAndFillTheCell) {
  // "Serial number" has 13 characters, so it fits at 13 and breaks at 12, and the blank at the
  // break is dropped. "Manufacturer" at 5 is cut into 5 + 5 + 2 characters. Width 0 leaves the
  // text whole, and an empty text still gives one empty line.
  const struct {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Serial number", 13, {"Serial number"}},
      {"Serial number", 12, {"Serial", "number"}},
      {"Serial number", 6, {"Serial", "number"}},
      {"Manufacturer", 12, {"Manufacturer"}},
      {"Manufacturer", 5, {"Manuf", "actur", "er"}},  // only a word wider than the cell is cut
      {"Sync %", 4, {"Sync", "%"}},
      {"Max clock", 9, {"Max clock"}},
      {"Label", 0, {"Label"}},
      {"", 5, {""}},
  };
  for (const auto& label : cases) {
    EXPECT_EQ(NWordBreak::WholeCellLines(label.text, label.width), label.lines) << label.text << " in " << label.width;
  }
}

TEST(WordBreakMeasureTest, CutIsTheWidthLessThree) {
  const int widths[] = {1, 2, 3, 4, 5, 6, 20};
  // Up to 3 the width is its own cut, as subtracting would leave zero or less; from 4 on three are
  // taken off, so 4 gives 1 and 20 gives 17.
  const int cuts[] = {1, 2, 3, 1, 2, 3, 17};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(NWordBreak::CutOf(widths[i]), cuts[i]) << widths[i];
}

}  // namespace
