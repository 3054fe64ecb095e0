#include "html_page.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/board_traits.h"
#include "core/notation.h"

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || c == '<' || c == '>' || c == '&') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(u));
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, long long value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

std::string FenText(const ChessBoard& board) {
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const PieceCode piece = board.board[MakeSquare(file, rank)];
            if (piece == Empty) {
                ++empty;
                continue;
            }
            if (empty > 0) fen += char('0' + empty);
            empty = 0;
            fen += PieceRepresentation(piece);
        }
        if (empty > 0) fen += char('0' + empty);
        if (rank > 0) fen += '/';
    }
    fen += board.whiteToMove ? " w " : " b ";

    // A right needs the king and the rook unmoved and still on their squares.
    struct Right {
        char letter;
        std::uint16_t moved;
        int kingSquare, rookSquare;
        PieceCode king, rook;
    };
    static constexpr Right Rights[4] = {
        {'K', WKMoved | WKRMoved, MakeSquare(4, 0), MakeSquare(7, 0), WKing, WRook},
        {'Q', WKMoved | WQRMoved, MakeSquare(4, 0), MakeSquare(0, 0), WKing, WRook},
        {'k', BKMoved | BKRMoved, MakeSquare(4, 7), MakeSquare(7, 7), BKing, BRook},
        {'q', BKMoved | BQRMoved, MakeSquare(4, 7), MakeSquare(0, 7), BKing, BRook}};
    const std::size_t before = fen.size();
    for (const Right& right : Rights)
        if ((board.flags & right.moved) == 0 && board.board[right.kingSquare] == right.king &&
            board.board[right.rookSquare] == right.rook)
            fen += right.letter;
    if (fen.size() == before) fen += '-';

    // The square a double step passed over, where an en-passant capture lands.
    const Move last = board.prevMove;
    const int from = last.From(), to = last.dest;
    const PieceCode pawn = WithSide(board.whiteToMove, []<Side S>() { return SideTraits<Opponent(S)>::PawnCode; });
    if (last.IsReal() && IsPlayingSquare(to) && board.board[to] == pawn && (to - from == 24 || from - to == 24)) {
        const int passed = (from + to) / 2;
        fen += ' ';
        fen += char('a' + FileOf(passed));
        fen += char('1' + RankOf(passed));
    } else {
        fen += " -";
    }
    const int halfMoves = board.currentPlyNumber - 1 - board.lastCapOrPawn;
    fen += ' ' + std::to_string(halfMoves > 0 ? halfMoves : 0) + ' ' +
           std::to_string(1 + board.currentPlyNumber / 2);
    return fen;
}

const char* const SharedStyle = R"css(
:root { --ink: #1f2328; --muted: #667085; --line: #e3e6ea; --paper: #fbfaf7; --card: #ffffff;
        --good: #1f8a4c; --bad: #c4342d; --even: #8a919b; --accent: #2d5b88;
        --light: #eee6d6; --dark: #b08a66; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--paper); color: var(--ink);
       font: 14px/1.45 "DejaVu Sans", "Segoe UI", Helvetica, Arial, sans-serif; }
header { padding: 14px 22px 10px; border-bottom: 1px solid var(--line); background: var(--card); }
header h1 { margin: 0; font-size: 19px; font-weight: 600; letter-spacing: .2px; }
header .sub { color: var(--muted); font-size: 13px; margin-top: 2px; word-break: break-all; }
.notes { margin: 10px 22px 0; }
.note { background: #fff4e5; border: 1px solid #f0c27b; color: #7a4b00; border-radius: 6px;
        padding: 7px 11px; margin-bottom: 6px; font-size: 13px; }
.card { background: var(--card); border: 1px solid var(--line); border-radius: 10px;
        box-shadow: 0 1px 2px rgba(16,24,40,.05); }
svg.board { display: block; width: 100%; height: auto; border-radius: 6px; }
svg.board text.piece { font-family: "DejaVu Sans", "Noto Sans Symbols2", "Segoe UI Symbol", sans-serif;
                       text-anchor: middle; dominant-baseline: central; }
svg.board text.coord { font-size: 9px; font-weight: 600; }
svg.board text.mark { font-size: 12px; font-weight: 700; text-anchor: middle; dominant-baseline: central; }
.good { color: var(--good); } .bad { color: var(--bad); } .even { color: var(--even); }
.mono { font-family: "DejaVu Sans Mono", Menlo, Consolas, monospace; }
)css";

const char* const BoardScript = R"js(
const PieceGlyphs = { k: "\u265A", q: "\u265B", r: "\u265C", b: "\u265D", n: "\u265E", p: "\u265F" };
const PieceOutlines = { k: "\u2654", q: "\u2655", r: "\u2656", b: "\u2657", n: "\u2658", p: "\u2659" };
const FileLetters = "abcdefgh";
// Text presentation: never the picture form some fonts give the pawn.
const TextForm = "\uFE0E";

