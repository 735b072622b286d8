#!/usr/bin/env python3
"""Prints the ratios of the benchmarks from one run of bench_redraw and of
bench_import.

Reads the JSON files that Google Benchmark wrote (--benchmark_out) and pairs
the medians of the repetitions: the literal redraw against the window's, the
window's against clearing the surface, the paths through the window against
the wire time of the transfer and a 60 Hz frame, the imports against their
goals. Both the wall-clock ("real") and the CPU time of the benchmark's thread
are shown; on a machine that other work shares, the CPU time is the steadier
of the two.
"""
import json
import sys

BAUD = 500000
BYTE_SECONDS = 10 / BAUD  # start bit, eight data bits, stop bit
FRAME_MS = 1000 / 60
# Import of 10 million samples, in ms, per format; CSV has no goal.
IMPORT_GOALS_MS = {"sr": 1000, "vcd": 2000}
IMPORT_PEAK_BYTES_PER_SAMPLE = 2


def median_runs(paths):
    """The median runs of every benchmark in the files, by name."""
    result = {}
    for path in paths:
        with open(path) as f:
            runs = json.load(f)["benchmarks"]
        for run in runs:
            if run.get("aggregate_name") == "median" and "error_occurred" not in run:
                result[run["run_name"]] = run
    return result


def medians(runs):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return {name: (run["real_time"] * scale[run["time_unit"]], run["cpu_time"] * scale[run["time_unit"]])
            for name, run in runs.items()}  # in ms


def line(label, ratio_real, ratio_cpu, goal, met, digits=1):
    mark = "ok " if met(ratio_real) and met(ratio_cpu) else ("cpu" if met(ratio_cpu) else "NO ")
    print(f"  {mark} {label:<44} {ratio_real:>10.{digits}f} {ratio_cpu:>10.{digits}f}   {goal}")


def imports(runs):
    m = medians(runs)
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
        peak = runs[name].get("peakBytesPerSample")
        if peak is not None:
            line(name[len("importFile/"):], peak, peak, f"<= {IMPORT_PEAK_BYTES_PER_SAMPLE}",
                 lambda r: r <= IMPORT_PEAK_BYTES_PER_SAMPLE, 2)


def redraw(m):
    clear = m["FullRedraw/Clear"]
    print(f"FullRedraw/Clear: {clear[0] * 1000:.1f} us real, {clear[1] * 1000:.1f} us cpu")
    print(f"  {'':3} {'ratio (medians of the repetitions)':<44} {'real':>10} {'cpu':>10}   goal")

    def capture_and_zoom(name):
        capture, zoom = name.rsplit("/", 2)[1:]
        return capture, int(zoom)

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
    print("Window / Clear (the redraw against clearing the surface):")
    for name in windows:
        window = m[name]
        line(name[len("FullRedraw/Window/"):], window[0] / clear[0], window[1] / clear[1], "<= 3", lambda r: r <= 3)

    print("CaptureToPicture / wire time of the transfer at 500000 baud, in %:")
    for size, transfer_bytes in (("4k", 4096), ("8k", 8192), ("16k", 16384), ("32k", 32768)):
        run = m.get("CaptureToPicture/" + size)
        if run:
            wire_ms = transfer_bytes * BYTE_SECONDS * 1000
            goal = "<= 5 %" if size in ("16k", "32k") else ""
            line(f"{size} ({run[0]:.2f} ms real, wire {wire_ms:.0f} ms)", 100 * run[0] / wire_ms,
                 100 * run[1] / wire_ms, goal, (lambda r: r <= 5) if goal else (lambda r: True))

    print("Clicks / a 60 Hz frame, in % (under 4 ms is under 24 %):")
    for name in ("MarkerClick", "ZoomIn"):
        run = m.get(name)
        if run:
            line(f"{name} ({run[0]:.2f} ms real, {run[1]:.2f} ms cpu)", 100 * run[0] / FRAME_MS,
                 100 * run[1] / FRAME_MS, "< 4 ms", lambda r: r < 100 * 4 / FRAME_MS)


def main():
    runs = median_runs(sys.argv[1:] or ["bench.json"])
    m = medians(runs)
    if "FullRedraw/Clear" in m:
        redraw(m)
    imports(runs)


if __name__ == "__main__":
    main()
