# SPDX-License-Identifier: Apache-2.0
"""Reads the tables of a folder whose file name is no UTF-8 and whose
markers were saved in code page 932, with pandas' defaults (UTF-8): the
fault guarded is a UnicodeDecodeError from bytes copied into a table.

read_names.py STATS.csv TABLE.csv
Prints "ok"; an assertion names what differs.
"""
import sys

import pandas as pd

stats_path, table_path = sys.argv[1], sys.argv[2]

s = pd.read_csv(stats_path, dtype={"file_bytes": str})
assert list(s.columns)[-2:] == ["error", "file_bytes"], s.columns
odd = s[s["file"] == "k\ufffd\ufffd.VMR"]
assert len(odd) == 3, s["file"]  # the whole recording and its phases
assert (odd["file_bytes"] == "107 130 160 46 86 77 82").all(), odd["file_bytes"]
assert bytes(int(b) for b in odd["file_bytes"].iloc[0].split()) == b"k\x82\xa0.VMR"
plain = s[s["file"] == "plain.VMR"]
assert plain["file_bytes"].isna().all(), plain
assert "導入" in list(odd["phase"].dropna()), odd["phase"]

t = pd.read_csv(table_path)
assert "導入" in set(t["event"].dropna()), t["event"].dropna().unique()
print("ok")
