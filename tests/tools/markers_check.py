#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""Checks a measurement's markers as other programs see them, independently
of nirs-vx31-tool's own code:

    markers_check.py DUMP EVENTS STATS EDF THRESHOLD DROP

DUMP is `nirs-vx31-tool dump FILE` (a recording that does not cross
midnight), EVENTS its FILE.events.tsv, STATS `stats FILE --phases
--threshold THRESHOLD --drop DROP` and EDF `edf FILE OUT.edf`. Reads EVENTS with pandas,
computes every phase's seconds and area below the threshold and the drop
level with numpy over the samples whose elapsed time lies in the phase, and
reads the annotations of EDF with MNE-Python. Prints one line per check;
exits 1 at the first difference.
"""
import json
import sys

import numpy as np
import pandas as pd

dump_path, events_path, stats_path, edf_path, threshold, drop = sys.argv[1:7]
threshold, drop = float(threshold), float(drop)


def fail(what):
    print("DIFFERENT:", what)
    sys.exit(1)


events = pd.read_csv(events_path, sep="\t")
if list(events.columns) != ["onset", "duration", "trial_type", "time_of_day", "exclude", "note"]:
    fail("columns %s" % list(events.columns))
print("pandas", len(events), "markers")

rows = np.loadtxt(dump_path, comments="#", ndmin=2)
anchor, rso2, ox = rows[:, 1], rows[:, 2], rows[:, 3]
# Elapsed time: an anchor at its own time of day, every other sample half a
# second after the one before.
t = np.empty(len(rows))
for k in range(len(rows)):
    t[k] = anchor[k] if anchor[k] >= 0 else t[k - 1] + 0.5
elapsed = t - t[0]
data = (ox >= 0) & (rso2 > 0.01)
for _, e in events[events.exclude == 1].iterrows():
    data &= ~((elapsed >= e.onset) & (elapsed < e.onset + e.duration))

base = data & (elapsed >= 0) & (elapsed < 300)
baseline = rso2[base].mean()
drop_level = baseline * (1 - drop / 100)

stats = json.load(open(stats_path))
phases = stats["phases"]
# The phases: between point markers, then each interval that is not excluded.
points = events[events.duration == 0].sort_values("onset")
end = elapsed[-1] + 0.5  # the end of the last sample
bounds = [("start", 0.0)] + [(r.trial_type, float(r.onset)) for _, r in points.iterrows()]
expected = [(name, a, b) for (name, a), (_, b) in zip(bounds, bounds[1:] + [("", end)])]
expected += [(r.trial_type, float(r.onset), float(r.onset + r.duration))
             for _, r in events[(events.duration > 0) & (events.exclude == 0)].sort_values("onset").iterrows()]
if [(p["name"], p["startSeconds"], p["endSeconds"]) for p in phases] != expected:
    fail("phases %s, expected %s" % ([(p["name"], p["startSeconds"], p["endSeconds"]) for p in phases], expected))

for p in phases:
    inside = data & (elapsed >= p["startSeconds"]) & (elapsed < p["endSeconds"])
    found = []
    for key, level in (("threshold", threshold), ("drop", drop_level)):
        below = inside & (rso2 < level)
        seconds = 0.5 * below.sum()
        area = ((level - rso2[below]) * 0.5).sum()
        got = p["rso2"][key]
        if abs(got["seconds"] - seconds) > 1e-9 or abs(got["areaPercentSeconds"] - area) > 1e-4:
            fail("%s %s: %s s %s %%s, numpy %s s %s %%s" % (p["name"], key, got["seconds"],
                                                          got["areaPercentSeconds"], seconds, area))
        found.append("%s %g s" % (key, seconds))
    print("phase %s %g-%g: %s, and the areas, as numpy" % (p["name"], p["startSeconds"], p["endSeconds"], ", ".join(found)))

import mne  # noqa: E402  (only after the checks that need no MNE)

raw = mne.io.read_raw_edf(edf_path, preload=True, verbose="error")
own = ("BAD データなし", "BAD rSO2なし", "BAD 範囲外", "中断")
for a in raw.annotations:
    if a["description"] in own or a["description"].startswith("再開 "):
        continue
    print("mne %g %g %s" % (a["onset"], a["duration"], a["description"]))
