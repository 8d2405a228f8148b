#!/usr/bin/env python3
"""Draw the accuracy tools' measurements: one SVG per function family.

    plot.py [--out DIR] [--png] [FAMILY.csv...]

Each CSV is what an accuracy tool wrote with --csv FILE: a header line
export,region,param,x,error,unit and one row per measured point (region is
literal or mended; unit is ulp, rel or abs).  The family is the file's name
without .csv; without files, every CSV of docs/accuracy is drawn.

For each family, DIR/FAMILY.svg (DIR defaults to docs/accuracy of the source
tree) holds one panel per export and swept quantity: the error against the
argument or parameter, the literal region's points in one colour and the
mended region's in another.  The error axis is logarithmic where the errors
span more than three decades (errors of 0 then drawn on its lower edge); the
x axis where the arguments were sampled in decades too (not on an even grid
that merely passes near 0), on either side of 0 when they have both signs.  A
panel keeps the worst point of each of at most 400 bins of x per region (200
in a family of more than 12 panels), so that the files stay small.
DIR/index.md lists the pictures.  --png also writes FAMILY.png beside each
SVG, to look at.

Needs matplotlib (Debian: python3-matplotlib).
"""
import argparse
import csv
import math
import pathlib
import sys
import warnings
from collections import OrderedDict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.ticker  # noqa: E402

COLOURS = {"literal": "#1f5fa8", "mended": "#d9541e"}
LABELS = {"literal": "literal region (the specified algorithm)", "mended": "mended region (the sound method)"}
UNITS = {"ulp": "error (ulps)", "rel": "relative error", "abs": "absolute error"}
MAX_BINS = 400   # per region and panel; half that in families of more than 12 panels
COLUMNS = 3


def read(path):
    """{(export, param, unit): {region: [(x, error)]}} in the order of the file."""
    panels = OrderedDict()
    with open(path, newline="", encoding="utf-8") as f:
        rows = csv.DictReader(f)
        missing = {"export", "region", "param", "x", "error", "unit"} - set(rows.fieldnames or [])
        if missing:
            raise SystemExit(f"{path}: no column {', '.join(sorted(missing))} in the header")
        for n, row in enumerate(rows, start=2):
            try:
                x, err = float(row["x"]), abs(float(row["error"]))
            except ValueError:
                raise SystemExit(f"{path}:{n}: x and error must be numbers")
            region = row["region"].strip()
            if region not in COLOURS:
                raise SystemExit(f"{path}:{n}: region '{region}' is neither literal nor mended")
            if not (math.isfinite(x) and math.isfinite(err)):
                continue
            key = (row["export"].strip(), row["param"].strip(), row["unit"].strip())
            panels.setdefault(key, {}).setdefault(region, []).append((x, err))
    return panels


def spans_decades(values, decades=3):
    pos = [abs(v) for v in values if v != 0]
    return bool(pos) and max(pos) / min(pos) > 10 ** decades


def signed_decades(points):
    """x -> its decade counted from the smallest |x| (that one at 1), with the
    sign of x, and 0 at 0: an axis that is logarithmic on either side of 0.
    (matplotlib's symlog overflows on an axis from 1e-300 to 1e300.)"""
    small = math.log10(min((abs(x) for x, _ in points if x != 0), default=1.0))
    return lambda x: math.copysign(math.log10(abs(x)) - small + 1, x) if x else 0.0


