#!/usr/bin/env python3
"""Puts the browser version together as a folder of plain static files:

  index.html, whiskerhouse.js / .wasm / .data (the game, its scenes and texts),
  art/ sounds/ music/ (the assets as they are), fonts/ (the game's font cut down to the
  characters the game writes, as WOFF2), prefetch.json (the art's packs,
  art-packs/, in the order the screens need them, and the sound files, for fetching ahead), whiskerhouse.webmanifest and icons/
  (installing it as an app; the icons drawn from the house cat), sw.js (the offline worker,
  stamped with the site's version: a hash of every file it keeps). Browsers that cannot decode
  Ogg Vorbis get sounds-wav/, the same effects as plain WAV made with sox. Every file that
  compresses gets a .br and a .gz beside it, for servers that send them (tools/web/serve.py).
"""
import argparse
import gzip
import hashlib
import json
import logging
import os
import re
import shutil
import subprocess
import sys

# The font tools and brotli are Debian's Python packages: when another Python runs this
# (a virtual environment, pyenv), Debian's own runs it instead.
try:
    import brotli
    from fontTools import subset as ftsubset
except ImportError:
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != \
            os.path.realpath("/usr/bin/python3") and not os.environ.get("WH_SITE_REEXEC"):
        os.environ["WH_SITE_REEXEC"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + sys.argv[1:])
    sys.exit("site.py: needs python3-fonttools and python3-brotli (./play --web installs them)")

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONTS = {"wh-sans.woff2": "DejaVuSans.ttf", "wh-sans-bold.woff2": "DejaVuSans-Bold.ttf"}

# The screens a player meets first, as groups of art fetched ahead in packs: the start (the
# splashes, the title, the opening), the tutorial, the house; then the rest of the art.
GROUPS = [("start", ["titleMc", "openingMc"]), ("tutorial", ["tutorialScreenMc"]),
          ("house", ["gameSceneMc"])]
PACK_BYTES = 512 * 1024  # art in one pack at most (before compression)

# The icons: the house cat's face (the title's cat) on cream, within an ink-outlined tile.
ICON_ART = "title/cat.svg"
ICON_FACE = (22, 4, 301, 301)  # the face's square in the cat's own units (x, y, w, h)
CREAM, OAT, INK = "#FFF6E9", "#F1DFC6", "#5A3E36"

COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".svg", ".wav",
                ".txt")


def put(src, dst):
    """Copies src to dst when dst differs (size or time), dropping dst's compressed copies."""
    st = os.stat(src)
    if os.path.exists(dst) and os.path.getsize(dst) == st.st_size and \
            os.path.getmtime(dst) == st.st_mtime:
        return
    shutil.copy2(src, dst)
    for packed in (dst + ".br", dst + ".gz"):
        if os.path.exists(packed):
            os.remove(packed)


def copy_tree(src, dst):
    """dst made the same as src: changed files copied, files src no longer has removed (with
    their compressed copies); an unchanged file keeps its compressed copies."""
    keep = set()
    for d, _, names in os.walk(src):
        rel = os.path.relpath(d, src)
        os.makedirs(os.path.join(dst, rel), exist_ok=True)
        for n in names:
            s, t = os.path.join(d, n), os.path.normpath(os.path.join(dst, rel, n))
            keep.add(t)
            put(s, t)
    for d, _, names in os.walk(dst):
        for n in names:
            t = os.path.normpath(os.path.join(d, n))
            base = t[:-3] if t.endswith((".br", ".gz")) else t
            if base not in keep:
                os.remove(t)


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def art_by_need(assets, art):
    """The art ids in groups: each group's screens' art (as their classes and the classes
    inside them name them) not in a group before, then the rest in name order, as
    [(group, [ids])]."""
    classes = {}
    scenes = os.path.join(assets, "scenes")
    for f in sorted(os.listdir(scenes)):
        if f.endswith(".json"):
            for c in read_json(os.path.join(scenes, f)).get("classes", []):
                classes[c["name"]] = c
    order, seen = [], set()

    def named(o, found, inner):
        if isinstance(o, dict):
            if isinstance(o.get("art"), str):
                found.append(o["art"])
            if isinstance(o.get("class"), str):
                inner.append(o["class"])
            for v in o.values():
                named(v, found, inner)
        elif isinstance(o, list):
            for v in o:
                named(v, found, inner)

    def visit(name, done):
        if name in done or name not in classes:
            return
        done.add(name)
        found, inner = [], []
        named(classes[name].get("layers", []), found, inner)
        for a in found:
            if a in art and a not in seen:
                seen.add(a)
                order.append(a)
        for c in inner:
            visit(c, done)

    for a in sorted(a for a in art if a.startswith("splash/")):
        seen.add(a)
        order.append(a)
    done, groups = set(), []
    for group, screens in GROUPS:
        begin = 0 if group == "start" else len(order)
        for screen in screens:
            visit(screen, done)
        groups.append((group, order[begin:]))
    groups.append(("rest", sorted(a for a in art if a not in seen)))
    return groups


