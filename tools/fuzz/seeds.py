#!/usr/bin/env python3
"""Writes the starting inputs of the fuzz targets into OUT/<target>/.

value_text  the text forms the save holds, and their edges
store_rows  the rows of a save a played hour left, and damaged variants of them
scene_data  the game's own scene files
script      the e2e scripts, and the traces of a few simulated days (--traces DIR)

usage: seeds.py OUT --script-bin build/src/whiskerhouse-script [--traces DIR]
"""
import argparse
import glob
import os
import sqlite3
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

VALUES = [
    'unset', '0', '-1', '42', '2147483647', '-2147483648', '2147483648', '-2147483649',
    '1.5', '-0.0', '0.0', '1767225600000.0', '1e308', '1e-320', '4.9e-324', 'nan', 'inf',
    '-inf', 'true', 'false', '""', '"text"', '"a\\"b\\\\c\\nd\\te"', '[]', '[ ]', '[1,4,0]',
    '[-2147483648,2147483647]', '[["n1Mc",0]]', '[["n1Mc",0],["r15Mc",3]]', ' [ [ "x" , 1 ] ] ',
    '[[[1]]]', '[1,[2]]', '[["a",1.5]]', '1.', '.5', '-', '1e', '01', '"\\u0041"', 'True',
]


def write(out_dir, name, data):
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def played_save_rows(script_bin):
    """key, kind, value rows of the save the e2e hour leaves."""
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(ROOT, 'tests/e2e/house_hour.script')
        subprocess.run([script_bin, '--data-dir', tmp, '--seed', '11', script], check=True,
                       stdout=subprocess.DEVNULL)
        db = sqlite3.connect(os.path.join(tmp, 'save.db'))
        rows = db.execute('SELECT key, kind, value FROM kv ORDER BY key').fetchall()
        db.close()
    return rows


def row_line(key, kind, value):
    return '%s\ti:%d\t%s' % (key, kind, value)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('out')
    ap.add_argument('--script-bin', required=True)
    ap.add_argument('--traces')
    a = ap.parse_args()

    for i, v in enumerate(VALUES):
        write(os.path.join(a.out, 'value_text'), 'seed-%02d' % i, v)

    rows = played_save_rows(a.script_bin)
    lines = [row_line(*r) for r in rows]
    d = os.path.join(a.out, 'store_rows')
    write(d, 'seed-played', '\n'.join(lines))
    write(d, 'seed-empty', '')
    write(d, 'seed-foreign', '!format someone-else\n' + '\n'.join(lines[:5]))
    write(d, 'seed-nometa', '!nometa\n' + '\n'.join(lines[:5]))
    write(d, 'seed-loose', '!loose\n' + '\n'.join(lines[:8]) +
          '\nk\tr:1.0\t1\ni:5\ti:1\t5\nn:\ti:1\t1\nblob\ti:4\tx:"a"\nnull\tn:\tn:')
    write(d, 'seed-wrongkinds', 'coin\ti:2\t100\nroom\ti:9\t3\nweek\ti:-1\t1\n'
          'ftori1\ti:6\t[1,2,"x"]\nitemList\ti:5\t[["n1Mc",1]\nt\ti:4\t"open')

    for f in sorted(glob.glob(os.path.join(ROOT, 'assets/scenes/*.json'))):
        with open(f, 'rb') as src:
            write(os.path.join(a.out, 'scene_data'), 'seed-' + os.path.basename(f), src.read())

    d = os.path.join(a.out, 'script')
    for f in sorted(glob.glob(os.path.join(ROOT, 'tests/e2e/*.script'))):
        with open(f, 'rb') as src:
            body = src.read()
        name = os.path.basename(f)
        write(d, 'seed-strict-' + name, b'\x00' + body)
        write(d, 'seed-lenient-' + name, b'\x01' + body)
    if a.traces:
        # Simulated days (tests/year traces), cut into runs the fuzzer's budget covers: each
        # piece after the first starts with the trace's opening (into the house).
        for f in sorted(glob.glob(os.path.join(a.traces, '*.script'))):
            with open(f, 'rb') as src:
                lines = [l for l in src.read().split(b'\n') if l and not l.startswith(b'#')]
            head = lines[:120]
            for k, i in enumerate(range(0, min(len(lines), 30 * 200), 200)):
                part = lines[i:i + 200] if i == 0 else head + lines[i:i + 200]
                write(d, 'trace-%s-%02d' % (os.path.basename(f), k),
                      bytes([k % 2]) + b'\n'.join(part))

if __name__ == '__main__':
    main()
