"""Path helpers for the stray cats: smooth outlines through points, cubic tails, sampling."""

import math
import re


def f(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


PAIR = re.compile(r"(-?\d+(?:\.\d+)?),(-?\d+(?:\.\d+)?)")


def tf(d, fn):
    """Maps every x,y pair of an absolute path through fn."""
    return PAIR.sub(lambda m: "%s,%s" % tuple(map(f, fn(float(m.group(1)), float(m.group(2))))), d)


def pairs(d):
    return [(float(a), float(b)) for a, b in PAIR.findall(d)]


def mirror(d, axis=150):
    return tf(d, lambda x, y: (2 * axis - x, y))


def smooth_segs(pts):
    """Closed Catmull-Rom loop through pts, as cubic segments (p0, c1, c2, p1)."""
    n = len(pts)
    segs = []
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        segs.append((p1, c1, c2, p2))
    return segs


def seg_path(segs, close=True):
    p0 = segs[0][0]
    out = "M %s,%s" % (f(p0[0]), f(p0[1]))
    for _, c1, c2, p1 in segs:
        out += " C %s,%s %s,%s %s,%s" % tuple(f(v) for v in (*c1, *c2, *p1))
    return out + (" Z" if close else "")


def smooth(pts):
    return seg_path(smooth_segs(pts))


def bez_at(seg, t):
    p0, p1, p2, p3 = seg
    u = 1 - t
    return tuple(u * u * u * p0[i] + 3 * u * u * t * p1[i] + 3 * u * t * t * p2[i] + t * t * t * p3[i]
                 for i in (0, 1))


def bez_split(seg, t):
    """The part of a cubic after t (de Casteljau)."""
    p0, p1, p2, p3 = seg
    lerp = lambda a, b: (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    a, b, cc = lerp(p0, p1), lerp(p1, p2), lerp(p2, p3)
    d, e = lerp(a, b), lerp(b, cc)
    g = lerp(d, e)
    return (g, e, cc, p3)


def sample(segs, step):
    """Points about `step` apart along a chain of cubics."""
    dense = []
    for seg in segs:
        dense += [bez_at(seg, i / 24) for i in range(24)]
    out, acc = [dense[0]], 0.0
    for a, b in zip(dense, dense[1:]):
        acc += math.hypot(b[0] - a[0], b[1] - a[1])
        if acc >= step:
            out.append(b)
            acc = 0.0
    return out


def map_segs(segs, fn):
    return [tuple(fn(*p) for p in seg) for seg in segs]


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
