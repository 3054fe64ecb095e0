#!/usr/bin/env python3
"""Thread benchmark of tolvane-uci: for each number of threads, side by side,
the nodes per second and the time to reach a fixed depth, on the cores given.

usage: thread-bench.py [--engine PATH] [--threads 1,2,4,8] [--cores LIST]
                       [--hash MB] [--depth D] [--deep-depth D] [--nps-seconds S]

  nodes per second: "go movetime" of S seconds (default 5) on each of three
      positions (an opening, a middlegame, an endgame), all threads' nodes
      over the wall time;
  time to depth: "go depth D" (default the bench's, 4) on every position of
      the search benchmark (src/search/bench_positions.h), and "go depth
      DEEP" (default 8) on two middlegames, each after ucinewgame, timed from
      "go" to "bestmove".
Every engine runs under taskset on the cores given (default: all of them), with
the same Hash (default 64 MB) for every number of threads, and no book. Speed-up
is the one-thread time (or speed) over that one's. With more than one thread
the results vary from run to run; --repeat N takes the median of N runs.
"""
import argparse
import os
import re
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from uci_process import UciProcess  # noqa: E402

NPS_POSITIONS = [
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
]
DEEP_POSITIONS = [
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
]


def BenchPositions():
    with open(os.path.join(HERE, "..", "src", "search", "bench_positions.h")) as header:
        return re.findall(r'^\s*"([^"]+)",', header.read(), re.M)


def Measure(engine_path, cores, threads, hash_mb, depth, deep_depth, nps_seconds):
    engine = UciProcess(engine_path, cores, [("Hash", hash_mb), ("Threads", threads), ("OwnBook", "false")],
                        "threads %d" % threads)
    try:
        nodes = seconds = 0.0
        for fen in NPS_POSITIONS:
            engine.send("ucinewgame")
            _, info, spent = engine.go("fen " + fen, "movetime %d" % (nps_seconds * 1000), nps_seconds + 60)
            nodes += info.get("nodes", 0)
            seconds += spent
        bench_time = 0.0
        for fen in BenchPositions():
            engine.send("ucinewgame")
            bench_time += engine.go("fen " + fen, "depth %d" % depth, 600)[2]
        deep = []
        for fen in DEEP_POSITIONS:
            engine.send("ucinewgame")
            deep.append(engine.go("fen " + fen, "depth %d" % deep_depth, 3600)[2])
        return nodes / seconds, bench_time, deep
    finally:
        engine.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", default=os.path.join(HERE, "..", "build", "tolvane-uci"))
    parser.add_argument("--threads", default="1,2,4,8")
    parser.add_argument("--cores", default=None, help="a taskset core list, e.g. 8-14")
    parser.add_argument("--hash", type=int, default=64)
    parser.add_argument("--depth", type=int, default=4)
    parser.add_argument("--deep-depth", type=int, default=8)
    parser.add_argument("--nps-seconds", type=int, default=5)
    parser.add_argument("--repeat", type=int, default=1)
    args = parser.parse_args()
    counts = [int(t) for t in args.threads.split(",")]
    cores = args.cores or "0-%d" % (os.cpu_count() - 1)
    print("engine %s, cores %s (%d), Hash %d MB, bench depth %d, deep depth %d, %d s per nps position, %d run(s)"
          % (args.engine, cores, len(os.sched_getaffinity(0)) if not args.cores else CoreCount(cores), args.hash,
             args.depth, args.deep_depth, args.nps_seconds, args.repeat))
    rows = []
    for threads in counts:
        runs = [Measure(args.engine, cores, threads, args.hash, args.depth, args.deep_depth, args.nps_seconds)
                for _ in range(args.repeat)]
        nps = statistics.median(r[0] for r in runs)
        bench = statistics.median(r[1] for r in runs)
        deep = [statistics.median(r[2][i] for r in runs) for i in range(len(DEEP_POSITIONS))]
        rows.append((threads, nps, bench, deep))
        sys.stdout.flush()
    base = rows[0]
    print("%7s %12s %7s | %11s %7s | %11s %11s %7s | %7s"
          % ("threads", "nodes/s", "x", "bench s", "x", "deep1 s", "deep2 s", "x", "all x"))
    for threads, nps, bench, deep in rows:
        deep_total, base_deep = sum(deep), sum(base[3])
        print("%7d %12.0f %7.2f | %11.3f %7.2f | %11.3f %11.3f %7.2f | %7.2f"
              % (threads, nps, nps / base[1], bench, base[2] / bench, deep[0], deep[1], base_deep / deep_total,
                 (base[2] + base_deep) / (bench + deep_total)))


def CoreCount(cores):
    count = 0
    for part in cores.split(","):
        low, _, high = part.partition("-")
        count += int(high or low) - int(low) + 1
    return count


if __name__ == "__main__":
    main()
