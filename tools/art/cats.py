#!/usr/bin/env python3
"""Draws the thirty garden strays: assets/art/cats/cat{K}_still.svg and cat{K}_react.svg.

Every cat keeps the title cat's face (head 200 units wide, chin at 150,206 in head units) but
has a body and a pose of its own: sitting, loaf, lying, standing, grooming or stretching, in
one of six builds. The cat is laid out in cat units with the paws' bottom on y 317, measured,
and scaled into the 160x160 box with its paws on the slot's ground line. Stroke widths are
divided by the scale so outlines stay 6 px and detail lines 4 px on the stage.

Run from anywhere: python3 tools/art/cats.py [--out DIR] [--sheet FILE.svg]
"""

import argparse
import math
import os

from catgeom import (f, tf, pairs, mirror, smooth, smooth_segs, seg_path, bez_split, sample,
                     map_segs, heart_d, star4_d, star5_d)

# --- palette (docs/art-style.md) --------------------------------------------------------

P = {
    "cream": "#FFF6E9", "oat": "#F1DFC6", "milk": "#FFFDF8", "white": "#FFFDF8",
    "sand": "#E8CDA6", "sandShade": "#D2B083", "caramel": "#C98E5C", "caramelShade": "#A8703F",
    "ink": "#5A3E36", "cocoa": "#3B2A25", "blush": "#F6B3AA", "blushShade": "#E39489",
    "rose": "#E07A6F", "roseShade": "#C2604F", "sage": "#A8CC96", "sageShade": "#86AE75",
    "sky": "#BFE3F0", "skyShade": "#96CADD", "butter": "#FFE08A", "honey": "#F2BC4F",
    "lilac": "#CDB6E3", "lilacShade": "#AE93CB", "ginger": "#F4A860", "gingerShade": "#DB8840",
    "grey": "#B4AEB2", "greyShade": "#938C92", "black": "#4D4349", "blackShade": "#3A3237",
    "brown": "#B98763", "brownShade": "#97674A", "fawn": "#EBCB9E", "fawnShade": "#CFA977",
    "patch": "#6B5149", "night": "#3C4670", "nightShade": "#2C3456", "moon": "#FFF1C4",
}

SHADE = {
    "ginger": "gingerShade", "grey": "greyShade", "black": "blackShade", "white": "oat",
    "milk": "oat", "brown": "brownShade", "fawn": "fawnShade", "lilac": "lilacShade",
    "butter": "honey", "blush": "blushShade", "sky": "skyShade", "sage": "sageShade",
    "night": "nightShade", "sand": "sandShade", "caramel": "caramelShade", "rose": "roseShade",
    "patch": "patch", "cream": "oat", "lilacShade": "lilacShade", "greyShade": "greyShade",
    "moon": "butter",
}

RAINBOW = ["rose", "butter", "sage", "sky", "lilac"]
BOX = 160
RIM = 2.5  # px of light round the eyes on coats as dark as the ink, so they still read
FEET_Y = 136  # stage px of the paws' bottom edge: the garden slot's ground line
GROUND = 317  # the same line in cat units
MARGIN = 5  # px kept clear round the cat inside its box


def c(name):
    return P[name]


def shade(name):
    return P[SHADE[name]]


# --- the head (the title cat's, in head units) ----------------------------------------

HEAD = ("M 50,135 C 50,77 95,48 150,48 C 205,48 250,77 250,135 "
        "C 250,182 205,206 150,206 C 95,206 50,182 50,135 Z")
EARS = {
    "pointed": ("M 60,112 C 56,80 58,44 68,22 C 72,14 80,13 87,18 C 103,30 120,48 130,62 Z",
                "M 76,88 C 74,66 76,46 82,34 C 95,44 106,55 114,66 Z"),
    # taller and narrower, tips well above the head
    "tall": ("M 62,112 C 56,74 54,26 62,-2 C 65,-10 74,-12 80,-5 C 100,18 120,44 132,64 Z",
             "M 77,88 C 73,62 72,32 76,14 C 90,32 104,50 116,68 Z"),
    # short and round, like a teddy's
    "round": ("M 58,112 C 52,86 56,56 72,42 C 80,35 92,36 100,40 C 114,47 126,54 134,64 Z",
              "M 74,96 C 70,78 74,62 84,54 C 96,56 108,62 118,68 Z"),
}
EARS["tuft"] = EARS["tall"]
# A folded ear: a low cap whose tip flops forward and out over the head.
FOLD_L = "M 60,108 C 58,86 64,62 82,52 C 98,44 118,48 130,62 Z"
FOLD_FLAP_L = ("M 62,70 C 76,54 108,46 128,58 C 122,72 102,88 82,100 "
               "C 72,106 62,100 61,90 C 60,82 60,76 62,70 Z")
NOSE = "M 139,150 Q 150,146 161,150 Q 159,159 150,163 Q 141,159 139,150 Z"
MOUTH = "M 150,163 C 149,173 136,175 132,166 M 150,163 C 151,173 164,175 168,166"
MEW = "M 137,170 Q 150,175 163,170 C 163,186 157,194 150,194 C 143,194 137,186 137,170 Z"
TONGUE = "M 141,170 C 141,186 159,186 159,170 Z"
WHISKERS = ["M 64,152 L 24,144", "M 64,166 L 26,172", "M 236,152 L 276,144", "M 236,166 L 274,172"]
TABBY_HEAD = ["M 150,40 L 150,76", "M 124,46 L 130,74", "M 176,46 L 170,74",
              "M 40,126 L 64,130", "M 40,146 L 62,146", "M 260,126 L 236,130", "M 260,146 L 238,146"]
BEARD = "M 104,176 C 112,214 132,258 150,282 C 168,258 188,214 196,176 C 176,196 124,196 104,176 Z"

# --- builds: body width and height factors, head size, leg width -----------------------

BUILDS = {
    "slim": dict(bw=0.84, bh=1.06, hs=0.96, leg=34, scale=0.40),
    "normal": dict(bw=1.0, bh=1.0, hs=1.0, leg=40, scale=0.40),
    "round": dict(bw=1.24, bh=0.92, hs=1.0, leg=46, scale=0.40),
    "fluffy": dict(bw=1.14, bh=1.02, hs=1.0, leg=46, scale=0.40),
    "kitten": dict(bw=0.72, bh=0.72, hs=0.86, leg=32, scale=0.42),
    "large": dict(bw=1.18, bh=1.16, hs=1.08, leg=50, scale=0.42),
}

# --- tails: cubic segments from a root at 0,0, growing to the right and up ---------------

TAILS = {
    "hook": [((0, 0), (62, 6), (94, -16), (90, -56)), ((90, -56), (87, -88), (62, -100), (48, -86))],
    "s": [((0, 0), (70, 6), (100, -24), (82, -58)), ((82, -58), (68, -84), (84, -110), (102, -112))],
    "up": [((0, 0), (58, 2), (82, -42), (78, -92)), ((78, -92), (75, -126), (62, -142), (44, -142))],
    "bob": [((0, 0), (20, 0), (34, -6), (44, -18))],
    "bobup": [((0, 0), (22, -6), (36, -22), (38, -42))],
    "plume": [((0, 0), (66, -4), (100, -48), (92, -104)), ((92, -104), (86, -140), (58, -150), (42, -132))],
    "curl": [((0, 0), (50, -10), (78, -60), (56, -96)), ((56, -96), (36, -126), (0, -108), (14, -84))],
    "ground": [((0, 0), (40, 14), (84, 16), (112, 2)), ((112, 2), (132, -8), (140, -32), (126, -44))],
    "lion": [((0, 0), (44, -6), (70, -40), (96, -64)), ((96, -64), (112, -80), (120, -104), (116, -124))],
    "wag": [((0, 0), (40, -20), (40, -70), (70, -100)), ((70, -100), (90, -118), (110, -112), (116, -98))],
    # sitting: round the front paws; loaf: along the ground in front
    "wrap": [((0, 0), (44, 4), (54, 26), (18, 30)), ((18, 30), (-24, 34), (-84, 32), (-120, 22))],
    "loafwrap": [((0, 0), (22, 18), (-10, 30), (-70, 28)), ((-70, 28), (-110, 26), (-140, 22), (-160, 12))],
}
REACT_TAIL = {"hook": "up", "s": "up", "wrap": "up", "loafwrap": "up", "bob": "bobup",
              "ground": "up", "plume": "wag", "curl": "up", "lion": "wag"}
