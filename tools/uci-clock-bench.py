#!/usr/bin/env python3
"""Clock benchmark of tolvane-uci: plays the engine against itself, one
process per side, under a real clock kept here as a GUI keeps it (the time
from sending "go" to reading "bestmove" comes off the mover's clock, then its
increment is added), and reports for each time control how the clock was
used: the longest move, the least time left, the share of the remaining time
the longest move took, and any move that took longer than the time left.

usage: uci-clock-bench.py [--engine PATH] [--moves N] [--option NAME=VALUE ...]
                          [TC ...]
  TC is BASE+INC in seconds, e.g. 60+0.6, or MOVES/BASE+INC for BASE more
  every MOVES moves, which "go" then counts down in movestogo (1/0.1+0: a
  tenth of a second for every move, always the last of its control).
  Default: 3+0 1+0.01 10+0.1 1/0.1+0. N moves of each side are played for
  each (default 150, enough for a long game at 3+0), in as many games as it
  takes; --option sets an engine option in both engines.
Exit status 1 when any move overstepped its remaining time.
"""
import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


class Engine:
    def __init__(self, path, options):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.send("uci")
        self.wait_for("uciok")
        for option in options:
            name, value = option.split("=", 1)
            self.send("setoption name %s value %s" % (name, value))

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def wait_for(self, prefix):
        while True:
            line = self.process.stdout.readline()
            if not line:
                sys.exit("the engine ended unexpectedly")
            if line.startswith(prefix):
                return line.split()

    def close(self):
        self.send("quit")
        self.process.stdin.close()
        self.process.wait(timeout=10)


def play(path, options, control_moves, base_ms, inc_ms, moves_per_side):
    engines = [Engine(path, options), Engine(path, options)]
    used, left, shares, faults = [], [], [], []
    games = 0
    while len(used) < 2 * moves_per_side:
        games += 1
        for engine in engines:
            engine.send("ucinewgame")
        clock = [base_ms, base_ms]
        history = []
        while len(used) < 2 * moves_per_side:
            side = len(history) % 2
            engine = engines[side]
            engine.send("position startpos" + (" moves " + " ".join(history) if history else ""))
            engine.send("isready")
            engine.wait_for("readyok")
            start = time.monotonic()
            go = "go wtime %d btime %d winc %d binc %d" % (clock[0], clock[1], inc_ms, inc_ms)
            if control_moves:
                go += " movestogo %d" % (control_moves - len(history) // 2 % control_moves)
            engine.send(go)
            answer = engine.wait_for("bestmove")
            spent = (time.monotonic() - start) * 1000
            remaining = clock[side]
            used.append(spent)
            shares.append(spent / remaining if remaining > 0 else float("inf"))
            if spent > remaining:
                faults.append("game %d ply %d: %.0f ms with %.0f ms left" % (games, len(history) + 1, spent, remaining))
            clock[side] = remaining - spent + inc_ms
            if control_moves and (len(history) // 2 + 1) % control_moves == 0:
                clock[side] += base_ms  # the next control's time
            left.append(clock[side])
            if spent > remaining or answer[1] in ("0000", "(none)"):
                break  # lost on time, mate or stalemate: the next game
            history.append(answer[1])
    for engine in engines:
        engine.close()
    return games, used, left, shares, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    default_engine = os.path.join(HERE, "..", "build", "tolvane-uci")
    parser.add_argument("--engine", default=default_engine)
    parser.add_argument("--moves", type=int, default=150)
    parser.add_argument("--option", action="append", default=[])
    parser.add_argument("controls", nargs="*", default=["3+0", "1+0.01", "10+0.1", "1/0.1+0"])
    args = parser.parse_args()
    failed = False
    for control in args.controls:
        control_moves, _, clock = control.rpartition("/")
        base, inc = (float(x) for x in clock.split("+"))
        games, used, left, shares, faults = play(args.engine, args.option, int(control_moves or 0),
                                                 int(base * 1000), int(inc * 1000), args.moves)
        print("%s: %d moves of each side in %d game(s)" % (control, args.moves, games))
        print("  time per move: mean %.0f ms, longest %.0f ms" % (sum(used) / len(used), max(used)))
        print("  least time left after a move: %.0f ms; time left at the end: %.0f and %.0f ms"
              % (min(left), left[-2], left[-1]))
        print("  the longest move took %.1f%% of the time then left" % (100 * max(shares)))
        print("  moves beyond the time left: %d" % len(faults))
        for fault in faults:
            print("    " + fault)
        failed = failed or bool(faults)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
