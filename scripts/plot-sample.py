#!/usr/bin/python3
"""Plots a sample run's curves and cracks from its history and microcrack tables.

    scripts/plot-sample.py RUN_BASE OUT.png [LEAST_STRESS_MPA]

RUN_BASE is the run's path without suffix (e.g. build/sample-run/block-well):
RUN_BASE_history.csv gives the cluster pressures, the stage's injected volume
and the crack count over time, RUN_BASE_mc.csv every broken spring with its
cluster. The picture: the cluster pressures (with the least stress when given),
the injected volume and the cracks against time, and the broken springs seen
along the well (north-up) and from above (east-north), coloured by cluster.
Needs Python 3 and matplotlib (Debian's python3-matplotlib).
"""

import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def read_history(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    header = [h.strip() for h in rows[0]]
    data = [[float(v) for v in r] for r in rows[1:] if len(r) == len(header)]
    columns = {h: [r[i] for r in data] for i, h in enumerate(header)}
    return header, columns


def read_cracks(path):
    cracks = {}
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    header = [h.strip() for h in rows[0]]
    x, y, z = header.index("x(m)"), header.index("y(m)"), header.index("z(m)")
    cluster = header.index("Cluster")
    for r in rows[1:]:
        if len(r) != len(header):
            continue
        name = r[cluster].strip() or "no cluster"
        cracks.setdefault(name, []).append((float(r[x]), float(r[y]), float(r[z])))
    return cracks


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    base, out = argv[1], argv[2]
    least = float(argv[3]) if len(argv) == 4 else None
    header, h = read_history(base + "_history.csv")
    cracks = read_cracks(base + "_mc.csv")
    t = [v * 1e3 for v in h[header[0]]]  # ms

    fig, axes = plt.subplots(2, 2, figsize=(11, 8))
    ax = axes[0][0]
    for name in header:
        if name.startswith("Cluster") and name.endswith("pressure (Pa)"):
            label = name.split("Stage 1-")[-1].split(" ")[0]
            ax.plot(t, [v / 1e6 for v in h[name]], label="cluster " + label)
    if least is not None:
        ax.axhline(least, color="grey", linestyle="--", label="least stress")
    ax.set_xlabel("time (ms)")
    ax.set_ylabel("pressure (MPa)")
    ax.set_title("Cluster pressures")
    ax.legend()

    ax = axes[0][1]
    injected = [n for n in header if n.startswith("Stage injected volume")]
    if injected:
        ax.plot(t, [v * 1e6 for v in h[injected[0]]], color="tab:blue")
    ax.set_xlabel("time (ms)")
    ax.set_ylabel("injected volume (cm3)", color="tab:blue")
    twin = ax.twinx()
    if "Cracks" in h:
        twin.plot(t, h["Cracks"], color="tab:red")
    twin.set_ylabel("broken springs", color="tab:red")
    ax.set_title("Injected volume and cracks")

    for ax, (i, j), (xl, yl), title in (
        (axes[1][0], (1, 2), ("north (m)", "up (m)"), "Cracks seen along the well"),
        (axes[1][1], (0, 1), ("east (m)", "north (m)"), "Cracks seen from above"),
    ):
        for name in sorted(cracks):
            pts = cracks[name]
            ax.scatter([p[i] for p in pts], [p[j] for p in pts], s=12, label=name.split("Stage 1-")[-1])
        ax.set_xlabel(xl)
        ax.set_ylabel(yl)
        ax.set_aspect("equal", adjustable="datalim")
        ax.set_title(title)
    if cracks:
        axes[1][0].legend(title="cluster", fontsize="small")

    fig.tight_layout()
    fig.savefig(out, dpi=80)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
