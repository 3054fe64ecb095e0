// What the tool's HTML pages share: one self-contained file per page (its
// style, script and data inline, nothing fetched when it opens), the JSON the
// data travels in, the FEN of a position, and the script that draws a board.
#pragma once

#include <string>
#include <string_view>

#include "core/board.h"

// Appends text as a JSON string. '<', '>' and '&' are written as escapes so
// that the data can never close the script element it sits in.
void AppendJsonString(std::string& out, std::string_view text);

void AppendNumber(std::string& out, long long value);

// The FEN of the position: placement, side to move, castling rights as the
// board's moved bits still allow them, the en-passant square after a double
// step, the half-move clock and the move number.
std::string FenText(const ChessBoard& board);

// The style rules and the script both pages use: the colours, the layout of a
// board panel, and DrawBoard(svg, fen, marks) which draws the position of a
// FEN into an svg element with Unicode piece glyphs. marks (optional) maps a
// square name ("e4") to {label, tone}: a number printed on the square and a
// tone from -1 (bad for the piece's owner) to 1 (good) that tints it.
extern const char* const SharedStyle;
extern const char* const BoardScript;

// Writes a whole page: title, the page's own style rules, its body, the data
// as a JSON script element with id "data", and its script. False with a
// message in error when the file cannot be written.
bool WriteHtmlPage(const std::string& path, std::string_view title, std::string_view style,
                   std::string_view body, std::string_view json, std::string_view script, std::string& error);
