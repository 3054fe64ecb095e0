#!/usr/bin/env python3
"""A match between two UCI engines (by default tolvane-uci against itself
with other options) under a real clock, kept here as a GUI keeps it: the time
from "go" to "bestmove" comes off the mover's clock, then the increment is
added, and a clock below zero loses the game.

usage: uci-match.py [--engine PATH] [--second-engine PATH] --first NAME=VALUE...
                    --second NAME=VALUE... [--games N] [--tc BASE+INC]
                    [--cores LIST]... [--results FILE] [--plies P]

  Openings: the opening book's lines (src/knowledge/book_lines.h) cut after
  P plies (default 8), moves to avoid left out, each opening played twice
  with the colours changed; both engines play without their book. When the
  book has fewer than half as many as there are games, its lines cut after
  P - 2 and P plies are widened: each gets every move the first engine
  finds within 40 centipawns of its best at depth 5 (of four), and its
  reply. --openings FILE reads them from FILE, or writes them there.
  --cores LIST (repeatable): one game at a time on each list, both engines
  of the game pinned to it with taskset (the engines do not ponder, so they
  never think at once); default one game, unpinned.
  A game ends by mate or stalemate (the engine to move answers "bestmove
  0000"), threefold repetition, the fifty-move rule, bare material, a clock
  below zero, or adjudication: a win once both engines' last three scores
  each (six plies) are 800 centipawns or more the same way, a draw once the
  last ten plies after ply 80 are all within 5 centipawns, a draw at ply 600.
  An engine that dies, stops answering or is refused a move by the other
  ends the match at once with exit status 3, naming it.
Each game's line goes to standard output and, with --results, is appended to
FILE; the summary (score of the first engine, Elo difference with its 95%
margin) counts every game in FILE, so two runs may add to one match.
"""
import argparse
import math
import os
import queue
import re
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from uci_process import EngineDied, UciProcess  # noqa: E402

ResignScore = 800
ResignPlies = 6
DrawScore = 5
DrawPlies = 10
DrawFrom = 80
MaxPlies = 600
WidenLines = 4
WidenDepth = 5
WidenMargin = 40


def Openings(plies):
    with open(os.path.join(HERE, "..", "src", "knowledge", "book_lines.h")) as header:
        text = header.read()
    start = text.index('R"(') + 3
    text = text[start:text.index(')"', start)]
    lines, openings, seen = [], [], set()
    for row in text.strip().split("\n"):
        start = re.match(r"\(from ply (\d+)\)", row)
        base = lines[-1][:int(start.group(1))] if start else []
        moves = [w for w in row.split() if re.match(r"^[a-h][1-8]-[a-h][1-8]!?$", w)]
        line = base + moves
        lines.append(line)
        prefix = line[:plies]
        if len(prefix) == plies and not any(m.endswith("!") for m in prefix):
            key = " ".join(m.replace("-", "") for m in prefix)
            if key not in seen:
                seen.add(key)
                openings.append(key)
    return openings


def Widened(path, cores, bases, wanted):
    """The book's openings, each with every engine move within
    WidenMargin centipawns of its best (a fixed-depth search with several
    lines) and the engine's reply to it, until there are wanted of them."""
    engine = UciProcess(path, cores, [("OwnBook", "false"), ("MultiPV", WidenLines)], "opening maker")
    made, seen = [], set()
    try:
        for base in bases:
            engine.send("ucinewgame")
            engine.send("position startpos moves " + base)
            engine.send("go depth %d" % WidenDepth)
            lines = engine.read_until("bestmove", 600)
            last = {}
            for line in lines:
                words = line.split()
                if "multipv" in words and "pv" in words and "score" in words and "cp" in words:
                    last[int(words[words.index("multipv") + 1])] = (int(words[words.index("cp") + 1]),
                                                                   words[words.index("pv") + 1])
            best = max((score for score, _ in last.values()), default=None)
            for score, move in (last[k] for k in sorted(last)):
                if best - score > WidenMargin:
                    continue
                engine.send("ucinewgame")
                answer = engine.go("startpos moves %s %s" % (base, move), "depth %d" % WidenDepth, 600)[0]
                if len(answer) < 2 or answer[1] in ("0000", "(none)"):
                    continue
                opening = "%s %s %s" % (base, move, answer[1])
                if opening not in seen:
                    seen.add(opening)
                    made.append(opening)
                if len(made) >= wanted:
                    return made
        return made
    finally:
        engine.close()


