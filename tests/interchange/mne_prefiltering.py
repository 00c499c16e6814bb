#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""Reads EDF+ files with MNE-Python and prints, for every FILE, one line:
"FILE|LOWPASS|PREFILTERING" where LOWPASS is raw.info["lowpass"] (MNE
derives it from "LP:" in the prefiltering field, so a field MNE misread
would change it) and PREFILTERING the prefiltering fields of the signals
MNE lists, joined by ";", read from the header MNE read.

    mne_prefiltering.py FILE...
"""
import sys

import mne

for path in sys.argv[1:]:
    raw = mne.io.read_raw_edf(path, verbose="error")
    with open(path, "rb") as f:
        head = f.read(256)
        ns = int(head[252:256])
        signals = f.read(256 * ns)
    labels = [signals[16 * k : 16 * k + 16].decode("ascii").strip() for k in range(ns)]
    at = ns * (16 + 80 + 8 + 8 + 8 + 8 + 8)
    fields = [signals[at + 80 * k : at + 80 * k + 80].decode("ascii").strip() for k in range(ns)]
    shown = [fields[labels.index(name)] for name in raw.ch_names]
    print(path, raw.info["lowpass"], ";".join(shown), sep="|")
