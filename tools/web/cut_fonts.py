#!/usr/bin/python3
"""Cuts the fonts the phone build ships down to the characters the game can
show: every character of the text table (src/text), of the other sources'
strings and of the shipped tables and templates (assets), plus printable
ASCII and the Vietnamese letters for free text. Run at build time, so a new
text always finds its glyphs; fails when a character of the game's texts is
in none of the cut fonts (it would show as a box).

usage: cut_fonts.py OUT_DIR SRC_DIR ASSETS_DIR
"""
import pathlib
import re
import subprocess
import sys

from fontTools.ttLib import TTFont

LATIN = ("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
         "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf")
# Noto Sans CJK JP is face 0 of Debian's collections (OFL: a cut may keep its name).
# Its bold is left to SDL_ttf's emboldening: the download stays small.
JAPANESE = ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",)
OUT_NAMES = {LATIN[0]: "latin-regular.ttf", LATIN[1]: "latin-bold.ttf", JAPANESE[0]: "japanese-regular.otf"}


def game_characters(src: pathlib.Path, assets: pathlib.Path) -> set:
    chars = set()
    files = [p for p in src.rglob("*") if p.suffix in (".cpp", ".h")]
    files += [p for p in assets.rglob("*") if p.suffix in (".csv", ".json", ".txt")]
    for path in files:
        text = path.read_text(encoding="utf-8", errors="ignore")
        chars.update(c for c in text if ord(c) >= 0x80)
        if path.suffix in (".cpp", ".h"):
            # Characters written as escapes in the sources: "\xE2\x80\xB9", "\u2039".
            for run in re.findall(r"(?:\\x[0-9A-Fa-f]{2})+", text):
                chars.update(c for c in bytes.fromhex(run.replace("\\x", "")).decode("utf-8", "ignore")
                             if ord(c) >= 0x80)
            for code in re.findall(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})", text):
                c = chr(int(code[0] or code[1], 16))
                if ord(c) >= 0x80:
                    chars.add(c)
    return chars


def main() -> int:
    out, src, assets = (pathlib.Path(a) for a in sys.argv[1:4])
    out.mkdir(parents=True, exist_ok=True)
    wanted = game_characters(src, assets)
    ascii_ = {chr(c) for c in range(0x20, 0x7F)}
    # Latin-1, the Latin extensions and Vietnamese's letters with two marks.
    latin_extra = {chr(c) for c in list(range(0xA0, 0x250)) + list(range(0x1EA0, 0x1F00))}
    latin_set = ascii_ | latin_extra | wanted | {"\u2026", "\u2013", "\u2014", "\u2018", "\u2019", "\u201c", "\u201d"}
    latin_cmap = {chr(c) for c in TTFont(LATIN[0]).getBestCmap()}
    # The Japanese face only needs what the Latin one lacks: the game sets
    # each character in the face that has it.
    japanese_set = ascii_ | {c for c in wanted if c not in latin_cmap} | {"\u3000", "\u30fb", "\u300c", "\u300d"}

    covered = set()
    for font, chars in ((LATIN[0], latin_set), (LATIN[1], latin_set), (JAPANESE[0], japanese_set)):
        target = out / OUT_NAMES[font]
        text_file = out / (OUT_NAMES[font] + ".chars")
        text_file.write_text("".join(sorted(chars)), encoding="utf-8")
        # The game sets text glyph by glyph through the cmap (no shaping, no
        # vertical text): the OpenType layout tables would only pull every
        # alternate form of each character into the cut.
        args = ["pyftsubset", font, f"--text-file={text_file}", f"--output-file={target}",
                "--layout-features=", "--drop-tables+=GSUB,GPOS,GDEF,vhea,vmtx,VORG", "--no-hinting", "--desubroutinize", "--notdef-outline"]
        if font.endswith(".ttc"):
            args.append("--font-number=0")
        subprocess.run(args, check=True)
        text_file.unlink()
        covered |= {chr(c) for c in TTFont(target).getBestCmap()}

    # Marks and controls a font never draws do not count as missing.
    missing = sorted(c for c in wanted if c not in covered and not (0xFE00 <= ord(c) <= 0xFE0F)
                     and ord(c) not in (0x200B, 0x200C, 0x200D, 0xFEFF))
    if missing:
        print("cut_fonts: no font draws " + " ".join(f"U+{ord(c):04X}({c})" for c in missing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
