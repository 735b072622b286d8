#!/usr/bin/env python3
"""Prints the ratios of the benchmarks from one run each of bench_redraw,
bench_measure, bench_measurewindow, bench_history, bench_historysearch and
bench_import.

Reads the JSON files that Google Benchmark wrote (--benchmark_out) and pairs
the medians of the repetitions: the literal redraw against the window's, the
window's against clearing the surface, the paths through the window against
the wire time of the transfer and a 60 Hz frame, the measurements against
their goals, what an open "Messungen" window adds to a capture's way to the
picture against its wire time; the history's append against the 250 ms of auto
mode, its reads, opening, trend, comparison and search against their goals, and the bytes a capture
takes on disk; the imports against their goals and their peak memory. Both the
wall-clock ("real") and the CPU time of the benchmark's thread are shown; on a
machine that other work shares, the CPU time is the steadier of the two. A
section whose benchmarks are in none of the files is left out.
"""
import json
import sys

BAUD = 500000
BYTE_SECONDS = 10 / BAUD  # start bit, eight data bits, stop bit
FRAME_MS = 1000 / 60


# The measurements' goals in ms: the "Messungen" window measures all eight
# channels of a 32000-sample capture (and the glitch search, one pass more,
# is held to the same) in half a millisecond, a histogram in one; five rules,
# one of each kind, judge a capture in one.
MEASURE_GOALS_MS = {"MeasureChannels": 0.5, "Glitches": 0.5, "Histogram": 1.0, "Rules": 1.0}
AUTO_PAUSE_MS = 250
# Import of 10 million samples, in ms, per format; CSV has no goal.
IMPORT_GOALS_MS = {"sr": 1000, "vcd": 2000}
# An open "Messungen" window may add this share of a 32000-sample capture's
# wire time (two transfers of 16384 bytes) to its way to the picture.
MEASUREMENT_WINDOW_GOAL_PERCENT = 5
TWO_HALVES_BYTES = 2 * 16384
IMPORT_PEAK_BYTES_PER_SAMPLE = 2
# The edge summary beside the samples (one byte each) keeps a long import within those two bytes.
SUMMARY_BYTES_PER_SAMPLE = 1


