# SPDX-License-Identifier: Apache-2.0
"""Reads the tables of stats --dir and table as an analyst would, with
nothing beyond parse_dates (sep="\\t" for a .tsv), and checks what they hold.

read_tables.py STATS.csv TABLE.csv TABLE.tsv RSO2_MEAN
  STATS.csv  stats --dir of the cohort (one unreadable file and one cut short among them)
  TABLE.*    table of dip.VMR (markers: an excluded interval, a phase)
  RSO2_MEAN  the rSO2 mean that stats FILE gives for dip.VMR
Prints "ok"; an assertion names what differs.
"""
import sys

import pandas as pd

stats_path, table_path, tsv_path, rso2_mean = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])

s = pd.read_csv(stats_path, parse_dates=["start"])
assert pd.api.types.is_datetime64_any_dtype(s["start"]), s.dtypes
for column in ["duration_s", "rso2_mean", "below_threshold_area_pct_min", "oxhb_mean"]:
    assert pd.api.types.is_float_dtype(s[column]), (column, s.dtypes)
broken = s[s["error"].notna()]
assert list(broken["file"]) == ["broken.VMR"], broken
assert broken["rso2_mean"].isna().all()
# An empty warning is NaN: the whole recordings are those without one.
cut = s[s["warning"].notna()]
assert list(cut["file"]) == ["cut.VMR"], cut
assert cut["warning"].iloc[0].startswith("incomplete: 300 samples of "), cut["warning"].iloc[0]
assert cut["rso2_mean"].notna().all(), cut
good = s[s["error"].isna()]
dip = good[good["file"] == "dip.VMR"].iloc[0]
assert dip["start"] == pd.Timestamp("2009-12-31 23:58:00"), dip["start"]
assert abs(dip["rso2_mean"] - rso2_mean) < 1e-9, (dip["rso2_mean"], rso2_mean)

for t in (pd.read_csv(table_path, parse_dates=["time"]), pd.read_csv(tsv_path, sep="\t", parse_dates=["time"])):
    assert list(t.columns) == ["time", "elapsed_s", "rso2", "oxhb", "dxhb", "tohb", "event"], t.columns
    assert pd.api.types.is_datetime64_any_dtype(t["time"]), t.dtypes
    assert len(t) == 680, len(t)
    assert t["time"].iloc[0] == pd.Timestamp("2009-12-31 23:58:00")
    assert t["time"].iloc[-1] == pd.Timestamp("2010-01-01 00:03:39.5"), t["time"].iloc[-1]
    assert (t["time"].diff().dropna() == pd.Timedelta(seconds=0.5)).all()
    assert (t["elapsed_s"].diff().dropna() == 0.5).all()
    # The excluded stretch is no data, so pandas' mean is the statistics' mean.
    assert abs(t["rso2"].mean() - rso2_mean) < 1e-6, (t["rso2"].mean(), rso2_mean)
    assert t["rso2"].isna().sum() == 40, t["rso2"].isna().sum()
    assert t.loc[t["elapsed_s"] == 100, "event"].item() == 'induction, "early"'
    assert t.loc[t["elapsed_s"] == 255, "event"].item() == "probe off"
    assert t.loc[t["elapsed_s"] == 265, "event"].item() == "probe off; bypass"
    assert t.loc[t["elapsed_s"] == 300, "event"].item() == "bypass"
    assert t["event"].notna().sum() == 1 + 40 + 120 - 20, t["event"].notna().sum()

print("ok")
