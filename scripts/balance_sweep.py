#!/usr/bin/env python3
"""Runs the balance sweep for scripts/balance: one game process a seed and level range, at most
--jobs at once, each range starting from the store its seed's previous range ended with (MapLevel
set to the range's first level). A process is stopped once it begins a level past its range, so
the last win's coins and the upgrades they bought are in the store it hands on. Prints the merged
table, what each seed reached and a progress line on stderr while it runs."""

import argparse
import contextlib
import os
import re
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import threading
import time

RESULT = re.compile(r"pilot: level (\d+) (won|lost) after (\d+) frames")
BEGINS = re.compile(r"pilot: level (\d+) begins")
NOW = "2026-12-23T09:00:00"
KEYS = ("MapLevel", "TotalCoin", "Jump", "Bullet", "Health")


def store_values(data_dir):
    """The keys of KEYS in a data directory's store (upgrades default to 1, coins to 0)."""
    values = {"MapLevel": 1, "TotalCoin": 0, "Jump": 1, "Bullet": 1, "Health": 1}
    path = os.path.join(data_dir, "progress.sqlite3")
    if not os.path.exists(path):
        return values
    # Closed at once: a connection left to the collector would remove its -wal and -shm files
    # while the next range's copy is being made.
    with contextlib.closing(sqlite3.connect(path)) as db:
        for key, value in db.execute("SELECT key, int_value FROM progress WHERE int_value IS NOT NULL"):
            if key in values:
                values[key] = value
    return values


def set_map_level(data_dir, level):
    with contextlib.closing(sqlite3.connect(os.path.join(data_dir, "progress.sqlite3"))) as db, db:
        db.execute("INSERT OR REPLACE INTO progress (key, int_value, text_value) VALUES ('MapLevel', ?, NULL)",
                   (level,))


