#!/usr/bin/env python3
"""What a recording of the game's sound holds: SDL's disk driver output (raw signed 16-bit
little-endian stereo at 44.1 kHz, as `SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE tiltride`
writes it).

    scripts/sound_check.py FILE [--skip S] [--min-sounding 0.9] [--min-stereo 0.2]

Prints the length, the peak and the samples at full scale, the share of 100 ms windows that
are sounding (RMS above -50 dBFS), the share of frames whose channels differ (and differ by
more than -40 dBFS), the loudness a second, and the longest silence. With --min-sounding or
--min-stereo it exits 1 when the recording has less than that share; a sample at full scale
always fails.
"""
import argparse
import array
import math
import sys

RATE = 44100
FULL = 32767
SOUNDING = 10 ** (-50 / 20)  # RMS of a window that is heard
APART = 10 ** (-40 / 20)     # channels this far apart are plainly different


def db(v):
    return 20 * math.log10(v) if v > 0 else float("-inf")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("file")
    ap.add_argument("--skip", type=float, default=0.0,
                    help="seconds to leave out at the start (the device opening)")
    ap.add_argument("--min-sounding", type=float, default=None)
    ap.add_argument("--min-stereo", type=float, default=None)
    a = ap.parse_args()

    data = array.array("h")
    with open(a.file, "rb") as f:
        raw = f.read()
    data.frombytes(raw[: len(raw) // 4 * 4])
    if sys.byteorder != "little":
        data.byteswap()
    skip = int(a.skip * RATE) * 2
    data = data[skip:]
    frames = len(data) // 2
    if frames == 0:
        print(f"{a.file}: no sound recorded")
        return 1
    left, right = data[0::2], data[1::2]

    peak = max(max(data), -min(data))
    full = sum(1 for v in data if v >= FULL or v <= -FULL)
    differ = sum(1 for l, r in zip(left, right) if l != r)
    apart = sum(1 for l, r in zip(left, right) if abs(l - r) > APART * FULL)

    win = RATE // 10
    windows = frames // win
    sounding = 0
    longest = run = 0
    for w in range(windows):
        seg = data[2 * w * win: 2 * (w + 1) * win]
        rms = math.sqrt(sum(v * v for v in seg) / len(seg)) / FULL
        if rms > SOUNDING:
            sounding += 1
            run = 0
        else:
            run += 1
            longest = max(longest, run)
    per_second = []
    for s in range(frames // RATE):
        seg = data[2 * s * RATE: 2 * (s + 1) * RATE]
        per_second.append(db(math.sqrt(sum(v * v for v in seg) / len(seg)) / FULL))

    sounding_share = sounding / windows if windows else 0.0
    stereo_share = differ / frames
    print(f"{a.file}: {frames / RATE:.1f} s")
    print(f"  peak {peak / FULL:.3f} ({db(peak / FULL):.1f} dBFS), samples at full scale: {full}")
    print(f"  sounding 100 ms windows: {sounding}/{windows} = {100 * sounding_share:.1f}%, "
          f"longest silence {longest * 0.1:.1f} s")
    print(f"  frames whose channels differ: {100 * stereo_share:.1f}% "
          f"(by more than -40 dBFS: {100 * apart / frames:.1f}%)")
    print("  RMS a second (dBFS): " + " ".join(f"{v:.0f}" for v in per_second))

    ok = full == 0
    if a.min_sounding is not None and sounding_share < a.min_sounding:
        print(f"  FAIL: sounding {sounding_share:.3f} < {a.min_sounding}")
        ok = False
    if a.min_stereo is not None and stereo_share < a.min_stereo:
        print(f"  FAIL: channels differ in {stereo_share:.3f} < {a.min_stereo}")
        ok = False
    if full:
        print("  FAIL: samples at full scale")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
