#!/usr/bin/env python3
"""Lays out the browser build's site: content-hashed code, the asset pack in parts, the page.

    site.py --code DIR --assets DIR --icons DIR --web DIR --out SITE

- The code (rougeline.js, rougeline.wasm from DIR) and the page's script and style are copied
  under names that carry a hash of their content ("rougeline-1a2b3c4d5e6f.wasm"), so a server
  can let browsers keep them for good and a new build is new names.
- The asset pack becomes a few parts ("pack/level-<hash>.bin": the files one after another), in
  the order the game meets them: what the loading screen shows first, then the level
  selection's, the menus', the play scene's. The page downloads the first before the game
  starts and the rest while it plays.
- site.json (fixed name, never cached for long) names all of it: the code, each part with its
  files (name, offset, size) and the build's version.
- index.html points at the hashed script and style; sw.js (the service worker) carries the
  version and the list of files to keep for offline play; rougeline.webmanifest names the icons.
Files of an earlier build are removed from SITE.
"""
import argparse
import fnmatch
import hashlib
import json
import os
import shutil
import sys

# Which part each file of the pack goes to: the first part with a matching pattern. The order is
# the download order. What a scene shows is built while the scene before it runs, so each part
# must be in before the game leaves the scene before the one that shows it (page.js holds the
# game at that moment while it is not).
PARTS = [
    # The loading screen: its pictures and both fonts.
    ("boot", ["LD_*", "*.ttf", "*.TTF", "BT_MORE.png"]),
    # The level selection, its popups and the buttons and sounds the menus share.
    ("level", ["LS_*", "BT_*", "Icon_Ad.png", "Black_Screen.png", "*_Indication.png", "Hand_indication.png",
               "Level_Screen_Back_Particle.plist", "Particle_Star.png", "Play_Particle.plist",
               "Button_Scale.mp3", "OkTap.mp3", "PanelIn.mp3", "PanelOut.mp3", "swoosh.mp3",
               "level_star_01.mp3", "Tool_Exit.mp3"]),
    # The mode selection and the versus intro.
    ("menus", ["CS_*", "AS_*", "Opposite_Character_Particle.plist", "Particle_Smoke.png",
               "Avtar_Change_SFX.mp3", "Avtra_VS_SFX.mp3", "Character_Come.mp3"]),
    # The menus' music: it joins the game when it arrives.
    ("music", ["MainBgSound.mp3"]),
    # The play scene and everything after it.
    ("play", ["*"]),
]
# Not part of what the game reads.
SKIP = {"MANIFEST.txt"}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def part_of(name):
    for part, patterns in PARTS:
        if any(fnmatch.fnmatchcase(name, p) for p in patterns):
            return part
    raise AssertionError("the last part takes every file")


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}-{digest(data)}{ext}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--code", required=True, help="folder of rougeline.js and rougeline.wasm")
    ap.add_argument("--assets", required=True, help="the generated asset pack")
    ap.add_argument("--icons", required=True, help="the app icons (assetgen --web-icons)")
    ap.add_argument("--web", required=True, help="the page's sources (web/)")
    ap.add_argument("--out", required=True, help="the site folder to write")
    args = ap.parse_args()

    written = {}  # site path -> bytes

    def put(path, data):
        written[path] = data
        return path

    for need in ("rougeline.js", "rougeline.wasm"):
        if not os.path.isfile(os.path.join(args.code, need)):
            print(f"site.py: no {need} in {args.code}", file=sys.stderr)
            return 1
    names = sorted(n for n in os.listdir(args.assets)
                   if os.path.isfile(os.path.join(args.assets, n)) and not n.startswith(".") and n not in SKIP)
    if not names:
        print(f"site.py: no asset pack in {args.assets} (build the release preset's asset_pack first)", file=sys.stderr)
        return 1

    def read(folder, name):
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()

    code = {}
    for key, name in (("js", "rougeline.js"), ("wasm", "rougeline.wasm")):
        data = read(args.code, name)
        code[key] = put(hashed_name(name, data), data)
        code[key + "Bytes"] = len(data)

    # The parts, in the order of PARTS; within a part, in name order.
    parts = []
    for part, _ in PARTS:
        files, blob, offset = [], bytearray(), 0
        for n in names:
            if part_of(n) != part:
                continue
            data = read(args.assets, n)
            files.append([n, offset, len(data)])
            blob += data
            offset += len(data)
        if not files:
            continue
        url = put(f"pack/{part}-{digest(blob)}.bin", bytes(blob))
        parts.append({"name": part, "url": url, "bytes": len(blob), "files": files})

    icons = {}
    for n in ("icon-192.png", "icon-512.png", "icon-maskable-512.png"):
        data = read(args.icons, n)
        icons[n] = put(hashed_name(n, data), data)
    page = {}
    for n in ("page.js", "page.css"):
        data = read(args.web, n)
        page[n] = put(hashed_name(n, data), data)

    manifest = json.loads(read(args.web, "rougeline.webmanifest"))
    for icon in manifest["icons"]:
        icon["src"] = icons[icon["src"]]
    put("rougeline.webmanifest", (json.dumps(manifest, indent=2) + "\n").encode())

    # The build's version: every file it is made of.
    version = digest("".join(sorted(f"{p}:{digest(d)}" for p, d in written.items())).encode())
    site = {"version": version, "code": code, "parts": parts}
    put("site.json", (json.dumps(site, separators=(",", ":")) + "\n").encode())

    index = read(args.web, "index.html").decode()
    for n, hashed in page.items():
        index = index.replace(f'"{n}"', f'"{hashed}"')
    index = index.replace('"icon-192.png"', f'"{icons["icon-192.png"]}"')
    put("index.html", index.encode())

    # What the service worker keeps at once for an offline start: the page, its script, style and
    # icons. The code and the parts are kept by the page as they arrive, in the same cache (so
    # that the worker does not download them a second time).
    shell = ["./", "site.json", "rougeline.webmanifest", *page.values(), *icons.values()]
    worker = read(args.web, "sw.js").decode()
    worker = worker.replace('"__VERSION__"', json.dumps(version)).replace('["__SHELL__"]', json.dumps(shell))
    put("sw.js", worker.encode())

    # Write what changed; remove what an earlier build left.
    os.makedirs(os.path.join(args.out, "pack"), exist_ok=True)
    for path, data in written.items():
        target = os.path.join(args.out, path)
        try:
            with open(target, "rb") as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        tmp = target + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, target)
    keep = {os.path.normpath(p) for p in written}
    for root, dirs, files in os.walk(args.out):
        for f in files:
            rel = os.path.normpath(os.path.relpath(os.path.join(root, f), args.out))
            if rel not in keep:
                os.remove(os.path.join(root, f))
    total = sum(len(d) for d in written.values())
    print(f"site.py: {len(written)} files, {total / 1048576:.1f} MB, version {version}; parts: " +
          ", ".join(f"{p['name']} {p['bytes'] / 1048576:.2f} MB" for p in parts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
