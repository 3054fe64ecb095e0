#include "html_eval.h"

#include "core/notation.h"
#include "html_page.h"

namespace {

void AppendSquare(std::string& out, SquareIndex square) {
    out += '"';
    out += char('a' + FileOf(square));
    out += char('1' + RankOf(square));
    out += '"';
}

// Why an evaluation has no terms to show, or null when it has them.
const char* NoTermsReason(const EvalBreakdown& b) {
    if (b.endgame) return "endgame";
    switch (b.trace.end) {
    case EvalEnd::Mated: return "checkmate";
    case EvalEnd::Stalemate: return "stalemate";
    case EvalEnd::DrawnByRule: return "draw";
    case EvalEnd::Lazy:
    case EvalEnd::AllTerms: break;
    }
    return nullptr;
}

// The numbers of the breakdown, each piece as [letter, square, value] in the
// trace's order and the kings first.
std::string BreakdownJson(const ChessBoard& board, const EvalBreakdown& b) {
    const EvalTrace& t = b.trace;
    const PositionalTrace& terms = t.positionalTerms;
    const char* const noTerms = NoTermsReason(b);
    std::string json = "{\"fen\":";
    AppendJsonString(json, FenText(board));
    json += ",\"noTerms\":";
    if (noTerms)
        AppendJsonString(json, noTerms);
    else
        json += "null";
    const std::pair<const char*, Score> scalars[] = {
        {"material", b.MaterialWithKing()}, {"positional", t.positional},         {"whiteKing", terms.whiteKing},
        {"blackKing", terms.blackKing},     {"pawnMajority", terms.pawnMajority}, {"bishopPair", terms.bishopPair},
        {"tempo", t.tempo},                 {"eval", b.eval}};
    for (const auto& [name, value] : scalars) {
        json += ",\"";
        json += name;
        json += "\":";
        AppendNumber(json, value);
    }
    json += ",\"pieces\":[";
    if (!noTerms) {
        json += "[\"K\",";
        AppendSquare(json, board.wkOffset);
        json += ",";
        AppendNumber(json, terms.whiteKing);
        json += "],[\"k\",";
        AppendSquare(json, board.bkOffset);
        json += ",";
        AppendNumber(json, terms.blackKing);
        json += "]";
        for (int i = 0; i < terms.pieceCount; ++i) {
            const PositionalTrace::Piece& p = terms.pieces[i];
            json += ",[";
            AppendJsonString(json, std::string(1, PieceRepresentation(p.piece)));
            json += ',';
            AppendSquare(json, p.square);
            json += ',';
            AppendNumber(json, p.value);
            json += ']';
        }
    }
    json += "]}";
    return json;
}

const char* const EvalStyle = R"css(
main { display: grid; grid-template-columns: minmax(380px, 560px) minmax(360px, 470px); gap: 18px;
       padding: 14px 22px 24px; align-items: start; }
main > section { padding: 14px; }
h2 { margin: 0 0 8px; font-size: 15px; }
table { border-collapse: collapse; width: 100%; font-size: 13px; font-variant-numeric: tabular-nums; }
th, td { padding: 3px 6px; border-bottom: 1px solid #f1f2f4; text-align: left; }
th { color: var(--muted); font-weight: 500; font-size: 11px; text-transform: uppercase; letter-spacing: .5px; }
td.n, th.n { text-align: right; }
tr.total td { font-weight: 700; border-top: 1px solid var(--line); }
#terms { max-height: 330px; overflow: auto; margin-top: 12px; }
.scale { display: flex; align-items: center; gap: 8px; color: var(--muted); font-size: 12px; margin-top: 10px; }
.scale i { display: inline-block; width: 150px; height: 10px; border-radius: 5px;
           background: linear-gradient(90deg, rgba(214,48,40,.7), rgba(214,48,40,.15) 45%, #f6f7f9 50%,
                                       rgba(31,160,80,.15) 55%, rgba(31,160,80,.7)); }
.big { font-size: 26px; font-weight: 700; margin: 4px 0 2px; }
.endgame { font-size: 14px; color: var(--muted); }
.aside { font-size: 12px; color: var(--muted); }
)css";

const char* const EvalBody = R"html(
<header><h1>How Tolvane sees this position</h1><div class="sub mono" id="sub"></div></header>
<main>
  <section class="card">
    <svg class="board" id="board" xmlns="http://www.w3.org/2000/svg"></svg>
    <div class="scale"><span>bad for the piece's owner</span><i></i><span>good</span></div>
  </section>
  <section class="card">
    <h2>Evaluation</h2>
    <div class="big" id="eval"></div>
    <div class="endgame" id="endgame"></div>
    <table id="totals"></table>
    <div id="terms"><table id="pieces"></table></div>
  </section>
</main>
)html";