def write_packs(out, art_root, groups):
    """art-packs/: each group's SVGs as JSON objects (id -> the file's text) of at most
    PACK_BYTES, one fetch for many pictures; as [{file, group, ids}] in order of need. A pack
    whose text is unchanged is left as it was (with its compressed copies)."""
    pack_dir = os.path.join(out, "art-packs")
    os.makedirs(pack_dir, exist_ok=True)
    packs, made = [], set()
    for group, ids in groups:
        chunks, size = [[]], 0
        for i in ids:
            n = os.path.getsize(os.path.join(art_root, i + ".svg"))
            if chunks[-1] and size + n > PACK_BYTES:
                chunks.append([])
                size = 0
            chunks[-1].append(i)
            size += n
        for k, chunk in enumerate(c for c in chunks if c):
            texts = {}
            for i in chunk:
                with open(os.path.join(art_root, i + ".svg"), encoding="utf-8") as f:
                    texts[i] = f.read()
            name = f"art-packs/{group}-{k + 1}.json"
            text = json.dumps(texts, separators=(",", ":"), ensure_ascii=False)
            path = os.path.join(out, name)
            made.add(os.path.basename(path))
            if os.path.exists(path):
                with open(path, encoding="utf-8") as f:
                    if f.read() == text:
                        packs.append({"file": name, "group": group, "ids": chunk})
                        continue
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            packs.append({"file": name, "group": group, "ids": chunk})
    for f in os.listdir(pack_dir):
        base = f[:-3] if f.endswith((".br", ".gz")) else f
        if base not in made:
            os.remove(os.path.join(pack_dir, f))
    return packs