class Board:
    """Enough of the rules to follow a game between engines that play legal
    moves: the position for repetitions, the fifty-move count and bare
    material."""

    def __init__(self):
        self.squares = list("RNBQKBNR" + "P" * 8 + "." * 32 + "p" * 8 + "rnbqkbnr")
        self.white = True
        self.castling = set("KQkq")
        self.ep = None
        self.quiet = 0
        self.seen = {}
        self.Note()

    def Key(self):
        return ("".join(self.squares), self.white, "".join(sorted(self.castling)), self.ep)

    def Note(self):
        key = self.Key()
        self.seen[key] = self.seen.get(key, 0) + 1
        return self.seen[key]

    def Play(self, move):
        """Returns how many times the position after it has stood."""
        frm = (ord(move[0]) - 97) + 8 * (int(move[1]) - 1)
        to = (ord(move[2]) - 97) + 8 * (int(move[3]) - 1)
        piece = self.squares[frm]
        captured = self.squares[to]
        self.squares[frm] = "."
        self.squares[to] = piece
        if piece in "Pp" and to == self.ep:
            self.squares[to + (-8 if piece == "P" else 8)] = "."
            captured = "p"
        if piece in "Kk" and abs(to - frm) == 2:
            rook_from, rook_to = (frm + 3, frm + 1) if to > frm else (frm - 4, frm - 1)
            self.squares[rook_to] = self.squares[rook_from]
            self.squares[rook_from] = "."
        if len(move) == 5:
            self.squares[to] = move[4].upper() if piece == "P" else move[4].lower()
        for square, rights in ((4, "KQ"), (60, "kq"), (0, "Q"), (7, "K"), (56, "q"), (63, "k")):
            if frm == square or to == square:
                self.castling -= set(rights)
        self.ep = None
        if piece in "Pp" and abs(to - frm) == 16:
            square = (frm + to) // 2
            enemy = "p" if piece == "P" else "P"
            file = to % 8
            if any(0 <= file + d < 8 and self.squares[to + d] == enemy for d in (-1, 1)):
                self.ep = square
        self.quiet = 0 if piece in "Pp" or captured != "." else self.quiet + 1
        self.white = not self.white
        return self.Note()

    def BareMaterial(self):
        men = [p for p in self.squares if p not in ".Kk"]
        return not men or (len(men) == 1 and men[0] in "NBnb")


def PlayGame(engines, opening, base_ms, inc_ms):
    """engines: (White's, Black's). Answers (result for White 1, 0.5, 0, the
    reason, plies, White's and Black's least time left in ms)."""
    board = Board()
    moves = opening.split()
    for move in moves:
        board.Play(move)
    clock = [base_ms, base_ms]
    least = [base_ms, base_ms]
    scores = []  # White's point of view, one a ply, None without a score
    for engine in engines:
        engine.send("ucinewgame")
    while True:
        side = 0 if board.white else 1
        engine = engines[side]
        go = "wtime %d btime %d winc %d binc %d" % (clock[0], clock[1], inc_ms, inc_ms)
        answer, info, spent = engine.go("startpos moves " + " ".join(moves), go, clock[side] / 1000 + 10)
        clock[side] -= int(spent * 1000)
        least[side] = min(least[side], clock[side])
        if clock[side] < 0:
            return (0 if side == 0 else 1), "time", len(moves), least
        clock[side] += inc_ms
        if len(answer) < 2 or answer[1] in ("0000", "(none)"):
            if info.get("mate") == 0:
                return (0 if side == 0 else 1), "mate", len(moves), least
            return 0.5, "stalemate", len(moves), least
        move = answer[1]
        cp = info.get("cp")
        scores.append(None if cp is None else (cp if side == 0 else -cp))
        repetitions = board.Play(move)
        moves.append(move)
        if repetitions >= 3:
            return 0.5, "repetition", len(moves), least
        if board.quiet >= 100:
            return 0.5, "fifty moves", len(moves), least
        if board.BareMaterial():
            return 0.5, "material", len(moves), least
        last = scores[-ResignPlies:]
        if len(last) == ResignPlies and None not in last:
            if all(s >= ResignScore for s in last):
                return 1, "adjudicated", len(moves), least
            if all(s <= -ResignScore for s in last):
                return 0, "adjudicated", len(moves), least
        last = scores[-DrawPlies:]
        if len(moves) >= DrawFrom and len(last) == DrawPlies and None not in last and \
                all(abs(s) <= DrawScore for s in last):
            return 0.5, "adjudicated draw", len(moves), least
        if len(moves) >= MaxPlies:
            return 0.5, "length", len(moves), least


