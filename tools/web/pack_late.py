#!/usr/bin/env python3
"""Packs the files the phone build fetches after its first frame (the music
and the effects) into one download the page unpacks into the game's files.

    pack_late.py OUT.data SOURCE_DIR@/GAME/DIR [...]

The pack: b"QMPK", the index's length (4 bytes, little-endian), the index
(UTF-8 JSON: [{"path": "/assets/Sound/...", "size": n}, ...] in the order of
the bytes), then every file's bytes one after the other.
"""
import json
import os
import struct
import sys


def files_under(source, target):
    for folder, dirs, names in os.walk(source):
        dirs.sort()
        for name in sorted(names):
            if name.startswith('.') or name.endswith('.md'):
                continue
            full = os.path.join(folder, name)
            yield full, target.rstrip('/') + '/' + os.path.relpath(full, source).replace(os.sep, '/')


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    out, pairs = argv[1], argv[2:]
    index, blobs = [], []
    for pair in pairs:
        source, _, target = pair.partition('@')
        if not target.startswith('/') or not os.path.isdir(source):
            print(f'pack_late: {pair}: want SOURCE_DIR@/GAME/DIR', file=sys.stderr)
            return 2
        for full, path in files_under(source, target):
            with open(full, 'rb') as f:
                data = f.read()
            index.append({'path': path, 'size': len(data)})
            blobs.append(data)
    head = json.dumps(index, separators=(',', ':')).encode('utf-8')
    tmp = out + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(b'QMPK' + struct.pack('<I', len(head)) + head)
        for data in blobs:
            f.write(data)
    os.replace(tmp, out)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