# wraps lie in front of the body; the rest go behind it
FRONT_TAILS = ("wrap", "loafwrap")

# --- bodies, in cat units (ground 312 under the body, paws to 317) ----------------------

SIT = [(106, 180), (194, 180), (222, 220), (246, 268), (244, 304), (150, 313), (56, 304), (54, 268),
       (78, 220)]
LOAF = [(60, 300), (50, 252), (80, 206), (150, 184), (240, 186), (312, 210), (338, 262), (326, 304),
        (200, 313)]
LIE = [(140, 226), (226, 188), (318, 182), (384, 210), (404, 276), (368, 313), (250, 315), (150, 313),
       (116, 284)]
STAND = [(130, 180), (230, 166), (330, 168), (378, 198), (372, 250), (325, 272), (230, 264),
         (150, 268), (114, 228)]
STRETCH = [(124, 240), (196, 212), (272, 170), (336, 150), (382, 172), (386, 232), (354, 262),
           (260, 262), (176, 290), (118, 290)]
# Goldie's wings, behind a sitting body's shoulders
WING_L = ("M 112,224 C 92,192 54,166 24,174 C 12,178 12,192 24,196 C 10,202 10,218 26,220 "
          "C 14,228 20,244 36,244 C 62,248 90,250 112,250 Z")
CAPE_SIT = "M 106,196 C 80,212 46,262 34,316 L 98,316 C 100,272 106,238 126,212 Z"
CAPE_STAND = [(150, 196), (240, 172), (320, 152), (396, 116), (414, 176), (392, 240), (330, 232),
              (250, 244), (170, 250)]


# --- the kinds --------------------------------------------------------------------------
#
# coat       fur colour (a palette name with a shade)
# pose       sitting, loaf, lying, standing, grooming (a paw at the mouth), beckoning (a paw
#            raised for luck), stretching (a bow, rump up); build: BUILDS
# head/body  markings, each a tuple (kind, colour, ...) drawn inside the part
# ears       "pointed", "tall", "round", "tuft", "fold1" (right ear folded), "fold2"; earCol
# paws       colour of the paws (socks)
# tail       shape (TAILS), tailCol, rings colour, tip colour, thick (units; 30 = 0.15 H)
# acc        accessories, each a tuple (name, colour, ...), drawn in order
# face       the still face: "open", "asleep", "lick" (grooming), "up" (looking at the sky)
# rare       sparkles around the cat, in `sparkle` colour
# react      what floats by the head on a greeting: "hearts" or "notes"

def kind(name, coat, pose, build="normal", head=(), body=(), paws=None, ears="pointed",
         earCol=None, tail="hook", tailCol=None, rings=None, tip=None, thick=30, acc=(),
         rare=False, muzzle="milk", sparkle="butter", react="hearts", rim=None, face="open",
         earspots=None, extra=()):
    return dict(name=name, coat=coat, pose=pose, build=build, head=list(head), body=list(body),
                paws=paws or coat, ears=ears, earCol=earCol or coat, tail=tail,
                tailCol=tailCol or coat, rings=rings, tip=tip, thick=thick, acc=list(acc),
                rare=rare, muzzle=muzzle, sparkle=sparkle, react=react, face=face,
                earspots=earspots, extra=list(extra),
                rim=rim or ("grey" if coat == "black" else None))


TABBY = ("tabby",)
CALICO_HEAD = [("blob", "ginger", 84, 84, 52, 44), ("blob", "patch", 222, 92, 44, 40)]
# body blobs are placed by fractions of the body's box: (kind, colour, u, v, rx, ry)
CALICO_BODY = [("patch", "patch", 0.2, 0.7, 40, 46), ("patch", "ginger", 0.78, 0.45, 36, 44)]

KINDS = [
    None,
    # 1..15: the everyday neighbourhood
    kind("Big Marmalade", "ginger", "lying", "large", head=[TABBY], body=[("stripes", "gingerShade")],
         rings="gingerShade", tail="ground", face="asleep", thick=36),
    kind("Grey Button", "grey", "loaf", ears="fold1", tail="loafwrap", acc=[("collar", "sky")]),
    kind("Inky", "black", "standing", "slim", tip="milk", tail="up", acc=[("bandana", "rose")]),
    kind("Sir Tux", "black", "stretching", head=[("blaze", "milk")], body=[("bib", "milk")],
         paws="milk", acc=[("bowtie", "sky")]),
    kind("Snowdrop", "milk", "sitting", "kitten", tail="s", acc=[("collar", "lilac")],
         react="notes"),
    kind("Marmalade Jr.", "ginger", "lying", "kitten", head=[TABBY, ("blaze", "milk")],
         body=[("stripes", "gingerShade")], paws="milk", rings="gingerShade", tip="milk", tail="up",
         acc=[("leaf",)]),
    kind("Bramble", "brown", "grooming", "slim", head=[TABBY], body=[("stripes", "brownShade"), ("burrs",)],
         rings="brownShade", ears="tuft", tail="hook", acc=[("bandana", "sage")], react="notes",
         face="lick"),
    kind("Latte", "fawn", "loaf", "slim", head=[("mask", "patch")], paws="patch", earCol="patch", muzzle=None,
         tailCol="patch", tail="s", acc=[("collar", "rose")]),
    kind("Socks", "grey", "standing", head=[TABBY], body=[("bib", "milk"), ("stripes", "greyShade")],
         paws="milk", rings="greyShade", thick=40, tail="hook"),
    kind("Patchwork", "milk", "grooming", head=CALICO_HEAD, body=CALICO_BODY, tailCol="patch",
         rings="ginger", tail="s", acc=[("bow", "rose")], react="notes", face="lick"),
    kind("Custard", "fawn", "loaf", "round", thick=46, tail="loafwrap", ears="round",
         acc=[("scarf", "sage")]),
    kind("Dotty", "brown", "stretching", "slim", head=[("spots", "patch")], body=[("spots", "patch")],
         earspots="patch", tail="bob", thick=40, acc=[("collar", "sage")]),
    kind("Bandit", "milk", "sitting", head=[("cap", "patch")], earCol="patch", tailCol="patch",
         rim="grey", tail="up", acc=[("bandana", "sky")], react="notes"),
    kind("Mister Fold", "grey", "sitting", "round", head=[("blaze", "milk")], body=[("front", "milk")],
         paws="milk", ears="fold2", tail="wrap", acc=[("scarf", "rose")]),
    kind("Moo", "milk", "standing", "round",
         head=[("blob", "patch", 226, 78, 62, 50), ("blob", "patch", 60, 186, 34, 30)],
         body=[("patch", "patch", 0.62, 0.3, 48, 38), ("patch", "patch", 0.92, 0.62, 40, 34),
               ("patch", "patch", 0.4, 0.75, 28, 22)],
         tail="bob", tip="patch", thick=40, acc=[("collar", "rose")]),
    # 16..30: the rare ones, only for rare snacks
    kind("Silver Duchess", "grey", "sitting", "slim", head=[("tabby", "greyShade")],
         body=[("bib", "milk"), ("stripes", "greyShade")], rings="greyShade", rare=True, tail="s",
         sparkle="milk", acc=[("pearls",), ("crown",)]),
    kind("Lavender", "lilac", "lying", "fluffy", head=[("blaze", "milk")], paws="milk", rare=True,
         tail="ground", face="asleep", acc=[("flowers",)], extra=["bloom"], sparkle="milk"),
    kind("Tortie Star", "black", "stretching", "round",
         head=[("blob", "ginger", 214, 96, 50, 44), ("blob", "ginger", 92, 182, 40, 30),
               ("blob", "ginger", 150, 52, 22, 20)],
         body=[("patch", "ginger", 0.3, 0.5, 36, 40), ("patch", "ginger", 0.75, 0.3, 40, 30),
               ("patch", "patch", 0.55, 0.75, 26, 22)],
         rings="ginger", tail="curl", rare=True, acc=[("collar", "sky"), ("starclip",)],
         extra=["shootingstar"]),
    kind("Tiger", "ginger", "standing", head=[("tabby", "patch")], body=[("stripes", "patch")],
         rings="patch", tip="patch", tail="up", rare=True, acc=[("cape", "rose")]),
    kind("Fluffball", "milk", "sitting", "fluffy", ears="tuft", tail="plume", thick=60, rare=True,
         acc=[("ruff", "milk"), ("bow", "lilac")], sparkle="lilac"),
    kind("Goldie", "butter", "beckoning", head=[("blaze", "milk")], body=[("bib", "milk")], rare=True,
         acc=[("wings",), ("halo",)], sparkle="milk"),
    kind("Stargazer", "night", "lying", "slim", head=[("moonmark",)], body=[("stars",)], tail="s",
         rare=True, tip="moon", face="up", sparkle="moon", extra=["moon"]),
    kind("Sakura", "blush", "grooming", "kitten", body=[("heart", "milk")], rare=True, tail="curl",
         acc=[("blossom",)], react="notes", face="lick", extra=["petals"]),
    kind("Cloud", "sky", "loaf", "fluffy", head=[("blob", "milk", 84, 96, 40, 30)],
         body=[("front", "milk")], paws="milk", tip="milk", tail="plume", thick=56, rare=True,
         acc=[("cloudhat",)], sparkle="milk", extra=["rain"]),
    kind("Lilac Point", "milk", "loaf", "large", head=[("mask", "lilacShade")], paws="lilac", muzzle=None,
         earCol="lilacShade", tailCol="lilacShade", tail="curl", rare=True, ears="tall",
         acc=[("pendant", "rose")]),
    kind("Moss", "sage", "standing", "kitten", head=[("tabby", "sageShade")], rings="sageShade",
         tail="s", rare=True, ears="tall", acc=[("mushroom",)], react="notes"),
    kind("Merlin", "black", "sitting", "large", body=[("bib", "milk")], tail="s", rare=True,
         acc=[("cape", "lilac"), ("beard",), ("wizard",)], sparkle="butter"),
    kind("Leo", "ginger", "standing", "large", tail="lion", tip="caramel", rare=True,
         acc=[("mane",)], react="notes", thick=26),
    kind("Lynx", "sand", "sitting", "large", head=[("spots", "patch")], body=[("spots", "patch")],
         ears="tuft", earCol="sand", tail="bob", tip="patch", thick=40, rare=True,
         acc=[("ruff", "milk"), ("collar", "rose")], sparkle="milk"),
    kind("Rainbow", "milk", "stretching", "fluffy", tail="plume", thick=54, rare=True,
         acc=[("tiara",), ("bandana", "rainbow")], rings="rainbow", sparkle="rainbow",
         extra=["rainbow"]),
]


