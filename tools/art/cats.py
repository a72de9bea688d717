#!/usr/bin/env python3
"""Draws the thirty garden strays: assets/art/cats/cat{K}_still.svg and cat{K}_react.svg.

Every cat is the title cat rebuilt from parts in the title's own coordinates (head 200 units
wide, centred on x 150, paws on y 317), then scaled into the 160x160 box. Stroke widths are
divided by that scale so outlines stay 6 px and detail lines 4 px on the stage.

Run from anywhere: python3 tools/art/cats.py [--out DIR]
"""

import argparse
import math
import os
import re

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
    "patch": "patch", "cream": "oat",
}

RAINBOW = ["rose", "butter", "sage", "sky", "lilac"]
BOX = 160
RIM = 2.5  # px of light round the eyes on coats as dark as the ink, so they still read
FEET_Y = 136  # stage px of the paws' bottom edge
CENTRE_X = 76  # a little left of centre: the tail needs the room on the right


def c(name):
    return P[name]


def shade(name):
    return P[SHADE[name]]


def f(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


_PAIR = re.compile(r"(-?\d+(?:\.\d+)?),(-?\d+(?:\.\d+)?)")


def tf(d, fn):
    """Maps every x,y pair of an absolute path through fn."""
    return _PAIR.sub(lambda m: "%s,%s" % tuple(map(f, fn(float(m.group(1)), float(m.group(2))))), d)


def mirror(d):
    return tf(d, lambda x, y: (300 - x, y))


# --- the title cat's geometry -----------------------------------------------------------

HEAD = ("M 50,135 C 50,77 95,48 150,48 C 205,48 250,77 250,135 "
        "C 250,182 205,206 150,206 C 95,206 50,182 50,135 Z")
BODY = ("M 92,178 C 66,210 48,254 50,290 C 51,308 66,312 150,312 "
        "C 234,312 249,308 250,290 C 252,254 234,210 208,178 Z")
EAR_L = "M 60,112 C 56,80 58,44 68,22 C 72,14 80,13 87,18 C 103,30 120,48 130,62 Z"
EAR_L_IN = "M 76,88 C 74,66 76,46 82,34 C 95,44 106,55 114,66 Z"
# A folded ear: a low cap whose tip flops forward and out over the head.
FOLD_L = "M 60,108 C 58,86 64,62 82,52 C 98,44 118,48 130,62 Z"
FOLD_FLAP_L = ("M 62,70 C 76,54 108,46 128,58 C 122,72 102,88 82,100 "
               "C 72,106 62,100 61,90 C 60,82 60,76 62,70 Z")
BIB = "M 108,186 C 100,232 112,276 150,290 C 188,276 200,232 192,186 Z"
WING_L = ("M 112,224 C 92,192 54,166 24,174 C 12,178 12,192 24,196 C 10,202 10,218 26,220 "
          "C 14,228 20,244 36,244 C 62,248 90,250 112,250 Z")
# A mantle over the shoulders, open at the chest; the short one stops above the paws.
CAPE_L = {"long": "M 106,196 C 80,212 46,262 34,316 L 98,316 C 100,272 106,238 126,212 Z",
          "short": "M 104,196 C 78,210 52,238 42,270 C 60,280 86,282 104,274 C 104,250 110,228 126,212 Z"}
FRONT = "M 96,186 C 78,236 86,292 150,312 C 214,292 222,236 204,186 Z"
NOSE = "M 139,150 Q 150,146 161,150 Q 159,159 150,163 Q 141,159 139,150 Z"
MOUTH = "M 150,163 C 149,173 136,175 132,166 M 150,163 C 151,173 164,175 168,166"
MEW = "M 137,170 Q 150,175 163,170 C 163,186 157,194 150,194 C 143,194 137,186 137,170 Z"
WHISKERS = ["M 64,152 L 24,144", "M 64,166 L 26,172", "M 236,152 L 276,144", "M 236,166 L 274,172"]
TABBY_HEAD = ["M 150,40 L 150,76", "M 124,46 L 130,74", "M 176,46 L 170,74",
              "M 40,126 L 64,130", "M 40,146 L 62,146", "M 260,126 L 236,130", "M 260,146 L 238,146"]

# Tails: root hidden behind the body's right side, in cat units before the body's size is
# applied. Each is a list of cubic segments (p0, c1, c2, p1).
TAILS = {
    "hook": [((200, 296), (262, 302), (294, 280), (290, 240)),
             ((290, 240), (287, 208), (262, 196), (248, 210))],
    "s": [((200, 296), (270, 302), (300, 272), (282, 238)),
          ((282, 238), (268, 212), (284, 186), (302, 184))],
    "wrap": [((214, 282), (258, 286), (268, 308), (232, 312)),
             ((232, 312), (190, 316), (130, 314), (94, 304))],
    "bob": [((214, 290), (234, 290), (248, 284), (258, 272))],
    "up": [((204, 292), (262, 294), (286, 250), (282, 200)),
           ((282, 200), (279, 166), (266, 150), (248, 150))],
    "bobup": [((214, 290), (236, 284), (250, 268), (252, 248))],
}
REACT_TAIL = {"hook": "up", "s": "up", "wrap": "up", "bob": "bobup", "up": "up"}


def bez_path(segs):
    p0 = segs[0][0]
    out = "M %s,%s" % (f(p0[0]), f(p0[1]))
    for _, c1, c2, p1 in segs:
        out += " C %s,%s %s,%s %s,%s" % tuple(f(v) for v in (*c1, *c2, *p1))
    return out


def bez_split(seg, t):
    """The part of a cubic after t (de Casteljau)."""
    p0, p1, p2, p3 = seg
    lerp = lambda a, b: (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    a, b, cc = lerp(p0, p1), lerp(p1, p2), lerp(p2, p3)
    d, e = lerp(a, b), lerp(b, cc)
    g = lerp(d, e)
    return (g, e, cc, p3)



# --- the kinds --------------------------------------------------------------------------
#
# coat       fur colour (a palette name with a shade)
# head/body  markings, each a tuple (kind, colour, ...) drawn inside the part
# ears       "pointed", "fold1" (right ear folded), "fold2", "tuft"; earCol colours them
# size       "kitten", "normal", "chubby"
# paws       colour of the front paws (socks)
# tail       shape (TAILS), tailCol, rings colour, tip colour, thick (units; 30 = 0.15 H)
# acc        accessories, each a tuple (name, colour, ...), drawn in order
# rare       sparkles around the cat, in `sparkle` colour
# rim        a light edge round the ink eyes where the fur round them is as dark as the ink
# react      what floats by the head on a greeting: "hearts" or "notes"
# scale      px per unit when a hat needs the headroom (else set by size)

def kind(name, coat, head=(), body=(), paws=None, ears="pointed", earCol=None, size="normal",
         tail="hook", tailCol=None, rings=None, tip=None, thick=30, acc=(), rare=False,
         muzzle="milk", sparkle="butter", react="hearts", scale=None, rim=None):
    return dict(name=name, coat=coat, head=list(head), body=list(body), paws=paws or coat,
                ears=ears, earCol=earCol or coat, size=size, tail=tail, tailCol=tailCol or coat,
                rings=rings, tip=tip, thick=thick, acc=list(acc), rare=rare, muzzle=muzzle,
                sparkle=sparkle, react=react, scale=scale,
                rim=rim or ("grey" if coat == "black" else None))


TABBY = ("tabby",)
CALICO_HEAD = [("blob", "ginger", 84, 84, 52, 44), ("blob", "patch", 222, 92, 44, 40)]
CALICO_BODY = [("blob", "patch", 78, 262, 40, 46), ("blob", "ginger", 226, 230, 36, 44)]

KINDS = [
    None,
    # 1..15: the everyday neighbourhood
    kind("Big Marmalade", "ginger", head=[TABBY], size="chubby", rings="gingerShade"),
    kind("Grey Button", "grey", ears="fold1", tail="s", acc=[("collar", "sky")]),
    kind("Inky", "black", tip="milk", acc=[("bandana", "rose")]),
    kind("Sir Tux", "black", head=[("blaze", "milk")], body=[("bib", "milk")], paws="milk",
         acc=[("bowtie", "sky")]),
    kind("Snowdrop", "milk", size="kitten", tail="s", acc=[("collar", "lilac")], react="notes"),
    kind("Marmalade Jr.", "ginger", head=[("blaze", "milk")], body=[("front", "milk")],
         paws="milk", size="kitten", tip="milk", acc=[("leaf",)]),
    kind("Bramble", "brown", head=[TABBY], rings="brownShade", ears="tuft",
         acc=[("bandana", "sage")], react="notes"),
    kind("Latte", "fawn", head=[("mask", "patch")], paws="patch", earCol="patch",
         tailCol="patch", tail="s", acc=[("collar", "rose")]),
    kind("Socks", "grey", head=[TABBY], body=[("bib", "milk")], paws="milk", rings="greyShade",
         thick=46),
    kind("Patchwork", "milk", head=CALICO_HEAD, body=CALICO_BODY, tailCol="patch",
         rings="ginger", acc=[("bow", "rose")], react="notes"),
    kind("Custard", "fawn", size="chubby", thick=48, acc=[("scarf", "sage")]),
    kind("Dotty", "brown", head=[("spots", "patch")], body=[("spots", "patch")],
         tail="bob", thick=40, acc=[("collar", "sage")]),
    kind("Bandit", "milk", head=[("band", "patch")], earCol="patch", tailCol="patch", rim="grey",
         acc=[("bandana", "sky")], react="notes"),
    kind("Mister Fold", "grey", head=[("blaze", "milk")], body=[("front", "milk")], paws="milk",
         ears="fold2", size="chubby", tail="wrap", acc=[("scarf", "rose")]),
    kind("Moo", "milk", head=[("blob", "patch", 226, 78, 62, 50), ("blob", "patch", 60, 186, 34, 30)],
         body=[("blob", "patch", 74, 250, 46, 40), ("blob", "patch", 222, 282, 50, 36),
               ("blob", "patch", 178, 214, 22, 16)],
         tail="bob", tip="patch", thick=40, acc=[("collar", "rose")]),
    # 16..30: the rare ones, only for rare snacks
    kind("Silver Duchess", "milk", head=[("tabby", "grey")], body=[("stripes", "grey")],
         rings="grey", rare=True, acc=[("crown",)]),
    kind("Lavender", "lilac", head=[("blaze", "milk")], body=[("bib", "milk")], rare=True,
         tail="s", acc=[("flowers",)], sparkle="milk"),
    kind("Tortie Star", "black",
         head=[("blob", "ginger", 214, 96, 50, 44), ("blob", "ginger", 92, 182, 40, 30),
               ("blob", "ginger", 150, 52, 22, 20)],
         body=[("blob", "ginger", 90, 230, 36, 40), ("blob", "ginger", 220, 290, 40, 30),
               ("blob", "patch", 200, 216, 26, 22)],
         rings="ginger", rare=True, acc=[("collar", "sky"), ("starclip",)]),
    kind("Tiger", "ginger", head=[("tabby", "patch")], body=[("bib", "milk"), ("stripes", "patch")],
         rings="patch", tip="patch", size="chubby", rare=True, acc=[("cape", "rose", "short")]),
    kind("Fluffball", "milk", ears="tuft", tail="s", thick=56, rare=True,
         acc=[("ruff", "milk"), ("bow", "lilac")], sparkle="lilac"),
    kind("Goldie", "butter", head=[("blaze", "milk")], body=[("bib", "milk")], rare=True,
         acc=[("wings",), ("halo",)], sparkle="milk"),
    kind("Stargazer", "night", head=[("moonmark",)], body=[("stars",)], tail="s", rare=True,
         tip="moon", acc=[("collar", "lilac")], sparkle="moon"),
    kind("Sakura", "blush", body=[("heart", "milk")], size="kitten", rare=True,
         acc=[("bow", "rose")], react="notes"),
    kind("Cloud", "sky", head=[("blob", "milk", 84, 96, 40, 30)], body=[("front", "milk")],
         paws="milk", tip="milk", rare=True, acc=[("cloudhat",)], sparkle="milk"),
    kind("Lilac Point", "milk", head=[("mask", "lilacShade")], paws="lilac", earCol="lilacShade",
         tailCol="lilacShade", tail="s", rare=True, acc=[("pendant", "rose")]),
    kind("Moss", "sage", head=[("tabby", "sageShade")], size="kitten", rings="sageShade",
         rare=True, acc=[("mushroom",)], react="notes"),
    kind("Merlin", "black", body=[("bib", "milk")], tail="s", rare=True, scale=0.37,
         acc=[("cape", "lilac", "long"), ("wizard",)], sparkle="butter"),
    kind("Leo", "ginger", size="chubby", tail="hook", tip="caramel", rare=True,
         acc=[("mane",)], react="notes"),
    kind("Lynx", "sand", head=[("spots", "patch")], body=[("spots", "patch")],
         ears="tuft", earCol="sand", tail="bob", tip="patch", thick=40, rare=True,
         acc=[("ruff", "milk"), ("collar", "rose")]),
    kind("Rainbow", "milk", tail="s", thick=44, rare=True, acc=[("tiara",), ("bandana", "rainbow")],
         rings="rainbow", sparkle="rainbow"),
]


# --- drawing ----------------------------------------------------------------------------

class Pic:
    def __init__(self, k, react):
        self.k, self.react = k, react
        self.kd = KINDS[k]
        self.out = []
        self.clips = 0
        size = self.kd["size"]
        self.s = self.kd["scale"] or {"kitten": 0.37, "normal": 0.40, "chubby": 0.40}[size]
        self.O = 6 / self.s  # outline, in cat units
        self.D = 4 / self.s  # detail line
        self.sx, self.sy = {"kitten": (1 / 1.2, 1 / 1.2), "normal": (1.0, 1.0),
                            "chubby": (1.15, 0.98)}[size]
        body_top = 312 - (312 - 178) * self.sy
        # the chin keeps covering the body's top by 0.15 H whatever the body's size
        self.head_dy = body_top - 178

    # low-level
    def add(self, s):
        self.out.append(s)

    def clip_id(self):
        self.clips += 1
        return "k%d%s%d" % (self.k, "r" if self.react else "s", self.clips)

    def stroke(self, w, col="ink"):
        return ('fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                'stroke-linecap="round"' % (c(col), f(w)))

    def line(self, w, col="ink"):
        return 'stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            c(col), f(w))

    def bp(self, x, y):
        """A point of the body, after the kind's body size."""
        return (150 + (x - 150) * self.sx, 312 + (y - 312) * self.sy)

    def body_path(self, d):
        return tf(d, self.bp)

    def shaded(self, d, col, dx, dy, marks=None, w=None):
        """A part: clip, shade crescent, the colour shifted to the light, markings, outline."""
        cid = self.clip_id()
        self.add('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        self.add('<g clip-path="url(#%s)">' % cid)
        self.add('<path d="%s" fill="%s"/>' % (d, shade(col)))
        self.add('<path d="%s" fill="%s" transform="translate(%s %s)"/>' % (d, c(col), f(dx), f(dy)))
        if marks:
            marks()
        self.add("</g>")
        self.add('<path d="%s" %s/>' % (d, self.stroke(w or self.O)))

    def ellipse(self, cx, cy, rx, ry, fill, w=None, extra=""):
        st = (" " + self.stroke(w).replace('fill="none" ', "")) if w else ""
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>' % (
            f(cx), f(cy), f(rx), f(ry), c(fill), st, extra))

    def tube(self, d, col, w, outline=None):
        outline = self.O if outline is None else outline
        self.add('<path d="%s" %s/>' % (d, self.stroke(w + 2 * outline)))
        self.add('<path d="%s" %s/>' % (d, self.stroke(w, col)))

    # parts ------------------------------------------------------------------------------

    def shadow(self):
        rx = 118 * self.sx
        self.ellipse(150, 313, rx, 14, "cocoa", extra=' opacity="0.15"')

    def tail(self):
        kd = self.kd
        name = REACT_TAIL.get(kd["tail"], kd["tail"]) if self.react else kd["tail"]
        # The tail keeps to the body's right side; a kitten's is shorter too.
        dx = (self.sx - 1) * 96
        sc = self.sx if kd["size"] == "kitten" else 1.0
        root = TAILS[name][0][0]
        move = lambda p: (root[0] + dx + (p[0] - root[0]) * sc, 312 + (p[1] - 312) * sc)
        segs = [tuple(move(p) for p in seg) for seg in TAILS[name]]
        d = bez_path(segs)
        w = kd["thick"]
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
            last = segs[-1]
            self.add('<path d="%s" %s/>' % (bez_path([bez_split(last, 0.62)]), self.stroke(w, kd["tip"])))

    def body(self):
        kd = self.kd
        d = self.body_path(BODY)

        def marks():
            for m in kd["body"]:
                self.body_mark(m)
            for a in kd["acc"]:
                if a[0] in ("collar", "pendant"):
                    self.collar_band(a[1])
                if a[0] == "scarf":
                    self.collar_band(a[1], w=34)
        self.shaded(d, kd["coat"], -14, -6, marks)

    def body_mark(self, m):
        t = m[0]
        if t == "bib":
            self.add('<path d="%s" fill="%s"/>' % (self.body_path(BIB), c(m[1])))
        elif t == "front":
            self.add('<path d="%s" fill="%s"/>' % (self.body_path(FRONT), c(m[1])))
        elif t == "blob":
            x, y = self.bp(m[2], m[3])
            self.ellipse(x, y, m[4] * self.sx, m[5] * self.sy, m[1])
        elif t == "spots":
            for x, y, r in [(82, 236, 11), (72, 276, 12), (110, 262, 9), (216, 236, 11),
                            (228, 276, 12), (192, 258, 9), (100, 296, 8), (202, 298, 8)]:
                px, py = self.bp(x, y)
                self.ellipse(px, py, r, r * 0.8, m[1])
        elif t == "stripes":
            for d in ["M 40,236 C 60,240 76,246 88,256", "M 40,270 C 62,272 78,278 90,290",
                      "M 260,236 C 240,240 224,246 212,256", "M 260,270 C 238,272 222,278 210,290"]:
                self.add('<path d="%s" %s/>' % (self.body_path(d), self.stroke(11, m[1])))
        elif t == "heart":
            x, y = self.bp(150, 250)
            self.add('<path d="%s" fill="%s"/>' % (heart_d(x, y, 30), c(m[1])))
        elif t == "stars":
            for x, y, r in [(84, 250, 12), (214, 232, 10), (220, 284, 13), (112, 292, 9)]:
                px, py = self.bp(x, y)
                self.add('<path d="%s" fill="%s"/>' % (star4_d(px, py, r), c("moon")))

    def collar_band(self, col, w=20):
        y0 = 198 + self.head_dy
        d = "M 60,%s Q 150,%s 240,%s" % (f(y0 - 6), f(y0 + 44), f(y0 - 6))
        self.add('<path d="%s" %s/>' % (d, self.stroke(w + 2 * self.D)))
        self.add('<path d="%s" %s/>' % (d, self.stroke(w, col)))

    def paws(self):
        react = self.react
        col = self.kd["paws"]
        for i, x in enumerate((150 - 30 * self.sx, 150 + 30 * self.sx)):
            if react and i == 0:
                continue
            self.ellipse(x, 300, 27, 17, col, self.O)
            self.add('<path d="M %s,292 L %s,304 M %s,292 L %s,304" %s/>' % (
                f(x - 7), f(x - 7), f(x + 7), f(x + 7), self.stroke(self.D)))

    def arm(self):
        """The raised paw's arm, behind the body."""
        x0, y0 = self.bp(112, 262)
        self.tube("M %s,%s L 58,%s" % (f(x0), f(y0), f(222 + self.head_dy * 0.6)), self.kd["paws"]
                  if self.kd["paws"] != "milk" or self.kd["coat"] == "milk" else self.kd["coat"], 40)

    def raised_paw(self):
        y = 220 + self.head_dy * 0.6
        col = self.kd["paws"]
        self.add('<g transform="translate(52 %s) rotate(-24)">' % f(y))
        self.ellipse(0, 0, 27, 22, col, self.O)
        self.ellipse(0, 4, 10, 7, "blush")
        self.add('<path d="M -9,-17 L -9,-8 M 7,-17 L 7,-8" %s/>' % self.stroke(self.D))
        self.add("</g>")

    def ear(self, left, folded):
        kd = self.kd
        col = kd["earCol"]
        d_out = FOLD_L if folded else EAR_L
        d_in = EAR_L_IN
        if not left:
            d_out, d_in = mirror(d_out), mirror(d_in)
        self.add('<path d="%s" fill="%s" %s/>' % (d_out, c(col), self.line(self.O)))
        if not folded:
            self.add('<path d="%s" fill="%s"/>' % (d_in, c("blush")))
        if kd["ears"] == "tuft" and not folded:
            tx = 74 if left else 226
            sgn = -1 if left else 1
            self.add('<path d="M %s,18 C %s,8 %s,2 %s,-2" %s/>' % (
                f(tx), f(tx + sgn * 2), f(tx + sgn * 6), f(tx + sgn * 12), self.stroke(self.D)))
            self.add('<path d="M %s,20 C %s,12 %s,8 %s,4" %s/>' % (
                f(tx + sgn * 8), f(tx + sgn * 12), f(tx + sgn * 16), f(tx + sgn * 22), self.stroke(self.D)))

    def head(self):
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
                self.ellipse(150, 166, 38, 26, kd["muzzle"])
        self.shaded(HEAD, kd["coat"], -8, -10, marks)
        # a folded ear's flap lies forward over the head
        for left, folded in ((True, fold_l), (False, fold_r)):
            if folded:
                d = FOLD_FLAP_L if left else mirror(FOLD_FLAP_L)
                self.add('<path d="%s" fill="%s" %s/>' % (d, c(kd["earCol"]), self.line(self.O)))
        self.face()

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
            self.ellipse(150, 168, 50, 32, m[1])
        elif t == "band":
            # a robber's mask across the eyes
            self.add('<path d="M 40,118 C 80,100 120,112 150,120 C 180,112 220,100 260,118 L 260,146 '
                     'C 220,156 180,152 150,142 C 120,152 80,156 40,146 Z" fill="%s"/>' % c(m[1]))
        elif t == "blob":
            self.ellipse(m[2], m[3], m[4], m[5], m[1])
        elif t == "spots":
            for x, y, r in [(150, 66, 8), (128, 78, 7), (172, 78, 7), (70, 124, 7), (230, 124, 7)]:
                self.ellipse(x, y, r, r * 0.8, m[1])
        elif t == "moonmark":
            self.add('<path d="M 158,62 C 138,64 130,90 146,102 C 132,100 124,84 132,72 C 138,64 148,60 158,62 Z" '
                     'fill="%s"/>' % c("moon"))

    def face(self):
        self.ellipse(88, 162, 17, 10, "blushShade", extra=' opacity="0.45"')
        self.ellipse(212, 162, 17, 10, "blushShade", extra=' opacity="0.45"')
        if self.react:
            for x in (112, 188):
                arc = "M %s,137 Q %s,118 %s,137" % (f(x - 13), f(x), f(x + 13))
                if self.kd["rim"]:
                    self.add('<path d="%s" %s/>' % (arc, self.stroke(self.O + 2 * RIM / self.s, self.kd["rim"])))
                self.add('<path d="%s" %s/>' % (arc, self.stroke(self.O)))
        else:
            for x in (112, 188):
                if self.kd["rim"]:
                    r = RIM / self.s
                    self.ellipse(x, 131, 11 + r, 15 + r, self.kd["rim"])
                self.ellipse(x, 131, 11, 15, "ink")
                self.add('<circle cx="%s" cy="125" r="4.5" fill="%s"/>' % (f(x - 4), c("milk")))
        if self.react:
            self.add('<path d="%s" fill="%s" %s/>' % (MEW, c("roseShade"), self.line(self.D)))
        self.add('<path d="%s" fill="%s" %s/>' % (NOSE, c("blushShade"), self.line(self.D)))
        self.add('<path d="%s" %s/>' % (MOUTH, self.stroke(self.D)))
        self.add('<g %s>' % self.stroke(self.D))
        for d in WHISKERS:
            self.add('<path d="%s"/>' % d)
        self.add("</g>")

    # accessories ------------------------------------------------------------------------

    def acc_behind(self):
        for a in self.kd["acc"]:
            if a[0] == "wings":
                for d in (WING_L, mirror(WING_L)):
                    self.shaded(self.body_path(d), "milk", -8, -6)
            elif a[0] == "mane":
                pts = []
                for i in range(16):
                    a_ = 2 * math.pi * i / 16
                    pts.append((150 + 116 * math.cos(a_), 134 + 96 * math.sin(a_) + self.head_dy, 30))
                self.merged(pts, "caramel", shadecol="caramelShade")

    def acc_cape(self):
        for a in self.kd["acc"]:
            if a[0] == "cape":
                for d in (CAPE_L[a[2]], mirror(CAPE_L[a[2]])):
                    self.shaded(self.body_path(d), a[1], -8, -6)
                y = 212 + self.head_dy
                self.tube("M 122,%s Q 150,%s 178,%s" % (f(y), f(y + 8), f(y)), a[1], 14, self.D)

    def merged(self, circles, col, shadecol=None):
        self.add('<g fill="%s" stroke="%s" stroke-width="%s">' % (c("ink"), c("ink"), f(2 * self.O)))
        for x, y, r in circles:
            self.add('<circle cx="%s" cy="%s" r="%s"/>' % (f(x), f(y), f(r)))
        self.add("</g>")
        self.add('<g fill="%s">' % c(col))
        for x, y, r in circles:
            self.add('<circle cx="%s" cy="%s" r="%s"/>' % (f(x), f(y), f(r)))
        self.add("</g>")

    def acc_neck(self):
        """Worn below the chin, drawn before the head."""
        for a in self.kd["acc"]:
            if a[0] == "bandana":
                y = 200 + self.head_dy
                d = "M 92,%s Q 150,%s 208,%s L 162,%s Q 150,%s 138,%s Z" % (
                    f(y), f(y + 20), f(y), f(y + 62), f(y + 74), f(y + 62))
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
                    self.ellipse(x, yy, 6, 6, "milk")
            elif a[0] == "ruff":
                y = 196 + self.head_dy
                pts = [(150 + dx, y + dy, 26) for dx, dy in
                       ((-88, -16), (-66, 6), (-36, 20), (0, 26), (36, 20), (66, 6), (88, -16))]
                self.merged(pts, a[1])
            elif a[0] == "scarf":
                y = 214 + self.head_dy
                d = "M 176,%s C 186,%s 194,%s 198,%s L 172,%s C 170,%s 168,%s 160,%s Z" % (
                    f(y), f(y + 12), f(y + 28), f(y + 46), f(y + 50), f(y + 32), f(y + 18), f(y + 8))
                self.add('<path d="%s" fill="%s" %s/>' % (d, c(a[1]), self.line(self.D)))
                self.add('<path d="M 175,%s L 189,%s" %s/>' % (f(y + 38), f(y + 37), self.stroke(self.D)))

    def acc_front(self):
        """Drawn after the head: bells, bows, hats."""
        hd = self.head_dy
        for a in self.kd["acc"]:
            t = a[0]
            if t == "collar":
                y = 230 + hd
                self.ellipse(150, y, 15, 15, "butter", self.D)
                self.add('<path d="M 144,%s L 156,%s" %s/>' % (f(y + 3), f(y + 3), self.stroke(self.D)))
            elif t == "cape":
                self.ellipse(150, 220 + hd, 13, 13, "butter", self.D)
            elif t == "pendant":
                self.add('<path d="%s" fill="%s" %s/>' % (star5_d(150, 236 + hd, 22), c("butter"), self.line(self.D)))
            elif t == "bowtie":
                y = 220 + hd
                d = ("M 150,%s C 134,%s 118,%s 114,%s C 110,%s 116,%s 122,%s C 132,%s 142,%s 150,%s Z" %
                     (f(y), f(y - 14), f(y - 22), f(y - 10), f(y), f(y + 14), f(y + 16), f(y + 12), f(y + 6), f(y)))
                self.add('<path d="%s" fill="%s" %s/>' % (d, c(a[1]), self.line(self.D)))
                self.add('<path d="%s" fill="%s" %s/>' % (mirror(d), c(a[1]), self.line(self.D)))
                self.ellipse(150, y, 10, 10, a[1], self.D)
        self.add('<g transform="translate(0 %s)">' % f(hd))
        for a in self.kd["acc"]:
            getattr(self, "hat_" + a[0], lambda a: None)(a)
        self.add("</g>")

    # head-top pieces, in head coordinates
    def hat_leaf(self, a):
        # an autumn leaf, so it shows against the lawn
        self.add('<g transform="translate(150 60) rotate(-36)">')
        self.add('<path d="M 0,0 L -16,6" %s/>' % self.stroke(self.D))
        self.add('<path d="M 0,0 C 12,-34 50,-52 84,-44 C 78,-10 44,12 0,0 Z" fill="%s" %s/>' % (
            c("caramel"), self.line(self.D)))
        self.add('<path d="M 8,-6 C 30,-18 50,-30 68,-38" %s/>' % self.stroke(self.D))
        self.add("</g>")

    def hat_bow(self, a):
        x, y = (222, 72) if self.kd["ears"] != "tuft" else (150, 214)
        col = a[1]
        self.add('<g transform="translate(%s %s) rotate(%s)">' % (f(x), f(y), "20" if y < 100 else "0"))
        d = "M 0,0 C -10,-16 -30,-22 -34,-8 C -36,4 -22,16 0,0 Z"
        self.add('<path d="%s" fill="%s" %s/>' % (d, c(col), self.line(self.D)))
        self.add('<path d="%s" fill="%s" %s/>' % (tf(d, lambda px, py: (-px, py)), c(col), self.line(self.D)))
        self.ellipse(0, 0, 9, 9, col, self.D)
        self.add("</g>")

    def hat_crown(self, a):
        d = ("M 112,56 L 106,16 Q 105,10 110,13 L 128,30 L 146,6 Q 150,1 154,6 L 172,30 L 190,13 "
             "Q 195,10 194,16 L 188,56 Q 150,64 112,56 Z")
        self.shaded(d, "butter", -6, -6, w=self.D)
        self.ellipse(150, 38, 7, 7, "rose", self.D)

    def hat_tiara(self, a):
        self.add('<path d="M 116,54 Q 150,40 184,54" %s/>' % self.stroke(10 + 2 * self.D))
        self.add('<path d="M 116,54 Q 150,40 184,54" %s/>' % self.stroke(10, "butter"))
        self.add('<path d="%s" fill="%s" %s/>' % (star5_d(150, 22, 26), c("butter"), self.line(self.D)))
        self.ellipse(150, 24, 6, 6, "rose")

    def hat_flowers(self, a):
        cols = ["rose", "butter", "milk", "blush", "rose"]
        spots = [(82, 74), (112, 54), (150, 46), (188, 54), (218, 74)]
        for (x, y) in [(97, 62), (131, 48), (169, 48), (203, 62)]:
            self.add('<path d="M %s,%s C %s,%s %s,%s %s,%s C %s,%s %s,%s %s,%s Z" fill="%s" %s/>' % (
                f(x - 12), f(y + 4), f(x - 4), f(y - 10), f(x + 8), f(y - 10), f(x + 14), f(y - 2),
                f(x + 6), f(y + 10), f(x - 4), f(y + 10), f(x - 12), f(y + 4), c("sage"), self.line(self.D)))
        for (x, y), col in zip(spots, cols):
            self.flower(x, y, 18, col)

    def flower(self, x, y, r, col):
        pts = [(x + r * 0.55 * math.cos(a), y + r * 0.55 * math.sin(a), r * 0.5)
               for a in [-math.pi / 2 + i * 2 * math.pi / 5 for i in range(5)]]
        self.add('<g fill="%s" stroke="%s" stroke-width="%s">' % (c("ink"), c("ink"), f(2 * self.D)))
        for px, py, pr in pts:
            self.add('<circle cx="%s" cy="%s" r="%s"/>' % (f(px), f(py), f(pr)))
        self.add("</g>")
        self.add('<g fill="%s">' % c(col))
        for px, py, pr in pts:
            self.add('<circle cx="%s" cy="%s" r="%s"/>' % (f(px), f(py), f(pr)))
        self.add("</g>")
        self.ellipse(x, y, r * 0.26, r * 0.26, "honey")

    def hat_starclip(self, a):
        self.add('<path d="%s" fill="%s" %s/>' % (star5_d(214, 64, 26), c("butter"), self.line(self.D)))

    def hat_halo(self, a):
        self.add('<ellipse cx="150" cy="12" rx="44" ry="12" %s/>' % self.stroke(10 + 2 * self.D))
        self.add('<ellipse cx="150" cy="12" rx="44" ry="12" %s/>' % self.stroke(10, "butter"))

    def hat_cloudhat(self, a):
        pts = [(120, 46, 20), (146, 34, 26), (176, 44, 20), (196, 56, 14), (104, 58, 14), (150, 56, 20)]
        self.merged(pts, "milk")

    def hat_mushroom(self, a):
        d = "M 96,58 C 96,14 204,14 204,58 Q 150,70 96,58 Z"
        self.shaded(d, "rose", -6, -6, w=self.D)
        for x, y, r in ((124, 38, 9), (160, 28, 8), (184, 46, 7)):
            self.ellipse(x, y, r, r, "milk")

    def hat_wizard(self, a):
        self.ellipse(150, 58, 66, 16, "lilac", self.O)
        d = "M 104,56 C 120,20 132,-8 164,-30 C 174,-36 182,-30 178,-20 C 172,0 186,30 196,56 Q 150,66 104,56 Z"
        self.shaded(d, "lilac", -8, -6, marks=lambda: (
            self.add('<path d="%s" fill="%s"/>' % (star5_d(140, 30, 12), c("butter"))),
            self.add('<path d="%s" fill="%s"/>' % (star5_d(170, 8, 9), c("butter")))))

    # whole pictures ---------------------------------------------------------------------

    def cat(self):
        kd = self.kd
        s = self.s
        tx = CENTRE_X - 150 * s
        ty = FEET_Y - 317 * s
        self.add('<g transform="translate(%s %s) scale(%s)">' % (f(tx), f(ty), f(s)))
        self.shadow()
        if kd["tail"] != "wrap" or self.react:
            self.tail()
        self.acc_behind()
        if self.react:
            self.arm()
        self.body()
        if kd["tail"] == "wrap" and not self.react:
            self.tail()
        self.acc_cape()
        self.paws()
        self.acc_neck()
        hd = self.head_dy
        rot = -5 if self.react else 0
        self.add('<g transform="translate(0 %s) rotate(%s 150 200)">' % (f(hd), rot))
        self.head()
        self.add("</g>")
        self.add('<g transform="rotate(%s 150 %s)">' % (rot, f(200 + hd)))
        self.acc_front()
        self.add("</g>")
        if self.react:
            self.raised_paw()
        self.add("</g>")

    def extras(self):
        """Box-space things round the cat: sparkles for the rare ones, hearts on a greeting."""
        kd = self.kd
        if kd["rare"]:
            # clear of the tail (right), the raised paw and the hearts
            spots = [(19, 96, 8), (146, 126, 5), (28, 54, 6), (143, 22, 7)] if not self.react else \
                    [(16, 112, 6), (146, 126, 5)]
            cols = ["rose", "butter", "sky", "lilac"] if kd["sparkle"] == "rainbow" else [kd["sparkle"]] * 4
            for (x, y, r), col in zip(spots, cols):
                self.add('<path d="%s" fill="%s" %s/>' % (star4_d(x, y, r * 1.6), c(col), self.line(4)))
        if self.react:
            self.add('<path d="%s" fill="%s" %s/>' % (heart_d(20, 34, 11), c("rose"), self.line(4)))
            if kd["react"] == "notes":
                self.note(140, 24)
            else:
                self.add('<path d="%s" fill="%s" %s/>' % (heart_d(142, 20, 8), c("rose"), self.line(4)))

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


def heart_d(x, y, r):
    return ("M %s,%s C %s,%s %s,%s %s,%s C %s,%s %s,%s %s,%s C %s,%s %s,%s %s,%s C %s,%s %s,%s %s,%s Z" % tuple(
        f(v) for v in (
            x, y + r, x - r * 0.6, y + r * 0.6, x - r * 1.2, y + r * 0.1, x - r * 1.1, y - r * 0.4,
            x - r, y - r * 1.05, x - r * 0.2, y - r * 1.0, x, y - r * 0.45,
            x + r * 0.2, y - r * 1.0, x + r, y - r * 1.05, x + r * 1.1, y - r * 0.4,
            x + r * 1.2, y + r * 0.1, x + r * 0.6, y + r * 0.6, x, y + r)))


def star4_d(x, y, r):
    k = r * 0.22
    return ("M %s,%s Q %s,%s %s,%s Q %s,%s %s,%s Q %s,%s %s,%s Q %s,%s %s,%s Z" % tuple(
        f(v) for v in (x, y - r, x + k, y - k, x + r, y, x + k, y + k, x, y + r,
                       x - k, y + k, x - r, y, x - k, y - k, x, y - r)))


def star5_d(x, y, r):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.5
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return "M " + " L ".join("%s,%s" % (f(px), f(py)) for px, py in pts) + " Z"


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
            body = Pic(k, react).svg().split("\n", 1)[1].rsplit("</svg>", 1)[0]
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
                fh.write(Pic(k, react).svg())
    if args.sheet:
        sheet(args.sheet)


if __name__ == "__main__":
    main()
