#include "html_tree.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/board_traits.h"
#include "core/notation.h"
#include "html_page.h"
#include "knowledge/learning_file.h"
#include "knowledge/tree_report.h"
#include "san.h"

namespace {

// Beyond this many plies no game of the engine's reaches; a damaged file's
// deeper chains are listed without positions, and the board's history keeps
// its room.
constexpr int MaxBoardPlies = 200;

// The listing's notes (damage, unlinked records) and its status, exactly as
// `tree` prints them: every line but the heading and the record lines.
int ListingNotes(const std::string& treePath, std::vector<std::string>& notes, std::FILE* err) {
    std::FILE* listing = std::tmpfile();
    if (!listing) {
        std::fprintf(err, "tree: cannot make a scratch file for the listing\n");
        return 2;
    }
    const int status = PrintLearnTree(treePath, listing, err);
    std::rewind(listing);
    std::string line;
    bool heading = true;
    for (int c; (c = std::fgetc(listing)) != EOF;) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        if (!heading && line.find("  [record ") == std::string::npos) notes.push_back(line);
        heading = false;
        line.clear();
    }
    std::fclose(listing);
    return status;
}

// One move made on the board on the way down, to be taken back on the way up.
struct Step {
    Move move;
    UnmoveInfo info;
    bool made;  // false once the line left the legal moves
};

class PageWalk {
public:
    explicit PageWalk(LearningFile& t) : tree(t) {}

    // The records in the listing's order (replies before the next
    // alternative), up to where the listing stops, one JSON array each:
    // [parent, record, san, coordinates, useCount, net result for the mover,
    //  score or null, thinkTime, evalCount, fen after the move].
    void Walk(std::string& nodes) {
        const std::int32_t records = tree.RecordCount();
        std::vector<bool> seen(std::size_t(records), false);
        struct Pending {
            std::int32_t record;
            int depth;
            int parent;  // node number, -1 for the initial position
        };
        std::vector<Pending> pending;
        std::vector<int> nodeAtDepth;  // node number of the path's move at each depth
        if (records > 0) pending.push_back({0, 0, -1});
        int count = 0;
        while (!pending.empty()) {
            const Pending at = pending.back();
            pending.pop_back();
            if (seen[std::size_t(at.record)]) return;
            seen[std::size_t(at.record)] = true;
            LearnBranch branch;
            if (!tree.ReadBranch(at.record, branch)) return;
            TakeBackTo(at.depth);
            AppendNode(nodes, count > 0, at.parent, at.record, branch, at.depth);
            const bool linksSound = LinkIsSound(branch.firstReply, records) && LinkIsSound(branch.nextAlternative, records);
            if (!linksSound) return;
            if (branch.nextAlternative != NoBranch) pending.push_back({branch.nextAlternative, at.depth, at.parent});
            if (branch.firstReply != NoBranch) pending.push_back({branch.firstReply, at.depth + 1, count});
            ++count;
        }
        TakeBackTo(0);
    }

private:
    static bool LinkIsSound(std::int32_t link, std::int32_t records) {
        return link == NoBranch || (link >= 0 && link < records);
    }

    void TakeBackTo(int depth) {
        while (int(path.size()) > depth) {
            Step& step = path.back();
            if (step.made)
                WithSide(!board.whiteToMove, [&]<Side S>() { board.UnmakeMove<S>(step.move, step.info); });
            path.pop_back();
        }
    }