# --- drawing ----------------------------------------------------------------------------

class Pic:
    def __init__(self, k, react, s=None, tx=0.0, ty=0.0):
        self.k, self.react = k, react
        self.kd = KINDS[k]
        self.b = BUILDS[self.kd["build"]]
        self.s = s or self.b["scale"]
        self.tx, self.ty = tx, ty
        self.out = []
        self.clips = 0
        self.maps = [lambda x, y: (x, y)]
        self.local = [1.0]
        self.bb = [1e9, 1e9, -1e9, -1e9]
        self.head_place = (150, 206, 0, 1.0)

    # low-level -------------------------------------------------------------------------
    @property
    def O(self):  # outline, in local units
        return 6 / (self.s * self.local[-1])

    @property
    def D(self):  # detail line
        return 4 / (self.s * self.local[-1])

    def add(self, s):
        self.out.append(s)

    def grow(self, pts, pad=0.0):
        m = self.maps[-1]
        sc = self.local[-1]
        for x, y in pts:
            X, Y = m(x, y)
            p = pad * sc
            self.bb = [min(self.bb[0], X - p), min(self.bb[1], Y - p),
                       max(self.bb[2], X + p), max(self.bb[3], Y + p)]

    def clip_id(self):
        self.clips += 1
        return "k%d%s%d" % (self.k, "r" if self.react else "s", self.clips)

    def stroke(self, w, col="ink"):
        return ('fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                'stroke-linecap="round"' % (c(col), f(w)))

    def line(self, w, col="ink"):
        return 'stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            c(col), f(w))

    def path(self, d, fill, w=None):
        self.grow(pairs(d))
        st = (" " + self.line(w)) if w else ""
        self.add('<path d="%s" fill="%s"%s/>' % (d, c(fill), st))

    def shaded(self, d, col, dx, dy, marks=None, w=None):
        """A part: clip, shade crescent, the colour shifted to the light, markings, outline."""
        self.grow(pairs(d))
        cid = self.clip_id()
        self.add('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        self.add('<g clip-path="url(#%s)">' % cid)
        self.add('<path d="%s" fill="%s"/>' % (d, shade(col)))
        self.add('<path d="%s" fill="%s" transform="translate(%s %s)"/>' % (d, c(col), f(dx), f(dy)))
        if marks:
            marks()
        self.add("</g>")
        if w != 0:
            self.add('<path d="%s" %s/>' % (d, self.stroke(w or self.O)))

    def ellipse(self, cx, cy, rx, ry, fill, w=None, extra="", grow=True):
        if grow:
            self.grow([(cx - rx, cy - ry), (cx + rx, cy + ry), (cx - rx, cy + ry), (cx + rx, cy - ry)])
        st = (" " + self.stroke(w).replace('fill="none" ', "")) if w else ""
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>' % (
            f(cx), f(cy), f(rx), f(ry), c(fill), st, extra))

    def shaded_ellipse(self, cx, cy, rx, ry, col):
        d = ("M %s,%s A %s %s 0 1 0 %s,%s A %s %s 0 1 0 %s,%s Z" %
             (f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(rx), f(ry), f(cx - rx), f(cy)))
        self.grow([(cx - rx, cy - ry), (cx + rx, cy + ry)])
        self.shaded(d, col, -rx * 0.18, -ry * 0.18)

    def tube(self, d, col, w, outline=None):
        outline = self.O if outline is None else outline
        self.grow(pairs(d), w / 2 + outline)
        self.add('<path d="%s" %s/>' % (d, self.stroke(w + 2 * outline)))
        self.add('<path d="%s" %s/>' % (d, self.stroke(w, col)))

    def merged(self, circles, col, w=None):
        w = self.O if w is None else w
        for x, y, r in circles:
            self.grow([(x - r, y - r), (x + r, y + r)], w)
        self.add('<g fill="%s" stroke="%s" stroke-width="%s">' % (c("ink"), c("ink"), f(2 * w)))
        for x, y, r in circles:
            self.add('<circle cx="%s" cy="%s" r="%s"/>' % (f(x), f(y), f(r)))
        self.add("</g>")
        self.add('<g fill="%s">' % c(col))
        for x, y, r in circles:
            self.add('<circle cx="%s" cy="%s" r="%s"/>' % (f(x), f(y), f(r)))
        self.add("</g>")

    def enter(self, transform, fn, scale=1.0):
        self.add('<g transform="%s">' % transform)
        outer = self.maps[-1]
        self.maps.append(lambda x, y: outer(*fn(x, y)))
        self.local.append(self.local[-1] * scale)

    def leave(self):
        self.add("</g>")
        self.maps.pop()
        self.local.pop()

    # the head's place -------------------------------------------------------------------
    def place_head(self, cx, cy, rot):
        hs = self.b["hs"]
        if self.kd["pose"] == "loaf" or self.kd["pose"] == "lying":
            hs *= 0.98
        self.head_place = (cx, cy, rot, hs)

    def hmap(self, x, y):
        """Head units to cat units."""
        cx, cy, rot, hs = self.head_place
        a = math.radians(rot)
        dx, dy = (x - 150) * hs, (y - 206) * hs
        return (cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a))

    def enter_head(self):
        cx, cy, rot, hs = self.head_place
        self.enter("translate(%s %s) rotate(%s) scale(%s) translate(-150 -206)" % (
            f(cx), f(cy), f(rot), f(hs)), self.hmap, hs)

    # parts ------------------------------------------------------------------------------
    def shadow(self, x0, x1):
        self.ellipse((x0 + x1) / 2, 313, (x1 - x0) / 2, 14, "cocoa", extra=' opacity="0.15"', grow=False)

    def tail(self, root, name=None, sc=1.0, flip=False, rot=0):
        kd = self.kd
        name = name or kd["tail"]
        if self.react and name in REACT_TAIL:
            name = REACT_TAIL[name]
        sx = -sc if flip else sc
        w = kd["thick"] * max(sc, 0.8)
        ca, sa = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        turn = lambda x, y: (x * ca + y * sa, -x * sa + y * ca)  # rot degrees towards the sky
        segs = map_segs(TAILS[name], lambda x, y: (root[0] + turn(x, y)[0] * sx, root[1] + turn(x, y)[1] * sc))
        # a tail on the ground rests on it, never below the paws
        low = max(p[1] for p in sample(segs, 4)) + w / 2 + self.O
        if low > GROUND + self.O / 2:
            up = low - GROUND - self.O / 2
            segs = map_segs(segs, lambda x, y: (x, y - up))
        d = seg_path(segs, close=False)
        self.tube(d, kd["tailCol"], w)
        rings = lambda col, dash, offset: self.add(
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-dasharray="%s" '
            'stroke-dashoffset="%s"/>' % (d, c(col), f(w), dash, f(offset)))
        if kd["rings"] == "rainbow":
            for i, col in enumerate(RAINBOW):
                rings(col, "16 64", -60 - 16 * i)
        elif kd["rings"]:
            rings(kd["rings"], "14 26", -44)
        if kd["tip"]:
            self.add('<path d="%s" %s/>' % (seg_path([bez_split(segs[-1], 0.62)], False),
                                            self.stroke(w, kd["tip"])))
        if name in ("lion", "wag") and kd["tip"] == "caramel":
            end = segs[-1][3]
            self.merged([(end[0] + dx, end[1] + dy, 15) for dx, dy in ((0, -8), (-10, 6), (10, 6))],
                        "caramel")

    def body(self, pts, chest, marks_extra=None):
        """The trunk: an outline through pts, fluffy for the long-haired, with its markings."""
        kd = self.kd
        segs = smooth_segs(pts)
        d = seg_path(segs)
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        box = (min(xs), min(ys), max(xs), max(ys))
        fluff = []
        if kd["build"] == "fluffy":
            fluff = [(x, y, 22) for x, y in sample(segs, 30) if y < 280]
            self.grow([(x, y) for x, y, _ in fluff], 22 + self.O)
            self.add('<g fill="%s" stroke="%s" stroke-width="%s">' % (c("ink"), c("ink"), f(2 * self.O)))
            for x, y, r in fluff:
                self.add('<circle cx="%s" cy="%s" r="%s"/>' % (f(x), f(y), f(r)))
            self.add('<path d="%s"/>' % d)
            self.add("</g>")
            self.add('<g fill="%s">' % c(kd["coat"]))
            for x, y, r in fluff:
                self.add('<circle cx="%s" cy="%s" r="%s"/>' % (f(x), f(y), f(r)))
            self.add("</g>")

        def marks():
            for m in kd["body"]:
                self.body_mark(m, box, chest)
            if marks_extra:
                marks_extra()
            for a in kd["acc"]:
                if a[0] in ("collar", "pendant", "pearls"):
                    self.collar_band(a[1] if a[0] != "pearls" else "milk")
                if a[0] == "scarf":
                    self.collar_band(a[1], w=34)
        self.shaded(d, kd["coat"], -14, -6, marks, w=0 if fluff else None)
        return box

    def body_mark(self, m, box, chest):
        t = m[0]
        x0, y0, x1, y1 = box
        at = lambda u, v: (x0 + (x1 - x0) * u, y0 + (y1 - y0) * v)
        cx, cy, rx, ry = chest
        if t == "bib":
            self.ellipse(cx, cy, rx, ry, m[1], grow=False)
        elif t == "front":
            self.ellipse(cx, cy + ry * 0.3, rx * 1.3, ry * 1.5, m[1], grow=False)
        elif t == "patch":
            x, y = at(m[2], m[3])
            self.ellipse(x, y, m[4], m[5], m[1], grow=False)
        elif t == "spots":
            for u, v, r in [(0.12, 0.45, 11), (0.2, 0.78, 12), (0.34, 0.3, 9), (0.62, 0.28, 11),
                            (0.8, 0.55, 12), (0.5, 0.62, 9), (0.9, 0.3, 8), (0.68, 0.85, 8)]:
                x, y = at(u, v)
                self.ellipse(x, y, r, r * 0.8, m[1], grow=False)
        elif t == "stripes":
            for u in (0.08, 0.24, 0.4, 0.6, 0.76, 0.92):
                x, y = at(u, 0)
                d = "M %s,%s C %s,%s %s,%s %s,%s" % (f(x - 8), f(y - 10), f(x + 4), f(y + 20),
                                                    f(x - 4), f(y + 40), f(x + 6), f(y + 58))
                self.add('<path d="%s" %s/>' % (d, self.stroke(11, m[1])))
        elif t == "heart":
            self.add('<path d="%s" fill="%s"/>' % (heart_d(cx, cy + 10, 28), c(m[1])))
        elif t == "stars":
            for u, v, r in [(0.2, 0.5, 12), (0.55, 0.3, 10), (0.8, 0.6, 13), (0.4, 0.8, 9)]:
                x, y = at(u, v)
                self.add('<path d="%s" fill="%s"/>' % (star4_d(x, y, r), c("moon")))
        elif t == "burrs":
            for u, v in [(0.8, 0.5), (0.64, 0.82)]:
                x, y = at(u, v)
                self.add('<path d="%s" fill="%s" %s/>' % (star5_d(x, y, 12), c("sageShade"), self.line(self.D)))

    def collar_band(self, col, w=20):
        d = tf("M 60,192 Q 150,236 240,192", self.hmap)
        hs = self.head_place[3]
        self.add('<path d="%s" %s/>' % (d, self.stroke((w + 2 * 4 / self.s / hs) * hs)))
        self.add('<path d="%s" %s/>' % (d, self.stroke(w * hs, col)))
        if col == "milk":  # a string of pearls
            for x in range(78, 230, 22):
                t = (x - 60) / 180
                px, py = self.hmap(x, 192 + 2 * t * (1 - t) * 44)
                self.ellipse(px, py, 9 * hs, 9 * hs, "milk", self.D, grow=False)

    def paw(self, x, y, col, rx=27, ry=17, toes=True):
        self.ellipse(x, y, rx, ry, col, self.O)
        if toes:
            self.add('<path d="M %s,%s L %s,%s M %s,%s L %s,%s" %s/>' % (
                f(x - 7), f(y - 8), f(x - 7), f(y + 4), f(x + 7), f(y - 8), f(x + 7), f(y + 4),
                self.stroke(self.D)))

    def leg(self, x0, y0, x1, y1, far=False, paw=True):
        """A leg as a tube, with a sock and a paw at its foot; the far ones in the coat's shade."""
        kd = self.kd
        w = self.b["leg"]
        col = kd["coat"]
        sock = kd["paws"]
        if far:
            col = SHADE[col] if SHADE[col] in P else col
            sock = SHADE[sock] if sock != kd["coat"] else col
        y1 = min(y1, GROUND - 17 - w / 2)
        d = "M %s,%s L %s,%s" % (f(x0), f(y0), f(x1), f(y1))
        self.tube(d, col, w)
        if sock != col:
            t = 0.55
            self.add('<path d="M %s,%s L %s,%s" %s/>' % (
                f(x0 + (x1 - x0) * t), f(y0 + (y1 - y0) * t), f(x1), f(y1), self.stroke(w, sock)))
        if paw:
            pw = w / 40
            self.paw(x1 + 4, 300, sock, 25 * pw + 4, 17, toes=not far)

    def arm_wave(self, shoulder):
        """The greeting: a paw raised beside the head, its arm behind the body."""
        col = self.kd["paws"] if self.kd["paws"] != "milk" or self.kd["coat"] == "milk" else self.kd["coat"]
        px, py = self.hmap(18, 196)
        self.tube("M %s,%s L %s,%s" % (f(shoulder[0]), f(shoulder[1]), f(px + 6), f(py + 8)), col, 40)
        return px, py

    def raised_paw(self, px, py, rot=-24):
        col = self.kd["paws"]
        self.enter("translate(%s %s) rotate(%s)" % (f(px), f(py), rot), lambda x, y: (px + x, py + y))
        self.ellipse(0, 0, 27, 22, col, self.O)
        self.ellipse(0, 4, 10, 7, "blush")
        self.add('<path d="M -9,-17 L -9,-8 M 7,-17 L 7,-8" %s/>' % self.stroke(self.D))
        self.leave()

    def ear(self, left, folded):
        kd = self.kd
        col = kd["earCol"]
        shape = kd["ears"] if kd["ears"] in EARS else "pointed"
        d_out, d_in = (FOLD_L, None) if folded else EARS[shape]
        if not left:
            d_out, d_in = mirror(d_out), d_in and mirror(d_in)
        self.path(d_out, col, self.O)
        if d_in:
            self.add('<path d="%s" fill="%s"/>' % (d_in, c("blush")))
        if kd["earspots"] and not folded:
            self.ellipse(84 if left else 216, 50, 10, 12, kd["earspots"], grow=False)
        if kd["ears"] == "tuft" and not folded:
            tx = 66 if left else 234
            sgn = -1 if left else 1
            tufts = "M %s,-4 C %s,-14 %s,-22 %s,-30 M %s,-2 C %s,-10 %s,-14 %s,-20" % (
                f(tx), f(tx + sgn * 2), f(tx + sgn * 4), f(tx + sgn * 10),
                f(tx + sgn * 8), f(tx + sgn * 14), f(tx + sgn * 18), f(tx + sgn * 24))
            self.grow(pairs(tufts))
            self.add('<path d="%s" %s/>' % (tufts, self.stroke(self.D)))

    def head(self, face):
        kd = self.kd
        ears = kd["ears"]
        fold_l = ears == "fold2"
        fold_r = ears in ("fold1", "fold2")
        self.ear(True, fold_l)
        self.ear(False, fold_r)

        def marks():
            for m in kd["head"]:
                self.head_mark(m)
            if kd["muzzle"]:
                self.ellipse(150, 166, 38, 26, kd["muzzle"], grow=False)
        self.shaded(HEAD, kd["coat"], -8, -10, marks)
        for left, folded in ((True, fold_l), (False, fold_r)):
            if folded:
                d = FOLD_FLAP_L if left else mirror(FOLD_FLAP_L)
                self.path(d, kd["earCol"], self.O)
        self.face(face)

    def head_mark(self, m):
        t = m[0]
        if t == "tabby":
            col = m[1] if len(m) > 1 else SHADE[self.kd["coat"]]
            self.add('<g %s>' % self.stroke(11, col))
            for d in TABBY_HEAD:
                self.add('<path d="%s"/>' % d)
            self.add("</g>")
        elif t == "blaze":
            self.add('<path d="M 150,96 C 134,120 102,150 96,214 L 204,214 C 198,150 166,120 150,96 Z" '
                     'fill="%s"/>' % c(m[1]))
        elif t == "mask":
            self.ellipse(150, 168, 50, 32, m[1], grow=False)
        elif t == "cap":
            # a dark cap pulled down over the eyes, like a burglar's
            self.add('<path d="M 30,40 L 270,40 L 270,140 C 230,156 190,150 150,140 '
                     'C 110,150 70,156 30,140 Z" fill="%s"/>' % c(m[1]))
        elif t == "blob":
            self.ellipse(m[2], m[3], m[4], m[5], m[1], grow=False)
        elif t == "spots":
            for x, y, r in [(150, 66, 8), (128, 78, 7), (172, 78, 7), (70, 124, 7), (230, 124, 7)]:
                self.ellipse(x, y, r, r * 0.8, m[1], grow=False)
        elif t == "moonmark":
            self.add('<path d="M 158,62 C 138,64 130,90 146,102 C 132,100 124,84 132,72 C 138,64 148,60 158,62 Z" '
                     'fill="%s"/>' % c("moon"))

    def face(self, face):
        self.ellipse(88, 162, 17, 10, "blushShade", extra=' opacity="0.45"', grow=False)
        self.ellipse(212, 162, 17, 10, "blushShade", extra=' opacity="0.45"', grow=False)
        rim = self.kd["rim"]
        for x in (112, 188):
            if face in ("happy", "asleep", "lick"):
                if face == "happy":
                    arc = "M %s,137 Q %s,118 %s,137" % (f(x - 13), f(x), f(x + 13))
                else:
                    arc = "M %s,128 Q %s,144 %s,128" % (f(x - 14), f(x), f(x + 14))
                if rim:
                    self.add('<path d="%s" %s/>' % (arc, self.stroke(self.O + 2 * RIM / self.s, rim)))
                self.add('<path d="%s" %s/>' % (arc, self.stroke(self.O)))
            else:
                ey = 127 if face == "up" else 131
                if rim:
                    r = RIM / self.s
                    self.ellipse(x, ey, 11 + r, 15 + r, rim, grow=False)
                self.ellipse(x, ey, 11, 15, "ink", grow=False)
                dy = -9 if face == "up" else -6
                self.add('<circle cx="%s" cy="%s" r="4.5" fill="%s"/>' % (f(x - 4), f(ey + dy), c("milk")))
        if face == "happy":
            self.add('<path d="%s" fill="%s" %s/>' % (MEW, c("roseShade"), self.line(self.D)))
        if face == "lick":
            self.add('<path d="%s" fill="%s" %s/>' % (TONGUE, c("blushShade"), self.line(self.D)))
        self.add('<path d="%s" fill="%s" %s/>' % (NOSE, c("blushShade"), self.line(self.D)))
        self.add('<path d="%s" %s/>' % (MOUTH, self.stroke(self.D)))
        self.grow([(24, 144), (26, 172), (276, 144), (274, 172)], self.D / 2)
        self.add('<g %s>' % self.stroke(self.D))
        for d in WHISKERS:
            self.add('<path d="%s"/>' % d)
        self.add("</g>")

    def whole_head(self, face):
        """Neck pieces, the head and what it wears, at the head's place."""
        self.enter_head()
        self.acc_behind_head()
        self.acc_neck()
        self.head(face)
        self.acc_front()
        self.leave()

    # accessories ------------------------------------------------------------------------
    def has(self, name):
        return next((a for a in self.kd["acc"] if a[0] == name), None)

    def acc_behind_head(self):
        if self.has("mane"):
            pts = []
            for i in range(18):
                a_ = 2 * math.pi * i / 18
                pts.append((150 + 124 * math.cos(a_), 130 + 104 * math.sin(a_), 32))
            self.merged(pts, "caramel")

    def acc_neck(self):
        """Worn below the chin, drawn before the head (head units)."""
        if self.kd["pose"] == "lying":
            return  # the chin rests on the paws: nothing of the neck shows
        for a in self.kd["acc"]:
            if a[0] == "bandana":
                y = 196
                d = "M 92,%s Q 150,%s 208,%s L 162,%s Q 150,%s 138,%s Z" % (
                    f(y), f(y + 20), f(y), f(y + 62), f(y + 74), f(y + 62))
                self.grow(pairs(d))
                if a[1] == "rainbow":
                    cid = self.clip_id()
                    self.add('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
                    self.add('<g clip-path="url(#%s)">' % cid)
                    for i, col in enumerate(RAINBOW):
                        self.add('<rect x="80" y="%s" width="140" height="16" fill="%s"/>' % (
                            f(y + 4 + 14 * i), c(col)))
                    self.add("</g>")
                    self.add('<path d="%s" %s/>' % (d, self.stroke(self.D)))
                    continue
                self.add('<path d="%s" fill="%s" %s/>' % (d, c(a[1]), self.line(self.D)))
                for x, yy in ((124, y + 26), (150, y + 46), (176, y + 26)):
                    self.ellipse(x, yy, 6, 6, "milk", grow=False)
            elif a[0] == "ruff":
                y = 196
                pts = [(150 + dx, y + dy, 28) for dx, dy in
                       ((-96, -22), (-74, 4), (-42, 20), (0, 26), (42, 20), (74, 4), (96, -22))]
                self.merged(pts, a[1])
            elif a[0] == "scarf":
                y = 212 if self.kd["pose"] != "loaf" else 200
                d = "M 176,%s C 186,%s 194,%s 198,%s L 172,%s C 170,%s 168,%s 160,%s Z" % (
                    f(y), f(y + 12), f(y + 28), f(y + 46), f(y + 50), f(y + 32), f(y + 18), f(y + 8))
                self.path(d, a[1], self.D)
                self.add('<path d="M 175,%s L 189,%s" %s/>' % (f(y + 38), f(y + 37), self.stroke(self.D)))
            elif a[0] == "collar":
                self.ellipse(150, 226, 15, 15, "butter", self.D)
                self.add('<path d="M 144,229 L 156,229" %s/>' % self.stroke(self.D))
            elif a[0] == "pendant":
                self.path(star5_d(150, 232, 32), "butter", self.D)
                self.ellipse(150, 232, 9, 9, a[1], grow=False)
            elif a[0] == "pearls":
                self.ellipse(150, 228, 13, 13, "milk", self.D)
            elif a[0] == "bowtie":
                y = 218
                d = ("M 150,%s C 134,%s 118,%s 114,%s C 110,%s 116,%s 122,%s C 132,%s 142,%s 150,%s Z" %
                     (f(y), f(y - 14), f(y - 22), f(y - 10), f(y), f(y + 14), f(y + 16), f(y + 12), f(y + 6), f(y)))
                self.path(d, a[1], self.D)
                self.path(mirror(d), a[1], self.D)
                self.ellipse(150, y, 10, 10, a[1], self.D)
            elif a[0] == "cape":
                self.ellipse(150, 214, 13, 13, "butter", self.D)

    def acc_front(self):
        for a in self.kd["acc"]:
            getattr(self, "hat_" + a[0], lambda a: None)(a)

    # head-top pieces, in head units
    def hat_leaf(self, a):
        # an autumn leaf, so it shows against the lawn
        self.enter("translate(150 60) rotate(-36)", lambda x, y: (150 + x * 0.8 + y * 0.6, 60 - x * 0.6 + y * 0.8))
        self.add('<path d="M 0,0 L -16,6" %s/>' % self.stroke(self.D))
        self.path("M 0,0 C 12,-34 50,-52 84,-44 C 78,-10 44,12 0,0 Z", "caramel", self.D)
        self.add('<path d="M 8,-6 C 30,-18 50,-30 68,-38" %s/>' % self.stroke(self.D))
        self.leave()

    def bow(self, x, y, col, rot, size=1.0):
        self.enter("translate(%s %s) rotate(%s) scale(%s)" % (f(x), f(y), rot, f(size)),
                   lambda px, py: (x + px * size, y + py * size), size)
        d = "M 0,0 C -10,-16 -30,-22 -34,-8 C -36,4 -22,16 0,0 Z"
        self.path(d, col, self.D)
        self.path(tf(d, lambda px, py: (-px, py)), col, self.D)
        self.ellipse(0, 0, 9, 9, col, self.D)
        self.leave()

    def hat_bow(self, a):
        if self.kd["ears"] == "tuft":
            self.bow(150, 214, a[1], 0, 1.2)
        else:
            self.bow(222, 72, a[1], 20, 1.2)

    def hat_blossom(self, a):
        for x, y, r in ((214, 70, 24), (244, 100, 16)):
            self.flower(x, y, r, "milk" if r < 20 else "blush", "rose")

    def hat_crown(self, a):
        d = ("M 108,58 L 98,6 Q 97,-2 104,2 L 128,24 L 145,-12 Q 150,-19 155,-12 L 172,24 L 196,2 "
             "Q 203,-2 202,6 L 192,58 Q 150,66 108,58 Z")
        self.shaded(d, "butter", -6, -6, w=self.D)
        for x, y, col in ((150, 36, "rose"), (118, 44, "sky"), (182, 44, "sky")):
            self.ellipse(x, y, 7, 7, col, self.D)
        for x, y in ((101, 2), (150, -14), (199, 2)):
            self.ellipse(x, y, 7, 7, "milk", self.D)

    def hat_tiara(self, a):
        self.add('<path d="M 116,54 Q 150,40 184,54" %s/>' % self.stroke(10 + 2 * self.D))
        self.add('<path d="M 116,54 Q 150,40 184,54" %s/>' % self.stroke(10, "butter"))
        self.path(star5_d(150, 22, 28), "butter", self.D)
        self.ellipse(150, 24, 6, 6, "rose")

    def hat_flowers(self, a):
        cols = ["rose", "butter", "milk", "lilacShade", "rose"]
        spots = [(82, 74), (112, 54), (150, 46), (188, 54), (218, 74)]
        for (x, y) in [(97, 62), (131, 48), (169, 48), (203, 62)]:
            self.path('M %s,%s C %s,%s %s,%s %s,%s C %s,%s %s,%s %s,%s Z' % (
                f(x - 12), f(y + 4), f(x - 4), f(y - 10), f(x + 8), f(y - 10), f(x + 14), f(y - 2),
                f(x + 6), f(y + 10), f(x - 4), f(y + 10), f(x - 12), f(y + 4)), "sage", self.D)
        for (x, y), col in zip(spots, cols):
            self.flower(x, y, 18, col)

    def flower(self, x, y, r, col, centre="honey"):
        pts = [(x + r * 0.55 * math.cos(a), y + r * 0.55 * math.sin(a), r * 0.5)
               for a in [-math.pi / 2 + i * 2 * math.pi / 5 for i in range(5)]]
        self.merged(pts, col, self.D)
        self.ellipse(x, y, r * 0.26, r * 0.26, centre)

    def hat_starclip(self, a):
        self.path(star5_d(218, 58, 34), "butter", self.D)

    def hat_halo(self, a):
        self.grow([(100, -6), (200, 30)])
        self.add('<ellipse cx="150" cy="10" rx="48" ry="13" %s/>' % self.stroke(10 + 2 * self.D))
        self.add('<ellipse cx="150" cy="10" rx="48" ry="13" %s/>' % self.stroke(10, "butter"))

    def hat_cloudhat(self, a):
        pts = [(120, 46, 20), (146, 32, 28), (178, 42, 22), (200, 56, 14), (102, 58, 14), (150, 56, 20)]
        self.merged(pts, "milk")

    def hat_mushroom(self, a):
        d = "M 90,60 C 88,6 212,6 210,60 Q 150,72 90,60 Z"
        self.shaded(d, "rose", -6, -6, w=self.D)
        for x, y, r in ((122, 36, 10), (162, 24, 9), (188, 46, 8)):
            self.ellipse(x, y, r, r, "milk")

    def hat_beard(self, a):
        self.shaded(BEARD, "milk", -6, -6)
        self.add('<path d="M 150,206 L 150,250" %s/>' % self.stroke(self.D, "oat"))

    def hat_wizard(self, a):
        self.ellipse(150, 58, 70, 17, "lilac", self.O)
        d = "M 100,56 C 118,16 130,-28 170,-58 C 182,-66 192,-58 186,-46 C 176,-20 188,24 200,56 Q 150,66 100,56 Z"
        self.shaded(d, "lilac", -8, -6, marks=lambda: (
            self.add('<path d="%s" fill="%s"/>' % (star5_d(142, 26, 13), c("butter"))),
            self.add('<path d="%s" fill="%s"/>' % (star5_d(168, -10, 10), c("butter")))))

    # poses ------------------------------------------------------------------------------
    def lw(self):
        """A long pose grows less in length than a sitting one does in width."""
        return 1 + (self.b["bw"] - 1) * 0.5

    def scaled(self, pts, ox, oy):
        bw, bh = self.b["bw"], self.b["bh"]
        return [(ox + (x - ox) * bw, oy + (y - oy) * bh) for x, y in pts]

    def front_tail(self):
        return self.kd["tail"] in FRONT_TAILS and not self.react

    def pose_sitting(self):
        kd = self.kd
        bw, bh, hs = self.b["bw"], self.b["bh"], self.b["hs"]
        pose = kd["pose"]
        groom = pose == "grooming"
        beckon = pose == "beckoning"
        pts = self.scaled(SIT, 150, 312)
        if groom or beckon:
            pts = [(x + (10 if y > 250 else 0), y) for x, y in pts]
        top = 312 - 134 * bh
        rot = -5 if self.react else (10 if groom else 0)
        self.place_head(150, top + 28 * hs, rot)
        self.shadow(150 - 120 * bw, 150 + 120 * bw)
        tail_root = (150 + 56 * bw, 296 if kd["tail"] != "wrap" else 288)
        tsc = min(1.0, 0.5 + bw / 2)
        if not self.front_tail():
            self.tail(tail_root, sc=tsc)
        if self.has("wings"):
            up = -14 if self.react else 0
            for d in (WING_L, mirror(WING_L)):
                self.shaded(tf(d, lambda x, y: (150 + (x - 150) * bw, 312 + (y - 312 + up) * bh)), "milk", -8, -6)
        cape = self.has("cape")
        wave = self.react or beckon
        if wave:
            waving = self.arm_wave((150 - 40 * bw, min(top + 90, 262)))
        chest = (150, top + 58, 46 * bw, 46 * bh)
        box = self.body(pts, chest)
        if groom or beckon:
            # sitting a little sideways: the hind leg shows as a round haunch
            hx, hy = 150 - 70 * bw, 276
            self.shaded_ellipse(hx, hy, 54 * bw, 38 * bh, kd["coat"])
            self.paw(hx - 24 * bw, 304, kd["paws"], 30, 15)
        if self.front_tail():
            self.tail(tail_root, sc=tsc)
        if cape:
            for d in (CAPE_SIT, mirror(CAPE_SIT)):
                self.shaded(tf(d, lambda x, y: (150 + (x - 150) * bw, 312 + (y - 312) * bh)), cape[1], -8, -6)
        for i, x in enumerate((150 - 30 * bw, 150 + 30 * bw)):
            if (wave and i == 0) or (groom and not self.react and i == 1):
                continue
            self.paw(x, 300, kd["paws"])
        face = "happy" if self.react else kd["face"]
        self.whole_head(face)
        if wave:
            self.raised_paw(*waving)
        elif groom:
            # licking the paw: the arm comes up in front of the chest to the mouth
            px, py = self.hmap(196, 196)
            self.tube("M %s,%s L %s,%s" % (f(150 + 34 * bw), f(312 - 20), f(px + 4), f(py + 14)),
                      kd["coat"], 38)
            self.raised_paw(px, py, rot=-40)
        return box

    def pose_loaf(self):
        kd = self.kd
        bw, bh, hs = 1 + (self.b["bw"] - 1) * 0.6, self.b["bh"], self.b["hs"]
        pts = [(190 + (x - 190) * bw, 312 + (y - 312) * bh) for x, y in LOAF]
        cx = 190 + (128 - 190) * bw
        cy = 268 - 26 * (bh - 1) - (16 if self.react else 0)
        self.place_head(cx, cy, -6 if self.react else 0)
        self.shadow(190 - 150 * bw, 190 + 150 * bw)
        root = (190 + 136 * bw, 286)
        if not self.front_tail():
            self.tail(root, sc=0.9)
        chest = (cx + 10, cy + 26, 40, 30)
        box = self.body(pts, chest)
        for x in (cx - 30, cx + 30):
            self.paw(x, 303, kd["paws"], 24, 14, toes=False)
        if self.front_tail():
            self.tail(root, sc=0.9 * bw)
        self.whole_head("happy" if self.react else kd["face"])
        return box

    def pose_lying(self):
        kd = self.kd
        bw, bh = self.lw(), self.b["bh"]
        pts = [(150 + (x - 150) * bw, 312 + (y - 312) * bh) for x, y in LIE]
        lift = self.react or kd["face"] == "up"
        cx, cy = 122 + 10 * (bw - 1), (272 if lift else 294) - 20 * (bh - 1)
        rot = -8 if self.react else (-14 if kd["face"] == "up" else 0)
        self.place_head(cx, cy, rot)
        self.shadow(40, 150 + 300 * bw)
        # the tail lies along the ground in front; a greeting lifts it over the back
        if self.react:
            self.tail((150 + 230 * bw, 292 - 60 * bh), name="up", sc=0.9, flip=True)
        box = self.body(pts, (190, 280, 40, 26))
        # the round hind leg, and its foot
        hx, hy = 150 + 186 * bw, 312 - 54 * bh
        self.shaded_ellipse(hx, hy, 62 * bw, 54 * bh, kd["coat"])
        self.paw(hx + 30 * bw, 303, kd["paws"], 30, 14, toes=False)
        if not self.react:
            self.tail((150 + 246 * bw, 290), name="loafwrap", sc=1.0)
        for x in (cx - 52, cx + 32):
            self.paw(x, 302, kd["paws"], 34, 16)
        self.whole_head("happy" if self.react else kd["face"])
        return box

    def pose_standing(self):
        kd = self.kd
        bw, bh, hs = self.lw(), self.b["bh"], self.b["hs"]
        ox = 245
        base = 312 - 56 * bh
        torso = [(ox + (x - ox) * bw, base - (266 - y) * bh) for x, y in STAND]
        leg_top = base - 26 * bh
        X = lambda x: ox + (x - ox) * bw
        self.place_head(X(150), base - 50 * bh - (12 if self.react else 0), -8 if self.react else 0)
        self.shadow(X(110), X(390))
        cape = self.has("cape")
        self.tail((X(366), base - 74 * bh), sc=0.95 * bh ** 0.5, rot=40)
        # the legs come out from under the trunk; the far pair in the coat's shade
        self.leg(X(200), leg_top, X(204), 296, far=True)
        self.leg(X(338), leg_top, X(344), 296, far=True)
        self.leg(X(312), base - 30 * bh, X(314), 296)
        if not self.react:
            self.leg(X(166), leg_top, X(166), 296)
        box = self.body(torso, (X(160), base - 30, 38, 30))
        self.shaded_ellipse(X(318), base - 34 * bh, 50 * bw, 46 * bh, kd["coat"])
        if cape:
            # a hero's cape over the back, flying out behind
            self.shaded(smooth(self.scaled_pts(CAPE_STAND, ox, bw, bh, base, 16 if self.react else 0)),
                        cape[1], -10, -8)
        if self.react:
            # a front paw lifted in greeting
            self.leg(X(166), leg_top, X(120), base - 4, paw=False)
            self.paw(X(114), base - 4, kd["paws"], 26, 18)
        self.whole_head("happy" if self.react else kd["face"])
        return box

    def scaled_pts(self, pts, ox, bw, bh, base, lift):
        return [(ox + (x - ox) * bw, base - (266 - y) * bh - (lift if x > 300 else 0)) for x, y in pts]

    def pose_stretching(self):
        kd = self.kd
        bw, bh, hs = self.lw(), self.b["bh"], self.b["hs"]
        ox = 250
        X = lambda x: ox + (x - ox) * bw
        pts = [(X(x), 312 - (312 - y) * bh) for x, y in STRETCH]
        self.place_head(X(138), 312 - 56 * bh - (10 if self.react else 0), -8 if self.react else 4)
        self.shadow(X(20), X(400))
        self.tail((X(370), 312 - 150 * bh), sc=0.95, flip=True)
        self.leg(X(318), 312 - 80 * bh, X(322), 296, far=True)
        # front legs stretched out along the ground
        w = self.b["leg"]
        for x0, x1, far in ((X(170), X(60), True), (X(160), X(22), False)):
            col = SHADE[kd["coat"]] if far else kd["coat"]
            y = GROUND - 17 - w / 2
            self.tube("M %s,%s L %s,%s" % (f(x0), f(y - 4), f(x1), f(y)), col, w)
            self.paw(x1, 302, kd["paws"] if not far else (SHADE[kd["paws"]] if kd["paws"] != kd["coat"] else col),
                     30 * w / 40 + 4, 15, toes=not far)
        box = self.body(pts, (X(170), 270, 34, 26))
        self.shaded_ellipse(X(352), 312 - 110 * bh, 44 * bw, 52 * bh, kd["coat"])
        self.leg(X(356), 312 - 80 * bh, X(358), 296)
        self.whole_head("happy" if self.react else kd["face"])
        return box

    # whole pictures ---------------------------------------------------------------------
    def extras_behind(self):
        if "rainbow" in self.kd["extra"]:
            w = 5 * 14
            end = GROUND - w / 2 - self.O
            d = "M 90,%s C 90,40 410,40 410,%s" % (f(end), f(end))
            self.grow(pairs(d), w / 2 + self.O)
            self.add('<path d="%s" %s/>' % (d, self.stroke(w + 2 * self.O)))
            for i, col in enumerate(RAINBOW):
                self.add('<path d="%s" %s/>' % (d, self.stroke(w - 14 * i, col)))

    def extras_front(self):
        if "bloom" in self.kd["extra"]:
            for x, r, col, h in ((236, 20, "rose", 30), (300, 18, "butter", 42), (372, 22, "milk", 26)):
                self.tube("M %s,312 L %s,%s" % (f(x), f(x), f(312 - h)), "sage", 8, self.D)
                self.flower(x, 312 - h, r, col)

    def cat(self):
        self.enter("translate(%s %s) scale(%s)" % (f(self.tx), f(self.ty), f(self.s)),
                   lambda x, y: (x, y))
        self.extras_behind()
        pose = self.kd["pose"]
        meth = {"sitting": self.pose_sitting, "grooming": self.pose_sitting,
                "beckoning": self.pose_sitting, "loaf": self.pose_loaf, "lying": self.pose_lying,
                "standing": self.pose_standing, "stretching": self.pose_stretching}[pose]
        meth()
        self.extras_front()
        self.leave()

    def extras(self):
        """Box-space things round the cat: sparkles for the rare ones, hearts on a greeting."""
        kd = self.kd
        x0, y0, x1, y1 = [v * self.s + t for v, t in zip(self.bb, (self.tx, self.ty, self.tx, self.ty))]
        taken = [(x0 - 4, y0 - 4, x1 + 4, y1 + 4)]
        if self.react:
            taken += [(4, 18, 36, 50), (124, 4, 158, 44)]
        free = lambda x, y, r: all(not (a - r < x < b + r and c_ - r < y < d + r) for a, c_, b, d in taken) \
            and r + 2 < x < BOX - r - 2 and r + 2 < y < BOX - r - 2
        if "moon" in kd["extra"]:
            self.add('<path d="M 40,12 C 24,14 18,36 32,46 C 20,46 10,34 14,22 C 18,12 30,8 40,12 Z" '
                     'fill="%s" %s/>' % (c("moon"), self.line(4)))
            taken.append((8, 6, 42, 48))
        if "shootingstar" in kd["extra"]:
            self.add('<path d="M 52,20 L 82,6 M 52,32 L 84,20" %s/>' % self.stroke(4, "honey"))
            self.add('<path d="%s" fill="%s" %s/>' % (star5_d(38, 30, 14), c("butter"), self.line(4)))
            taken.append((20, 2, 88, 48))
        if "petals" in kd["extra"]:
            for x, y, a in ((22, 60, -30), (140, 70, 20), (30, 104, 40)):
                if free(x, y, 8):
                    self.add('<ellipse cx="%d" cy="%d" rx="8" ry="5" fill="%s" transform="rotate(%d %d %d)" %s/>'
                             % (x, y, c("blush"), a, x, y, self.line(4)))
        if "rain" in kd["extra"]:
            for x, y in ((24, 64), (136, 80), (16, 96)):
                if free(x, y, 8):
                    self.add('<path d="M %d,%d C %d,%d %d,%d %d,%d C %d,%d %d,%d %d,%d Z" fill="%s" %s/>' % (
                        x, y - 8, x + 7, y, x + 6, y + 7, x, y + 7, x - 6, y + 7, x - 7, y, x, y - 8,
                        c("sky"), self.line(4)))
        if kd["rare"]:
            spots = [(16, 24, 8), (144, 24, 8), (14, 70, 7), (146, 70, 7), (16, 110, 6),
                     (146, 110, 6), (80, 12, 6)]
            cols = ["rose", "butter", "sky", "lilac"] if kd["sparkle"] == "rainbow" else [kd["sparkle"]] * 4
            n = 0
            for x, y, r in spots:
                if n < 3 and free(x, y, r * 1.6):
                    self.add('<path d="%s" fill="%s" %s/>' % (star4_d(x, y, r * 1.6), c(cols[n % 4]), self.line(4)))
                    taken.append((x - r * 2, y - r * 2, x + r * 2, y + r * 2))
                    n += 1
        if self.react:
            if not ({"moon", "shootingstar"} & set(kd["extra"])):  # those keep the corner
                self.add('<path d="%s" fill="%s" %s/>' % (heart_d(20, 34, 11), c("rose"), self.line(4)))
            if kd["react"] == "notes":
                self.note(140, 20)
            else:
                self.add('<path d="%s" fill="%s" %s/>' % (heart_d(142, 22, 9), c("rose"), self.line(4)))

    def note(self, x, y):
        self.add('<ellipse cx="%s" cy="%s" rx="6" ry="4.5" fill="%s" transform="rotate(-20 %s %s)"/>' % (
            f(x), f(y + 14), c("ink"), f(x), f(y + 14)))
        self.add('<path d="M %s,%s L %s,%s Q %s,%s %s,%s" %s/>' % (
            f(x + 5), f(y + 13), f(x + 5), f(y - 6), f(x + 10), f(y), f(x + 14), f(y + 2), self.stroke(4)))

    def svg(self):
        self.cat()
        self.extras()
        head = ('<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%d" height="%d" '
                'viewBox="0 0 %d %d">' % (BOX, BOX, BOX, BOX))
        return "\n".join([head] + self.out + ["</svg>", ""])


def fitted(k, react):
    """Lays the cat out once to measure it, then scales it into the box on the ground line.

    The still and the greeting share one scale and one place, so a tap never resizes the cat."""
    boxes = []
    for r in (False, True):
        probe = Pic(k, r)
        probe.cat()
        boxes.append(probe.bb)
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[2] for b in boxes)
    pref = BUILDS[KINDS[k]["build"]]["scale"]
    room_w = BOX - 2 * MARGIN - 6
    room_h = FEET_Y - MARGIN - 3
    s = min(pref, room_w / (x1 - x0), room_h / (GROUND - y0))
    tx = BOX / 2 - s * (x0 + x1) / 2
    ty = FEET_Y - GROUND * s
    return Pic(k, react, s, tx, ty)