class Range:
    def __init__(self, seed, index, first, last):
        self.seed, self.index, self.first, self.last = seed, index, first, last
        self.results = []  # (level, won, frames)
        self.proc = None
        self.done = False
        self.failed = False
        self.start_values = None
        self.end_values = None
        self.stopped_early = False  # it began a level past its range and was stopped there

    def data_dir(self, out):
        return os.path.join(out, f"seed{self.seed}", f"range{self.index}")

    def start(self, args, previous):
        try:
            self.play(args, previous)
        except Exception as error:  # one broken range must not hold up the sweep
            print(f"\nbalance: seed {self.seed} levels {self.first}-{self.last}: {error}", file=sys.stderr)
            self.failed = True
        finally:
            self.done = True

    def play(self, args, previous):
        data = self.data_dir(args.out)
        os.makedirs(os.path.dirname(data), exist_ok=True)
        if previous is not None:
            shutil.copytree(previous.data_dir(args.out), data)
            set_map_level(data, self.first)
        elif self.first > 1:
            # A sweep that does not start at level 1: a fresh store made by the game, moved on.
            subprocess.run([args.game, "--headless", "--data-dir", data, "--now", NOW, "--frames", "1"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            set_map_level(data, self.first)
        self.start_values = store_values(data)
        env = dict(os.environ, UPSHOT_PILOT_HUMAN="1", UPSHOT_PILOT_UPGRADES="1")
        self.proc = subprocess.Popen(
            [args.game, "--headless", "--autoplay", "--verbose", "--frames", str(args.frames), "--seed",
             str(self.seed), "--now", NOW, "--data-dir", data],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
        with open(os.path.join(os.path.dirname(data), f"range{self.index}.log"), "w") as log:
            for line in self.proc.stderr:
                log.write(line)
                m = RESULT.search(line)
                if m and self.first <= int(m[1]) <= self.last:
                    self.results.append((int(m[1]), m[2] == "won", int(m[3])))
                m = BEGINS.search(line)
                if m and int(m[1]) > self.last and not self.stopped_early:
                    self.stopped_early = True
                    self.proc.send_signal(signal.SIGTERM)
        code = self.proc.wait()
        if code != 0 and not self.stopped_early:
            print(f"\nbalance: seed {self.seed} levels {self.first}-{self.last} ended with code {code}"
                  f" (log: {os.path.dirname(data)}/range{self.index}.log)", file=sys.stderr)
        self.end_values = store_values(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--last", type=int, default=100)
    parser.add_argument("--range", type=int, default=20)
    parser.add_argument("--frames", type=int, default=1500000)
    parser.add_argument("--tsv")
    args = parser.parse_args()
    if min(args.jobs, args.seeds, args.first, args.range, args.frames) < 1 or args.last < args.first:
        parser.error("the counts must be above 0 and the last level at least the first")

    bounds = [(a, min(a + args.range - 1, args.last)) for a in range(args.first, args.last + 1, args.range)]
    chains = {s: [Range(s, i, a, b) for i, (a, b) in enumerate(bounds)] for s in range(1, args.seeds + 1)}
    todo = [r for i in range(len(bounds)) for s in chains for r in chains[s] if r.index == i]
    running = []  # (range, thread)
    began = time.monotonic()

    def ready(r):
        return r.index == 0 or chains[r.seed][r.index - 1].done

    def copyable(r):
        return r.index == 0 or not chains[r.seed][r.index - 1].failed

    def progress(final=False):
        ranges = [r for c in chains.values() for r in c]
        finished = sum(r.done for r in ranges)
        attempts = sum(len(r.results) for r in ranges)
        wins = sum(w for r in ranges for _, w, _ in r.results)
        reached = [max([lv for lv, w, _ in r.results if w] or [0]) for c in chains.values() for r in c]
        elapsed = int(time.monotonic() - began)
        line = (f"balance: {finished}/{len(ranges)} ranges done, {len(running)} running, {attempts} attempts,"
                f" {wins} wins, highest level won {max(reached or [0])}, {elapsed // 60}:{elapsed % 60:02d}")
        print("\r" + line + ("\n" if final else ""), end="", file=sys.stderr, flush=True)

    while todo or running:
        running = [(r, t) for r, t in running if t.is_alive()]
        while len(running) < args.jobs:
            nxt = next((r for r in todo if ready(r)), None)
            if nxt is None:
                break
            todo.remove(nxt)
            if not copyable(nxt):  # nothing to start from: the range and the rest of its chain fail
                nxt.failed = nxt.done = True
                continue
            previous = chains[nxt.seed][nxt.index - 1] if nxt.index else None
            thread = threading.Thread(target=nxt.start, args=(args, previous), daemon=True)
            thread.start()
            running.append((nxt, thread))
        progress()
        time.sleep(0.5)
    progress(final=True)

    levels = {}
    for chain in chains.values():
        for r in chain:
            for level, won, frames in r.results:
                entry = levels.setdefault(level, {"attempts": 0, "wins": 0, "seconds": []})
                entry["attempts"] += 1
                if won:
                    entry["wins"] += 1
                    entry["seconds"].append(frames / 60)

    print("| level | attempts | wins | wins per attempt | median real time of a win (s) |")
    print("|---|---|---|---|---|")
    rows = []
    for n in sorted(levels):
        e = levels[n]
        median = statistics.median(e["seconds"]) if e["seconds"] else 0
        share = e["wins"] / e["attempts"]
        rows.append((n, e["attempts"], e["wins"], 100 * share, median))
        print(f"| {n} | {e['attempts']} | {e['wins']} | {share:.0%} | {median:.0f} |")
    if args.tsv:
        with open(args.tsv, "w") as f:
            for n, attempts, wins, share, median in rows:
                # A level never won has no win time: gnuplot leaves the point out.
                f.write(f"{n}\t{attempts}\t{wins}\t{share:.1f}\t{median:.1f}\n" if wins else
                        f"{n}\t{attempts}\t{wins}\t{share:.1f}\tNaN\n")

    print()
    print("What each seed held at the start and the end of each range (MapLevel, coins, Jump, Bullet, Health):")
    for seed, chain in chains.items():
        parts = []
        for r in chain:
            if r.failed or r.start_values is None or r.end_values is None:
                parts.append(f"{r.first}-{r.last}: failed")
                continue
            s, e = r.start_values, r.end_values
            finished = any(lv == r.last and w for lv, w, _ in r.results)
            parts.append(f"{r.first}-{r.last}: {s['MapLevel']}/{s['TotalCoin']}/{s['Jump']}/{s['Bullet']}/"
                         f"{s['Health']} to {e['MapLevel']}/{e['TotalCoin']}/{e['Jump']}/{e['Bullet']}/"
                         f"{e['Health']}{'' if finished else ' (out of frames)'}")
        print(f"seed {seed}: " + "; ".join(parts))


if __name__ == "__main__":
    main()