function ToneColour(tone) {
  const t = Math.max(-1, Math.min(1, tone));
  return t >= 0 ? "rgba(31,160,80," + (0.15 + 0.55 * t).toFixed(3) + ")"
                : "rgba(214,48,40," + (0.15 - 0.55 * t).toFixed(3) + ")";
}

// Draws the position of fen into svg. opts.marks: square -> {label, tone};
// opts.last: [from, to] squares to highlight.
function DrawBoard(svg, fen, opts) {
  opts = opts || {};
  const S = 50, marks = opts.marks || {}, last = opts.last || [];
  const rows = fen.split(" ")[0].split("/");
  let h = "";
  for (let r = 0; r < 8; ++r) {
    for (let f = 0; f < 8; ++f) {
      const name = FileLetters[f] + (8 - r), x = f * S, y = r * S, dark = (r + f) % 2 === 1;
      h += '<rect x="' + x + '" y="' + y + '" width="' + S + '" height="' + S + '" fill="var(' +
           (dark ? "--dark" : "--light") + ')"/>';
      if (last.indexOf(name) >= 0)
        h += '<rect x="' + x + '" y="' + y + '" width="' + S + '" height="' + S + '" fill="rgba(246,214,74,.55)"/>';
      const mark = marks[name];
      if (mark && mark.tone !== 0)
        h += '<rect x="' + (x + 1) + '" y="' + (y + 1) + '" width="' + (S - 2) + '" height="' + (S - 2) +
             '" rx="4" fill="' + ToneColour(mark.tone) + '"/>';
      if (f === 0)
        h += '<text class="coord" x="' + (x + 3) + '" y="' + (y + 11) + '" fill="var(' +
             (dark ? "--light" : "--dark") + ')">' + (8 - r) + '</text>';
      if (r === 7)
        h += '<text class="coord" x="' + (x + S - 8) + '" y="' + (y + S - 3) + '" fill="var(' +
             (dark ? "--light" : "--dark") + ')">' + FileLetters[f] + '</text>';
    }
  }
  for (let r = 0; r < 8 && r < rows.length; ++r) {
    let f = 0;
    for (const c of rows[r]) {
      if (c >= "1" && c <= "8") { f += Number(c); continue; }
      const lower = c.toLowerCase(), white = c !== lower, name = FileLetters[f] + (8 - r);
      const x = f * S + S / 2, y = r * S + S / 2 + 1, marked = marks[name] !== undefined;
      const size = marked ? 34 : 40, dy = marked ? -5 : 0;
      if (PieceGlyphs[lower]) {
        // A white piece is the solid shape in white under the outline in
        // black; a black one is the solid shape in black.
        h += '<g data-square="' + name + '" data-piece="' + c + '">';
        h += '<text class="piece" x="' + x + '" y="' + (y + dy) + '" font-size="' + size + '" fill="' +
             (white ? "#fff" : "#1d1d1f") + '" stroke="' + (white ? "#fff" : "#1d1d1f") +
             '" stroke-width="1.5">' + PieceGlyphs[lower] + TextForm + '</text>';
        if (white)
          h += '<text class="piece" x="' + x + '" y="' + (y + dy) + '" font-size="' + size + '" fill="#1d1d1f">' +
               PieceOutlines[lower] + TextForm + '</text>';
        h += '</g>';
      }
      ++f;
    }
  }
  for (const name in marks) {
    const mark = marks[name], f = FileLetters.indexOf(name[0]), r = 8 - Number(name[1]);
    if (f < 0 || r < 0 || r > 7) continue;
    const x = f * S + S / 2, y = r * S + S - 9;
    h += '<rect x="' + (x - 13) + '" y="' + (y - 7) + '" width="26" height="14" rx="7" fill="rgba(255,255,255,.88)"/>';
    h += '<text class="mark" data-square="' + name + '" x="' + x + '" y="' + (y + 0.5) + '" fill="' +
         (mark.tone > 0 ? "#11643a" : mark.tone < 0 ? "#9c2019" : "#475467") + '">' + mark.label + '</text>';
  }
  svg.setAttribute("viewBox", "0 0 400 400");
  svg.innerHTML = h;
}
)js";

bool WriteHtmlPage(const std::string& path, std::string_view title, std::string_view style,
                   std::string_view body, std::string_view json, std::string_view script, std::string& error) {
    std::string page;
    page.reserve(json.size() + 40000);
    page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    for (const char c : title) {
        if (c == '<') page += "&lt;";
        else if (c == '&') page += "&amp;";
        else page += c;
    }
    page += "</title>\n<style>";
    page += SharedStyle;
    page += style;
    page += "</style>\n</head>\n<body>\n";
    page += body;
    page += "\n<script type=\"application/json\" id=\"data\">";
    page += json;
    page += "</script>\n<script>";
    // When the page had loaded, counted from the start of loading; the tool
    // that renders the pages reads it.
    page += "addEventListener(\"load\", () => { document.body.dataset.loadedMs = Math.round(performance.now()); });\n";
    page += BoardScript;
    page += script;
    page += "</script>\n</body>\n</html>\n";

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(page.data(), 1, page.size(), file) == page.size();
    if (std::fclose(file) != 0 || !written) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}