    // Plays the record's move when it is legal where the path stands.
    void AppendNode(std::string& out, bool comma, int parent, std::int32_t record, const LearnBranch& branch,
                    int depth) {
        const bool whiteMoved = depth % 2 == 0;
        char coordinates[8];
        FormatCoordinateMove(branch.move, whiteMoved, coordinates);

        Step step{};
        std::string san, fen;
        const bool onBoard = std::all_of(path.begin(), path.end(), [](const Step& s) { return s.made; });
        if (onBoard && depth < MaxBoardPlies) {
            MoveList legal;
            LegalMoves(board, legal);
            for (int i = 0; i < legal.num; ++i) {
                if (!SameMove(legal.m[i], branch.move)) continue;
                step.move = legal.m[i];
                san = SanText(board, step.move);
                WithSide(board.whiteToMove, [&]<Side S>() { board.MakeMove<S>(step.move, step.info, true, true); });
                step.made = true;
                fen = FenText(board);
                break;
            }
        }
        path.push_back(step);

        const bool searched = branch.useCount != 0 || branch.thinkTime != 0 || branch.evalCount != 0;
        if (comma) out += ',';
        out += '[';
        AppendNumber(out, parent);
        out += ',';
        AppendNumber(out, record);
        out += ',';
        AppendJsonString(out, san);
        out += ',';
        AppendJsonString(out, coordinates);
        out += ',';
        AppendNumber(out, branch.useCount);
        out += ',';
        // netResult counts White's wins; the page shows it for the mover.
        AppendNumber(out, whiteMoved ? (long long)branch.netResult : -(long long)branch.netResult);
        out += ',';
        if (searched) AppendNumber(out, branch.move.score);
        else out += "null";
        out += ',';
        AppendNumber(out, branch.thinkTime);
        out += ',';
        AppendNumber(out, branch.evalCount);
        out += ',';
        AppendJsonString(out, fen);
        out += ']';
    }

    LearningFile& tree;
    ChessBoard board;
    std::vector<Step> path;
};

const char* const TreeStyle = R"css(
main { display: grid; grid-template-columns: minmax(520px, 1fr) 430px; gap: 18px; padding: 14px 22px 24px;
       align-items: start; }
.toolbar { display: flex; gap: 8px; align-items: center; flex-wrap: wrap; padding: 10px 12px;
           border-bottom: 1px solid var(--line); }
.toolbar button, .more, #open-below { font: inherit; font-size: 13px; border: 1px solid var(--line);
           background: #f6f7f9; border-radius: 6px; padding: 4px 10px; cursor: pointer; color: var(--ink); }
.toolbar button:hover, .more:hover, #open-below:hover { background: #eceff3; }
.toolbar .legend { margin-left: auto; color: var(--muted); font-size: 12px; }
.head, .row { display: grid; grid-template-columns: 1fr 92px 54px 54px 48px 62px 62px; align-items: center;
              column-gap: 6px; padding: 0 12px; }
.head { color: var(--muted); font-size: 11px; text-transform: uppercase; letter-spacing: .5px;
        height: 30px; border-bottom: 1px solid var(--line); }
