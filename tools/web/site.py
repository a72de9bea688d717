#!/usr/bin/env python3
"""Puts the browser version together as a folder of plain static files:

  index.html, whiskerhouse.js / .wasm / .data (the game, its scenes and texts),
  art/ sounds/ music/ (the assets as they are), fonts/ (the game's font), manifest.json
  (every art id and sound file, for fetching ahead). Browsers that cannot decode Ogg Vorbis
  get sounds-wav/, the same effects as plain WAV made with sox.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]


def copy_tree(src, dst):
    if os.path.isdir(dst):
        shutil.rmtree(dst)
    shutil.copytree(src, dst)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for name in ("whiskerhouse.js", "whiskerhouse.wasm", "whiskerhouse.data"):
        shutil.copy2(os.path.join(a.build, name), os.path.join(a.out, name))
    shutil.copy2(os.path.join(a.page, "index.html"), os.path.join(a.out, "index.html"))
    for sub in ("art", "sounds", "music"):
        copy_tree(os.path.join(a.assets, sub), os.path.join(a.out, sub))
    os.makedirs(os.path.join(a.out, "fonts"), exist_ok=True)
    for f in FONTS:
        src = os.path.join(FONT_DIR, f)
        if not os.path.exists(src):
            sys.exit(f"site.py: the game's font is missing: {src} (package fonts-dejavu-core)")
        shutil.copy2(src, os.path.join(a.out, "fonts", f))

    art = []
    art_root = os.path.join(a.assets, "art")
    for d, _, files in os.walk(art_root):
        for f in files:
            if f.endswith(".svg"):
                rel = os.path.relpath(os.path.join(d, f), art_root)
                art.append(rel[: -len(".svg")].replace(os.sep, "/"))
    art.sort()
    sounds = sorted(f for f in os.listdir(os.path.join(a.assets, "sounds"))
                    if f.endswith((".ogg", ".wav", ".mp3")))
    # One file per effect name, as the desktop picks it: .ogg before .wav.
    sound_files = {}
    for f in sorted(sounds, key=lambda f: (os.path.splitext(f)[0], not f.endswith(".ogg"))):
        sound_files.setdefault(os.path.splitext(f)[0], f)
    # The same effects as WAV, for browsers without Vorbis (made again only when older).
    wav_dir = os.path.join(a.out, "sounds-wav")
    os.makedirs(wav_dir, exist_ok=True)
    wav_files = {}
    for name, f in sound_files.items():
        src = os.path.join(a.assets, "sounds", f)
        if not f.endswith(".ogg"):
            shutil.copy2(src, os.path.join(wav_dir, f))
            wav_files[name] = f
            continue
        dst = os.path.join(wav_dir, name + ".wav")
        if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src):
            made = subprocess.run(["sox", src, "-b", "16", dst], capture_output=True, text=True)
            if made.returncode != 0:
                sys.exit(f"site.py: sox could not convert {src}: {made.stderr.strip()}")
        wav_files[name] = name + ".wav"
    with open(os.path.join(a.out, "manifest.json"), "w") as out:
        json.dump({"art": art, "soundFiles": sound_files, "wavFiles": wav_files},
                  out, separators=(",", ":"))


if __name__ == "__main__":
    main()