const char* const EvalScript = R"js(
const D = JSON.parse(document.getElementById("data").textContent);
const Names = { p: "pawn", n: "knight", b: "bishop", r: "rook", q: "queen", k: "king" };
function Signed(v) { return v > 0 ? "+" + v : String(v); }
function Cell(v, cls) { return '<td class="n ' + (cls || "") + '">' + v + "</td>"; }
function ToneClass(v) { return v > 0 ? "good" : v < 0 ? "bad" : "even"; }

function Start() {
  const toMove = D.fen.split(" ")[1] === "w" ? "White" : "Black";
  // The board keeps no move number, so the page shows the position without
  // the move counters.
  document.getElementById("sub").textContent = D.fen.split(" ").slice(0, 4).join(" ");
  document.getElementById("eval").innerHTML = '<span id="eval-score">' + Signed(D.eval) + "</span>" +
    '<span class="endgame"> from White\u2019s side, ' + toMove + " to move</span>";
  const marks = {};
  // Kings are coloured on their own scale: their safety terms run larger
  // than a piece's square.
  let pieceScale = 10, kingScale = 10;
  for (const [c, , v] of D.pieces) {
    if (c.toLowerCase() === "k") kingScale = Math.max(kingScale, Math.abs(v));
    else pieceScale = Math.max(pieceScale, Math.abs(v));
  }
  for (const [c, square, v] of D.pieces)
    marks[square] = { label: Signed(v), tone: v / (c.toLowerCase() === "k" ? kingScale : pieceScale) };
  DrawBoard(document.getElementById("board"), D.fen, { marks: marks });

  const NoTerms = {
    endgame: "A bare king against a rook or a queen: the endgame evaluator scores this position as a whole, without terms.",
    checkmate: "The side to move is checkmated: the score is the mate's, without terms.",
    stalemate: "The side to move is stalemated: the score is the draw's, without terms.",
    draw: "A draw by rule: the score is the draw's, without terms.",
  };
  if (D.noTerms) {
    document.getElementById("endgame").textContent = NoTerms[D.noTerms];
    document.body.dataset.openedMs = Math.round(performance.now());
    document.body.dataset.ready = "1";
    return;
  }
  const sum = { w: 0, b: 0 }, kings = { w: 0, b: 0 };
  for (const [c, , v] of D.pieces) {
    const side = c === c.toUpperCase() ? "w" : "b";
    if (c.toLowerCase() === "k") kings[side] += v; else sum[side] += v;
  }
  const row = (name, w, b, cls) => '<tr class="' + (cls || "") + '"><td>' + name + "</td>" +
    Cell(Signed(w), ToneClass(w)) + Cell(Signed(b), ToneClass(b)) + "</tr>";
  const one = (name, v, id, note) => '<tr><td>' + name + (note ? ' <span class="aside">' + note + "</span>" : "") +
    '</td><td class="n ' + ToneClass(v) + '" id="' + id + '" colspan="2">' + Signed(v) + "</td></tr>";
  document.getElementById("totals").innerHTML =
    '<tr><th>each side, its own view</th><th class="n">White</th><th class="n">Black</th></tr>' +
    row("pawns and pieces", sum.w, sum.b) + row("king", kings.w, kings.b) +
    row("side total", sum.w + kings.w, sum.b + kings.b, "total") +
    '<tr><th colspan="3">from White\u2019s side</th></tr>' +
    one("material", D.material, "material", "with the mover\u2019s king") +
    one("pawn majority", D.pawnMajority, "pawn-majority") + one("bishop pair", D.bishopPair, "bishop-pair") +
    one("positional, all terms", D.positional, "positional") + one("tempo", D.tempo, "tempo");
  let h = '<tr><th>piece</th><th>square</th><th class="n">term</th></tr>';
  for (const [c, square, v] of D.pieces)
    h += '<tr class="term" data-square="' + square + '"><td>' + (c === c.toUpperCase() ? "white " : "black ") +
         Names[c.toLowerCase()] + "</td><td>" + square + "</td>" + Cell(Signed(v), ToneClass(v)) + "</tr>";
  document.getElementById("pieces").innerHTML = h;
  document.body.dataset.openedMs = Math.round(performance.now());
  document.body.dataset.ready = "1";
}
Start();
)js";

}  // namespace

bool WriteEvalPage(const std::string& pagePath, const ChessBoard& board, const EvalBreakdown& breakdown,
                   std::string& error) {
    return WriteHtmlPage(pagePath, "Evaluation of " + FenText(board), EvalStyle, EvalBody,
                         BreakdownJson(board, breakdown), EvalScript, error);
}
