#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""A plain numpy writer of the EDF+ export's layout, for comparison with
the C++ export in bench_edf (BM_EdfNumpyWriter runs it in the same run).

    edf_numpy_writer.py INPUT OUT.edf REPETITIONS

INPUT (written by the benchmark): the header's byte count, seconds per data
record and annotation-signal bytes per record as three little-endian int64,
the header bytes, the number of half seconds as int64, the four signals'
physical values on the half-second grid as float64 (NaN: no data), then the
annotations as lines "onset-half-seconds duration-half-seconds text".
Each repetition quantises, interleaves the data records with their
time-keeping and other annotations, writes OUT.edf as a new file and flushes
it to disk; prints the median milliseconds of the repetitions. The last file
is left for the benchmark to compare with the C++ export byte for byte.
"""
import os
import statistics
import sys
import time

import numpy as np

RANGES = [(0.0, 100.0), (-1.5, 5.0), (-1.5, 5.0), (-1.5, 5.0)]


def load(path):
    with open(path, "rb") as f:
        header_bytes, record_seconds, annotation_bytes = np.frombuffer(f.read(24), "<i8")
        header = f.read(int(header_bytes))
        (slots,) = np.frombuffer(f.read(8), "<i8")
        physical = np.frombuffer(f.read(int(slots) * 4 * 8), "<f8").reshape(4, int(slots))
        annotations = []
        for line in f.read().decode("utf-8").splitlines():
            onset, duration, text = line.split(" ", 2)
            annotations.append((int(onset), int(duration), text.encode("utf-8")))
    return header, int(record_seconds), int(annotation_bytes), physical, annotations


def seconds(half):
    return b"%d.5" % (half // 2) if half % 2 else b"%d" % (half // 2)


def write(out, header, record_seconds, annotation_bytes, physical, annotations):
    per_record = 2 * record_seconds
    slots = physical.shape[1]
    records = slots // per_record
    digital = np.empty((4, slots), "<i2")
    for c, (lo, hi) in enumerate(RANGES):
        steps = np.floor((physical[c] - lo) / ((hi - lo) / 65535.0) + 0.5)
        steps = np.clip(steps, 1, 65535)
        d = (steps - 32768).astype("<i2")
        d[np.isnan(physical[c])] = -32768
        digital[c] = d
    data = digital.reshape(4, records, per_record).transpose(1, 0, 2).reshape(records, 4 * per_record)
    body = np.zeros((records, 8 * per_record + annotation_bytes), np.uint8)
    body[:, : 8 * per_record] = data.view(np.uint8).reshape(records, 8 * per_record)
    texts = [bytearray(b"+" + seconds(k * per_record) + b"\x14\x14\x00") for k in range(records)]
    for onset, duration, text in annotations:
        k = min(onset // per_record, records - 1)
        tal = b"+" + seconds(onset) + (b"\x15" + seconds(duration) if duration >= 0 else b"") + b"\x14" + text
        texts[k] += tal + b"\x14\x00"
    start = 8 * per_record
    for k, t in enumerate(texts):
        body[k, start : start + len(t)] = np.frombuffer(bytes(t), np.uint8)
    fd = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
    try:
        os.write(fd, header)
        view = memoryview(body).cast("B")
        while view:
            view = view[os.write(fd, view) :]
        os.fsync(fd)
    finally:
        os.close(fd)


def main():
    source, out, repetitions = sys.argv[1], sys.argv[2], int(sys.argv[3])
    loaded = load(source)
    times = []
    for r in range(repetitions):
        if os.path.exists(out):
            os.unlink(out)
        t = time.perf_counter()
        write(out, *loaded)
        times.append((time.perf_counter() - t) * 1000.0)
    print("%.3f" % statistics.median(times))


main()
