#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""The folder statistics as a user writes them in pandas and numpy, for
comparison with `nirs-vx31-tool stats --dir` (bench/cohort-bench runs both
on the same recordings).

    cohort_pandas.py CSV_DIR OUT.csv

Reads every CSV export of CSV_DIR (code page 932, three header lines, six
fields and a seventh "restart" after a restart, "ERROR" for a sample without
data) and writes one row per recording with the statistics' definitions:
rSO2 data where the value is above 0.01, the baseline over the first 300 s,
time and area below 50 % and below 80 % of the baseline, and the events of
at least 15 s below a level, gaps without data of up to 2 s bridged and a
restart ending a run; the haemoglobin means. Elapsed time is taken as half a
second per line, as a user of the export would.
"""
import glob
import os
import sys

import numpy as np
import pandas as pd

THRESHOLD, DROP, BASELINE_S, MIN_EVENT_S, BRIDGE_S = 50.0, 20.0, 300.0, 15.0, 2.0
NAMES = ["clock", "elapsed", "rso2", "oxhb", "dxhb", "tohb", "restart"]


def level_figures(rso2, restart, level):
    below = rso2 < level  # NaN compares False
    has = ~np.isnan(rso2)
    seconds = 0.5 * below.sum()
    area = float(np.sum(level - rso2[below]) * 0.5)
    idx = np.flatnonzero(below)
    if idx.size == 0:
        return seconds, area, area / 60.0, 0
    # Two samples below the level belong to one run when only samples
    # without data lie between them, no more than the bridge, and no restart.
    above = np.cumsum(has & ~below)
    restarts = np.cumsum(restart)
    gap = np.diff(idx) - 1
    same = (above[idx[1:]] == above[idx[:-1]]) & (gap <= BRIDGE_S * 2) & (restarts[idx[1:]] == restarts[idx[:-1]])
    starts = np.concatenate(([0], np.flatnonzero(~same) + 1))
    lengths = np.diff(np.concatenate((starts, [idx.size])))
    events = int(np.sum(lengths * 0.5 >= MIN_EVENT_S))
    return seconds, area, area / 60.0, events


def recording(path):
    d = pd.read_csv(path, encoding="cp932", skiprows=3, header=None, names=NAMES, na_values=["ERROR"],
                    dtype={"restart": str})
    rso2 = d["rso2"].to_numpy(dtype=float)
    rso2 = np.where(rso2 > 0.01, rso2, np.nan)
    restart = d["restart"].notna().to_numpy()
    n = len(d)
    elapsed = np.arange(n) * 0.5
    base = rso2[(elapsed >= 0) & (elapsed < BASELINE_S)]
    baseline = np.nanmean(base) if np.any(~np.isnan(base)) else np.nan
    row = {"file": os.path.basename(path), "samples": n, "rso2_valid_percent": 100.0 * np.mean(~np.isnan(rso2)),
           "baseline": baseline, "rso2_min": np.nanmin(rso2), "rso2_mean": np.nanmean(rso2),
           "rso2_max": np.nanmax(rso2)}
    for name, level in (("threshold", THRESHOLD), ("drop", baseline * (1 - DROP / 100.0))):
        s, a, m, e = level_figures(rso2, restart, level)
        row.update({f"below_{name}_s": s, f"below_{name}_area_pct_s": a, f"below_{name}_area_pct_min": m,
                    f"below_{name}_events": e})
    ox, dx, to = (d[c].to_numpy(dtype=float) for c in ("oxhb", "dxhb", "tohb"))
    row.update({"oxhb_mean": np.nanmean(ox), "dxhb_mean": np.nanmean(dx),
                "tohb_mean": np.nanmean(to[(ox > 0) & (dx > 0)])})
    return row


def main():
    rows = [recording(p) for p in sorted(glob.glob(os.path.join(sys.argv[1], "*.csv")))]
    pd.DataFrame(rows).to_csv(sys.argv[2], index=False)


main()