def text_characters(assets, page, src):
    """Every character the game can write: printable ASCII, and whatever the scenes, the
    texts, the page and the shell's sources hold."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    roots = [os.path.join(assets, "scenes"), os.path.join(assets, "text"), page]
    if src:
        roots.append(src)
    for root in roots:
        for d, _, files in os.walk(root):
            for f in files:
                if f.endswith((".json", ".html", ".js", ".cpp", ".h")):
                    with open(os.path.join(d, f), encoding="utf-8", errors="ignore") as t:
                        chars.update(c for c in t.read() if ord(c) >= 0xA0)
    return "".join(sorted(chars))


def subset_fonts(out_dir, chars):
    os.makedirs(out_dir, exist_ok=True)
    for out, ttf in FONTS.items():
        src = os.path.join(FONT_DIR, ttf)
        if not os.path.exists(src):
            sys.exit(f"site.py: the game's font is missing: {src} (package fonts-dejavu-core)")
        options = ftsubset.Options()
        options.flavor = "woff2"
        options.hinting = False
        options.desubroutinize = True
        options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
        logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops, by name
        font = ftsubset.load_font(src, options)
        sub = ftsubset.Subsetter(options)
        sub.populate(text=chars)
        sub.subset(font)
        ftsubset.save_font(font, os.path.join(out_dir, out), options)


def icon_svg(assets, size, face_share, rounded):
    """The house cat's face on cream: `face_share` of the tile's width, centred; `rounded` an
    ink-outlined tile with round corners on a clear ground, else cream to every edge (for
    masks and home screens that cut their own shape)."""
    with open(os.path.join(assets, "art", ICON_ART), encoding="utf-8") as f:
        cat = f.read()
    cat = re.sub(r"<\?xml[^>]*\?>", "", cat).strip()
    x, y, w, h = ICON_FACE
    face = size * face_share
    at = (size - face) / 2
    # The cat's own <svg> nested, its view cut to the face; on a full-bleed ground the view
    # goes on down to the edge, so the cat sits rather than ends in the air.
    tall = face if rounded else size - at
    cat = re.sub(r"<svg\b[^>]*>",
                 f'<svg x="{at}" y="{at}" width="{face}" height="{tall}" '
                 f'viewBox="{x} {y} {w} {h * tall / face}">', cat, count=1)
    if rounded:
        # The game's tile: cream on its oat lip, the cat cut to the tile, one ink outline.
        line = size / 48
        r = size * 0.22
        box = (f'x="{line}" y="{line}" width="{size - 2 * line}" height="{size - 4 * line}" '
               f'rx="{r}"')
        return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{size}" '
                f'height="{size}" viewBox="0 0 {size} {size}">'
                f'<clipPath id="wh-tile"><rect {box}/></clipPath>'
                f'<rect x="{line}" y="{3 * line}" width="{size - 2 * line}" '
                f'height="{size - 4 * line}" rx="{r}" fill="{OAT}" stroke="{INK}" '
                f'stroke-width="{line}"/>'
                f'<rect {box} fill="{CREAM}"/>'
                f'<g clip-path="url(#wh-tile)">{cat}</g>'
                f'<rect {box} fill="none" stroke="{INK}" stroke-width="{line}"/></svg>\n')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{size}" '
            f'height="{size}" viewBox="0 0 {size} {size}">'
            f'<rect width="{size}" height="{size}" fill="{CREAM}"/>{cat}</svg>\n')


def make_icons(assets, out_dir):
    """icons/: the tile at 192 and 512 (and as SVG, the favicon), the maskable icon (the face
    inside the middle 80 % circle every mask keeps), the home-screen icon at 180, a 32 px
    favicon. Made again only when the cat is newer."""
    os.makedirs(out_dir, exist_ok=True)
    src_time = os.path.getmtime(os.path.join(assets, "art", ICON_ART))
    wanted = {
        "icon.svg": (512, 0.8, True),
        "icon-192.png": (192, 0.8, True),
        "icon-512.png": (512, 0.8, True),
        "icon-maskable-512.png": (512, 0.62, False),
        "apple-touch-icon.png": (180, 0.80, False),
        "favicon-32.png": (32, 0.9, True),
    }
    for name, (size, share, rounded) in wanted.items():
        dst = os.path.join(out_dir, name)
        if os.path.exists(dst) and os.path.getmtime(dst) >= max(src_time,
                                                               os.path.getmtime(__file__)):
            continue
        svg = icon_svg(assets, size, share, rounded)
        if name.endswith(".svg"):
            with open(dst, "w", encoding="utf-8") as f:
                f.write(svg)
            continue
        made = subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                               "--format", "png", "--output", dst], input=svg.encode(),
                              capture_output=True)
        if made.returncode != 0:
            sys.exit(f"site.py: rsvg-convert could not draw {name} (package librsvg2-bin): "
                     f"{made.stderr.decode(errors='replace').strip()}")


def site_files(out):
    """Every file of the site but the worker, its version and the compressed copies, as
    path -> the first 16 hex digits of its SHA-256."""
    files = {}
    for d, _, names in os.walk(out):
        for n in names:
            path = os.path.join(d, n)
            rel = os.path.relpath(path, out).replace(os.sep, "/")
            if rel in ("sw.js", "version.txt") or rel.endswith((".br", ".gz")):
                continue
            with open(path, "rb") as f:
                files[rel] = hashlib.sha256(f.read()).hexdigest()[:16]
    return dict(sorted(files.items()))


def stamp_worker(page, out, files):
    """sw.js with the site's version and its files; the version is a hash of them all."""
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    with open(os.path.join(page, "sw.js"), encoding="utf-8") as f:
        text = f.read()
    site = json.dumps({"version": version, "files": files}, separators=(",", ":"))
    if "self.WH_SITE = null;" not in text:
        sys.exit("site.py: sw.js has no `self.WH_SITE = null;` line to stamp")
    text = text.replace("self.WH_SITE = null;", f"self.WH_SITE = {site};", 1)
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)
    return version


