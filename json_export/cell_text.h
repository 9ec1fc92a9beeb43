// The text a cell of the report shows, as the export writes it: the lines the text writer would
// lay out in the cell, without the fill.
#pragma once

#include <string>

namespace NCellText {

// The cell's lines, joined by line feeds: a line ends at a vertical tab (whose next character, the
// break's hidden space, is dropped) or a line feed; a tab reads as a space; each line loses the
// blanks around it, and the cell its empty lines at either end.
std::string Shown(const std::string& text);

// Shown of the cell's first line alone, for the cells whose continuation the report drops.
std::string FirstLine(const std::string& text);

// A column's name from the lines of its label over several header rows: the lines joined by
// spaces.
std::string OneLine(const std::string& text);

}  // namespace NCellText