.head span, .row span { white-space: nowrap; }
.head .n, .row .n { text-align: right; font-variant-numeric: tabular-nums; }
.row { height: 27px; cursor: pointer; border-bottom: 1px solid #f1f2f4; }
.row:hover { background: #f5f8fc; }
.row.sel { background: #e4eefa; }
.row .san { overflow: hidden; text-overflow: ellipsis; }
.row .tog { display: inline-block; width: 16px; color: var(--muted); font-size: 10px; }
.row .num { color: var(--muted); margin-right: 3px; }
.row .mv { font-weight: 600; }
.row.path .mv { font-weight: 400; color: #475467; }
.row.bad-move .mv { color: var(--bad); text-decoration: line-through; }
.row .hint { color: var(--muted); font-size: 11px; margin-left: 6px; }
.bar { position: relative; height: 10px; background: #f0f1f3; border-radius: 5px; overflow: hidden; }
.bar i { position: absolute; top: 0; bottom: 0; }
.bar i.w { left: 50%; background: var(--good); border-radius: 0 5px 5px 0; }
.bar i.l { right: 50%; background: var(--bad); border-radius: 5px 0 0 5px; }
.bar b { position: absolute; left: 50%; top: 0; bottom: 0; width: 1px; background: #c9ced6; }
.more { margin: 3px 0 3px 40px; font-size: 12px; }
#tree { max-height: calc(100vh - 190px); overflow: auto; }
aside { position: sticky; top: 14px; padding: 14px; }
aside h2 { margin: 0 0 4px; font-size: 16px; }
#line { color: var(--muted); font-size: 13px; min-height: 19px; margin-bottom: 10px; }
dl { display: grid; grid-template-columns: auto 1fr; gap: 3px 14px; margin: 12px 0 8px; font-size: 13px; }
dt { color: var(--muted); } dd { margin: 0; font-variant-numeric: tabular-nums; }
#fen { font-size: 11.5px; color: #475467; word-break: break-all; background: #f6f7f9; border-radius: 6px;
       padding: 6px 8px; user-select: all; }
.stats { display: flex; gap: 18px; color: var(--muted); font-size: 13px; margin-top: 6px; }
.stats b { color: var(--ink); }
)css";

const char* const TreeBody = R"html(
<header><h1>What Tolvane has learned</h1><div class="sub" id="sub"></div></header>
<div class="notes" id="notes"></div>
<main>
  <section class="card">
    <div class="toolbar">
      <button id="fewer" title="Close the deepest open level">&minus; level</button>
      <button id="deeper" title="Open every open line one level further">+ level</button>
      <button id="collapse">Close all</button>
      <span class="legend">most-used lines first &middot; net = games won &minus; lost by the side that moved</span>
    </div>
    <div class="head"><span>move</span><span>won / lost</span><span class="n" title="times a search stored or picked this move">uses</span>
      <span class="n" title="uses of this move and every move below it">line</span><span class="n" title="games won minus games lost through this move, for the side that played it">net</span>
      <span class="n" title="stored score, from White's side; about 100 to a pawn">score</span><span class="n" title="think time: the time limit of the search that stored it">time</span></div>
    <div id="tree" tabindex="0"></div>
  </section>
  <aside class="card">
    <h2 id="title">Initial position</h2>
    <div id="line">&nbsp;</div>
    <svg class="board" id="board" xmlns="http://www.w3.org/2000/svg"></svg>
    <dl id="info"></dl>
    <div id="fen" class="mono"></div>
    <p><button id="open-below">Open every line below</button></p>
  </aside>
</main>
)html";

const char* const TreeScript = R"js(
const D = JSON.parse(document.getElementById("data").textContent);
const Nodes = D.nodes, N = Nodes.length;
const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const PARENT = 0, RECORD = 1, SAN = 2, COORD = 3, USE = 4, NET = 5, SCORE = 6, THINK = 7, EVALS = 8, FEN = 9;
const ShownAtOnce = 60, FirstBudget = 220;

// Children, depth and line uses from the parent links; parents come first.
const kids = new Array(N + 1), depth = new Int32Array(N), line = new Float64Array(N);
for (let i = 0; i <= N; ++i) kids[i] = null;
for (let i = 0; i < N; ++i) {
  const p = Nodes[i][PARENT];
  (kids[p + 1] || (kids[p + 1] = [])).push(i);
  depth[i] = p < 0 ? 0 : depth[p] + 1;
}
for (let i = N - 1; i >= 0; --i) {
  line[i] += Nodes[i][USE];
  const p = Nodes[i][PARENT];
  if (p >= 0) line[p] += line[i];
}
let maxNet = 1;
for (let i = 0; i < N; ++i) maxNet = Math.max(maxNet, Math.abs(Nodes[i][NET]));
const sorted = new Uint8Array(N + 1);
function KidsOf(i) {
  const list = kids[i + 1];
  if (list && !sorted[i + 1]) {
    list.sort((a, b) => line[b] - line[a] || Nodes[b][USE] - Nodes[a][USE] || a - b);
    sorted[i + 1] = 1;
  }
  return list || [];
}

// Deep lines indent less per ply, so that a move 30 plies down still shows.
function Indent(d) { return d <= 16 ? 12 * d : 192 + 6 * (d - 16); }
function Signed(v) { return v > 0 ? "+" + v : String(v); }
function ScoreText(s) {
  if (s === null) return "";
  if (Math.abs(s) > D.mate.threshold) {
    const plies = Math.max(0, Math.round((D.mate.win - Math.abs(s)) / D.mate.step));
    return (s > 0 ? "+#" : "-#") + Math.ceil(plies / 2);
  }
  return Signed(s);
}
function TimeText(t) { return t ? (t / 100).toFixed(1) + " s" : ""; }
function MoveText(i) { return Nodes[i][SAN] || Nodes[i][COORD]; }
function Number_(i) { return Math.floor(depth[i] / 2) + 1 + (depth[i] % 2 ? "\u2026" : "."); }
function Tone(v) { return v > 0 ? "good" : v < 0 ? "bad" : "even"; }
function Esc(s) { return s.replace(/&/g, "&amp;").replace(/</g, "&lt;"); }

const rowOf = new Array(N), boxOf = new Array(N), shown = new Int32Array(N + 1);
let rendered = 0, selected = -1;

function MakeRow(i) {
  const n = Nodes[i], net = n[NET], w = Math.min(50, 50 * Math.abs(net) / maxNet);
  const el = document.createElement("div");
  el.className = "node";
  const row = document.createElement("div");
  row.className = "row" + (n[SCORE] === null ? " path" : "") + (n[SAN] === "" ? " bad-move" : "");
  row.dataset.i = i;
  row.dataset.record = n[RECORD];
  const has = kids[i + 1] !== null;
  row.innerHTML =
    '<span class="san" style="padding-left:' + Indent(depth[i]) + 'px"><span class="tog">' + (has ? "\u25B8" : "") +
    '</span><span class="num">' + Number_(i) + '</span><span class="mv">' + Esc(MoveText(i)) + '</span>' +
    (n[SAN] === "" ? '<span class="hint">not a legal move here</span>' : "") + '</span>' +
    '<span class="bar">' + (net > 0 ? '<i class="w" style="width:' + w + '%"></i>' : net < 0 ?
      '<i class="l" style="width:' + w + '%"></i>' : "") + '<b></b></span>' +
    '<span class="n use">' + n[USE] + '</span><span class="n lu">' + line[i] + '</span>' +
    '<span class="n net ' + Tone(net) + '">' + Signed(net) + '</span>' +
    '<span class="n score">' + ScoreText(n[SCORE]) + '</span><span class="n time">' + TimeText(n[THINK]) + '</span>';
  el.appendChild(row);
  rowOf[i] = row;
  ++rendered;
  return el;
}

// Adds the next rows of a list, with a button for the rest.
function ShowMore(parent, box) {
  const list = KidsOf(parent);
  const old = box.querySelector(":scope > .more");
  if (old) old.remove();
  const end = Math.min(list.length, shown[parent + 1] + ShownAtOnce);
  for (let k = shown[parent + 1]; k < end; ++k) box.appendChild(MakeRow(list[k]));
  shown[parent + 1] = end;
  if (end < list.length) {
    const more = document.createElement("button");
    more.className = "more";
    more.style.marginLeft = (40 + Indent(parent < 0 ? 0 : depth[parent] + 1)) + "px";
    more.textContent = "show " + Math.min(ShownAtOnce, list.length - end) + " more of " + (list.length - end) +
                       " less used moves";
    more.onclick = () => ShowMore(parent, box);
    box.appendChild(more);
  }
}

function IsOpen(i) { return boxOf[i] !== undefined && boxOf[i].style.display !== "none"; }
function Open(i) {
  if (kids[i + 1] === null) return;
  if (boxOf[i] === undefined) {
    const box = document.createElement("div");
    box.className = "kids";
    rowOf[i].parentNode.appendChild(box);
    boxOf[i] = box;
    ShowMore(i, box);
  }
  boxOf[i].style.display = "";
  rowOf[i].querySelector(".tog").textContent = "\u25BE";
}
function Close(i) {
  if (boxOf[i] === undefined) return;
  boxOf[i].style.display = "none";
  rowOf[i].querySelector(".tog").textContent = "\u25B8";
}

// Opens the most used lines first until about budget rows are on the page.
function OpenBusiest(budget) {
  const candidates = [];
  for (let i = 0; i < N; ++i) if (rowOf[i] !== undefined && kids[i + 1] !== null && !IsOpen(i)) candidates.push(i);
  while (candidates.length && rendered < budget) {
    let best = 0;
    for (let k = 1; k < candidates.length; ++k) if (line[candidates[k]] > line[candidates[best]]) best = k;
    const i = candidates[best];
    candidates[best] = candidates[candidates.length - 1];
    candidates.pop();
    const list = kids[i + 1];
    if (rendered + Math.min(list.length, ShownAtOnce) > budget && rendered > 0) continue;
    Open(i);
    for (const k of KidsOf(i).slice(0, shown[i + 1])) if (kids[k + 1] !== null) candidates.push(k);
  }
}

function OpenBelow(i, limit) {
  const stack = i < 0 ? KidsOf(-1).slice() : [i];
  while (stack.length && rendered < limit) {
    const k = stack.pop();
    if (rowOf[k] === undefined) continue;
    Open(k);
    const box = boxOf[k];
    if (box) while (shown[k + 1] < KidsOf(k).length) ShowMore(k, box);
    for (const c of KidsOf(k)) stack.push(c);
  }
}

function LinePath(i) {
  const moves = [];
  for (let k = i; k >= 0; k = Nodes[k][PARENT]) moves.push(k);
  moves.reverse();
  return moves.map((k, n) => (depth[k] % 2 === 0 ? Number_(k) + " " : n === 0 ? Number_(k) + " " : "") +
                              MoveText(k)).join(" ");
}

function Select(i) {
  if (selected >= 0 && rowOf[selected]) rowOf[selected].classList.remove("sel");
  selected = i;
  const info = document.getElementById("info");
  if (i < 0) {
    document.getElementById("title").textContent = "Initial position";
    document.getElementById("line").textContent = (kids[0] ? kids[0].length : 0) + " first moves stored";
    DrawBoard(document.getElementById("board"), StartFen);
    document.getElementById("fen").textContent = StartFen;
    info.innerHTML = "";
    return;
  }
  const n = Nodes[i];
  rowOf[i].classList.add("sel");
  document.getElementById("title").textContent = Number_(i) + " " + MoveText(i);
  document.getElementById("line").textContent = LinePath(i);
  const c = n[COORD];
  if (n[FEN]) DrawBoard(document.getElementById("board"), n[FEN], { last: [c.slice(0, 2), c.slice(2, 4)] });
  else document.getElementById("board").innerHTML = "";
  document.getElementById("fen").textContent = n[FEN] || "no position: the move is not legal after the line above";
  const rows = [["record", n[RECORD]], ["move", c + (n[SAN] ? "" : " (not legal here)")],
                ["uses", n[USE]], ["line uses", line[i]],
                ["net result", '<span class="' + Tone(n[NET]) + '">' + Signed(n[NET]) + "</span> for " +
                               (depth[i] % 2 ? "Black" : "White")],
                ["score", n[SCORE] === null ? "none: a move on the way to a stored one" : ScoreText(n[SCORE]) + " (White's side)"],
                ["think time", n[SCORE] === null ? "" : TimeText(n[THINK]) || "0 s"],
                ["positions", n[SCORE] === null ? "" : n[EVALS].toLocaleString("en")],
                ["replies", (kids[i + 1] || []).length]];
  info.innerHTML = rows.filter(r => r[1] !== "").map(r => "<dt>" + r[0] + "</dt><dd>" + r[1] + "</dd>").join("");
}

function VisibleRows() {
  return Array.from(document.querySelectorAll("#tree .row")).filter(r => r.offsetParent !== null);
}

function Reveal(i) {
  const chain = [];
  for (let k = Nodes[i][PARENT]; k >= 0; k = Nodes[k][PARENT]) chain.push(k);
  chain.reverse();
  for (const k of chain) {
    Open(k);
    const list = KidsOf(k), at = list.indexOf(chain[chain.indexOf(k) + 1] === undefined ? i : chain[chain.indexOf(k) + 1]);
    while (shown[k + 1] <= at) ShowMore(k, boxOf[k]);
  }
  if (rowOf[i] === undefined) {
    const list = KidsOf(-1), at = list.indexOf(i);
    while (shown[0] <= at) ShowMore(-1, document.getElementById("tree"));
  }
}

function Start() {
  const notes = document.getElementById("notes");
  for (const text of D.notes) {
    const div = document.createElement("div");
    div.className = "note";
    div.textContent = text;
    notes.appendChild(div);
  }
  let searched = 0, deepest = 0;
  for (let i = 0; i < N; ++i) { if (Nodes[i][SCORE] !== null) ++searched; deepest = Math.max(deepest, depth[i] + 1); }
  document.getElementById("sub").textContent = D.file + " \u00B7 " + D.records.toLocaleString("en") + " records \u00B7 " +
    N.toLocaleString("en") + " in the tree \u00B7 " + searched.toLocaleString("en") + " searched moves \u00B7 lines up to " +
    deepest + " plies" + (D.status === 0 ? " \u00B7 sound" : "");
  const tree = document.getElementById("tree");
  ShowMore(-1, tree);
  const hash = decodeURIComponent(location.hash.slice(1));
  if (hash === "all") OpenBelow(-1, Infinity);
  else OpenBusiest(FirstBudget);
  const m = /^record=(\d+)$/.exec(hash);
  let pick = -1;
  if (m) for (let i = 0; i < N; ++i) if (Nodes[i][RECORD] === Number(m[1])) pick = i;
  if (pick >= 0) { Reveal(pick); rowOf[pick].scrollIntoView({ block: "nearest" }); }
  Select(pick);

  tree.addEventListener("click", e => {
    if (e.target.classList.contains("more")) return;
    const row = e.target.closest(".row");
    if (!row) return;
    const i = Number(row.dataset.i);
    if (e.target.classList.contains("tog") || i === selected) IsOpen(i) ? Close(i) : Open(i);
    Select(i);
    tree.focus();
  });
  tree.addEventListener("keydown", e => {
    if (selected < 0 && N > 0) { Select(KidsOf(-1)[0]); e.preventDefault(); return; }
    const rows = VisibleRows(), at = rows.indexOf(rowOf[selected]);
    let next = -1;
    if (e.key === "ArrowDown" && at + 1 < rows.length) next = Number(rows[at + 1].dataset.i);
    else if (e.key === "ArrowUp" && at > 0) next = Number(rows[at - 1].dataset.i);
    else if (e.key === "ArrowRight") { if (!IsOpen(selected)) Open(selected); else if (kids[selected + 1]) next = KidsOf(selected)[0]; }
    else if (e.key === "ArrowLeft") { if (IsOpen(selected)) Close(selected); else if (Nodes[selected][PARENT] >= 0) next = Nodes[selected][PARENT]; }
    else return;
    e.preventDefault();
    if (next >= 0) { Select(next); rowOf[next].scrollIntoView({ block: "nearest" }); }
  });
  document.getElementById("deeper").onclick = () => {
    const open = [];
    for (let i = 0; i < N; ++i) if (rowOf[i] !== undefined && rowOf[i].offsetParent !== null && !IsOpen(i)) open.push(i);
    for (const i of open) Open(i);
  };
  document.getElementById("fewer").onclick = () => {
    let deepestOpen = -1;
    for (let i = 0; i < N; ++i) if (IsOpen(i)) deepestOpen = Math.max(deepestOpen, depth[i]);
    for (let i = 0; i < N; ++i) if (IsOpen(i) && depth[i] === deepestOpen) Close(i);
  };
  document.getElementById("collapse").onclick = () => { for (let i = 0; i < N; ++i) Close(i); };
  document.getElementById("open-below").onclick = () => OpenBelow(selected, rendered + 3000);
  // How long the page took to open, from the start of loading; the tool
  // that renders the pages reads it.
  document.body.dataset.openedMs = Math.round(performance.now());
  document.body.dataset.ready = "1";
}
Start();
)js";

}  // namespace

int WriteLearnTreePage(const std::string& treePath, const std::string& pagePath, std::FILE* err) {
    std::vector<std::string> notes;
    const int status = ListingNotes(treePath, notes, err);
    if (status == 2) return 2;

    LearningFile tree(treePath);
    if (!tree.OpenForReading()) {
        std::fprintf(err, "tree: cannot read '%s'\n", treePath.c_str());
        return 2;
    }
    std::string json = "{\"file\":";
    AppendJsonString(json, treePath);
    json += ",\"records\":";
    AppendNumber(json, tree.RecordCount());
    json += ",\"status\":";
    AppendNumber(json, status);
    // The page reads mate scores as the engine writes them.
    json += ",\"mate\":{\"win\":" + std::to_string(WhiteWinScore) + ",\"threshold\":" + std::to_string(MateThreshold) +
            ",\"step\":" + std::to_string(MateStep) + "}";
    json += ",\"notes\":[";
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (i > 0) json += ',';
        AppendJsonString(json, notes[i]);
    }
    json += "],\"nodes\":[";
    PageWalk(tree).Walk(json);
    tree.Close();
    json += "]}";

    std::string error;
    if (!WriteHtmlPage(pagePath, "Learning file " + treePath, TreeStyle, TreeBody, json, TreeScript, error)) {
        std::fprintf(err, "tree: %s\n", error.c_str());
        return 2;
    }
    return status;
}