def medians(paths):
    """The medians of every benchmark in the files, in ms, and their counters."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    result = {}
    counters = {}
    for path in paths:
        with open(path) as f:
            runs = json.load(f)["benchmarks"]
        for run in runs:
            if run.get("aggregate_name") == "median" and "error_occurred" not in run:
                unit = scale[run["time_unit"]]
                result[run["run_name"]] = (run["real_time"] * unit, run["cpu_time"] * unit)  # in ms
                counters[run["run_name"]] = run
    return result, counters


def line(label, ratio_real, ratio_cpu, goal, met, digits=1):
    mark = "ok " if met(ratio_real) and met(ratio_cpu) else ("cpu" if met(ratio_cpu) else "NO ")
    print(f"  {mark} {label:<44} {ratio_real:>10.{digits}f} {ratio_cpu:>10.{digits}f}   {goal}")


def history(m, counters):
    print("History (a 32000-sample capture of the virtual module's signals, on disk):")
    print(f"  {'':3} {'':<44} {'real':>10} {'cpu':>10}   goal")

    def against(name, label, base_ms, goal, met):
        run = m.get(name)
        if run:
            line(f"{label} ({run[0]:.3f} ms)", 100 * run[0] / base_ms, 100 * run[1] / base_ms, goal, met)

    print("  in % of the 250 ms between captures of auto mode:")
    against("History/Append32k", "append", AUTO_PAUSE_MS, "<= 2 %", lambda r: r <= 2)
    print("  in % of a 60 Hz frame, stepping through a history of 10,000:")
    against("History/ReadNeighbour", "read the next capture", FRAME_MS, "", lambda r: True)
    against("History/ReadRandom", "read any capture", FRAME_MS, "", lambda r: True)
    against("History/StepAndDraw/Neighbour", "step to the next and draw it", FRAME_MS, "<= 100 % (one frame)",
            lambda r: r <= 100)
    print("  in % of 50 ms, the goal of a jump to any capture of 10,000:")
    against("History/StepAndDraw/Random", "jump to any capture and draw it", 50, "<= 100 %", lambda r: r <= 100)
    print("  in % of its goal:")
    against("History/Open10k", "open and list 10,000", 200, "<= 200 ms", lambda r: r <= 100)
    against("History/Diff32k/Everywhere", "compare, differing all over", 1, "<= 1 ms", lambda r: r <= 100)
    against("History/Diff32k/Glitches", "compare, three glitches", 1, "<= 1 ms", lambda r: r <= 100)
    against("History/Trend10k", "trend of one metric across 10,000", 1000, "<= 1 s", lambda r: r <= 100)
    for bus in ("spi", "uart", "i2c"):
        against(f"HistorySearch/{bus}", f"search 10,000 for {bus} words", 1000, "<= 1 s", lambda r: r <= 100)
    against("HistorySearch/ReadOnly", "read 10,000 (a search's floor)", 1000, "", lambda r: True)
    against("HistorySearch/ReadOnly/i2c", "read 10,000 with I2C (i2c's floor)", 1000, "", lambda r: True)
    opened = counters.get("History/Open10k")
    if opened and "bytes_per_capture" in opened:
        size = opened["bytes_per_capture"]
        mark = "ok " if size <= 16 * 1024 else "NO "
        print(f"  {mark} bytes of one capture on disk: {size:.0f}   goal <= 16 KB ({16 * 1024})")


def imports(m, counters):
    names = sorted(name for name in m if name.startswith("importFile/"))
    if not names:
        return
    print("Import of 10 million samples / goal (module signals and random levels):")
    for name in names:
        kind = name[len("importFile/"):]
        real, cpu = m[name]
        goal = IMPORT_GOALS_MS.get(kind.split("_")[0])
        if goal:
            line(f"{kind} ({real:.0f} ms real)", real / goal, cpu / goal, f"<= 1 ({goal} ms)", lambda r: r <= 1, 2)
        else:
            print(f"      {kind + f' ({real:.0f} ms real, {cpu:.0f} ms cpu)':<44}   no goal")
    print("Import peak memory, bytes per sample:")
    for name in names:
        peak = counters[name].get("peakBytesPerSample")
        if peak is not None:
            line(name[len("importFile/"):], peak, peak, f"<= {IMPORT_PEAK_BYTES_PER_SAMPLE}",
                 lambda r: r <= IMPORT_PEAK_BYTES_PER_SAMPLE, 2)


def main():
    m, counters = medians(sys.argv[1:] or ["bench-redraw.json"])
    if "FullRedraw/Clear" in m:
        drawing(m, counters)
    measurements(m)
    measurement_window(m)
    if any(name.startswith("History") for name in m):
        history(m, counters)
    imports(m, counters)


def measurements(m):
    runs = [(name, goal) for name in m for prefix, goal in MEASURE_GOALS_MS.items() if name.startswith(prefix + "/")]
    if not runs:
        return
    print("Measurements and rules of 32000 samples / goal, in % (module signals; random bytes, the most edges, beside them):")
    for name, goal in sorted(runs):
        run = m[name]
        line(f"{name} ({run[0] * 1000:.0f} us real)", 100 * run[0] / goal, 100 * run[1] / goal,
             f"<= {goal * 1000:.0f} us", lambda r: r <= 100)


def measurement_window(m):
    prefix = "CaptureToPicture/Messungen/"
    signals = sorted({name[len(prefix):].rsplit("/", 1)[0] for name in m if name.startswith(prefix)})
    if not signals:
        return
    wire_ms = TWO_HALVES_BYTES * BYTE_SECONDS * 1000
    print(f"A 32000-sample capture to its picture, \"Messungen\" open against closed, in % of the wire time"
          f" ({wire_ms:.0f} ms at {BAUD} baud):")
    for signal in signals:
        closed = m.get(prefix + signal + "/closed")
        opened = m.get(prefix + signal + "/open")
        if closed and opened:
            added = (opened[0] - closed[0], opened[1] - closed[1])
            line(f"{signal} ({closed[0]:.2f} ms closed, {opened[0]:.2f} ms open)", 100 * added[0] / wire_ms,
                 100 * added[1] / wire_ms, f"<= {MEASUREMENT_WINDOW_GOAL_PERCENT} %",
                 lambda r: r <= MEASUREMENT_WINDOW_GOAL_PERCENT, 2)


def drawing(m, counters):
    clear = m["FullRedraw/Clear"]
    print(f"FullRedraw/Clear: {clear[0] * 1000:.1f} us real, {clear[1] * 1000:.1f} us cpu")
    print(f"  {'':3} {'ratio (medians of the repetitions)':<44} {'real':>10} {'cpu':>10}   goal")

    def capture_and_zoom(name):
        capture, zoom = name.rsplit("/", 2)[1:]
        millions = "".join(ch for ch in capture if ch.isdigit())
        return capture.strip("0123456789M"), int(millions or 0), int(zoom)

    windows = sorted((name for name in m if name.startswith("FullRedraw/Window/")), key=capture_and_zoom)
    print("Literal / Window (how many times faster the window draws):")
    for name in windows:
        rest = name[len("FullRedraw/Window/"):]
        literal = m.get("FullRedraw/Literal/" + rest)
        if literal:
            window = m[name]
            zoom1 = rest.endswith("/1")
            line(rest, literal[0] / window[0], literal[1] / window[1], ">= 500" if zoom1 else "",
                 (lambda r: r >= 500) if zoom1 else (lambda r: True))
    print("Window / Clear (the redraw against clearing the surface; long<N>M: an import of N million samples"
          " at every zoom):")
    for name in windows:
        window = m[name]
        line(name[len("FullRedraw/Window/"):], window[0] / clear[0], window[1] / clear[1], "<= 3", lambda r: r <= 3)
    one_pass = sorted(name for name in m if name.startswith("FullRedraw/OnePass/"))
    if one_pass:
        print("OnePass / Clear (a long import read sample by sample, without its edge summary):")
        for name in one_pass:
            run = m[name]
            line(name[len("FullRedraw/OnePass/"):], run[0] / clear[0], run[1] / clear[1], "", lambda r: True)
    builds = sorted((n for n in m if n.startswith("EdgeSummary/Build/")), key=lambda n: int(n.rsplit("/", 1)[1][:-1]))
    if builds:
        print("Edge summary of a long import, made once after loading (in ms; its size in bytes per sample):")
    for name in builds:
        real, cpu = m[name]
        line(f"{name[len('EdgeSummary/Build/'):]} made ({real:.1f} ms real)", real, cpu, "<= 1000 ms",
             lambda r: r <= 1000)
        size = counters.get(name, {}).get("summaryBytesPerSample")
        if size is not None:
            line(f"{name[len('EdgeSummary/Build/'):]} bytes per sample", size, size, f"<= {SUMMARY_BYTES_PER_SAMPLE}",
                 lambda r: r <= SUMMARY_BYTES_PER_SAMPLE, 2)

    print("CaptureToPicture / wire time of the transfer at 500000 baud, in %:")
    for size, transfer_bytes in (("4k", 4096), ("8k", 8192), ("16k", 16384), ("32k", 32768)):
        run = m.get("CaptureToPicture/" + size)
        if run:
            wire_ms = transfer_bytes * BYTE_SECONDS * 1000
            goal = "<= 5 %" if size in ("16k", "32k") else ""
            line(f"{size} ({run[0]:.2f} ms real, wire {wire_ms:.0f} ms)", 100 * run[0] / wire_ms,
                 100 * run[1] / wire_ms, goal, (lambda r: r <= 5) if goal else (lambda r: True))

    print("Clicks / a 60 Hz frame, in % (under 4 ms is under 24 %):")
    for name in ("MarkerClick", "ZoomIn", "MarkerClick/long50M", "ZoomIn/long50M"):
        run = m.get(name)
        if run:
            line(f"{name} ({run[0]:.2f} ms real, {run[1]:.2f} ms cpu)", 100 * run[0] / FRAME_MS,
                 100 * run[1] / FRAME_MS, "< 4 ms", lambda r: r < 100 * 4 / FRAME_MS)


if __name__ == "__main__":
    main()
