#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""Reads EDF+ files with MNE-Python as an analyst would and leaves out the
"BAD" stretches (reject_by_annotation="omit"). For every FILE it writes
FILE.omit: the kept samples of the four signals, float64 little-endian, one
signal after the other; and prints "FILE kept-samples rSO2-mean".

    mne_read_edf.py FILE...
"""
import sys

import mne
import numpy as np

for path in sys.argv[1:]:
    raw = mne.io.read_raw_edf(path, preload=True, verbose="error")
    data = raw.get_data(picks=["rSO2", "oxHb", "dxHb", "toHb"], reject_by_annotation="omit", verbose="error")
    data.astype("<f8").tofile(path + ".omit")
    mean = data[0].mean() if data.shape[1] else float("nan")
    print(path, data.shape[1], repr(mean))