def sampled_in_decades(xs):
    """True when the arguments span more than three decades and were sampled
    so: the middle |x| lies far below the largest (on an even grid it is
    about half of it, however near 0 the grid passes)."""
    mags = sorted(abs(x) for x in xs)
    return spans_decades(xs) and mags[len(mags) // 2] < mags[-1] / 30


def thin(points, log_x, bins, symlog_x=False):
    """The worst point of each of `bins` bins of x."""
    if len(points) <= bins:
        return sorted(points)
    if symlog_x:
        key = signed_decades(points)
    else:
        key = (lambda x: math.log10(x)) if log_x else (lambda x: x)
    lo, hi = min(key(x) for x, _ in points), max(key(x) for x, _ in points)
    width = (hi - lo) / bins or 1
    worst = {}
    for x, e in points:
        b = min(int((key(x) - lo) / width), bins - 1)
        if b not in worst or e > worst[b][1]:
            worst[b] = (x, e)
    return sorted(worst.values())


SHORT = {"ulp": "ulps", "rel": "relative", "abs": "absolute"}


def decade_ticks(axis, lo, hi):
    """Ticks at every k-th power of ten inside [lo, hi], about six of them: the
    default locator steps past 1e308 on axes of hundreds of decades."""
    a, b = math.ceil(math.log10(lo)), math.floor(math.log10(hi))
    step = next(s for s in (1, 2, 5, 10, 20, 50, 100, 200, 500) if (b - a) / s <= 7)
    first = -(-a // step) * step
    axis.set_major_locator(matplotlib.ticker.FixedLocator([10.0 ** k for k in range(first, b + 1, step)]))
    axis.set_minor_locator(matplotlib.ticker.NullLocator() if step > 1 else matplotlib.ticker.LogLocator(subs="auto"))
    axis.set_major_formatter(matplotlib.ticker.LogFormatterSciNotation())


def draw_panel(ax, export, param, unit, regions, bins):
    """Draws one panel; True when errors of 0 went to the lower edge."""
    xs = [x for pts in regions.values() for x, _ in pts]
    wide = sampled_in_decades(xs)
    log_x = min(xs) > 0 and wide
    # both signs over many decades: logarithmic on each side of a linear band around 0
    symlog_x = min(xs) < 0 and wide
    u = signed_decades([(x, 0) for x in xs]) if symlog_x else None
    regions = {r: thin(pts, log_x, bins, symlog_x) for r, pts in regions.items()}
    errs = [e for pts in regions.values() for _, e in pts]
    log_y = spans_decades(errs)
    floor = None
    if log_y:
        positive = [e for e in errs if e > 0]
        floor = 10 ** math.floor(math.log10(min(positive))) if positive else 1e-3
    for region in ("literal", "mended"):
        pts = regions.get(region)
        if not pts:
            continue
        px = [u(x) for x, _ in pts] if symlog_x else [x for x, _ in pts]
        py = [max(e, floor) if floor else e for _, e in pts]
        ax.plot(px, py, linestyle="none", marker="o", markersize=2.6, markeredgewidth=0, color=COLOURS[region],
                label=LABELS[region])
    if symlog_x:
        nonzero = [abs(x) for x in xs if x != 0]
        a, b = math.ceil(math.log10(min(nonzero))), math.floor(math.log10(max(nonzero)))
        step = next(s for s in (1, 2, 5, 10, 20, 50, 100, 200, 500) if (b - a) / s <= 3)
        first = -(-a // step) * step
        decades = list(range(first, b + 1, step))
        ticks = [(-(10.0 ** k), f"$-10^{{{k}}}$") for k in reversed(decades)] + [(0.0, "0")] + \
                [(10.0 ** k, f"$10^{{{k}}}$") for k in decades]
        ax.set_xticks([u(t) for t, _ in ticks], [label for _, label in ticks])
        ax.set_xlim(u(-max(nonzero)) - 0.5, u(max(nonzero)) + 0.5)
        ax.set_xlabel(f"{param} (logarithmic on either side of 0)", fontsize=9)
    if log_x:
        # explicit limits: the default margins of an axis of hundreds of decades overflow
        ax.set_xscale("log")
        lo, hi = min(xs) / 1.5 if min(xs) > 1e-300 else min(xs), max(xs) * 1.5 if max(xs) < 1e300 else max(xs)
        ax.set_xlim(lo, hi)
        decade_ticks(ax.xaxis, lo, hi)
    if log_y:
        ax.set_yscale("log")
        ax.set_ylim(floor / 1.5, max(errs) * 2)
        decade_ticks(ax.yaxis, floor / 1.5, max(errs) * 2)
    else:
        ax.set_ylim(0, max(errs) * 1.1 or 1)
    ax.set_title(f"{export}  (max {max(errs):.3g} {SHORT.get(unit, unit)})", fontsize=10.5)
    if not symlog_x:
        ax.set_xlabel(param, fontsize=9)
    ax.set_ylabel(UNITS.get(unit, unit), fontsize=9)
    ax.tick_params(labelsize=8)
    ax.grid(True, which="major", color="#dddddd", linewidth=0.6)
    return bool(floor) and min(errs) == 0


def plot_family(family, panels, out_dir, png):
    n = len(panels)
    cols = min(COLUMNS if n <= 9 else COLUMNS + 1, n)
    rows = math.ceil(n / cols)
    height = 3.2 * rows + 0.8
    fig, axes = plt.subplots(rows, cols, figsize=(4.6 * cols, height), squeeze=False)
    zeros = False
    for ax, ((export, param, unit), regions) in zip(axes.flat, panels.items()):
        zeros |= draw_panel(ax, export, param, unit, regions, MAX_BINS if n <= 12 else MAX_BINS // 2)
    for ax in list(axes.flat)[n:]:
        ax.set_visible(False)
    present = [r for r in ("literal", "mended") if any(r in regs for regs in panels.values())]
    handles = [plt.Line2D([], [], linestyle="none", marker="o", markersize=6, color=COLOURS[r], label=LABELS[r])
               for r in present]
    fig.suptitle(f"{family}: measured error against a high-precision reference", fontsize=13, y=1 - 0.12 / height)
    fig.legend(handles=handles, loc="upper center", ncol=len(handles), frameon=False, fontsize=10,
               bbox_to_anchor=(0.5, 1 - 0.38 / height))
    if zeros:
        fig.text(0.5, 0.005, "errors of 0 are drawn on the lower edge of a logarithmic axis", ha="center",
                 va="bottom", fontsize=8, color="#555555")
    fig.tight_layout(rect=(0, 0.02 if zeros else 0, 1, 1 - 0.62 / height), h_pad=1.2)
    svg = out_dir / f"{family}.svg"
    fig.savefig(svg, format="svg", metadata={"Date": None})
    if png:
        fig.savefig(out_dir / f"{family}.png", format="png", dpi=90)
    plt.close(fig)
    return svg


def write_index(out_dir):
    svgs = sorted(out_dir.glob("*.svg"))
    lines = ["# Accuracy plots", "",
             "Made by `tools/accuracy/plot.py` from the CSV files beside them; the tables are in",
             "[../accuracy.md](../accuracy.md).", ""]
    if not svgs:
        lines += ["No plots yet: the accuracy tools write their CSV files here with `--csv`.", ""]
    for svg in svgs:
        csv_note = f" (data: [{svg.stem}.csv]({svg.stem}.csv))" if (out_dir / f"{svg.stem}.csv").exists() else ""
        lines += [f"## {svg.stem}{csv_note}", "", f"![{svg.stem}]({svg.name})", ""]
    (out_dir / "index.md").write_text("\n".join(lines), encoding="utf-8")


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    docs = pathlib.Path(__file__).resolve().parent.parent.parent / "docs" / "accuracy"
    ap.add_argument("csv", nargs="*", type=pathlib.Path)
    ap.add_argument("--out", type=pathlib.Path, default=docs)
    ap.add_argument("--png", action="store_true", help="also write a PNG beside each SVG")
    args = ap.parse_args(argv)
    if not args.csv:
        args.csv = sorted(docs.glob("*.csv"))
    plt.rcParams.update({"svg.fonttype": "none", "svg.hashsalt": "calvora", "font.family": "DejaVu Sans"})
    args.out.mkdir(parents=True, exist_ok=True)
    # numpy overflows while it tries tick positions past 1e308 on axes of hundreds of decades
    warnings.filterwarnings("ignore", message="overflow encountered", category=RuntimeWarning)
    for path in args.csv:
        panels = read(path)
        if not panels:
            print(f"{path}: no measurements", file=sys.stderr)
            continue
        svg = plot_family(path.stem, panels, args.out, args.png)
        points = sum(len(p) for regs in panels.values() for p in regs.values())
        print(f"{svg}: {len(panels)} panels from {points} points")
    write_index(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