def precompress(out):
    """A .br and a .gz beside every file that compresses, kept only when smaller; made again
    only when the file is newer."""
    for d, _, names in os.walk(out):
        for n in names:
            if not n.endswith(COMPRESSIBLE):
                continue
            path = os.path.join(d, n)
            data = None
            for ext, pack in ((".br", lambda b: brotli.compress(b, quality=11)),
                              (".gz", lambda b: gzip.compress(b, 9, mtime=0))):
                dst = path + ext
                if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(path):
                    continue
                if data is None:
                    with open(path, "rb") as f:
                        data = f.read()
                packed = pack(data)
                if len(packed) < len(data) * 0.95:
                    with open(dst, "wb") as f:
                        f.write(packed)
                elif os.path.exists(dst):
                    os.remove(dst)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for name in ("whiskerhouse.js", "whiskerhouse.wasm", "whiskerhouse.data"):
        put(os.path.join(a.build, name), os.path.join(a.out, name))
    for name in ("index.html", "whiskerhouse.webmanifest"):
        put(os.path.join(a.page, name), os.path.join(a.out, name))
    for sub in ("art", "sounds", "music"):
        copy_tree(os.path.join(a.assets, sub), os.path.join(a.out, sub))
    # What an older site held and this one no longer does.
    for gone in ("manifest.json", "fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"):
        for ext in ("", ".br", ".gz"):
            if os.path.exists(os.path.join(a.out, gone + ext)):
                os.remove(os.path.join(a.out, gone + ext))
    shell_src = os.path.join(os.path.dirname(os.path.abspath(a.page)), "..")
    subset_fonts(os.path.join(a.out, "fonts"),
                 text_characters(a.assets, a.page, os.path.normpath(shell_src)))
    make_icons(a.assets, os.path.join(a.out, "icons"))

    art = []
    art_root = os.path.join(a.assets, "art")
    for d, _, files in os.walk(art_root):
        for f in files:
            if f.endswith(".svg"):
                rel = os.path.relpath(os.path.join(d, f), art_root)
                art.append(rel[: -len(".svg")].replace(os.sep, "/"))
    packs = write_packs(a.out, art_root, art_by_need(a.assets, set(art)))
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
            put(src, os.path.join(wav_dir, f))
            wav_files[name] = f
            continue
        dst = os.path.join(wav_dir, name + ".wav")
        if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src):
            made = subprocess.run(["sox", src, "-b", "16", dst], capture_output=True, text=True)
            if made.returncode != 0:
                sys.exit(f"site.py: sox could not convert {src}: {made.stderr.strip()}")
        wav_files[name] = name + ".wav"
    with open(os.path.join(a.out, "prefetch.json"), "w") as out:
        json.dump({"packs": packs, "soundFiles": sound_files, "wavFiles": wav_files},
                  out, separators=(",", ":"))
    version = stamp_worker(a.page, a.out, site_files(a.out))
    precompress(a.out)
    with open(os.path.join(a.out, "version.txt"), "w") as out:
        out.write(version + "\n")


if __name__ == "__main__":
    main()
