"""One UCI engine process for the tools that drive tolvane-uci from Python
(thread-bench.py, uci-match.py): started on a set of cores, its lines read
with a deadline, and its death noticed at once, whatever it was doing."""
import os
import select
import subprocess
import time


class EngineDied(Exception):
    """The engine ended, or said nothing for longer than it may."""


class UciProcess:
    def __init__(self, path, cores=None, options=(), name="engine"):
        command = [path] if not cores else ["taskset", "-c", cores, path]
        self.name = name
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, bufsize=0)
        self.buffer = b""
        self.send("uci")
        self.read_until("uciok", 30)
        for name_, value in options:
            self.send("setoption name %s value %s" % (name_, value))
        self.ready()

    def send(self, line):
        try:
            self.process.stdin.write((line + "\n").encode())
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            raise EngineDied("%s: its input is closed (exit status %s)" % (self.name, self.process.poll()))

    def read_line(self, deadline):
        """The next line, or EngineDied once the process ends or the deadline
        (a time.monotonic() value) passes."""
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise EngineDied("%s: no answer in time" % self.name)
            readable, _, _ = select.select([self.process.stdout], [], [], min(left, 0.5))
            if readable:
                chunk = os.read(self.process.stdout.fileno(), 65536)
                if not chunk:
                    self.process.wait()
                    raise EngineDied("%s: ended (exit status %s)" % (self.name, self.process.returncode))
                self.buffer += chunk
            elif self.process.poll() is not None:
                raise EngineDied("%s: ended (exit status %s)" % (self.name, self.process.returncode))
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode(errors="replace").rstrip("\r")

    def read_until(self, prefix, seconds):
        """The lines up to and including the first that starts with prefix."""
        deadline = time.monotonic() + seconds
        lines = []
        while True:
            line = self.read_line(deadline)
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def ready(self, seconds=30):
        """The lines the engine wrote before its readyok."""
        self.send("isready")
        return self.read_until("readyok", seconds)

    def go(self, position, go, seconds):
        """Searches position ("startpos moves ..." or "fen ...") with the go
        command's words; answers the bestmove line's words, the last info
        line with a score as a dict of its words, and the seconds from go to
        bestmove."""
        self.send("position " + position)
        for line in self.ready():
            if line.startswith("info string error"):
                raise EngineDied("%s refused the position: %s" % (self.name, line))
        start = time.monotonic()
        self.send("go " + go)
        lines = self.read_until("bestmove", seconds)
        spent = time.monotonic() - start
        info = {}
        for line in lines:
            words = line.split()
            if words[:1] == ["info"] and "score" in words:
                info = InfoWords(words)
        return lines[-1].split(), info, spent

    def close(self):
        if self.process.poll() is None:
            try:
                self.send("quit")
                self.process.wait(timeout=10)
            except (EngineDied, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()


def InfoWords(words):
    """An info line's numbers by name, the score as centipawns (a mate as
    +-100000 less its moves) under "cp"."""
    info = {}
    i = 1
    while i < len(words) - 1:
        key = words[i]
        if key == "pv":
            info["pv"] = words[i + 1:]
            break
        if key == "score":
            kind, value = words[i + 1], int(words[i + 2])
            info["cp"] = value if kind == "cp" else (100000 - abs(value)) * (1 if value > 0 else -1)
            info["mate"] = value if kind == "mate" else None
            i += 3
            continue
        try:
            info[key] = int(words[i + 1])
        except ValueError:
            pass
        i += 2
    return info
