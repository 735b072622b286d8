#!/usr/bin/env python3
"""Times quennix-cli's decoders against sigrok-cli's on the same sigrok
session of 10 million samples, side by side in one run.

    scripts/bench-vs-sigrok.py [BUILD_DIR]

Writes a UART and an SPI capture with bench/make_bus_capture (one sample per
microsecond, channels D0 ... D7), decodes each with `quennix-cli decode` and
with `sigrok-cli -P ... -A ...`, checks that both find as many words as were
written, and prints both times, their ratio and the goal (ours at least 100
times faster). Our command runs five times and its median counts; sigrok-cli,
which takes seconds, runs once. Times are of the whole process, from start to
exit, read from its output as both write it (CSV lines, annotation lines).
"""
import os
import shutil
import statistics
import subprocess
import sys
import time

GOAL = 100
SAMPLES = 10_000_000
OUR_RUNS = 5

# name, ours (after the file), sigrok-cli's -P and -A, our header lines
BUSES = [
    ("uart", ["decode", "uart", "{file}", "--rx", "3", "--baud", "100000"],
     ["-P", "uart:rx=D3:baudrate=100000", "-A", "uart=rx-data"], 1),
    ("spi", ["decode", "spi", "{file}", "--sck", "2", "--mosi", "1", "--miso", "0"],
     ["-P", "spi:clk=D2:mosi=D1:miso=D0", "-A", "spi=mosi-data"], 1),
]


def timed(command):
    """Wall-clock seconds of one run and the lines it printed."""
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    seconds = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed: {result.stderr.decode(errors='replace')}")
    return seconds, result.stdout.count(b"\n")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    sigrok = shutil.which("sigrok-cli")
    if not sigrok:
        sys.exit("sigrok-cli is not installed (scripts/install-deps.sh installs it)")
    ours = os.path.join(build, "src", "cli", "quennix-cli")
    maker = os.path.join(build, "bench", "make_bus_capture")
    folder = os.path.join(build, "bench-vs-sigrok")
    os.makedirs(folder, exist_ok=True)
    print(f"Decoding {SAMPLES:,} samples, quennix-cli (median of {OUR_RUNS}) against sigrok-cli (once):")
    print(f"  {'':3} {'bus':<5} {'words':>9} {'quennix-cli':>12} {'sigrok-cli':>12} {'ratio':>8}   goal")
    for name, our_arguments, sigrok_arguments, header_lines in BUSES:
        path = os.path.join(folder, f"{name}.sr")
        made = subprocess.run([maker, name, path, str(SAMPLES)], stdout=subprocess.PIPE, check=True)
        written = int(made.stdout)
        command = [ours] + [argument.format(file=path) for argument in our_arguments]
        runs = [timed(command) for _ in range(OUR_RUNS)]
        our_seconds = statistics.median(seconds for seconds, _ in runs)
        our_words = runs[0][1] - header_lines
        sigrok_seconds, sigrok_words = timed([sigrok, "-i", path] + sigrok_arguments)
        ratio = sigrok_seconds / our_seconds
        fair = our_words == sigrok_words == written
        met = ratio >= GOAL and fair
        mark = "ok " if met else "NO "
        print(f"  {mark} {name:<5} {our_words:>9} {our_seconds * 1000:>9.1f} ms {sigrok_seconds:>10.2f} s"
              f" {ratio:>7.0f}x   >= {GOAL}x")
        if not fair:
            print(f"      the words differ: {written} written, quennix-cli {our_words}, sigrok-cli {sigrok_words}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