def Summary(lines):
    wins = draws = losses = 0
    for line in lines:
        match = re.search(r" first (\S+)", line)
        if not match:
            continue
        score = float(match.group(1))
        wins += score == 1
        draws += score == 0.5
        losses += score == 0
    games = wins + draws + losses
    if games == 0:
        return "no games"
    mean = (wins + 0.5 * draws) / games
    variance = (wins * (1 - mean) ** 2 + draws * (0.5 - mean) ** 2 + losses * mean ** 2) / games
    margin = 1.96 * math.sqrt(variance / games)

    def Elo(score):
        score = min(max(score, 1e-6), 1 - 1e-6)
        return -400 * math.log10(1 / score - 1)

    return ("%d games: +%d =%d -%d, score %.1f%% (%.1f of %d), Elo %+.1f, 95%% margin %+.1f / %+.1f"
            % (games, wins, draws, losses, 100 * mean, wins + 0.5 * draws, games, Elo(mean),
               Elo(mean - margin) - Elo(mean), Elo(mean + margin) - Elo(mean)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", default=os.path.join(HERE, "..", "build", "tolvane-uci"))
    parser.add_argument("--second-engine", default=None)
    parser.add_argument("--first", nargs="*", default=[])
    parser.add_argument("--second", nargs="*", default=[])
    parser.add_argument("--games", type=int, default=200)
    parser.add_argument("--tc", default="10+0.1")
    parser.add_argument("--cores", action="append", default=[])
    parser.add_argument("--results", default=None)
    parser.add_argument("--plies", type=int, default=8)
    parser.add_argument("--openings", default=None, help="a file of openings, one line of moves each; "
                        "written when it does not exist")
    parser.add_argument("--start", type=int, default=0, help="the first game's number (to go on with a match)")
    args = parser.parse_args()
    base, inc = (float(x) for x in args.tc.split("+"))
    base_ms, inc_ms = int(base * 1000), int(inc * 1000)
    options = [[tuple(o.split("=", 1)) for o in opts] + [("OwnBook", "false")] for opts in (args.first, args.second)]
    paths = [args.engine, args.second_engine or args.engine]
    if args.openings and os.path.exists(args.openings):
        with open(args.openings) as listed:
            openings = [line.strip() for line in listed if line.strip()]
    else:
        openings = Openings(args.plies)
        if len(openings) * 2 < args.games:
            bases = list(dict.fromkeys(Openings(args.plies - 2) + openings))
            openings = Widened(paths[0], args.cores[0] if args.cores else None, bases, (args.games + 1) // 2)
        if args.openings:
            with open(args.openings, "w") as listed:
                listed.write("\n".join(openings) + "\n")
    # Every opening must be one the engines take.
    check = UciProcess(paths[0], args.cores[0] if args.cores else None, [], "opening check")
    for opening in openings:
        check.send("position startpos moves " + opening)
        check.send("isready")
        for line in check.read_until("readyok", 30):
            if line.startswith("info string error"):
                sys.exit("opening %s refused: %s" % (opening, line))
    check.close()
    print("%d openings of %d plies; first %s, second %s; %s; %d game(s) at once on %s"
          % (len(openings), args.plies, options[0][:-1], options[1][:-1], args.tc, max(1, len(args.cores)),
             args.cores or "any cores"), flush=True)

    games = queue.Queue()
    for number in range(args.start, args.start + args.games):
        games.put(number)
    lock = threading.Lock()
    failure = []
    played = []

    def Worker(cores):
        engines = None
        try:
            engines = [UciProcess(paths[i], cores, options[i], "first" if i == 0 else "second") for i in (0, 1)]
            while not failure:
                try:
                    number = games.get_nowait()
                except queue.Empty:
                    return
                opening = openings[(number // 2) % len(openings)]
                first_white = number % 2 == 0
                pair = (engines[0], engines[1]) if first_white else (engines[1], engines[0])
                result, reason, plies, least = PlayGame(pair, opening, base_ms, inc_ms)
                first = result if first_white else 1 - result
                line = ("game %d opening %d %s: first %s %s, %s after %d plies; least time left %d / %d ms"
                        % (number + 1, (number // 2) % len(openings) + 1, "white" if first_white else "black",
                           first, "wins" if first == 1 else "draws" if first == 0.5 else "loses", reason, plies,
                           least[0 if first_white else 1], least[1 if first_white else 0]))
                with lock:
                    played.append(line)
                    print(line, flush=True)
                    if args.results:
                        with open(args.results, "a") as results:
                            results.write(line + "\n")
        except EngineDied as death:
            with lock:
                failure.append(str(death))
                print("match stopped: " + str(death), flush=True)
        finally:
            for engine in engines or []:
                engine.close()

    workers = [threading.Thread(target=Worker, args=(cores,)) for cores in (args.cores or [None])]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    lines = played
    if args.results and os.path.exists(args.results):
        with open(args.results) as results:
            lines = results.read().splitlines()
    print(Summary(lines), flush=True)
    sys.exit(3 if failure else 0)


if __name__ == "__main__":
    main()