MATS = [("rose", "roseShade"), ("sky", "skyShade"), ("butter", "honey"), ("lilac", "lilacShade")]


def sheet(path):
    """A contact sheet of every kind, still and greeted, on the garden's lawn and mats."""
    cols, cw, ch = 10, 176, 200
    rows = (2 * (len(KINDS) - 1) + cols - 1) // cols
    out = ['<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%d" height="%d" '
           'viewBox="0 0 %d %d">' % (cols * cw, rows * ch, cols * cw, rows * ch),
           '<rect width="100%%" height="100%%" fill="%s"/>' % c("sage")]
    for k in range(1, len(KINDS)):
        for j, react in enumerate((False, True)):
            i = 2 * (k - 1) + j
            x, y = (i % cols) * cw + 8, (i // cols) * ch + 4
            mat, mshade = MATS[(k - 1) % 4]
            out.append('<ellipse cx="%d" cy="%d" rx="74" ry="34" fill="%s" stroke="%s" '
                       'stroke-width="6"/>' % (x + 80, y + 114, c(mat), c("ink")))
            body = fitted(k, react).svg().split("\n", 1)[1].rsplit("</svg>", 1)[0]
            out.append('<svg x="%d" y="%d" width="160" height="160" viewBox="0 0 160 160">%s</svg>'
                       % (x, y, body))
            out.append('<rect x="%d" y="%d" width="160" height="160" fill="none" stroke="%s" '
                       'stroke-width="1" opacity="0.4"/>' % (x, y, c("ink")))
            out.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="16" '
                       'font-weight="bold" fill="%s">%d %s%s</text>' % (
                           x + 2, y + 184, c("ink"), k, KINDS[k]["name"], " *" if react else ""))
    out.append("</svg>")
    with open(path, "w") as fh:
        fh.write("\n".join(out) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "art", "cats"))
    ap.add_argument("--sheet", help="also write a contact sheet SVG here")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for k in range(1, len(KINDS)):
        for react, tag in ((False, "still"), (True, "react")):
            with open(os.path.join(args.out, "cat%d_%s.svg" % (k, tag)), "w") as fh:
                fh.write(fitted(k, react).svg())
    if args.sheet:
        sheet(args.sheet)


if __name__ == "__main__":
    main()
